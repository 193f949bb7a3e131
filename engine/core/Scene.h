#pragma once

#include <string>
#include <utility>

namespace Engine {

// The identity of a loaded scene.
class Scene {
public:
    Scene() = default;
    Scene(std::string name, std::string path) : _name(std::move(name)), _path(std::move(path)) {}
    const std::string& name() const { return _name; }
    // The resource path of its file ("Scenes/MainScene"), empty for the initial empty scene.
    const std::string& path() const { return _path; }
    bool IsValid() const { return !_name.empty(); }
    bool operator==(const Scene&) const = default;

private:
    std::string _name;
    std::string _path;
};

}  // namespace Engine
