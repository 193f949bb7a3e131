#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

// Maps resource paths ("Contents/cat_fur", "Prefabs/Interface/Popup/Notice") to files under the
// resource root and caches loaded assets by type and path. Paths use "/" and no extension; paths
// that are absolute or climb out of the root ("..") are refused. Safe to call from any thread.
//
// Other libraries add asset types by registering a loader once:
//     Engine::Resources::RegisterLoader<AudioClip>({".ogg", ".wav"},
//         [](const std::string& file, const std::string& path) { return AudioClip::FromFile(file); });
// after which Resources::Load<AudioClip>("Sounds/meow") finds "Sounds/meow.ogg" (or .wav), loads it
// once and hands out the cached shared pointer on later calls. A loader returning null means "not
// loadable" and is logged with the path. Several loaders may serve one type with different
// extensions (a model library adds ".gltf" templates beside ".prefab.json"): the first registered
// whose file exists is used; registering an extension again replaces its loader. Loaders may run
// on a worker thread (background scene loads check the templates they name) and must not wait for
// the main thread.
class Resources {
public:
    // The folder that holds the resources. Default: $PAWMARK_RESOURCE_ROOT, else
    // <executable dir>/../assets/Resources when present, else the source tree's assets/Resources.
    static void SetRoot(std::string root);
    static std::string Root();

    // The full file name of the first extension that exists (extensions start with "."), or "".
    static std::string ResolvePath(std::string_view path, std::initializer_list<std::string_view> extensions);
    static std::string ResolvePath(std::string_view path, const std::vector<std::string>& extensions);
    // A text resource: path + ".json", else path + ".txt". Nothing (and a log line) when absent.
    static std::optional<std::string> LoadText(std::string_view path);

    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& file, const std::string& path)>;

    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
        RegisterLoaderErased(std::type_index(typeid(T)), std::move(extensions),
                             [loader = std::move(loader)](const std::string& file, const std::string& path) {
                                 return std::static_pointer_cast<void>(loader(file, path));
                             });
    }
    // The cached asset, loading it on first use; null (and a log line with the path) when there is
    // no loader for T, no file, or the loader fails.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), path));
    }
    static void ClearCache();

    // True for a path that may be resolved: relative, no "." or ".." segments, no backslashes.
    static bool IsSafePath(std::string_view path);

private:
    using ErasedLoader =
        std::function<std::shared_ptr<void>(const std::string& file, const std::string& path)>;
    static void RegisterLoaderErased(std::type_index type, std::vector<std::string> extensions,
                                     ErasedLoader loader);
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
};

}  // namespace Engine
