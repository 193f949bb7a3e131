/*
 * Finds files by resource path and extension, loads them with a loader chosen by type and caches
 * the results. A load goes through LoadErased: cache, loader table, path check, then the first
 * loader with an existing file. Assets are held as shared_ptr<void> and cast back in the header's
 * templates, which works because the type is part of the cache key and selects the loader. The
 * mutex is recursive also because LoadErased holds it while calling Root, which locks it again.
 */
#include "engine/core/Resources.h"

#include <sys/stat.h>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/base/Debug.h"
#include "engine/base/InstallPaths.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/Files.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"

#ifndef PAWMARK_SOURCE_RESOURCE_ROOT
#define PAWMARK_SOURCE_RESOURCE_ROOT ""
#endif

namespace Engine {

namespace {

struct LoaderEntry {
    std::vector<std::string> extensions;
    // Takes the full file name first and the resource path second; the built-in loaders use the
    // path to name the asset in log lines.
    std::function<std::shared_ptr<void>(const std::string&, const std::string&)> load;
};

struct ResourceState {
    std::recursive_mutex mutex;  // loaders may load other resources (nested templates)
    std::string root;
    bool rootChosen = false;
    // Per type, in registration order; the first whose extension exists loads the asset.
    std::map<std::type_index, std::vector<LoaderEntry>> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    bool builtinsRegistered = false;
};

ResourceState& State() {
    static ResourceState* s = new ResourceState();
    return *s;
}

// stat follows symbolic links, so a link to a file counts, while a folder of the same name
// doesn't.
bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string DefaultRoot() {
    return InstallPaths::ResourceRoot(PAWMARK_SOURCE_RESOURCE_ROOT);
}

// Called before the loader table is searched or extended, so the built-in loaders come first in
// the order and a later registration can replace them. The caller holds the mutex.
void RegisterBuiltins(ResourceState& s) {
    if (s.builtinsRegistered) return;
    s.builtinsRegistered = true;
    s.loaders[std::type_index(typeid(Template))].push_back(LoaderEntry{
        {".prefab.json"}, [](const std::string& file, const std::string& path) -> std::shared_ptr<void> {
            auto text = Files::ReadAll(file);
            if (!text) {
                Debug::LogError("Template \"" + path + "\": cannot read " + file);
                return nullptr;
            }
            std::string error;
            auto t = Template::FromText(*text, path, &error);
            if (!t) Debug::LogError("Template \"" + path + "\" (" + file + ") is malformed: " + error);
            return t;
        }});
    s.loaders[std::type_index(typeid(TextAsset))].push_back(LoaderEntry{
        {".json", ".txt"}, [](const std::string& file, const std::string& path) -> std::shared_ptr<void> {
            auto text = Files::ReadAll(file);
            if (!text) {
                Debug::LogError("Text resource \"" + path + "\": cannot read " + file);
                return nullptr;
            }
            return std::make_shared<TextAsset>(std::move(*text));
        }});
}

}  // namespace

// Trailing slashes are stripped because ResolvePath adds its own, though a lone "/" stays.
void Resources::SetRoot(std::string root) {
    ResourceState& s = State();
    std::lock_guard lock(s.mutex);
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    s.root = std::move(root);
    s.rootChosen = true;
    // Cache keys hold the resource path without the root, so assets from the old root would
    // otherwise be returned for the new one.
    s.cache.clear();
}

std::string Resources::Root() {
    ResourceState& s = State();
    std::lock_guard lock(s.mutex);
    // The default is worked out on first use, so a program that calls SetRoot earlier never needs
    // it.
    if (!s.rootChosen) {
        s.root = DefaultRoot();
        s.rootChosen = true;
    }
    return s.root;
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The <= gives a trailing slash one more round: "a/" yields "a", then start is 2, equal to the
    // size, and the empty last part is refused. "a//b" fails on its empty middle part, while
    // "a..b" passes, since a part must equal ".." to be refused.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

std::string Resources::ResolvePath(std::string_view path,
                                   std::initializer_list<std::string_view> extensions) {
    std::vector<std::string> list(extensions.begin(), extensions.end());
    return ResolvePath(path, list);
}

std::string Resources::ResolvePath(std::string_view path, const std::vector<std::string>& extensions) {
    if (!IsSafePath(path)) {
        Debug::LogError("Resources: refused the path \"" + std::string(path) + "\"");
        return "";
    }
    std::string base = Root() + "/" + std::string(path);
    for (const std::string& ext : extensions) {
        std::string full = base + ext;
        if (IsRegularFile(full)) return full;
    }
    // Without extensions the path is taken as the complete file name.
    if (extensions.size() == 0 && IsRegularFile(base)) return base;
    return "";
}

// Reads the file on each call; unlike Load with TextAsset, it doesn't use the cache.
std::optional<std::string> Resources::LoadText(std::string_view path) {
    std::string file = ResolvePath(path, {".json", ".txt"});
    if (file.empty()) {
        Debug::LogError("Resources: no text resource \"" + std::string(path) + "\" under " + Root());
        return std::nullopt;
    }
    auto text = Files::ReadAll(file);
    if (!text) Debug::LogError("Resources: cannot read " + file);
    return text;
}

void Resources::RegisterLoaderErased(std::type_index type, std::vector<std::string> extensions,
                                     ErasedLoader loader) {
    ResourceState& s = State();
    std::lock_guard lock(s.mutex);
    RegisterBuiltins(s);
    // A loader for extensions a type already has replaces the old one there; others come after.
    auto& entries = s.loaders[type];
    // If an entry has .json and .txt and the new loader takes .txt, the old one keeps .json and
    // stays ahead, so the .json file still wins when both exist.
    for (auto& entry : entries)
        std::erase_if(entry.extensions, [&](const std::string& e) {
            return std::find(extensions.begin(), extensions.end(), e) != extensions.end();
        });
    // An entry left without extensions must go, because ResolvePath would treat its empty list as
    // a request for the bare path.
    std::erase_if(entries, [](const LoaderEntry& e) { return e.extensions.empty(); });
    // Assets already cached from a replaced loader are still handed out until the cache is
    // cleared.
    entries.push_back(LoaderEntry{std::move(extensions), std::move(loader)});
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
    ResourceState& s = State();
    std::lock_guard lock(s.mutex);
    RegisterBuiltins(s);
    auto key = std::make_pair(type, std::string(path));
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    auto loaders = s.loaders.find(type);
    if (loaders == s.loaders.end() || loaders->second.empty()) {
        Debug::LogError("Resources: no loader for the type of \"" + std::string(path) + "\"");
        return nullptr;
    }
    if (!IsSafePath(path)) {
        Debug::LogError("Resources: refused the path \"" + std::string(path) + "\"");
        return nullptr;
    }
    for (const LoaderEntry& entry : loaders->second) {
        std::string file = ResolvePath(path, entry.extensions);
        if (file.empty()) continue;
        // Runs with the mutex held, so two threads don't load the same asset twice, but other
        // loads wait until it returns.
        std::shared_ptr<void> asset = entry.load(file, std::string(path));
        // A failure isn't cached, so the next request tries again. It still ends the search: once
        // a file is found, later loaders are not tried.
        if (asset) s.cache[key] = asset;
        return asset;
    }
    Debug::LogError("Resources: \"" + std::string(path) + "\" not found under " + Root());
    return nullptr;
}

void Resources::ClearCache() {
    ResourceState& s = State();
    std::lock_guard lock(s.mutex);
    s.cache.clear();
}

namespace Detail {
void ResetResourceCache() {
    Resources::ClearCache();
}
}  // namespace Detail

}  // namespace Engine
