/*
 * Loads a native library at run time and forwards key generation, signing, hashing and
 * verification to its C entry points. Each operation goes through EntryPoint, which loads the
 * library on first use and gives the caller a shared reference to hold until it returns. Texts go
 * in as C strings after a NUL check, and results come back through fixed buffers that are copied
 * into strings. One mutex guards the override path, the loaded library and the remembered load
 * error, but it is not held while an entry point runs.
 */
#include "game/crypto/PawmarkCrypto.h"

#include "engine/base/Debug.h"

#include <dlfcn.h>
#include <link.h>
#include <string.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <memory>
#include <mutex>

namespace Pawmark::Utils {

namespace {

// Capacities of the output buffers the entry points fill (NUL included).
constexpr std::size_t kPrivateKeyCapacity = 2500;
// The entry points are not told these capacities, so a size may be lowered only with knowledge of
// how much the library writes.
constexpr std::size_t kPublicKeyCapacity = 600;
constexpr std::size_t kSignatureCapacity = 2500;
constexpr std::size_t kHashCapacity = 2500;
constexpr std::size_t kResultCapacity = 2500;

// Tried in this order, so the versioned name wins when both exist in the same place.
constexpr const char* kLibraryFileNames[] = {"libtabbyvale.so.1", "libtabbyvale.so"};

using GenerateKeyFunction = void (*)(char*, char*, const char*, char*);
using GetSignatureFunction = void (*)(const char*, const char*, char*);
using CheckHashFunction = bool (*)(const char*, char*);
using CheckVerifyFunction = bool (*)(const char*, const char*, const char*, char*);

// One loaded copy of the library with its entry points (each may be missing). Callers hold a shared
// reference while they call in, so unloading never pulls the code out from under a running call.
struct LoadedLibrary {
    void* handle = nullptr;
    // Starts as the name that was asked for; Open replaces it with the mapped file's path when the
    // loader reports one.
    std::string path;
    GenerateKeyFunction generateKey = nullptr;
    GetSignatureFunction getSignature = nullptr;
    CheckHashFunction checkHash = nullptr;
    CheckVerifyFunction checkVerify = nullptr;

    // Runs when the last shared reference goes, which may be at the end of a call that was still
    // running when SetLibraryPath dropped the library.
    ~LoadedLibrary() {
        if (handle != nullptr) {
            dlclose(handle);
        }
    }
};

struct LoaderState {
    std::mutex mutex;
    std::string overridePath;
    // Null with an empty loadError means that no load has been tried yet; null with a text means
    // that the attempt failed.
    std::shared_ptr<LoadedLibrary> library;
    std::string loadError;  // why the last attempt failed; kept so failing calls do not search again
};

LoaderState& State() {
    static LoaderState state;
    return state;
}

std::string ExecutableDirectory() {
    std::array<char, PATH_MAX> buffer{};
    // readlink adds no terminating NUL, so the string below is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) {
        return {};
    }
    std::string path(buffer.data(), static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    // For "/opt/game/app" this gives "/opt/game". An empty result, here or after a failed
    // readlink, makes Search skip the executable's directory.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string LastDlError() {
    // dlerror returns null when there is no pending error and clears the error once read, so it is
    // called once and its text copied.
    const char* text = dlerror();
    return text != nullptr ? std::string(text) : std::string("unknown error");
}

template <class Function>
Function Bind(void* handle, const char* name) {
    // A missing symbol gives null and does not fail the load; EntryPoint reports it when that
    // function is first wanted.
    return reinterpret_cast<Function>(dlsym(handle, name));
}

std::shared_ptr<LoadedLibrary> Open(const std::string& path, std::string& error) {
    // RTLD_NOW resolves the library's undefined symbols here, so an unmet one shows up as a load
    // error and not in the middle of a later call. RTLD_LOCAL keeps its symbols from serving
    // libraries loaded afterwards.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        error = LastDlError();
        return nullptr;
    }
    auto library = std::make_shared<LoadedLibrary>();
    library->handle = handle;
    library->path = path;
    library->generateKey = Bind<GenerateKeyFunction>(handle, "GenerateKey");
    library->getSignature = Bind<GetSignatureFunction>(handle, "GetSignature");
    library->checkHash = Bind<CheckHashFunction>(handle, "CheckHash");
    library->checkVerify = Bind<CheckVerifyFunction>(handle, "CheckVerify");
    // dlopen by a bare name reports no path; ask the loader which file it mapped.
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr &&
        map->l_name[0] != '\0') {
        library->path = map->l_name;
    }
    return library;
}

// An override path is the only candidate when set: if it fails, no other place is tried. Otherwise
// the executable's directory comes first, then the loader's own search by bare name.
std::shared_ptr<LoadedLibrary> Search(const std::string& overridePath, std::string& error) {
    if (!overridePath.empty()) {
        return Open(overridePath, error);
    }
    const std::string directory = ExecutableDirectory();
    std::string reasons;
    if (!directory.empty()) {
        for (const char* name : kLibraryFileNames) {
            // Errors from the executable's directory are dropped; only those of the bare-name
            // attempts reach the final message.
            std::string attempt;
            if (auto library = Open(directory + "/" + name, attempt)) {
                return library;
            }
        }
    }
    for (const char* name : kLibraryFileNames) {
        std::string attempt;
        if (auto library = Open(name, attempt)) {
            return library;
        }
        reasons += (reasons.empty() ? "" : "; ") + attempt;
    }
    error = reasons;
    return nullptr;
}

std::shared_ptr<LoadedLibrary> Library(std::string& error) {
    LoaderState& state = State();
    std::lock_guard lock(state.mutex);
    // Success and failure are both remembered, so the search runs once until SetLibraryPath clears
    // the state.
    if (state.library == nullptr && state.loadError.empty()) {
        state.library = Search(state.overridePath, state.loadError);
        // An empty error text would look like a load not yet tried, and each call would search
        // again.
        if (state.library == nullptr && state.loadError.empty()) {
            state.loadError = "not found";
        }
    }
    if (state.library == nullptr) {
        error = "unable to load tabbyvale: " + state.loadError;
    }
    // The shared pointer is copied while the lock is still held, so a concurrent SetLibraryPath
    // cannot unload the library before the caller has its reference.
    return state.library;
}

void LogFailure(const char* wrapper, const std::string& reason) {
    Engine::Debug::LogError(std::string(wrapper) + " - " + reason);
}

// A text with an embedded NUL cannot be passed as a C text without being cut short, and signing or
// hashing a shortened text would give a result for data nobody asked about.
bool Passable(const std::string& text) {
    return text.find('\0') == std::string::npos;
}

// Resolves one entry point; logs and returns null when the library or the entry point is missing.
template <class Function>
Function EntryPoint(const char* wrapper, const char* entryName, Function LoadedLibrary::*member,
                    std::shared_ptr<LoadedLibrary>& keepAlive) {
    std::string error;
    keepAlive = Library(error);
    if (keepAlive == nullptr) {
        LogFailure(wrapper, error);
        return nullptr;
    }
    // The member pointer lets one template serve all entry points and still return the exact
    // function type.
    Function function = (*keepAlive).*member;
    if (function == nullptr) {
        LogFailure(wrapper, std::string("entry point ") + entryName + " not found in " + keepAlive->path);
    }
    return function;
}

template <std::size_t N>
void Wipe(std::array<char, N>& buffer) {
    // explicit_bzero is used because a plain memset on a buffer that is not read again may be
    // optimised away.
    explicit_bzero(buffer.data(), buffer.size());
}

}  // namespace

// Returns nothing, so a failure shows only in the log; the three outputs then keep what the caller
// put in them.
void PawmarkCrypto::CryptoGenerateKey(const std::string& data, std::string& privateKey,
                                      std::string& publicKey, std::string& signature) {
    Engine::Debug::Log("CryptoGenerateKey - ready");
    std::shared_ptr<LoadedLibrary> library;
    const auto generateKey =
        EntryPoint("CryptoGenerateKey", "GenerateKey", &LoadedLibrary::generateKey, library);
    if (generateKey == nullptr) {
        return;
    }
    if (!Passable(data)) {
        LogFailure("CryptoGenerateKey", "data contains a NUL character");
        return;
    }
    std::array<char, kPrivateKeyCapacity> privateKeyOut{};
    std::array<char, kPublicKeyCapacity> publicKeyOut{};
    std::array<char, kSignatureCapacity> signatureOut{};
    generateKey(privateKeyOut.data(), publicKeyOut.data(), data.c_str(), signatureOut.data());
    // Forces an end inside each buffer, so the string copies below cannot read past it even if the
    // library filled it without a NUL.
    privateKeyOut.back() = publicKeyOut.back() = signatureOut.back() = '\0';
    privateKey = privateKeyOut.data();
    publicKey = publicKeyOut.data();
    signature = signatureOut.data();
    // Clears the private key from the stack buffer; the copy in privateKey belongs to the caller.
    Wipe(privateKeyOut);
}

// An empty result is also what a missing library or entry point and a text with a NUL give, so
// callers should check for it before sending.
std::string PawmarkCrypto::CryptoGetSignature(const std::string& privatekey, const std::string& data) {
    std::shared_ptr<LoadedLibrary> library;
    const auto getSignature =
        EntryPoint("CryptoGetSignature", "GetSignature", &LoadedLibrary::getSignature, library);
    if (getSignature == nullptr) {
        return {};
    }
    if (!Passable(privatekey) || !Passable(data)) {
        LogFailure("CryptoGetSignature", "key or data contains a NUL character");
        return {};
    }
    std::array<char, kSignatureCapacity> signatureOut{};
    getSignature(privatekey.c_str(), data.c_str(), signatureOut.data());
    signatureOut.back() = '\0';
    return signatureOut.data();
}

bool PawmarkCrypto::CryptoCheckHash(const std::string& data, std::string& outHash) {
    std::shared_ptr<LoadedLibrary> library;
    const auto checkHash = EntryPoint("CryptoCheckHash", "CheckHash", &LoadedLibrary::checkHash, library);
    if (checkHash == nullptr) {
        return false;
    }
    if (!Passable(data)) {
        LogFailure("CryptoCheckHash", "data contains a NUL character");
        return false;
    }
    std::array<char, kHashCapacity> hashOut{};
    checkHash(data.c_str(), hashOut.data());
    hashOut.back() = '\0';
    // Reached only after the library was called; on the early returns outHash keeps its old value.
    outHash = hashOut.data();
    return true;
}

// False means either that the library rejected the signature or that the check could not be made.
// In the second case the log names the reason and outResult is left unchanged.
bool PawmarkCrypto::CryptoCheckVerify(const std::string& publicKey, const std::string& data,
                                      const std::string& signature, std::string& outResult) {
    std::shared_ptr<LoadedLibrary> library;
    const auto checkVerify =
        EntryPoint("CryptoCheckVerify", "CheckVerify", &LoadedLibrary::checkVerify, library);
    if (checkVerify == nullptr) {
        return false;
    }
    if (!Passable(publicKey) || !Passable(data) || !Passable(signature)) {
        LogFailure("CryptoCheckVerify", "key, data or signature contains a NUL character");
        return false;
    }
    std::array<char, kResultCapacity> resultOut{};
    const bool verified = checkVerify(publicKey.c_str(), data.c_str(), signature.c_str(), resultOut.data());
    resultOut.back() = '\0';
    outResult = resultOut.data();
    return verified;
}

// Loads nothing itself: the next operation searches with the new path. Calls already running keep
// their own reference to the old library and finish on it.
void PawmarkCrypto::SetLibraryPath(std::string path) {
    LoaderState& state = State();
    std::lock_guard lock(state.mutex);
    state.overridePath = std::move(path);
    state.library.reset();
    // Without this, an earlier failure would stay remembered and the new path would not be tried.
    state.loadError.clear();
}

void PawmarkCrypto::Reset() {
    // An empty override brings back the default search.
    SetLibraryPath({});
}

// Does not trigger a load, so the result is empty before the first operation, after a failed load
// and after a reset.
std::string PawmarkCrypto::LoadedLibraryPath() {
    LoaderState& state = State();
    std::lock_guard lock(state.mutex);
    return state.library != nullptr ? state.library->path : std::string();
}

}  // namespace Pawmark::Utils
