/*
 * Keeps an image as bytes in memory, bottom row first, with one byte per pixel for R8 and four for
 * RGBA32. Reinitialize is where size, format and buffer change together, so the buffer length
 * always fits them; the constructor and LoadImage go through it. The bulk setters check the length
 * of their input and leave the texture as it was when it differs. Image files run top row first,
 * so LoadImage and EncodeToPNG each turn the rows over.
 */
#include "engine/render/Texture2D.h"

#include <png.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Debug.h"
#include "engine/core/Files.h"

namespace Engine {

Texture2D::Texture2D(int width, int height, TextureFormat format) {
    Reinitialize(width, height, format);
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
    _width = std::max(0, width);
    _height = std::max(0, height);
    _format = format;
    // The format has to be set first, as the bytes per pixel depend on it. Old pixels are dropped;
    // zero means transparent black in RGBA32.
    _data.assign(static_cast<size_t>(_width) * _height * bytesPerPixel(), 0);
    Touch();
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    size_t i = (static_cast<size_t>(y) * _width + x) * bytesPerPixel();
    // R8 keeps red alone and GetPixel returns it in all four channels: {200, 10, 10, 255} reads
    // back as {200, 200, 200, 200}.
    if (_format == TextureFormat::R8) {
        _data[i] = c.r;
        return;
    }
    _data[i] = c.r;
    _data[i + 1] = c.g;
    _data[i + 2] = c.b;
    _data[i + 3] = c.a;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    size_t i = (static_cast<size_t>(y) * _width + x) * bytesPerPixel();
    if (_format == TextureFormat::R8) return {_data[i], _data[i], _data[i], _data[i]};
    return {_data[i], _data[i + 1], _data[i + 2], _data[i + 3]};
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (_width == 0 || _height == 0) return {0, 0, 0, 0};
    // Pixel centres lie at half positions, hence the - 0.5. With a width of 4, u = 0.5 gives fx =
    // 1.5, an equal mix of pixels 1 and 2.
    float fx = std::clamp(u, 0.0f, 1.0f) * _width - 0.5f;
    float fy = std::clamp(v, 0.0f, 1.0f) * _height - 0.5f;
    int x0 = std::clamp(static_cast<int>(std::floor(fx)), 0, _width - 1);
    int y0 = std::clamp(static_cast<int>(std::floor(fy)), 0, _height - 1);
    int x1 = std::min(x0 + 1, _width - 1), y1 = std::min(y0 + 1, _height - 1);
    // At u = 0, fx is -0.5 and x0 is clamped to 0; clamping tx to 0 then gives the edge pixel
    // itself rather than a value extrapolated past it.
    float tx = std::clamp(fx - x0, 0.0f, 1.0f), ty = std::clamp(fy - y0, 0.0f, 1.0f);
    auto lerp = [](Color a, Color b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t};
    };
    Color bottom = lerp(GetPixel(x0, y0), GetPixel(x1, y0), tx);
    Color top = lerp(GetPixel(x0, y1), GetPixel(x1, y1), tx);
    return lerp(bottom, top, ty);
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    if (pixels.size() != static_cast<size_t>(_width) * _height) {
        Debug::LogError("Texture2D::SetPixels32: " + std::to_string(pixels.size()) + " colours for a " +
                        std::to_string(_width) + " x " + std::to_string(_height) + " texture, ignored");
        return;
    }
    // Goes through SetPixel, so an R8 texture takes the red of each colour.
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) SetPixel(x, y, pixels[static_cast<size_t>(y) * _width + x]);
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out;
    out.reserve(static_cast<size_t>(_width) * _height);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) out.push_back(GetPixel(x, y));
    return out;
}

void Texture2D::LoadRawTextureData(std::span<const uint8_t> data) {
    // The length must match exactly in bytes of the current format; nothing is converted or
    // resized.
    if (data.size() != _data.size()) {
        Debug::LogError("Texture2D::LoadRawTextureData: " + std::to_string(data.size()) +
                        " bytes, expected " + std::to_string(_data.size()) + ", ignored");
        return;
    }
    std::memcpy(_data.data(), data.data(), data.size());
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    // stb_image takes the length as an int, so larger input is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        Debug::LogError("Texture2D::LoadImage: no image data");
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The setting applies to this thread alone and stays on after the call.
    stbi_set_flip_vertically_on_load_thread(1);  // image files store the top row first
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        Debug::LogError(std::string("Texture2D::LoadImage: not a readable image (") + stbi_failure_reason() +
                        ")");
        return false;
    }
    // Done only after decoding succeeded, so a bad image leaves the old pixels in place. The 4
    // passed above makes stb_image deliver four channels whatever the file holds, which is why the
    // copy below fits the buffer.
    Reinitialize(w, h, TextureFormat::RGBA32);
    std::memcpy(_data.data(), pixels, _data.size());
    stbi_image_free(pixels);
    return true;
}

namespace {
// libpng calls this many times with pieces of the file; the io pointer is the `out` vector that
// EncodeToPNG gave to png_set_write_fn.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void PngError(png_structp png, png_const_charp message) {
    Debug::LogError(std::string("Texture2D::EncodeToPNG: ") + message);
    // An error handler must not return to libpng; this jumps to the setjmp in EncodeToPNG.
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}
}  // namespace

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    if (_width == 0 || _height == 0) return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    // Rows top first, as PNG stores them; built before setjmp so nothing needs unwinding there.
    int bpp = bytesPerPixel();
    std::vector<png_bytep> rows(static_cast<size_t>(_height));
    // With a height of 3, row 0 points at stored row 2. The pointers lead straight into _data
    // without a copy; the const_cast is there because libpng's row type is not const.
    for (int y = 0; y < _height; ++y)
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(_data.data() + static_cast<size_t>(_height - 1 - y) * _width * bpp);
    // Gives 0 when first passed and non-zero when PngError jumps back; bytes written so far are
    // then dropped and the result is empty.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendPngBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(_width), static_cast<png_uint_32>(_height), 8,
                 _format == TextureFormat::R8 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The fastest zlib level that still compresses: larger output, the same pixels.
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& file) {
    auto bytes = Files::ReadAll(file);
    if (!bytes) {
        Debug::LogError("Texture2D: cannot read " + file);
        return nullptr;
    }
    // Starts without pixels, as LoadImage sets the real size.
    auto texture = std::make_shared<Texture2D>(0, 0);
    std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    if (!texture->LoadImage(view)) {
        // LoadImage has already logged the reason; this adds which file it was.
        Debug::LogError("Texture2D: " + file + " is not a readable image");
        return nullptr;
    }
    return texture;
}

namespace {
std::shared_ptr<Texture2D> Solid(Color32 c) {
    auto t = std::make_shared<Texture2D>(1, 1);
    t->SetPixel(0, 0, c);
    t->SetName("solid");
    return t;
}
}  // namespace

// Made at first use and then shared by all callers, so writing to its pixels would change it for
// everyone. The black and gray ones work the same way.
const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
    static const std::shared_ptr<Texture2D> t = Solid({255, 255, 255, 255});
    return t;
}
const std::shared_ptr<Texture2D>& Texture2D::blackTexture() {
    static const std::shared_ptr<Texture2D> t = Solid({0, 0, 0, 255});
    return t;
}
const std::shared_ptr<Texture2D>& Texture2D::grayTexture() {
    static const std::shared_ptr<Texture2D> t = Solid({128, 128, 128, 255});
    return t;
}

}  // namespace Engine
