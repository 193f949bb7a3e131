#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math/Color.h"
#include "engine/core/math/Color32.h"
#include "engine/render/Texture.h"

namespace Engine {

// RGBA32: 4 bytes per pixel. R8: one coverage byte per pixel (glyph atlases; the overlay's
// alphaOnly batches sample it).
enum class TextureFormat { RGBA32, R8 };

// A picture in memory. Rows run from the bottom up, as GL stores them: pixel (0, 0) is the bottom
// left. Changes reach the GPU after Apply().
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    int width() const override { return _width; }
    int height() const override { return _height; }
    TextureFormat format() const { return _format; }

    // Out-of-range coordinates are ignored (Set) or read as transparent black (Get). An R8 texture
    // stores and reads the red channel as its coverage (Get gives it in r, g, b and a).
    void SetPixel(int x, int y, Color32 c);
    Color32 GetPixel(int x, int y) const;
    // Bilinear sample at u, v in 0..1 (clamped).
    Color GetPixelBilinear(float u, float v) const;
    // width * height colours, bottom row first; a list of another length is ignored (logged).
    void SetPixels32(const std::vector<Color32>& pixels);
    std::vector<Color32> GetPixels32() const;
    // The bytes as stored (4 or 1 per pixel, bottom row first).
    const std::vector<uint8_t>& rawData() const { return _data; }
    // Replaces the bytes; data of another size than width * height * bytes per pixel is ignored.
    void LoadRawTextureData(std::span<const uint8_t> data);
    // Writable bytes for bulk edits; call Apply() afterwards.
    uint8_t* mutableData() { return _data.data(); }
    // Changes the size (and format); the pixels become transparent black.
    void Reinitialize(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    // Sends the changes to the GPU at its next use.
    void Apply() { Touch(); }

    // Decodes a PNG or JPEG into this texture (RGBA32, resized to the picture). False and a log line
    // when the bytes are not a readable image; the texture is then left as it was.
    bool LoadImage(std::span<const uint8_t> bytes);
    // PNG bytes (RGBA, top row first as the format wants), zlib level 1 for speed. Empty on failure.
    std::vector<uint8_t> EncodeToPNG() const;
    // The file as a texture; null and a log line when it cannot be read or decoded.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::string& file);

    // 1 x 1 textures shared by materials whose texture property is unset.
    static const std::shared_ptr<Texture2D>& whiteTexture();
    static const std::shared_ptr<Texture2D>& blackTexture();
    static const std::shared_ptr<Texture2D>& grayTexture();

private:
    int bytesPerPixel() const { return _format == TextureFormat::R8 ? 1 : 4; }

    int _width = 0;
    int _height = 0;
    TextureFormat _format = TextureFormat::RGBA32;
    std::vector<uint8_t> _data;
};

}  // namespace Engine
