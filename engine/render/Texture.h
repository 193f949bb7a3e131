#pragma once

#include <string>

#include "engine/render/RenderAsset.h"

namespace Engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

// What materials and overlay batches sample. Texture2D holds pixels in memory; RenderTexture is
// drawn by cameras and lives on the GPU.
class Texture : public RenderAsset {
public:
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Trilinear also makes the backend build mipmaps.
    FilterMode filterMode() const { return _filterMode; }
    void SetFilterMode(FilterMode mode);
    TextureWrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(TextureWrapMode mode);

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

private:
    FilterMode _filterMode = FilterMode::Bilinear;
    TextureWrapMode _wrapMode = TextureWrapMode::Repeat;
    std::string _name;
};

}  // namespace Engine
