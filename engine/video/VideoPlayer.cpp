/*
 * Runs one clip from opening to release and hands its picture to the overlay. Play opens a
 * playback on the current backend, shows the picture at time zero, registers an overlay callback
 * and starts the sound; Update then moves the clock and the playback forward together. The end of
 * the clip and a failed open both go through Finish, which raises the event, while Stop, OnDisable
 * and OnDestroy end silently. Each of these paths frees what was opened through Release, and
 * _playing guards the code that uses _playback.
 */
#include "engine/video/VideoPlayer.h"

#include <filesystem>
#include <system_error>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Overlay.h"
#include "engine/render/Texture2D.h"
#include "engine/video/VideoBackend.h"

namespace Engine {

namespace {

const std::vector<std::string>& VideoExtensions() {
    static const std::vector<std::string> extensions{".mp4", ".webm", ".mkv", ".mov"};
    return extensions;
}

// Two triangles covering `rect` on screen with the texture part `uv`.
void AddQuad(OverlayBatch& batch, Rect rect, Rect uv, Color32 color) {
    // Indices count from the vertices already in the batch: an empty batch gets 0,1,2 and 0,2,3,
    // and a second quad would get 4,5,6 and 4,6,7.
    const auto base = static_cast<uint16_t>(batch.vertices.size());
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    batch.vertices.push_back({Vector2(x0, y0), Vector2(u0, v0), color});
    batch.vertices.push_back({Vector2(x1, y0), Vector2(u1, v0), color});
    batch.vertices.push_back({Vector2(x1, y1), Vector2(u1, v1), color});
    batch.vertices.push_back({Vector2(x0, y1), Vector2(u0, v1), color});
    batch.indices16.insert(batch.indices16.end(),
                           {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                            static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
}

}  // namespace

void VideoPlayer::RegisterMembers(TypeInfo<VideoPlayer>& t) {
    t.Field("file", &VideoPlayer::file).Field("playOnAwake", &VideoPlayer::playOnAwake);
    // Play is overloaded, so the version without arguments is registered through a wrapper with a
    // name of its own and the other is picked by the cast.
    t.Method("Play", &VideoPlayer::PlayByName)
        .Method("Play", static_cast<void (VideoPlayer::*)(const std::string&)>(&VideoPlayer::Play))
        .Method("Stop", &VideoPlayer::StopByName);
}

std::string VideoPlayer::ResolveFile(const std::string& fileOrResource) {
    namespace fs = std::filesystem;
    if (fileOrResource.empty()) return {};
    const fs::path path(fileOrResource);
    std::error_code ec;
    // Only a name with an extension is tried as a file, so a plain "CI" goes to the resources even
    // if a file of that name exists. The error_code form reports a failed lookup as false instead
    // of throwing.
    if (path.has_extension() && fs::is_regular_file(path, ec)) return fileOrResource;
    if (path.is_absolute()) return {};
    std::string resource = fileOrResource;
    // Cuts a known extension so that "CI.mp4" and "CI" look up the same resource. The size test
    // keeps a name that is nothing but an extension from becoming empty.
    for (const auto& ext : VideoExtensions())
        if (resource.size() > ext.size() && resource.ends_with(ext))
            resource.resize(resource.size() - ext.size());
    return Resources::ResolvePath(resource, VideoExtensions());
}

void VideoPlayer::Awake() {
    // The count only goes up, so each player has an overlay name of its own, such as
    // "VideoPlayer#2", and removing one source leaves the others in place.
    static int players = 0;
    _overlayName = "VideoPlayer#" + std::to_string(++players);
}

void VideoPlayer::Start() {
    // A script may have called Play before Start runs; a clip already running, or one that has
    // already finished or failed, is not started again.
    if (playOnAwake && !_playing && !_finished) Play();
}

void VideoPlayer::Play(const std::string& fileOrResource) {
    file = fileOrResource;
    Play();
}

void VideoPlayer::Play() {
    // Lets go of the previous clip first, so calling Play during playback restarts it without
    // raising the finished event.
    Release();
    _time = 0.0;
    _finished = false;
    _info = {};
    const std::string path = ResolveFile(file);
    if (path.empty()) {
        Debug::LogError("VideoPlayer: no video file \"" + file + "\"");
        // The finished event is raised before Play returns here, so handlers must be attached
        // before the call.
        Finish();
        return;
    }
    _playback = VideoBackend::Current()->Open(path);
    if (!_playback) {
        Finish();  // the backend logged why
        return;
    }
    // A copy, so that info() and geometry() still answer after Release has dropped the playback.
    _info = _playback->info();
    _playing = true;
    _startFrame = Time::frameCount();
    // Decodes the first picture before the overlay can ask for one, so a decoding backend need not
    // begin with black.
    _playback->AdvanceTo(0.0);
    Overlay::AddSource(
        _overlayName, [this](std::vector<OverlayBatch>& out) { CollectBatches(out); }, kOverlayOrder);
    if (auto clip = _playback->audioClip()) {
        AudioSource* source = GetComponent<AudioSource>();
        if (!source) source = gameObject()->AddComponent<AudioSource>();
        source->SetLoop(false);
        source->SetClip(clip);
        source->Play();
        // Remembered only when this clip has sound, so a silent video leaves an AudioSource
        // already on the object alone.
        _audio = source;
    }
    // Kept as the last step, since Finish releases everything set up above and a handler may call
    // Play again.
    if (_playback->finished()) Finish();
}

void VideoPlayer::Stop() {
    if (!_playing) return;
    _playing = false;
    Release();
}

void VideoPlayer::Update() {
    if (!_playing) return;
    // The frame that started playback shows the first picture; time runs from the next one.
    if (Time::frameCount() == _startFrame) return;
    _time += Time::unscaledDeltaTime();
    _playback->AdvanceTo(_time);
    if (_playback->finished()) Finish();
}

// The state is settled and the clip released before the event is raised, so a handler sees
// isFinished() as true and may start another video; nothing here touches the player afterwards.
void VideoPlayer::Finish() {
    _playing = false;
    _finished = true;
    Release();
    _onFinished.Raise(*this);
}

void VideoPlayer::Release() {
    // The overlay callback holds a raw `this`, so it has to go before the player does. The name is
    // empty until Awake has run.
    if (!_overlayName.empty()) Overlay::RemoveSource(_overlayName);
    // Sound stops before the playback is destroyed, because the libav playback deletes the
    // temporary WAV behind its clip.
    if (AudioSource* source = _audio.Get()) source->Stop();
    _audio = nullptr;
    _playback.reset();
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::OnDestroy() {
    _playing = false;
    Release();
}

VideoGeometry VideoPlayer::geometry() const {
    return geometry(Screen::width(), Screen::height());
}

VideoGeometry VideoPlayer::geometry(int screenWidth, int screenHeight) const {
    return VideoGeometry::FillScreen(_info.width, _info.height, screenWidth, screenHeight);
}

void VideoPlayer::CollectBatches(std::vector<OverlayBatch>& out) const {
    if (!_playing) return;
    const auto frame = _playback ? _playback->frame() : nullptr;
    const VideoGeometry g = geometry();
    // Without a usable scale there is no rectangle to draw into, so the black quad is used even
    // when a frame exists.
    if (frame && g.scale > 0.0f) {
        // The frame covers the whole screen: no black underneath (a full-screen draw saved).
        OverlayBatch picture;
        picture.texture = frame;
        AddQuad(picture, g.screenRect, g.uvRect, Color32(255, 255, 255, 255));
        out.push_back(std::move(picture));
        return;
    }
    // Black until the first frame is there (and throughout on a backend that does not decode).
    const Rect screen(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    OverlayBatch black;
    AddQuad(black, screen, Rect(0.0f, 0.0f, 1.0f, 1.0f), Color32(0, 0, 0, 255));
    out.push_back(std::move(black));
}

}  // namespace Engine

ENGINE_REGISTER_COMPONENT(Engine::VideoPlayer)
