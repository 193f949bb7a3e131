#pragma once

#include <string>
#include <utility>

namespace Engine {

// A text resource as an asset: Resources::Load<TextAsset>("Contents/language_data") reads
// "Contents/language_data.json" (or ".txt") once and caches it.
class TextAsset {
public:
    explicit TextAsset(std::string text) : _text(std::move(text)) {}
    const std::string& text() const { return _text; }

private:
    std::string _text;
};

}  // namespace Engine
