#pragma once

#include <memory>
#include <string>

namespace Engine {

class EglHeadlessContext;
class GLRenderBackend;
class Texture2D;

// A headless screen: an EGL context of W x H with the GL backend installed as the current render
// backend and Screen set to that size. Render frames, then take the picture or write it as PNG.
// While it lives it is the render backend; destroying it puts the previous backend back.
class HeadlessRenderer {
public:
    // Null (and a log line) when no headless GL is available. gles: an OpenGL ES 3.0 context
    // instead of desktop GL 3.3 (the shaders are the same).
    static std::unique_ptr<HeadlessRenderer> Create(int width, int height, bool gles = false);
    ~HeadlessRenderer();

    int width() const;
    int height() const;
    // Draws one frame (every camera, then the overlay).
    void RenderFrame();
    // Waits until the GPU (llvmpipe's threads) has finished drawing: what timing needs, without
    // the cost of reading the picture back.
    void Finish() const;
    // The last frame.
    std::shared_ptr<Texture2D> Capture() const;
    // The last frame as a PNG file; false and a log line when it cannot be written.
    bool WritePng(const std::string& file) const;
    GLRenderBackend& backend() const { return *_backend; }
    EglHeadlessContext& context() const { return *_context; }

    // Renders one frame of whatever the scene holds at W x H and writes it to the file.
    static bool RenderToPng(int width, int height, const std::string& file);

private:
    HeadlessRenderer() = default;
    std::unique_ptr<EglHeadlessContext> _context;
    std::shared_ptr<GLRenderBackend> _backend;
    std::shared_ptr<class RenderBackend> _previous;
    int _previousScreenWidth = 0;
    int _previousScreenHeight = 0;
};

}  // namespace Engine
