#include <epoxy/gl.h>
#include <meshoptimizer.h>

#include "engine/render/gl/GLRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Debug.h"
#include "engine/core/Camera.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/CpuSkinning.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCover.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLShaderSource.h"

namespace Engine {

namespace {

// One interleaved vertex as the GPU gets it; missing attributes get neutral values.
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float uv2[2];
    uint8_t color[4];
    uint16_t boneIndex[4];
    float boneWeight[4];
};

// One vertex input of a buffer, at the location the shader sources declare.
struct VertexAttribute {
    GLuint location;
    GLint components;
    GLenum type;
    GLboolean normalized;
    size_t offset;
};

// Points the bound vertex array's inputs at the bound array buffer.
template <size_t N>
void BindAttributes(GLsizei stride, const VertexAttribute (&attributes)[N]) {
    for (const VertexAttribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.components, a.type, a.normalized, stride,
                              reinterpret_cast<void*>(a.offset));
    }
}

struct GpuSubmesh {
    uint32_t first = 0;
    uint32_t count = 0;
    bool drawable = false;
    // A reduced level of detail for when the mesh looks small (count 0: none).
    uint32_t lodFirst = 0;
    uint32_t lodCount = 0;
    // The same triangles reordered so that consecutive ones share vertices, drawn by opaque passes
    // (the author's order is kept for blending); `reordered` false: none. Likewise for the reduced
    // level, when there is one.
    uint32_t reorderedFirst = 0;
    bool reordered = false;
    uint32_t lodReorderedFirst = 0;
};

// A submesh of this many triangles or more gets a reduced level of detail, with about a quarter of
// its triangles and a shape within kLodError (of the mesh's size) of the full one.
constexpr uint32_t kLodMinTriangles = 2000;
// A submesh of this many triangles or more also gets a copy of its indices in vertex-reuse order:
// llvmpipe shades each index run's vertices through a small cache, so triangles that share vertices
// in a row shade fewer of them (the cat's body: about 0.1 ms less in each pass).
constexpr uint32_t kReorderMinTriangles = 512;
constexpr float kLodError = 0.004f;
// Drawn smaller than this (bounding-sphere radius in pixels), a mesh uses its reduced level: on a
// software rasteriser, triangles of a pixel or less cost vertex and set-up time that shows nowhere.
constexpr float kLodPixelRadius = 96.0f;
// An overlay batch partly under later opaque panels is drawn once per box of what shows, up to
// this many; past that, once within their bounding box.
constexpr size_t kMostScissorsPerBatch = 8;
// A scene draw of at most this many triangles is likewise repeated per box of what shows (a wall
// behind a panel with margins); bigger ones are drawn once, their hidden pixels failing the depth test.
constexpr uint32_t kMostTrianglesPerBoxRepeat = 256;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    size_t vertexCapacity = 0, indexCapacity = 0;
    std::vector<GpuSubmesh> submeshes;
    bool skinned = false;
    // Skinned: for each bone, the bind-pose box of the vertices it moves (empty extents and
    // `boneUsed` false for a bone that moves none). Every skinned vertex is a weighted mean of its
    // bones' moves, so it lies within the box around these boxes moved by the bones.
    std::vector<Bounds> boneBounds;
    std::vector<bool> boneUsed;
    // Skinned: the vertices as bound, for skinning on the CPU (weights on bones past the palette
    // already dropped).
    std::vector<CpuSkinning::BindVertex> bindVertices;
};

// A skinned renderer's vertices in the pose they were last skinned to, drawn rigidly by every pass
// and camera: the vertex work of skinning is done once per pose, not once per draw. Positions and
// normals come from its own buffer, the other attributes and the indices from the mesh's.
struct SkinnedCopy {
    Ref<Renderer> renderer;  // null once the renderer is gone
    GLuint vao = 0, vbo = 0;
    uint64_t meshId = 0, meshVersion = 0;
    // The palette the buffer holds the vertices in; empty: not skinned yet.
    std::vector<Matrix4x4> palette;
    uint64_t lastFrame = 0;
};

struct GpuTexture {
    GLuint texture = 0;
    GLuint depth = 0;  // render textures only
    GLuint framebuffer = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
    bool r8 = false;
};

struct GpuProgram {
    GLuint program = 0;
    bool valid = false;
    std::unordered_map<std::string, GLint> locations;
    GLint model = -1, view = -1, projection = -1, viewProjection = -1, normalMatrix = -1, cameraPosition = -1,
          lightDirection = -1, lightColor = -1, ambient = -1, time = -1, screenParams = -1;
};

struct ProgramKey {
    uint64_t shader;
    size_t pass;
    uint32_t switches;
    bool operator==(const ProgramKey&) const = default;
};
struct ProgramKeyHash {
    size_t operator()(const ProgramKey& k) const {
        return std::hash<uint64_t>()((k.shader * 31 + k.pass) * 257 + k.switches);
    }
};

// Bit i: the material turns on the shader's switch i (GLShaderSource::Switches); 32 at most.
uint32_t SwitchesOn(const Shader& shader, const std::vector<std::string>& names, const Material& material) {
    uint32_t on = 0;
    for (size_t i = 0; i < names.size() && i < 32; ++i) {
        const ShaderProperty* prop = shader.FindProperty(names[i]);
        if (!prop) continue;
        const float value = prop->kind == ShaderPropertyKind::Float ? material.GetFloat(names[i])
                                                                    : material.GetVector(names[i]).w;
        if (value > 0.0f) on |= 1u << i;
    }
    return on;
}

// The pixels a box covers on the camera's target, or the whole target when part of it lies behind
// the camera; `into` grows to hold it.
void AddScreenBox(const Bounds& box, const Matrix4x4& toWorld, const Matrix4x4& viewProjection, float width,
                  float height, float (&into)[4]) {
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local(box.center.x + ((corner & 1) ? box.extents.x : -box.extents.x),
                            box.center.y + ((corner & 2) ? box.extents.y : -box.extents.y),
                            box.center.z + ((corner & 4) ? box.extents.z : -box.extents.z));
        const Vector3 world = toWorld.MultiplyPoint3x4(local);
        const Vector4 clip = viewProjection * Vector4(world.x, world.y, world.z, 1.0f);
        if (clip.w <= 1e-5f) {
            into[0] = into[1] = -1e9f;
            into[2] = into[3] = 1e9f;
            return;
        }
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * width, y = (clip.y / clip.w * 0.5f + 0.5f) * height;
        into[0] = std::min(into[0], x);
        into[1] = std::min(into[1], y);
        into[2] = std::max(into[2], x);
        into[3] = std::max(into[3], y);
    }
}

// Per-camera values every program receives.
struct CameraUniforms {
    Matrix4x4 view, projection, viewProjection;
    Vector3 cameraPosition;
    Vector3 lightDirection{0, -1, 0};
    Color lightColor{0, 0, 0, 1};
    Color ambient;
    float screen[4] = {1, 1, 1, 1};
    // What of the camera's rectangle shows past the overlay's opaque panels: the bounding box (the
    // scissor) and, when they are few, the boxes themselves.
    ScreenCover::Box shown;
    std::vector<ScreenCover::Box> shownBoxes;
    // The viewport's corner in the target, for placing a renderer's box among those.
    int viewportX = 0, viewportY = 0;
    bool panelsCover = false;
    // Pixels per world unit at distance 1 (perspective) or at any distance (orthographic).
    float pixelsPerUnit = 1.0f;
    bool orthographic = false;
};

GLuint Compile(GLenum stage, const std::string& source, const std::string& what) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::LogError("GLRenderBackend: " + what + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                        " shader does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const std::string& vs, const std::string& fs, const std::string& what) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, what);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, what);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Debug::LogError("GLRenderBackend: " + what + " does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void SetMatrix(GLint location, const Matrix4x4& m) {
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, m.m.data());
}

void SetBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

void SetCull(CullMode mode) {
    if (mode == CullMode::Off) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
}

}  // namespace

struct GLRenderBackend::Impl {
    bool gles = false;
    GLuint screenFramebuffer = 0;
    RenderStats stats;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::unordered_map<ProgramKey, GpuProgram, ProgramKeyHash> programs;
    std::unordered_set<uint64_t> reportedMeshes;
    std::unordered_map<uint64_t, std::vector<std::string>> shaderSwitches;  // by shader
    // By renderer; copies of renderers not drawn for a frame are freed.
    std::unordered_map<const Renderer*, SkinnedCopy> skinnedCopies;
    std::vector<CpuSkinning::PosedVertex> posedScratch;
    uint64_t frameNumber = 0;
    // The overlay's program and streamed buffers.
    struct OverlayProgram {
        GLuint program = 0;
        GLint screenSize = -1, texture = -1, clipRect = -1, clipSoftness = -1;
    };
    OverlayProgram overlayPrograms[3][2];  // [mode][clipped]
    OverlayProgram coverProgram;           // depth only
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    std::vector<OverlayBatch> overlayBatches;
    std::vector<uint32_t> overlayIndices;
    std::vector<OverlayVertex> overlayVertices;
    struct OverlayRange {
        size_t first = 0, count = 0;
        // The batch's pixels that no later opaque batch hides, as a few boxes, each drawn with its
        // own scissor (the batch's few vertices cost little to repeat); none: nothing of it shows.
        std::vector<ScreenCover::Box> shown;
    };
    std::vector<OverlayRange> overlayRanges;
    // Every opaque rectangle of this frame's overlay: the screen cameras need not draw under them.
    std::vector<ScreenCover::Box> overlayCovers;
    // Those rectangles as quads at the end of the overlay's index buffer.
    size_t coverFirst = 0, coverCount = 0;
    std::vector<Engine::DrawItem> items;
    std::vector<GpuVertex> vertexScratch;
    std::vector<uint32_t> indexScratch;
    std::vector<uint32_t> lodScratch;
    bool reportedGlError = false;

    void Init();
    void Shutdown();
    void FreeReleased();
    void FreeAsset(uint64_t id);
    GpuMesh* UseMesh(const Mesh& mesh);
    GLuint UseSkinnedCopy(Renderer& renderer, const Mesh& mesh, const GpuMesh& gpu,
                          const std::vector<Matrix4x4>& palette);
    void FreeSkinnedCopies(bool all);
    GLuint UseTexture(const Texture& texture);
    GpuTexture* UseRenderTexture(const RenderTexture& texture);
    void ApplySampler(const Texture& texture);
    GpuProgram* UseProgram(const Shader& shader, size_t pass, uint32_t switches);
    void DrawCamera(Camera& camera, bool overlayFollows);
    void DrawOne(const Engine::DrawItem& item, const CameraUniforms& cu);
    void SetMaterialUniforms(GpuProgram& program, const Material& material);
    void PrepareOverlay();
    void DrawCoversIntoDepth();
    void SetDepthRange(double nearest, double farthest);
    void DrawOverlay();
    void CheckErrors(const char* where);
};

void GLRenderBackend::Impl::Init() {
    gles = !epoxy_is_desktop_gl();

    for (int mode = 0; mode < 3; ++mode)
        for (int clipped = 0; clipped < 2; ++clipped) {
            OverlayProgram& o = overlayPrograms[mode][clipped];
            o.program = Link(GLShaderSource::OverlayVertex(gles),
                             GLShaderSource::OverlayFragment(gles, mode, clipped != 0), "overlay");
            if (!o.program) continue;
            o.screenSize = glGetUniformLocation(o.program, "uScreenSize");
            o.texture = glGetUniformLocation(o.program, "uTexture");
            o.clipRect = glGetUniformLocation(o.program, "uClipRect");
            o.clipSoftness = glGetUniformLocation(o.program, "uClipSoftness");
        }
    coverProgram.program =
        Link(GLShaderSource::OverlayVertex(gles), GLShaderSource::CoverFragment(gles), "cover");
    if (coverProgram.program)
        coverProgram.screenSize = glGetUniformLocation(coverProgram.program, "uScreenSize");
    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    glGenBuffers(1, &overlayIbo);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
    static const VertexAttribute kOverlayAttributes[] = {
        {0, 2, GL_FLOAT, GL_FALSE, offsetof(OverlayVertex, position)},
        {2, 2, GL_FLOAT, GL_FALSE, offsetof(OverlayVertex, uv)},
        {4, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(OverlayVertex, color)},
    };
    BindAttributes(sizeof(OverlayVertex), kOverlayAttributes);
    glBindVertexArray(0);
}

void GLRenderBackend::Impl::Shutdown() {
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures) {
        if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        glDeleteTextures(1, &t.texture);
    }
    for (auto& [key, p] : programs)
        if (p.program) glDeleteProgram(p.program);
    FreeSkinnedCopies(true);
    meshes.clear();
    textures.clear();
    programs.clear();
    for (auto& row : overlayPrograms)
        for (OverlayProgram& o : row)
            if (o.program) glDeleteProgram(o.program);
    if (coverProgram.program) glDeleteProgram(coverProgram.program);
    glDeleteVertexArrays(1, &overlayVao);
    glDeleteBuffers(1, &overlayVbo);
    glDeleteBuffers(1, &overlayIbo);
}

void GLRenderBackend::Impl::FreeAsset(uint64_t id) {
    if (auto it = meshes.find(id); it != meshes.end()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        meshes.erase(it);
        // Copies draw from the mesh's buffers: they go with it.
        std::erase_if(skinnedCopies, [&](auto& entry) {
            if (entry.second.meshId != id) return false;
            glDeleteVertexArrays(1, &entry.second.vao);
            glDeleteBuffers(1, &entry.second.vbo);
            return true;
        });
    }
    if (auto it = textures.find(id); it != textures.end()) {
        if (it->second.framebuffer) glDeleteFramebuffers(1, &it->second.framebuffer);
        if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
        glDeleteTextures(1, &it->second.texture);
        textures.erase(it);
    }
    shaderSwitches.erase(id);
    std::erase_if(programs, [&](auto& entry) {
        if (entry.first.shader != id) return false;
        if (entry.second.program) glDeleteProgram(entry.second.program);
        return true;
    });
    reportedMeshes.erase(id);
}

void GLRenderBackend::Impl::FreeReleased() {
    for (uint64_t id : RenderAsset::TakeReleasedIds()) FreeAsset(id);
}

GpuMesh* GLRenderBackend::Impl::UseMesh(const Mesh& mesh) {
    GpuMesh& g = meshes[mesh.assetId()];
    if (g.vao && g.version == mesh.version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        static const VertexAttribute kAttributes[] = {
            {0, 3, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, position)},
            {1, 3, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, normal)},
            {2, 2, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, uv)},
            {3, 2, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, uv2)},
            {4, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(GpuVertex, color)},
            {5, 4, GL_UNSIGNED_SHORT, GL_FALSE, offsetof(GpuVertex, boneIndex)},
            {6, 4, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, boneWeight)},
        };
        BindAttributes(sizeof(GpuVertex), kAttributes);
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    g.version = mesh.version();

    const auto& v = mesh.vertices();
    const size_t n = v.size();
    auto fits = [&](size_t size, const char* what) {
        if (size == 0 || size == n) return true;
        if (reportedMeshes.insert(mesh.assetId()).second)
            Debug::LogError("GLRenderBackend: mesh \"" + mesh.name() + "\" has " + std::to_string(size) +
                            " " + what + " for " + std::to_string(n) + " vertices; not drawn");
        return false;
    };
    bool ok = fits(mesh.normals().size(), "normals") && fits(mesh.uv().size(), "uvs") &&
              fits(mesh.uv2().size(), "uv2s") && fits(mesh.colors().size(), "colours") &&
              fits(mesh.boneWeights().size(), "bone weights");
    g.skinned = ok && !mesh.boneWeights().empty() && !mesh.bindposes().empty();
    size_t boneCount = mesh.bindposes().size();
    if (g.skinned && boneCount > GLShaderSource::kMaxBones && reportedMeshes.insert(mesh.assetId()).second)
        Debug::LogError("GLRenderBackend: mesh \"" + mesh.name() + "\" has " + std::to_string(boneCount) +
                        " bones; weights on bones past " + std::to_string(GLShaderSource::kMaxBones) +
                        " are dropped");

    vertexScratch.resize(ok ? n : 0);
    for (size_t i = 0; ok && i < n; ++i) {
        GpuVertex& out = vertexScratch[i];
        out.position[0] = v[i].x;
        out.position[1] = v[i].y;
        out.position[2] = v[i].z;
        Vector3 nn = mesh.normals().empty() ? Vector3(0, 1, 0) : mesh.normals()[i];
        out.normal[0] = nn.x;
        out.normal[1] = nn.y;
        out.normal[2] = nn.z;
        Vector2 uv = mesh.uv().empty() ? Vector2(0, 0) : mesh.uv()[i];
        out.uv[0] = uv.x;
        out.uv[1] = uv.y;
        Vector2 uv2 = mesh.uv2().empty() ? Vector2(0, 0) : mesh.uv2()[i];
        out.uv2[0] = uv2.x;
        out.uv2[1] = uv2.y;
        Color32 c = mesh.colors().empty() ? Color32(255, 255, 255, 255) : mesh.colors()[i];
        out.color[0] = c.r;
        out.color[1] = c.g;
        out.color[2] = c.b;
        out.color[3] = c.a;
        BoneWeight w = g.skinned ? mesh.boneWeights()[i] : BoneWeight{};
        for (int k = 0; k < 4; ++k) {
            // A bone past the palette would read outside it: such a weight is dropped.
            bool inRange = w.boneIndex[k] < boneCount && w.boneIndex[k] < GLShaderSource::kMaxBones;
            out.boneIndex[k] = inRange ? w.boneIndex[k] : 0;
            out.boneWeight[k] = inRange ? w.weight[k] : 0.0f;
        }
    }
    g.boneBounds.clear();
    g.boneUsed.clear();
    g.bindVertices.clear();
    if (g.skinned) {
        g.bindVertices.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const GpuVertex& from = vertexScratch[i];
            CpuSkinning::BindVertex& to = g.bindVertices[i];
            std::copy(std::begin(from.position), std::end(from.position), to.position);
            std::copy(std::begin(from.normal), std::end(from.normal), to.normal);
            std::copy(std::begin(from.boneIndex), std::end(from.boneIndex), to.bone);
            std::copy(std::begin(from.boneWeight), std::end(from.boneWeight), to.weight);
        }
        const size_t bones = std::min<size_t>(boneCount, GLShaderSource::kMaxBones);
        std::vector<Vector3> lo(bones), hi(bones);
        g.boneUsed.assign(bones, false);
        for (size_t i = 0; i < n; ++i) {
            const BoneWeight& w = mesh.boneWeights()[i];
            for (int k = 0; k < 4; ++k) {
                const size_t b = w.boneIndex[k];
                if (w.weight[k] <= 0.0f || b >= bones) continue;
                if (!g.boneUsed[b]) lo[b] = hi[b] = v[i];
                lo[b] = {std::min(lo[b].x, v[i].x), std::min(lo[b].y, v[i].y), std::min(lo[b].z, v[i].z)};
                hi[b] = {std::max(hi[b].x, v[i].x), std::max(hi[b].y, v[i].y), std::max(hi[b].z, v[i].z)};
                g.boneUsed[b] = true;
            }
        }
        for (size_t b = 0; b < bones; ++b) g.boneBounds.push_back(Bounds::MinMax(lo[b], hi[b]));
    }
    GLenum usage = mesh.isDynamic() ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch.size() * sizeof(GpuVertex)),
                 vertexScratch.empty() ? nullptr : vertexScratch.data(), usage);

    indexScratch.clear();
    g.submeshes.assign(static_cast<size_t>(mesh.subMeshCount()), {});
    for (int s = 0; ok && s < mesh.subMeshCount(); ++s) {
        const auto& tri = mesh.GetTriangles(s);
        bool inRange = std::all_of(tri.begin(), tri.end(), [&](uint32_t i) { return i < n; });
        if (!inRange) {
            if (reportedMeshes.insert(mesh.assetId()).second)
                Debug::LogError("GLRenderBackend: mesh \"" + mesh.name() + "\" submesh " + std::to_string(s) +
                                " has indices past its vertices; not drawn");
            continue;
        }
        GpuSubmesh& sm = g.submeshes[static_cast<size_t>(s)];
        sm.first = static_cast<uint32_t>(indexScratch.size());
        sm.count = static_cast<uint32_t>(tri.size() - tri.size() % 3);
        sm.drawable = sm.count > 0;
        indexScratch.insert(indexScratch.end(), tri.begin(), tri.begin() + sm.count);
        // Meshes rebuilt every frame are not worth reordering or simplifying.
        if (mesh.isDynamic() || sm.count / 3 < kReorderMinTriangles) continue;
        sm.reorderedFirst = static_cast<uint32_t>(indexScratch.size());
        sm.reordered = true;
        indexScratch.resize(indexScratch.size() + sm.count);
        meshopt_optimizeVertexCache(indexScratch.data() + sm.reorderedFirst, indexScratch.data() + sm.first,
                                    sm.count, n);
        if (sm.count / 3 < kLodMinTriangles) continue;
        lodScratch.resize(sm.count);
        const size_t reduced = meshopt_simplify(lodScratch.data(), indexScratch.data() + sm.first, sm.count,
                                                vertexScratch[0].position, n, sizeof(GpuVertex), sm.count / 4,
                                                kLodError, 0, nullptr);
        if (reduced == 0 || reduced > sm.count * 3 / 4) continue;  // too little gained
        sm.lodFirst = static_cast<uint32_t>(indexScratch.size());
        sm.lodCount = static_cast<uint32_t>(reduced);
        indexScratch.insert(indexScratch.end(), lodScratch.begin(),
                            lodScratch.begin() + static_cast<std::ptrdiff_t>(reduced));
        sm.lodReorderedFirst = static_cast<uint32_t>(indexScratch.size());
        indexScratch.resize(indexScratch.size() + reduced);
        meshopt_optimizeVertexCache(indexScratch.data() + sm.lodReorderedFirst, lodScratch.data(), reduced,
                                    n);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch.size() * sizeof(uint32_t)),
                 indexScratch.empty() ? nullptr : indexScratch.data(), usage);
    return &g;
}

GLuint GLRenderBackend::Impl::UseSkinnedCopy(Renderer& renderer, const Mesh& mesh, const GpuMesh& gpu,
                                             const std::vector<Matrix4x4>& palette) {
    SkinnedCopy& c = skinnedCopies[&renderer];
    c.lastFrame = frameNumber;
    if (c.renderer.Get() != &renderer) {
        // New, or a new renderer where a gone one was: nothing of the old copy holds.
        c.renderer = &renderer;
        c.meshId = 0;
    }
    if (!c.vao) {
        glGenVertexArrays(1, &c.vao);
        glGenBuffers(1, &c.vbo);
    }
    if (c.meshId != mesh.assetId() || c.meshVersion != gpu.version) {
        c.meshId = mesh.assetId();
        c.meshVersion = gpu.version;
        c.palette.clear();
        glBindVertexArray(c.vao);
        glBindBuffer(GL_ARRAY_BUFFER, c.vbo);
        // Posed positions and normals from the copy; everything else from the mesh's own buffer.
        static const VertexAttribute kPosedAttributes[] = {
            {0, 3, GL_FLOAT, GL_FALSE, offsetof(CpuSkinning::PosedVertex, position)},
            {1, 3, GL_FLOAT, GL_FALSE, offsetof(CpuSkinning::PosedVertex, normal)},
        };
        static const VertexAttribute kRestAttributes[] = {
            {2, 2, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, uv)},
            {3, 2, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, uv2)},
            {4, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(GpuVertex, color)},
        };
        BindAttributes(sizeof(CpuSkinning::PosedVertex), kPosedAttributes);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        BindAttributes(sizeof(GpuVertex), kRestAttributes);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    }
    // The same pose (another pass, camera or box, or bones that did not move): the vertices hold.
    if (!c.palette.empty() && c.palette == palette) return c.vao;
    c.palette = palette;
    posedScratch.resize(gpu.bindVertices.size());
    CpuSkinning::Skin(gpu.bindVertices.data(), gpu.bindVertices.size(), palette, posedScratch.data());
    glBindBuffer(GL_ARRAY_BUFFER, c.vbo);
    // New storage each time: a draw still reading the old pose never makes this upload wait.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(posedScratch.size() * sizeof(CpuSkinning::PosedVertex)),
                 posedScratch.data(), GL_STREAM_DRAW);
    ++stats.skinnedMeshes;
    return c.vao;
}

void GLRenderBackend::Impl::FreeSkinnedCopies(bool all) {
    std::erase_if(skinnedCopies, [&](auto& entry) {
        const SkinnedCopy& c = entry.second;
        if (!all && c.renderer.Get() == entry.first && c.lastFrame + 1 >= frameNumber) return false;
        glDeleteVertexArrays(1, &c.vao);
        glDeleteBuffers(1, &c.vbo);
        return true;
    });
}

void GLRenderBackend::Impl::ApplySampler(const Texture& texture) {
    bool mip = texture.filterMode() == FilterMode::Trilinear;
    GLint mag = texture.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mip ? GL_LINEAR_MIPMAP_LINEAR : mag;
    GLint wrap = texture.wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

GpuTexture* GLRenderBackend::Impl::UseRenderTexture(const RenderTexture& rt) {
    GpuTexture& g = textures[rt.assetId()];
    if (g.texture && g.version == rt.version()) return &g;
    bool remake = !g.texture || g.width != rt.width() || g.height != rt.height();
    if (!g.texture) glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    if (remake) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.width(), rt.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        if (!g.framebuffer) glGenFramebuffers(1, &g.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
        if (rt.depth() > 0) {
            if (!g.depth) glGenRenderbuffers(1, &g.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
            glRenderbufferStorage(GL_RENDERBUFFER,
                                  rt.depth() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, rt.width(),
                                  rt.height());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Debug::LogError("GLRenderBackend: render texture framebuffer incomplete");
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | (rt.depth() > 0 ? GL_DEPTH_BUFFER_BIT : 0));
        g.width = rt.width();
        g.height = rt.height();
    }
    // Mipmaps of a drawn texture would go stale, so a render texture samples its top level only.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    rt.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    rt.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    GLint wrap = rt.wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = rt.version();
    return &g;
}

GLuint GLRenderBackend::Impl::UseTexture(const Texture& texture) {
    if (auto* rt = dynamic_cast<const RenderTexture*>(&texture)) return UseRenderTexture(*rt)->texture;
    auto* t2 = dynamic_cast<const Texture2D*>(&texture);
    if (!t2) return UseTexture(*Texture2D::whiteTexture());
    GpuTexture& g = textures[t2->assetId()];
    if (g.texture && g.version == t2->version()) return g.texture;
    if (!g.texture) glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool r8 = t2->format() == TextureFormat::R8;
    int w = std::max(1, t2->width()), h = std::max(1, t2->height());
    const void* data = t2->rawData().empty() ? nullptr : t2->rawData().data();
    if (g.width == w && g.height == h && g.r8 == r8 && data)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, r8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, data);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, w, h, 0, r8 ? GL_RED : GL_RGBA,
                     GL_UNSIGNED_BYTE, data);
    // A coverage texture reads the same in every channel, so any shader can sample it; set every
    // time because a texture may change its format.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, r8 ? GL_RED : GL_GREEN);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, r8 ? GL_RED : GL_BLUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, r8 ? GL_RED : GL_ALPHA);
    ApplySampler(*t2);
    if (t2->filterMode() == FilterMode::Trilinear) glGenerateMipmap(GL_TEXTURE_2D);
    g.width = w;
    g.height = h;
    g.r8 = r8;
    g.version = t2->version();
    return g.texture;
}

GpuProgram* GLRenderBackend::Impl::UseProgram(const Shader& shader, size_t pass, uint32_t switches) {
    ProgramKey key{shader.assetId(), pass, switches};
    auto it = programs.find(key);
    if (it != programs.end()) return it->second.valid ? &it->second : nullptr;
    GpuProgram& p = programs[key];
    const ShaderPass& sp = shader.passes()[pass];
    std::string what = "shader \"" + shader.name() + "\" pass " + std::to_string(pass);
    std::vector<std::string> defines;
    const std::vector<std::string>& names = shaderSwitches[shader.assetId()];
    for (size_t i = 0; i < names.size() && i < 32; ++i)
        if (switches & (1u << i)) defines.push_back(names[i]);
    p.program = Link(GLShaderSource::Vertex(shader, sp, gles, defines),
                     GLShaderSource::Fragment(shader, sp, gles, defines), what);
    if (!p.program) return nullptr;
    p.valid = true;
    auto loc = [&](const char* name) { return glGetUniformLocation(p.program, name); };
    p.model = loc("uModel");
    p.view = loc("uView");
    p.projection = loc("uProjection");
    p.viewProjection = loc("uViewProjection");
    p.normalMatrix = loc("uNormalMatrix");
    p.cameraPosition = loc("uCameraPosition");
    p.lightDirection = loc("uLightDirection");
    p.lightColor = loc("uLightColor");
    p.ambient = loc("uAmbient");
    p.time = loc("uTime");
    p.screenParams = loc("uScreenParams");
    for (const ShaderProperty& prop : shader.properties()) {
        p.locations[prop.name] = glGetUniformLocation(p.program, prop.name.c_str());
        if (prop.kind == ShaderPropertyKind::Texture)
            p.locations[prop.name + "_ST"] = glGetUniformLocation(p.program, (prop.name + "_ST").c_str());
    }
    return &p;
}

void GLRenderBackend::Impl::SetMaterialUniforms(GpuProgram& p, const Material& material) {
    int unit = 0;
    for (const ShaderProperty& prop : material.shader()->properties()) {
        GLint at = p.locations[prop.name];
        switch (prop.kind) {
            case ShaderPropertyKind::Texture: {
                std::shared_ptr<Texture> t = material.GetTexture(prop.name);
                const Texture* tex = t.get();
                if (!tex) {
                    tex = prop.defaultTexture == "black"  ? Texture2D::blackTexture().get()
                          : prop.defaultTexture == "gray" ? Texture2D::grayTexture().get()
                                                          : Texture2D::whiteTexture().get();
                }
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                glBindTexture(GL_TEXTURE_2D, UseTexture(*tex));
                if (at >= 0) glUniform1i(at, unit);
                ++unit;
                GLint st = p.locations[prop.name + "_ST"];
                if (st >= 0) {
                    Vector2 s = material.GetTextureScale(prop.name), o = material.GetTextureOffset(prop.name);
                    glUniform4f(st, s.x, s.y, o.x, o.y);
                }
                break;
            }
            case ShaderPropertyKind::Color:
            case ShaderPropertyKind::Vector:
                if (at >= 0) {
                    Vector4 v = material.GetVector(prop.name);
                    glUniform4f(at, v.x, v.y, v.z, v.w);
                }
                break;
            case ShaderPropertyKind::Float:
                if (at >= 0) glUniform1f(at, material.GetFloat(prop.name));
                break;
        }
    }
}

void GLRenderBackend::Impl::DrawOne(const Engine::DrawItem& item, const CameraUniforms& cu) {
    GpuMesh* mesh = UseMesh(*item.mesh);
    if (!mesh || item.submesh >= static_cast<int>(mesh->submeshes.size())) return;
    const GpuSubmesh& sm = mesh->submeshes[static_cast<size_t>(item.submesh)];
    if (!sm.drawable) return;
    const Shader& shader = *item.material->shader();
    bool skinned = mesh->skinned && item.bonePalette && !item.bonePalette->empty();
    // Where the draw's fragments may land: the camera's scissor, or less under the overlay's panels.
    ScreenCover::Box scissor = cu.shown;
    // Wholly under the overlay's opaque panels: not drawn at all (no vertex work either).
    if (cu.panelsCover) {
        float box[4] = {1e9f, 1e9f, -1e9f, -1e9f};
        if (skinned) {
            const size_t bones = std::min(mesh->boneBounds.size(), item.bonePalette->size());
            for (size_t b = 0; b < bones; ++b)
                if (mesh->boneUsed[b])
                    AddScreenBox(mesh->boneBounds[b], (*item.bonePalette)[b], cu.viewProjection, cu.screen[0],
                                 cu.screen[1], box);
        } else {
            AddScreenBox(item.mesh->bounds(), item.model, cu.viewProjection, cu.screen[0], cu.screen[1], box);
        }
        // A pixel's margin against rounding.
        const int x0 = static_cast<int>(std::floor(box[0])) - 1 + cu.viewportX;
        const int y0 = static_cast<int>(std::floor(box[1])) - 1 + cu.viewportY;
        const int x1 = static_cast<int>(std::ceil(box[2])) + 1 + cu.viewportX;
        const int y1 = static_cast<int>(std::ceil(box[3])) + 1 + cu.viewportY;
        const bool shows = std::any_of(
            cu.shownBoxes.begin(), cu.shownBoxes.end(),
            [&](const ScreenCover::Box& s) { return s.x0 < x1 && x0 < s.x1 && s.y0 < y1 && y0 < s.y1; });
        if (!shows) return;
        // Scissored to the showing boxes its box meets, so the rasteriser is spared its fragments under
        // the panels (a failed depth test still costs most of a pixel), with room for an outline pass
        // pushed out past the vertices.
        constexpr int kOutlineRoom = 8;
        const ScreenCover::Box around{x0 - kOutlineRoom, y0 - kOutlineRoom, x1 + kOutlineRoom,
                                      y1 + kOutlineRoom};
        bool metAny = false;
        ScreenCover::Box met;
        for (const ScreenCover::Box& b : cu.shownBoxes) {
            const ScreenCover::Box part{std::max(b.x0, around.x0), std::max(b.y0, around.y0),
                                        std::min(b.x1, around.x1), std::min(b.y1, around.y1)};
            if (part.empty()) continue;
            met = !metAny ? part
                          : ScreenCover::Box{std::min(met.x0, part.x0), std::min(met.y0, part.y0),
                                             std::max(met.x1, part.x1), std::max(met.y1, part.y1)};
            metAny = true;
        }
        if (metAny) scissor = met;
    }
    const GLuint vao =
        skinned ? UseSkinnedCopy(*item.renderer, *item.mesh, *mesh, *item.bonePalette) : mesh->vao;
    // The normal matrix: inverse transpose of the model's upper 3 x 3.
    Matrix4x4 nm4 = item.model.inverse().transpose();
    float nm[9] = {nm4(0, 0), nm4(1, 0), nm4(2, 0), nm4(0, 1), nm4(1, 1),
                   nm4(2, 1), nm4(0, 2), nm4(1, 2), nm4(2, 2)};
    // Small on screen: the reduced level of detail, if the mesh has one.
    uint32_t first = sm.first, count = sm.count;
    if (sm.lodCount > 0) {
        const Matrix4x4& place = skinned ? (*item.bonePalette)[0] : item.model;
        const float scale =
            std::max({Vector3(place.GetColumn(0)).magnitude(), Vector3(place.GetColumn(1)).magnitude(),
                      Vector3(place.GetColumn(2)).magnitude()});
        float pixels = item.mesh->bounds().extents.magnitude() * scale * cu.pixelsPerUnit;
        if (!cu.orthographic) pixels /= std::max(1e-4f, std::sqrt(item.distanceSq));
        if (pixels < kLodPixelRadius) {
            first = sm.lodFirst;
            count = sm.lodCount;
        }
    }
    // A mirroring transform (negative scale) turns clockwise faces around.
    glFrontFace(item.model.determinant() < 0 ? GL_CCW : GL_CW);
    auto known = shaderSwitches.find(shader.assetId());
    if (known == shaderSwitches.end())
        known = shaderSwitches.emplace(shader.assetId(), GLShaderSource::Switches(shader)).first;
    const uint32_t switches = SwitchesOn(shader, known->second, *item.material);
    const bool ownScissor = !(scissor == cu.shown);
    if (ownScissor) glScissor(scissor.x0, scissor.y0, scissor.x1 - scissor.x0, scissor.y1 - scissor.y0);
    for (size_t pass = 0; pass < shader.passes().size(); ++pass) {
        GpuProgram* p = UseProgram(shader, pass, switches);
        if (!p) continue;
        const ShaderPass& sp = shader.passes()[pass];
        // An opaque, depth-tested pass draws the same picture whatever the order of its triangles
        // (but for exact depth ties), so it takes the vertex-reuse order.
        const bool anyOrder = sp.blend == BlendMode::Opaque && sp.depthTest;
        uint32_t passFirst = first;
        if (anyOrder && sm.reordered)
            passFirst = first == sm.first ? sm.reorderedFirst : sm.lodReorderedFirst;
        glUseProgram(p->program);
        SetMatrix(p->model, item.model);
        SetMatrix(p->view, cu.view);
        SetMatrix(p->projection, cu.projection);
        SetMatrix(p->viewProjection, cu.viewProjection);
        if (p->normalMatrix >= 0) glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, nm);
        if (p->cameraPosition >= 0)
            glUniform3f(p->cameraPosition, cu.cameraPosition.x, cu.cameraPosition.y, cu.cameraPosition.z);
        if (p->lightDirection >= 0)
            glUniform3f(p->lightDirection, cu.lightDirection.x, cu.lightDirection.y, cu.lightDirection.z);
        if (p->lightColor >= 0)
            glUniform4f(p->lightColor, cu.lightColor.r, cu.lightColor.g, cu.lightColor.b, cu.lightColor.a);
        if (p->ambient >= 0) glUniform4f(p->ambient, cu.ambient.r, cu.ambient.g, cu.ambient.b, cu.ambient.a);
        if (p->time >= 0) {
            float t = Time::time();
            glUniform4f(p->time, t / 20.0f, t, t * 2.0f, t * 3.0f);
        }
        if (p->screenParams >= 0) glUniform4fv(p->screenParams, 1, cu.screen);
        SetMaterialUniforms(*p, *item.material);
        SetCull(sp.cull);
        SetBlend(sp.blend);
        if (sp.depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthMask(sp.depthWrite ? GL_TRUE : GL_FALSE);
        glBindVertexArray(vao);
        if (cu.shownBoxes.size() > 1 && count / 3 <= kMostTrianglesPerBoxRepeat) {
            for (const ScreenCover::Box& b : cu.shownBoxes) {
                glScissor(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<size_t>(passFirst) * sizeof(uint32_t)));
            }
            glScissor(scissor.x0, scissor.y0, scissor.x1 - scissor.x0, scissor.y1 - scissor.y0);
        } else {
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(passFirst) * sizeof(uint32_t)));
        }
        ++stats.drawCalls;
        stats.triangles += count / 3;
    }
    if (ownScissor) glScissor(cu.shown.x0, cu.shown.y0, cu.shown.x1 - cu.shown.x0, cu.shown.y1 - cu.shown.y0);
}

void GLRenderBackend::Impl::DrawCamera(Camera& camera, bool overlayFollows) {
    int targetW = std::max(1, Screen::width()), targetH = std::max(1, Screen::height());
    GLuint framebuffer = screenFramebuffer;
    if (camera.targetTexture()) {
        auto* rt = dynamic_cast<RenderTexture*>(camera.targetTexture().get());
        if (!rt) return;  // a target this backend did not make
        framebuffer = UseRenderTexture(*rt)->framebuffer;
        targetW = rt->width();
        targetH = rt->height();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    Rect r = camera.pixelRect();
    int x0 = std::clamp(static_cast<int>(std::lround(r.x)), 0, targetW);
    int y0 = std::clamp(static_cast<int>(std::lround(r.y)), 0, targetH);
    int x1 = std::clamp(static_cast<int>(std::lround(r.x + r.width)), 0, targetW);
    int y1 = std::clamp(static_cast<int>(std::lround(r.y + r.height)), 0, targetH);
    if (x1 <= x0 || y1 <= y0) return;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    // On the screen, what the overlay's opaque panels will cover is neither cleared nor drawn.
    CameraUniforms cu;
    ScreenCover::Box& shown = cu.shown;
    shown = {x0, y0, x1, y1};
    if (overlayFollows && framebuffer == screenFramebuffer && !overlayCovers.empty()) {
        cu.shownBoxes = ScreenCover::UncoveredBoxes(shown, overlayCovers, kMostScissorsPerBatch);
        shown = ScreenCover::UncoveredBounds(shown, overlayCovers);
        cu.panelsCover = true;
        cu.viewportX = x0;
        cu.viewportY = y0;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(shown.x0, shown.y0, shown.x1 - shown.x0, shown.y1 - shown.y0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (camera.clearFlags()) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            Color c = camera.backgroundColor();
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    ++stats.cameras;
    // Pixels an opaque panel will cover are marked nearest in the depth buffer, so that the scene's
    // fragments there fail the depth test before any shading.
    if (overlayFollows && framebuffer == screenFramebuffer && !shown.empty() &&
        camera.clearFlags() != CameraClearFlags::Nothing)
        DrawCoversIntoDepth();

    cu.view = camera.worldToCameraMatrix();
    cu.projection = camera.projectionMatrix();
    cu.viewProjection = cu.projection * cu.view;
    cu.cameraPosition = camera.transform().position();
    if (Light* light = Light::main()) {
        cu.lightDirection = light->direction().normalized();
        Color c = light->color();
        float i = light->intensity();
        cu.lightColor = {c.r * i, c.g * i, c.b * i, 1.0f};
    }
    cu.ambient = RenderSettings::ambientLight();
    cu.screen[0] = static_cast<float>(x1 - x0);
    cu.screen[1] = static_cast<float>(y1 - y0);
    cu.screen[2] = 1.0f / cu.screen[0];
    cu.screen[3] = 1.0f / cu.screen[1];
    cu.orthographic = camera.orthographic();
    cu.pixelsPerUnit =
        cu.orthographic
            ? cu.screen[1] / (2.0f * std::max(1e-4f, camera.orthographicSize()))
            : cu.screen[1] / (2.0f * std::tan(camera.fieldOfView() * 0.5f * 3.14159265f / 180.0f));

    RenderList::Build(camera, items);  // also when hidden: renderers still hear that the camera drew
    if (!shown.empty())
        for (const Engine::DrawItem& item : items) DrawOne(item, cu);
    items.clear();  // holds meshes and materials, which must be free to go before the next frame
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

void GLRenderBackend::Impl::PrepareOverlay() {
    Overlay::Collect(overlayBatches);
    overlayVertices.clear();
    overlayIndices.clear();
    overlayRanges.clear();
    overlayCovers.clear();
    coverCount = 0;
    if (overlayBatches.empty()) return;
    const int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    // Every batch goes into one vertex and one index buffer; indices are rebased to 32 bits so that
    // no base-vertex draw (missing from GLES 3.0) is needed.
    overlayRanges.reserve(overlayBatches.size());
    for (const OverlayBatch& b : overlayBatches) {
        uint32_t base = static_cast<uint32_t>(overlayVertices.size());
        size_t first = overlayIndices.size();
        uint32_t n = static_cast<uint32_t>(b.vertices.size());
        auto add = [&](uint32_t i) {
            if (i < n) overlayIndices.push_back(base + i);
        };
        if (!b.indices32.empty())
            for (uint32_t i : b.indices32) add(i);
        else
            for (uint16_t i : b.indices16) add(i);
        size_t count = overlayIndices.size() - first;
        count -= count % 3;
        overlayIndices.resize(first + count);
        overlayVertices.insert(overlayVertices.end(), b.vertices.begin(), b.vertices.end());
        overlayRanges.push_back({first, count, {}});
    }
    // From the top batch down: each batch shows only where no later opaque rectangle lies.
    for (size_t i = overlayBatches.size(); i-- > 0;) {
        const OverlayBatch& b = overlayBatches[i];
        OverlayRange& range = overlayRanges[i];
        if (range.count == 0 || b.vertices.empty()) continue;
        float bx0 = b.vertices[0].position.x, bx1 = bx0, by0 = b.vertices[0].position.y, by1 = by0;
        for (const OverlayVertex& v : b.vertices) {
            bx0 = std::min(bx0, v.position.x);
            bx1 = std::max(bx1, v.position.x);
            by0 = std::min(by0, v.position.y);
            by1 = std::max(by1, v.position.y);
        }
        if (b.clipped) {
            bx0 = std::max(bx0, b.clipRect.xMin());
            by0 = std::max(by0, b.clipRect.yMin());
            bx1 = std::min(bx1, b.clipRect.xMax());
            by1 = std::min(by1, b.clipRect.yMax());
        }
        const ScreenCover::Box bounds{std::clamp(static_cast<int>(std::floor(bx0)), 0, w),
                                      std::clamp(static_cast<int>(std::floor(by0)), 0, h),
                                      std::clamp(static_cast<int>(std::ceil(bx1)), 0, w),
                                      std::clamp(static_cast<int>(std::ceil(by1)), 0, h)};
        range.shown = ScreenCover::UncoveredBoxes(bounds, overlayCovers, kMostScissorsPerBatch);
        if (range.shown.empty()) continue;
        // Only what this batch really draws over covers: not when it adds light or is only coverage.
        if (b.blend == BlendMode::Additive || b.alphaOnly) continue;
        for (const Rect& r : b.opaqueRects) {
            const ScreenCover::Box box{
                static_cast<int>(std::ceil(r.xMin())), static_cast<int>(std::ceil(r.yMin())),
                static_cast<int>(std::floor(r.xMax())), static_cast<int>(std::floor(r.yMax()))};
            if (box.empty()) continue;
            overlayCovers.push_back(box);
        }
    }
    coverFirst = overlayIndices.size();
    for (const ScreenCover::Box& c : overlayCovers) {
        const auto base = static_cast<uint32_t>(overlayVertices.size());
        const float x0 = static_cast<float>(c.x0), y0 = static_cast<float>(c.y0);
        const float x1 = static_cast<float>(c.x1), y1 = static_cast<float>(c.y1);
        for (Vector2 p : {Vector2(x0, y0), Vector2(x0, y1), Vector2(x1, y1), Vector2(x1, y0)})
            overlayVertices.push_back({p, {0, 0}, {0, 0, 0, 0}});
        overlayIndices.insert(overlayIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    coverCount = overlayIndices.size() - coverFirst;
    // One upload serves the depth marks under the cameras and the overlay itself.
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayVertices.size() * sizeof(OverlayVertex)),
                 overlayVertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayIndices.size() * sizeof(uint32_t)),
                 overlayIndices.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
}

void GLRenderBackend::Impl::DrawCoversIntoDepth() {
    if (coverCount == 0 || !coverProgram.program) return;
    const int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    // The marks are in screen pixels, whatever part of the screen the camera draws.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(0, 0, w, h);
    glUseProgram(coverProgram.program);
    glUniform2f(coverProgram.screenSize, static_cast<float>(w), static_cast<float>(h));
    glBindVertexArray(overlayVao);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    // Nearest: no scene fragment passes a less-than test there.
    SetDepthRange(0.0, 0.0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(coverCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(coverFirst * sizeof(uint32_t)));
    SetDepthRange(0.0, 1.0);
    glDepthFunc(GL_LESS);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void GLRenderBackend::Impl::SetDepthRange(double nearest, double farthest) {
    if (gles)
        glDepthRangef(static_cast<float>(nearest), static_cast<float>(farthest));
    else
        glDepthRange(nearest, farthest);
}

void GLRenderBackend::Impl::DrawOverlay() {
    if (overlayBatches.empty()) return;
    int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao);
    // Every batch is scissored to the part of it that shows: the rasteriser skips the rest.
    glEnable(GL_SCISSOR_TEST);
    const OverlayProgram* current = nullptr;
    for (size_t i = 0; i < overlayBatches.size(); ++i) {
        const OverlayBatch& b = overlayBatches[i];
        const OverlayRange& range = overlayRanges[i];
        if (range.count == 0 || range.shown.empty()) continue;
        int mode = b.alphaOnly ? 1 : (b.blend == BlendMode::Premultiplied ? 2 : 0);
        const OverlayProgram& program = overlayPrograms[mode][b.clipped ? 1 : 0];
        if (!program.program) continue;
        if (&program != current) {
            current = &program;
            glUseProgram(program.program);
            glUniform2f(program.screenSize, static_cast<float>(w), static_cast<float>(h));
            glUniform1i(program.texture, 0);
        }
        const Texture* tex = b.texture ? b.texture.get() : Texture2D::whiteTexture().get();
        glBindTexture(GL_TEXTURE_2D, UseTexture(*tex));
        // Coverage batches carry straight colours, so they blend as Alpha even when asked for Premultiplied.
        BlendMode blend = b.blend;
        if (blend == BlendMode::Opaque || (mode == 1 && blend == BlendMode::Premultiplied))
            blend = BlendMode::Alpha;
        SetBlend(blend);
        if (b.clipped) {
            // The scissor (within the clip) spares the rasterizer everything outside; the shader cuts
            // the exact edge.
            Rect c = b.clipRect;
            glUniform4f(program.clipRect, c.xMin(), c.yMin(), c.xMax(), c.yMax());
            glUniform2f(program.clipSoftness, b.clipSoftness.x, b.clipSoftness.y);
        }
        for (const ScreenCover::Box& v : range.shown) {
            glScissor(v.x0, v.y0, v.x1 - v.x0, v.y1 - v.y0);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(range.first * sizeof(uint32_t)));
        }
        ++stats.drawCalls;
        ++stats.overlayBatches;
        stats.triangles += range.count / 3;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GLRenderBackend::Impl::CheckErrors(const char* where) {
    GLenum e = glGetError();
    if (e == GL_NO_ERROR || reportedGlError) return;
    reportedGlError = true;  // once: a broken state would otherwise flood the log every frame
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", e);
    Debug::LogError(std::string("GLRenderBackend: GL error ") + code + " after " + where);
}

GLRenderBackend::GLRenderBackend() : _impl(std::make_unique<Impl>()) {}

GLRenderBackend::~GLRenderBackend() {
    _impl->Shutdown();
}

std::shared_ptr<GLRenderBackend> GLRenderBackend::Create() {
    // epoxy answers 0 when no context is current.
    if (epoxy_gl_version() < 30) {
        Debug::LogError("GLRenderBackend: no GL 3.3 or GLES 3.0 context is current");
        return nullptr;
    }
    std::shared_ptr<GLRenderBackend> backend(new GLRenderBackend());
    backend->_impl->Init();
    glFrontFace(GL_CW);  // front faces wind clockwise as seen, in this left-handed world
    backend->_impl->CheckErrors("start-up");
    return backend;
}

void GLRenderBackend::RenderFrame() {
    Impl& d = *_impl;
    d.FreeReleased();
    ++d.frameNumber;
    d.FreeSkinnedCopies(false);
    d.stats = {};
    glFrontFace(GL_CW);
    // The overlay is gathered first, so that the cameras know which screen pixels it covers.
    d.PrepareOverlay();
    for (Camera* camera : RenderList::FrameCameras()) d.DrawCamera(*camera, true);
    d.DrawOverlay();
    d.CheckErrors("a frame");
}

void GLRenderBackend::RenderCamera(Camera& camera) {
    Impl& d = *_impl;
    d.FreeReleased();
    d.stats = {};
    glFrontFace(GL_CW);
    d.DrawCamera(camera, false);
    d.CheckErrors("a camera");
}

std::vector<uint8_t> GLRenderBackend::ReadRenderTexture(const RenderTexture& texture) {
    GpuTexture* g = _impl->UseRenderTexture(texture);
    std::vector<uint8_t> pixels(static_cast<size_t>(g->width) * g->height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, g->width, g->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _impl->screenFramebuffer);
    return pixels;
}

RenderStats GLRenderBackend::stats() const {
    return _impl->stats;
}

void GLRenderBackend::SetScreenFramebuffer(unsigned int framebuffer) {
    _impl->screenFramebuffer = framebuffer;
}

bool GLRenderBackend::isGles() const {
    return _impl->gles;
}
size_t GLRenderBackend::gpuMeshCount() const {
    return _impl->meshes.size();
}
size_t GLRenderBackend::gpuTextureCount() const {
    return _impl->textures.size();
}
size_t GLRenderBackend::gpuProgramCount() const {
    return _impl->programs.size();
}

}  // namespace Engine
