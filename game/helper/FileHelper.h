#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Pawmark::Helper {

// Files of the application's private documents directory (Engine::Application::persistentDataPath(),
// created with mode 0700) and text resources shipped with the game.
class FileHelper {
public:
    // The full path of a file (or folder) in the documents directory.
    static std::string PathForDocumentsFile(std::string_view filename);

    // Writes the text (UTF-8, no byte-order mark) as filename + "." + extenstion in the documents
    // directory, replacing an existing file. The file is written beside the target and renamed over it,
    // with mode 0600, so a failed write returns false and leaves the old file (or none), never half a file.
    static bool CreateNewFileStream(std::string_view data, std::string_view filename,
                                    std::string_view extenstion);

    // The whole text of filename + "." + extenstion; nothing when the file does not exist or cannot be read.
    static std::optional<std::string> ReadStringFromFileOnStorage(std::string_view filename,
                                                                  std::string_view extenstion);

    // Deletes that file if it exists; a missing file is not an error. False only when it exists and
    // could not be removed.
    static bool DeleteFile(std::string_view filename, std::string_view extenstion);

    // The text of a resource ("Contents/cat_fur"); empty when there is no such resource.
    static std::string ReadResourceTextFile(std::string_view path);

    // Folder checks on full paths (for example PathForDocumentsFile("Tabbyvale")). CreateDirectory
    // creates the folder and missing parents with mode 0700 when absent; true when it exists afterwards.
    static bool HasDirectory(const std::string& path);
    static bool CreateDirectory(const std::string& path);

private:
    static std::string FileName(std::string_view filename, std::string_view extenstion);
};

}  // namespace Pawmark::Helper
