#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/OverlayBatch.h"
#include "engine/video/VideoGeometry.h"
#include "engine/video/VideoPlayback.h"

namespace Engine {

class AudioSource;
template <class T>
class TypeInfo;

// Plays a video once, full screen over everything, on black, filling the screen while keeping its
// aspect (the excess is cropped), at its own frame rate on the unscaled clock, with no controls.
// Its sound, when the file has any, plays through an AudioSource on the same object (added when
// missing). Template fields: "file" (a resource path such as "CI", which finds "CI.mp4", or a file
// path) and "playOnAwake". Methods by name: "Play", "Stop".
//
// A missing or unplayable file finishes at once, with a log line: the player never stays stuck.
class VideoPlayer : public Component {
public:
    static void RegisterMembers(TypeInfo<VideoPlayer>& t);

    std::string file;
    bool playOnAwake = false;

    // Opens `file` on the current video backend and starts from the beginning.
    void Play();
    void Play(const std::string& fileOrResource);
    // Ends playback early (not finished: the end callbacks do not run).
    void Stop();

    bool isPlaying() const { return _playing; }
    // Played to its end, or could not be played at all.
    bool isFinished() const { return _finished; }
    // Seconds since the start.
    double time() const { return _time; }
    // The open clip's description (all zero before Play or when the file could not be opened).
    const VideoInfo& info() const { return _info; }
    // Where the frame goes on a screen of that size (the current Screen when not given).
    VideoGeometry geometry() const;
    VideoGeometry geometry(int screenWidth, int screenHeight) const;
    // Runs once when playback finishes (also when the file could not be played).
    Event<VideoPlayer&>& onFinished() { return _onFinished; }
    // What the player adds to the overlay this frame: the frame over the whole screen, or a black
    // screen before there is one.
    void CollectBatches(std::vector<OverlayBatch>& out) const;

    // A file path (when such a file exists) or a resource path resolved with .mp4, .webm, .mkv or
    // .mov; "" when neither is found.
    static std::string ResolveFile(const std::string& fileOrResource);
    // The overlay order the video is drawn at: after every other source.
    static constexpr int kOverlayOrder = 1 << 24;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlayByName() { Play(); }
    void StopByName() { Stop(); }
    void Finish();
    void Release();

    std::unique_ptr<VideoPlayback> _playback;
    VideoInfo _info;
    Ref<AudioSource> _audio;
    Event<VideoPlayer&> _onFinished;
    std::string _overlayName;
    double _time = 0.0;
    int64_t _startFrame = -1;
    bool _playing = false;
    bool _finished = false;
};

}  // namespace Engine
