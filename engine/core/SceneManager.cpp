/*
 * Replaces the active scene with one built from a JSON file. Both load paths read and validate
 * through ReadScene and end in Activate. LoadScene reads on the calling thread and builds at once
 * or parks the scene for RunSceneLoadsAtFrameEnd; LoadSceneAsync reads on a worker, which queues
 * the result for RunSceneLoadsAtFrameStart. Workers add to the queue under the mutex, and a
 * generation number lets ResetScenes disown loads still under way.
 */
#include "engine/core/SceneManager.h"

#include <mutex>
#include <optional>

#include "engine/base/Debug.h"
#include "engine/core/ComponentLifecycle.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateBuilder.h"
#include "engine/core/ThreadPool.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

struct ReadyScene {
    std::string name;
    std::optional<JsonValue> json;  // nothing when missing or malformed
    std::shared_ptr<AsyncOperation> op;
    uint64_t generation = 0;
};

struct SceneState {
    Scene active;
    Event<const Scene&> loaded;
    // Holds one scene: a second LoadScene in the same frame replaces the first, which is then not
    // built.
    std::optional<ReadyScene> atFrameEnd;
    std::mutex mutex;  // guards finished and generation (workers write them)
    std::vector<ReadyScene> finished;
    uint64_t generation = 0;
};

SceneState& State() {
    static SceneState* s = new SceneState();
    return *s;
}

std::string ScenePath(std::string_view name) {
    return "Scenes/" + std::string(name);
}

// Reads and checks a scene file; safe on any thread. Logs with the path on failure.
std::optional<JsonValue> ReadScene(std::string_view name) {
    std::string path = ScenePath(name);
    if (!Resources::IsSafePath(path)) {
        Debug::LogError("Scene \"" + std::string(name) + "\": not a valid scene name");
        return std::nullopt;
    }
    std::string file = Resources::ResolvePath(path, {".scene.json"});
    if (file.empty()) {
        Debug::LogError("Scene \"" + std::string(name) + "\": " + path + ".scene.json not found under " +
                        Resources::Root());
        return std::nullopt;
    }
    auto text = Files::ReadAll(file);
    if (!text) {
        Debug::LogError("Scene \"" + std::string(name) + "\": cannot read " + file);
        return std::nullopt;
    }
    auto json = JsonValue::Parse(*text);
    // Stays as the reason when Parse fails, since ValidateScene isn't called then.
    std::string error = "not valid JSON";
    if (!json || !TemplateBuilder::ValidateScene(*json, error)) {
        Debug::LogError("Scene \"" + std::string(name) + "\" (" + file + ") is malformed: " + error +
                        "; nothing was loaded");
        return std::nullopt;
    }
    return json;
}

void Activate(const std::string& name, const JsonValue& json) {
    auto& world = Detail::World();
    // Copied out first, because destroying a root may change world.roots during the walk.
    std::vector<GameObject*> old;
    for (const auto& root : world.roots)
        if (!root->isDontDestroyOnLoad()) old.push_back(root.get());
    for (GameObject* o : old) ComponentLifecycle::DestroyNow(o);
    SceneState& s = State();
    // Set before the build, so code run while the objects are created already gets the new scene
    // from GetActiveScene.
    s.active = Scene(name, ScenePath(name));
    TemplateBuilder::BuildScene(json, ScenePath(name) + ".scene.json");
    s.loaded.Raise(s.active);
}

}  // namespace

bool SceneManager::LoadScene(std::string_view name) {
    auto json = ReadScene(name);
    if (!json) return false;
    // Inside a frame or a lifecycle callback the tree may be mid-walk: build at the end of the frame.
    if (World::InFrame() || ComponentLifecycle::InCallback()) {
        // True here means the file was good and the scene is parked; the old one stays active
        // until the frame ends. That path reads only the name and json, so op and generation are
        // left blank.
        State().atFrameEnd = ReadyScene{std::string(name), std::move(json), nullptr, 0};
        return true;
    }
    Activate(std::string(name), *json);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    uint64_t generation;
    {
        std::lock_guard lock(State().mutex);
        generation = State().generation;
    }
    // The worker may run after the caller's string is gone, so it gets its own copy rather than
    // the view.
    std::string sceneName(name);
    ThreadPool::Enqueue([op, sceneName, generation] {
        // The file is read before the lock is taken, so a slow read doesn't hold up other users of
        // the mutex.
        ReadyScene ready{sceneName, ReadScene(sceneName), op, generation};
        SceneState& s = State();
        std::lock_guard lock(s.mutex);
        s.finished.push_back(std::move(ready));
    });
    return op;
}

Scene SceneManager::GetActiveScene() {
    return State().active;
}

Event<const Scene&>& SceneManager::sceneLoaded() {
    return State().loaded;
}

std::vector<GameObject*> SceneManager::GetRootGameObjects() {
    std::vector<GameObject*> out;
    for (const auto& root : Detail::World().roots)
        if (!root->isDontDestroyOnLoad() && !root->IsDestroyed()) out.push_back(root.get());
    return out;
}

std::vector<GameObject*> SceneManager::GetDontDestroyOnLoadObjects() {
    std::vector<GameObject*> out;
    for (const auto& root : Detail::World().roots)
        if (root->isDontDestroyOnLoad() && !root->IsDestroyed()) out.push_back(root.get());
    return out;
}

std::vector<Component*> SceneManager::AllComponents(bool includeInactive) {
    std::vector<Component*> out;
    ForEachComponent(includeInactive, [&out](Component* c) {
        out.push_back(c);
        return true;
    });
    return out;
}

void SceneManager::ForEachComponent(bool includeInactive, const std::function<bool(Component*)>& visit) {
    // By index: a visitor may add components (they are visited too).
    const auto& list = Detail::World().components;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->IsDestroyed() && (includeInactive || c->isActiveAndEnabled()) && !visit(c)) return;
    }
}

namespace Detail {

void RunSceneLoadsAtFrameStart() {
    SceneState& s = State();
    std::vector<ReadyScene> finished;
    {
        // Swapped out under the lock and worked on without it: a handler run by Activate may call
        // LoadSceneAsync, which takes the same non-recursive mutex.
        std::lock_guard lock(s.mutex);
        finished.swap(s.finished);
    }
    for (ReadyScene& r : finished) {
        if (r.generation != s.generation) continue;  // asked for before a reset
        if (r.json) Activate(r.name, *r.json);
        // A failed read leaves json empty: the active scene stays and the operation completes with
        // false.
        r.op->Complete(r.json.has_value());
    }
}

void RunSceneLoadsAtFrameEnd() {
    SceneState& s = State();
    if (!s.atFrameEnd) return;
    ReadyScene r = std::move(*s.atFrameEnd);
    // Emptied before Activate, so a scene parked by a callback during the build is kept for a
    // later frame end instead of being cleared.
    s.atFrameEnd.reset();
    ComponentLifecycle::RunPendingDestroys();
    Activate(r.name, *r.json);
}

void ResetScenes() {
    SceneState& s = State();
    std::lock_guard lock(s.mutex);
    s.active = Scene();
    s.loaded.Clear();
    s.atFrameEnd.reset();
    s.finished.clear();
    // Loads still on a worker carry the old number: one asked for at 0 arrives after this made it
    // 1, and RunSceneLoadsAtFrameStart skips it.
    ++s.generation;
}

}  // namespace Detail
}  // namespace Engine
