/*
 * Builds an EGL context that has no window surface and gives it a framebuffer object to draw into.
 * Creation checks the EGL extensions, makes the context, notes what was current on the calling
 * thread, then switches over and builds the framebuffer. The GL calls act on whichever context is
 * current, so this one must be current before its framebuffer is made, freed or read. Destruction
 * frees the GL objects, destroys the context and puts a context back as current.
 */
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include "engine/render/gl/EglHeadlessContext.h"

#include <algorithm>
#include <string>

#include "engine/base/Debug.h"

namespace Engine {

namespace {
// Reading the EGL error also resets it, so call this once per failure, before another EGL call
// replaces the code.
std::string EglErrorText() {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%04x", static_cast<unsigned>(eglGetError()));
    return buffer;
}
}  // namespace

std::unique_ptr<EglHeadlessContext> EglHeadlessContext::Create(int width, int height, Api api) {
    // Surfaceless Mesa needs no display server; EGL_DEFAULT_DISPLAY without DISPLAY would fail.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        Debug::LogError("EglHeadlessContext: EGL_MESA_platform_surfaceless is not available");
        return nullptr;
    }
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        Debug::LogError("EglHeadlessContext: no surfaceless EGL display (" + EglErrorText() + ")");
        return nullptr;
    }
    // The first extension permits EGL_NO_CONFIG_KHR below, the second permits making a context
    // current with EGL_NO_SURFACE. The API bound here decides which kind eglCreateContext makes,
    // so it must come first.
    if (!epoxy_has_egl_extension(display, "EGL_KHR_no_config_context") ||
        !epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context") ||
        !eglBindAPI(api == Api::Gles30 ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        Debug::LogError("EglHeadlessContext: EGL lacks desktop GL without a surface");
        return nullptr;
    }
    const EGLint desktop[] = {EGL_CONTEXT_MAJOR_VERSION,
                              3,
                              EGL_CONTEXT_MINOR_VERSION,
                              3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                              EGL_NONE};
    const EGLint gles[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context =
        eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, api == Api::Gles30 ? gles : desktop);
    if (context == EGL_NO_CONTEXT) {
        Debug::LogError(std::string("EglHeadlessContext: cannot create a ") +
                        (api == Api::Gles30 ? "GLES 3.0" : "GL 3.3 core") + " context (" + EglErrorText() +
                        ")");
        return nullptr;
    }
    // From here the object owns the context: a later early return runs the destructor, which
    // destroys it and restores the previous one.
    std::unique_ptr<EglHeadlessContext> self(new EglHeadlessContext());
    // Must be recorded before MakeCurrent replaces it. With nothing current these are null, and
    // the destructor then leaves nothing current.
    self->_previousDisplay = eglGetCurrentDisplay();
    self->_previousContext = eglGetCurrentContext();
    self->_previousDraw = eglGetCurrentSurface(EGL_DRAW);
    self->_previousRead = eglGetCurrentSurface(EGL_READ);
    self->_display = display;
    self->_context = context;
    // A zero-sized attachment would make the framebuffer incomplete, so a request for 0 x -5
    // becomes 1 x 1.
    self->_width = std::max(1, width);
    self->_height = std::max(1, height);
    if (!self->MakeCurrent()) {
        Debug::LogError("EglHeadlessContext: cannot make the context current (" + EglErrorText() + ")");
        return nullptr;
    }
    self->MakeFramebuffer();
    return self;
}

EglHeadlessContext::~EglHeadlessContext() {
    if (!_display) return;
    // Afterwards the context current now stays current, or, when that is this one, the one that
    // was current before it was made (if it still exists).
    EGLDisplay display = eglGetCurrentDisplay();
    // Read before MakeCurrent below changes the answer.
    EGLContext context = eglGetCurrentContext();
    EGLSurface draw = eglGetCurrentSurface(EGL_DRAW), read = eglGetCurrentSurface(EGL_READ);
    if (context == _context) {
        display = _previousDisplay;
        context = _previousContext;
        draw = _previousDraw;
        read = _previousRead;
    }
    if (_context && MakeCurrent()) FreeFramebuffer();
    // EGL only defers the destruction of a context that is still current, so it is released first.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_context) eglDestroyContext(_display, _context);
    if (context != EGL_NO_CONTEXT && display != EGL_NO_DISPLAY) eglMakeCurrent(display, draw, read, context);
    // The display stays initialised: it is one per process and other contexts may still use it.
}

bool EglHeadlessContext::MakeCurrent() {
    return _display && _context && eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context);
}

void EglHeadlessContext::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // At an unchanged size the picture is kept, and the context is not made current.
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    MakeCurrent();
    // The old picture is lost and the new framebuffer may have another name, so a copy such as the
    // one given to SetScreenFramebuffer must be set again.
    FreeFramebuffer();
    MakeFramebuffer();
}

// Leaves the new framebuffer bound, with the viewport covering it, so drawing can start at once.
void EglHeadlessContext::MakeFramebuffer() {
    glGenRenderbuffers(1, &_colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
    glGenRenderbuffers(1, &_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, _width, _height);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("EglHeadlessContext: the framebuffer is incomplete");
    glViewport(0, 0, _width, _height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void EglHeadlessContext::FreeFramebuffer() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_colorBuffer) glDeleteRenderbuffers(1, &_colorBuffer);
    if (_depthBuffer) glDeleteRenderbuffers(1, &_depthBuffer);
    _framebuffer = _colorBuffer = _depthBuffer = 0;
}

// Needs this context to be current, and leaves the framebuffer bound for reading; the draw binding
// is untouched.
std::vector<uint8_t> EglHeadlessContext::ReadPixels() const {
    std::vector<uint8_t> pixels(static_cast<size_t>(_width) * _height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    // Rows must be packed tightly to fit the vector: at width 3 a row is 12 bytes, but an
    // alignment of 8 left by other code would pad it to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace Engine
