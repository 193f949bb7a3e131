#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// An OpenGL 3.3 core context without a window (surfaceless EGL on Mesa) whose "screen" is a
// framebuffer of the given size with a depth buffer. Tests, thumbnails and screenshots draw into it
// and read the picture back.
class EglHeadlessContext {
public:
    enum class Api { DesktopGL33, Gles30 };
    // Null (and a log line) when EGL or the context cannot be had. The context is current afterwards;
    // when it is destroyed, the context that was current before it is made current again.
    // Gles30 gives an OpenGL ES 3.0 context, to check that shaders also run there.
    static std::unique_ptr<EglHeadlessContext> Create(int width, int height, Api api = Api::DesktopGL33);
    ~EglHeadlessContext();
    EglHeadlessContext(const EglHeadlessContext&) = delete;
    EglHeadlessContext& operator=(const EglHeadlessContext&) = delete;

    bool MakeCurrent();
    // Remakes the framebuffer at a new size.
    void Resize(int width, int height);
    int width() const { return _width; }
    int height() const { return _height; }
    // The framebuffer to bind as the screen.
    unsigned int framebuffer() const { return _framebuffer; }
    // The picture as RGBA bytes, bottom row first (waits for drawing to finish).
    std::vector<uint8_t> ReadPixels() const;

private:
    EglHeadlessContext() = default;
    void MakeFramebuffer();
    void FreeFramebuffer();

    void* _display = nullptr;
    void* _context = nullptr;
    // What was current when this context was made; made current again when this one goes, so a
    // short-lived context (a thumbnail, a screenshot) leaves the longer-lived one usable.
    void* _previousDisplay = nullptr;
    void* _previousContext = nullptr;
    void* _previousDraw = nullptr;
    void* _previousRead = nullptr;
    unsigned int _framebuffer = 0;
    unsigned int _colorBuffer = 0;
    unsigned int _depthBuffer = 0;
    int _width = 0;
    int _height = 0;
};

}  // namespace Engine
