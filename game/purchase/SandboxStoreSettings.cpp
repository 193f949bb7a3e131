/*
 * Keeps one key string for the whole process, which the setter, the file loader and Reset change
 * and the getters read. The loader takes the first "private_key:" line, or else a bare key that is
 * the file's only text.
 */
#include "game/purchase/SandboxStoreSettings.h"

#include <fstream>
#include <string_view>

#include "engine/base/Debug.h"

namespace Pawmark::Purchase {

namespace {

// Created on first use, so the key can be set even during static initialization.
std::string& Key() {
    static std::string key;
    return key;
}

// The result points into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

void SandboxStoreSettings::SetStorePrivateKey(std::string privateKey) {
    Key() = std::move(privateKey);
}

const std::string& SandboxStoreSettings::StorePrivateKey() {
    return Key();
}

bool SandboxStoreSettings::HasStorePrivateKey() {
    return !Key().empty();
}

bool SandboxStoreSettings::LoadStorePrivateKeyFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        Engine::Debug::LogError("sandbox store: the key file " + path + " cannot be read");
        return false;
    }
    constexpr std::string_view kPrefix = "private_key:";
    std::string line;
    std::string bare;
    int lines = 0;
    while (std::getline(file, line)) {
        const std::string_view text = Trim(line);
        if (text.empty()) continue;
        // Blank lines do not count. A bare key is refused if any other text line stands beside it.
        ++lines;
        if (text.substr(0, kPrefix.size()) == kPrefix) {
            const std::string_view key = Trim(text.substr(kPrefix.size()));
            // An empty value ends the search in failure; later lines are not tried.
            if (key.empty()) break;
            SetStorePrivateKey(std::string(key));
            return true;
        }
        // A colon or space marks a line as something other than a bare key.
        if (text.find(':') == std::string_view::npos && text.find(' ') == std::string_view::npos) bare = text;
    }
    // A file holding just the key.
    if (lines == 1 && !bare.empty()) {
        SetStorePrivateKey(std::move(bare));
        return true;
    }
    Engine::Debug::LogError("sandbox store: the key file " + path + " holds no private key");
    return false;
}

void SandboxStoreSettings::Reset() {
    Key().clear();
}

}  // namespace Pawmark::Purchase
