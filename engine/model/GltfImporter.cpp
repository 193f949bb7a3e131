/*
 * Turns a glTF model, text or binary, into a ModelAsset. ImportFile checks the size, reads the
 * bytes and passes them with the model's folder to ImportMemory, which parses them with tinygltf
 * and lets GltfModelReader fill the asset. During parsing, callbacks limit file reads to that
 * folder and leave images encoded. A failed import is reported as a null pointer. The material
 * shader name is a single string shared by the whole process.
 */
#include "engine/model/GltfImporter.h"

#include <tiny_gltf.h>

#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/core/Files.h"
#include "engine/model/GltfModelReader.h"
#include "engine/model/ModelAsset.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

// A model larger than this is refused before parsing (the game's models are a few megabytes).
constexpr size_t kMaxModelBytes = size_t{256} << 20;

// --- File access: only files inside the model's own folder -------------------------------------

struct FolderJail {
    fs::path root;  // canonical; empty: no file access at all
};

// Resolves links and ".." before comparing, since the raw text of a path does not show where it
// leads. With root /models/car, /models/car/tex/a.png becomes tex/a.png and passes, while
// /models/car/../b.bin becomes ../b.bin and is refused. Use resolved only when the result is true.
bool InsideJail(const std::string& file, const FolderJail& jail, fs::path& resolved) {
    if (jail.root.empty()) return false;
    std::error_code ec;
    resolved = fs::weakly_canonical(fs::path(file), ec);
    if (ec) return false;
    auto rel = resolved.lexically_relative(jail.root);
    // The relative path is empty when the two cannot be related, for example because their root
    // names differ.
    if (rel.empty() || rel.is_absolute()) return false;
    // Compares a whole path component, so a folder called "..data" inside the root is still
    // accepted.
    return *rel.begin() != "..";
}

bool JailFileExists(const std::string& file, void* user) {
    fs::path resolved;
    std::error_code ec;
    return InsideJail(file, *static_cast<FolderJail*>(user), resolved) && fs::is_regular_file(resolved, ec);
}

// Returns the path untouched, so a "~" or a variable name in it is taken literally.
std::string JailExpand(const std::string& path, void*) {
    return path;
}

bool JailRead(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
    fs::path resolved;
    if (!InsideJail(file, *static_cast<FolderJail*>(user), resolved)) {
        if (err) *err += "refused to read \"" + file + "\" (outside the model's folder)\n";
        return false;
    }
    std::error_code ec;
    auto size = fs::file_size(resolved, ec);
    // Checked before anything is read, so an oversized file costs no memory. The limit applies to
    // each file separately.
    if (ec || size > kMaxModelBytes) {
        if (err) *err += "cannot read \"" + file + "\"\n";
        return false;
    }
    std::ifstream in(resolved, std::ios::binary);
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A stream that could not be opened is neither good nor at its end, so that case returns
    // false.
    return in.good() || in.eof();
}

bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing is not allowed\n";
    return false;
}

// Images stay encoded here; Texture2D decodes them later.
bool KeepEncodedImage(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                      const unsigned char* bytes, int size, void*) {
    if (size <= 0) return false;
    image->image.assign(bytes, bytes + size);
    // Tells tinygltf that the buffer holds the encoded file rather than pixels.
    image->as_is = true;
    return true;
}

// Cuts at the first dot, unlike fs::path::stem(): "car.v2.glb" gives "car".
std::string StemOf(const std::string& file) {
    std::string stem = fs::path(file).filename().string();
    size_t dot = stem.find('.');
    return dot == std::string::npos ? stem : stem.substr(0, dot);
}

}  // namespace

// --- The importer -----------------------------------------------------------------------------

namespace {
std::string& MaterialShaderName() {
    // Created on first use, so it is ready even if another static initializer asks for it.
    static std::string name = "Standard";
    return name;
}
}  // namespace

// The reference follows the shared string, so a later SetMaterialShader changes what it shows;
// copy it to keep the old name.
const std::string& GltfImporter::materialShader() {
    return MaterialShaderName();
}
void GltfImporter::SetMaterialShader(std::string shaderName) {
    MaterialShaderName() = std::move(shaderName);
}

std::shared_ptr<ModelAsset> GltfImporter::ImportFile(const std::string& file, std::string name) {
    if (name.empty()) name = StemOf(file);
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec || size > kMaxModelBytes) {
        Debug::LogError("Model \"" + file + "\": cannot be read" + (ec ? "" : " (too large)"));
        return nullptr;
    }
    auto bytes = Files::ReadAll(file);
    if (!bytes) {
        Debug::LogError("Model \"" + file + "\": cannot be read");
        return nullptr;
    }
    std::string folder = fs::path(file).parent_path().string();
    // A bare file name has no parent path. "." then stands for the current folder, because an
    // empty baseDir would switch off file access altogether.
    return ImportMemory(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
        folder.empty() ? "." : folder, name);
}

std::shared_ptr<ModelAsset> GltfImporter::ImportMemory(std::span<const uint8_t> bytes,
                                                       const std::string& baseDir, const std::string& name) {
    std::string where = "Model \"" + name + "\"";
    if (bytes.empty() || bytes.size() > kMaxModelBytes) {
        Debug::LogError(where + ": empty or too large");
        return nullptr;
    }
    FolderJail jail;
    if (!baseDir.empty()) {
        std::error_code ec;
        jail.root = fs::weakly_canonical(fs::path(baseDir), ec);
        // An unresolvable folder leaves root empty, which makes InsideJail refuse every file; data
        // embedded in the model does not depend on it.
        if (ec) jail.root.clear();
    }
    tinygltf::TinyGLTF loader;
    // The callbacks receive the address of jail, so it has to stay alive until loading is done.
    loader.SetFsCallbacks(tinygltf::FsCallbacks{JailFileExists, JailExpand, JailRead, RefuseWrite, &jail});
    loader.SetImageLoader(KeepEncodedImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    // Binary glTF begins with these four characters; anything else is parsed as JSON text. The
    // length test keeps memcmp inside the buffer.
    bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    bool ok = false;
    try {
        std::string base = jail.root.empty() ? std::string() : jail.root.string();
        // The size check at the top ensures that the length fits into an unsigned int.
        ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                                  static_cast<unsigned int>(bytes.size()), base)
                    : loader.LoadASCIIFromString(&model, &err, &warn,
                                                 reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<unsigned int>(bytes.size()), base);
    } catch (const std::exception& e) {
        err = e.what();
        ok = false;
    }
    if (!ok) {
        while (!err.empty() && err.back() == '\n') err.pop_back();
        Debug::LogError(where + ": not a readable glTF model (" +
                        (err.empty() ? std::string("no details") : err) + ")");
        return nullptr;
    }
    if (!warn.empty()) {
        while (!warn.empty() && warn.back() == '\n') warn.pop_back();
        Debug::Log(where + ": " + warn);
    }
    auto asset = std::make_shared<ModelAsset>();
    GltfModelReader reader(model, where);
    try {
        if (!reader.Read(name, *asset)) return nullptr;
    } catch (const std::exception& e) {
        Debug::LogError(where + ": import failed (" + e.what() + ")");
        return nullptr;
    }
    // A file can be valid glTF and still contain no nodes. Rejecting it here means a returned
    // asset has at least one.
    if (asset->nodes().empty()) {
        Debug::LogError(where + ": has no nodes");
        return nullptr;
    }
    return asset;
}

}  // namespace Engine
