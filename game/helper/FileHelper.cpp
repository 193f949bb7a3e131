/*
 * Reads, writes and deletes private files by joining a name and an extension and placing them
 * under the persistent data path. The file calls build their path the same way, so text written
 * under a pair is found again by that pair. Directory calls take full paths instead, and resource
 * text comes from the engine's loader.
 */
#include "game/helper/FileHelper.h"

#include <unistd.h>
#include <cerrno>

#include "engine/base/Debug.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"

namespace Pawmark::Helper {

std::string FileHelper::FileName(std::string_view filename, std::string_view extenstion) {
    std::string name(filename);
    name += ".";
    name += extenstion;
    return name;
}

std::string FileHelper::PathForDocumentsFile(std::string_view filename) {
    std::string path = Engine::Application::persistentDataPath();
    // The empty test comes first because back() on an empty string is undefined.
    if (path.empty() || path.back() != '/') path += "/";
    path += filename;
    return path;
}

bool FileHelper::CreateNewFileStream(std::string_view data, std::string_view filename,
                                     std::string_view extenstion) {
    return Engine::Files::WriteAtomic(PathForDocumentsFile(FileName(filename, extenstion)), data, 0600);
}

std::optional<std::string> FileHelper::ReadStringFromFileOnStorage(std::string_view filename,
                                                                   std::string_view extenstion) {
    return Engine::Files::ReadAll(PathForDocumentsFile(FileName(filename, extenstion)));
}

bool FileHelper::DeleteFile(std::string_view filename, std::string_view extenstion) {
    const std::string path = PathForDocumentsFile(FileName(filename, extenstion));
    // ENOENT counts as success, since the file is gone either way; errno is read at once, before
    // logging could change it.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Engine::Debug::LogError("Cannot delete \"" + path + "\"");
    return false;
}

std::string FileHelper::ReadResourceTextFile(std::string_view path) {
    return Engine::Resources::LoadText(path).value_or(std::string());
}

bool FileHelper::HasDirectory(const std::string& path) {
    return Engine::Files::IsDirectory(path);
}

bool FileHelper::CreateDirectory(const std::string& path) {
    // An existing directory keeps its mode; 0700 is only for a new one.
    if (Engine::Files::IsDirectory(path)) return true;
    return Engine::Files::CreateDirectories(path, 0700);
}

}  // namespace Pawmark::Helper
