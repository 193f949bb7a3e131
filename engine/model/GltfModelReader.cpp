/*
 * Turns a parsed tinygltf model into a ModelAsset: textures, materials, the node tree, skins,
 * meshes and animation clips, all in the engine's mirrored axes. Read runs the steps in a fixed
 * order because later ones look up earlier results by glTF index, so textures, materials, nodes
 * and skins keep one slot per source entry even when its content could not be read. The helpers at
 * the top check accessor bounds and convert coordinates for the steps below. Bad content is mostly
 * logged through Warn and left out or replaced by a default; a node tree that is too deep is what
 * makes the whole read fail.
 */
#include "engine/model/GltfModelReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "engine/animation/AnimationClip.h"
#include "engine/base/Debug.h"
#include "engine/model/GltfImporter.h"
#include "engine/model/ModelAsset.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace Engine {

namespace {

// Deeper node trees are refused (the game's skeletons are a dozen levels deep).
constexpr int kMaxNodeDepth = 256;

// --- Accessors ---------------------------------------------------------------------------------

// Reads an accessor as floats, `components` per element (normalised integers scaled to 0..1 or
// -1..1, plain integers as their value). False when it is missing, of another shape or out of bounds.
bool ReadFloats(const tinygltf::Model& m, int index, int components, std::vector<float>& out) {
    // Callers reuse one vector for many reads, so old values go first. What is in `out` counts
    // only when the result is true.
    out.clear();
    if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) return false;
    const tinygltf::Accessor& a = m.accessors[index];
    if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != components) return false;
    if (a.sparse.isSparse) return false;
    int compSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (compSize <= 0) return false;
    // An accessor with no elements succeeds and leaves `out` empty, so callers that need data also
    // test for emptiness, as the POSITION and key time reads do.
    if (a.count == 0) return true;
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size()) {
        // No buffer view: every element is zero, as the format says.
        out.assign(a.count * static_cast<size_t>(components), 0.0f);
        return a.count < (size_t{1} << 26);
    }
    const tinygltf::BufferView& view = m.bufferViews[a.bufferView];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= m.buffers.size()) return false;
    const std::vector<unsigned char>& data = m.buffers[view.buffer].data;
    // ByteStride gives the view's own stride, or the packed element size when the view sets none,
    // and a negative number when the stride does not fit the component type. The test below
    // refuses that and any stride that would make elements overlap.
    int stride = a.ByteStride(view);
    size_t element = static_cast<size_t>(compSize) * static_cast<size_t>(components);
    if (stride <= 0 || static_cast<size_t>(stride) < element) return false;
    // Every byte read must lie inside both the view and the buffer.
    size_t start = view.byteOffset + a.byteOffset;
    if (a.count > (size_t{1} << 26)) return false;
    // The last element needs only its own bytes, not a full stride. Ten 3-float elements at stride
    // 32 span 32 * 9 + 12 = 300 bytes, not 320. The cap on the count above keeps this product well
    // inside a 64-bit size_t.
    size_t span = static_cast<size_t>(stride) * (a.count - 1) + element;
    // Each subtraction comes after the test that its result cannot drop below zero, so huge
    // offsets from the file cannot wrap round and pass. The view is checked against the buffer
    // first, then the element range against the view.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset) return false;
    if (a.byteOffset > view.byteLength || span > view.byteLength - a.byteOffset) return false;
    out.resize(a.count * static_cast<size_t>(components));
    const unsigned char* base = data.data() + start;
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* e = base + i * static_cast<size_t>(stride);
        for (int c = 0; c < components; ++c) {
            const unsigned char* p = e + static_cast<size_t>(c * compSize);
            float v = 0.0f;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    // Values are copied out bytewise because nothing above guarantees that their
                    // addresses are aligned for the type.
                    std::memcpy(&v, p, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
                    uint8_t x = *p;
                    v = a.normalized ? x / 255.0f : static_cast<float>(x);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_BYTE: {
                    int8_t x;
                    std::memcpy(&x, p, 1);
                    // Signed types have one more negative step than positive ones: -128 / 127 is
                    // about -1.008, which the max brings back to -1. The 16-bit case below does
                    // the same with -32768.
                    v = a.normalized ? std::max(x / 127.0f, -1.0f) : static_cast<float>(x);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t x;
                    std::memcpy(&x, p, 2);
                    v = a.normalized ? x / 65535.0f : static_cast<float>(x);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    int16_t x;
                    std::memcpy(&x, p, 2);
                    v = a.normalized ? std::max(x / 32767.0f, -1.0f) : static_cast<float>(x);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    uint32_t x;
                    std::memcpy(&x, p, 4);
                    // Whole numbers above 2^24 are rounded here, and the normalised flag is not
                    // looked at for this type. Index lists go through ReadIndices instead.
                    v = static_cast<float>(x);
                    break;
                }
                default:
                    // Component types that have a size but no case here end up at this point,
                    // after `out` has already been sized.
                    return false;
            }
            // NaN and infinity become 0, so callers can compute with the values without testing
            // each one.
            out[i * static_cast<size_t>(components) + static_cast<size_t>(c)] = std::isfinite(v) ? v : 0.0f;
        }
    }
    return true;
}

// Index lists as integers (exact for 32-bit indices, which floats are not).
bool ReadIndices(const tinygltf::Model& m, int index, std::vector<uint32_t>& out) {
    // Takes the same path as ReadFloats but stays in integers and accepts just the three unsigned
    // types. A missing buffer view is a failure here, while ReadFloats reads it as zeros. Whether
    // an index points at an existing vertex is left to the caller, since the vertex count is not
    // known here.
    out.clear();
    if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) return false;
    const tinygltf::Accessor& a = m.accessors[index];
    if (a.type != TINYGLTF_TYPE_SCALAR || a.sparse.isSparse) return false;
    int compSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        return false;
    if (a.count == 0) return true;
    if (a.count > (size_t{1} << 27)) return false;
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size()) return false;
    const tinygltf::BufferView& view = m.bufferViews[a.bufferView];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= m.buffers.size()) return false;
    const std::vector<unsigned char>& data = m.buffers[view.buffer].data;
    int stride = a.ByteStride(view);
    // Also catches the negative stride that ByteStride returns for an invalid layout.
    if (stride < compSize) return false;
    size_t span = static_cast<size_t>(stride) * (a.count - 1) + static_cast<size_t>(compSize);
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset) return false;
    if (a.byteOffset > view.byteLength || span > view.byteLength - a.byteOffset) return false;
    const unsigned char* base = data.data() + view.byteOffset + a.byteOffset;
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = base + i * static_cast<size_t>(stride);
        uint32_t v = 0;
        if (compSize == 1)
            v = *p;
        else if (compSize == 2) {
            uint16_t x;
            std::memcpy(&x, p, 2);
            v = x;
        } else
            std::memcpy(&v, p, 4);
        out[i] = v;
    }
    return true;
}

// --- Axes: glTF is right-handed, the engine left-handed; mirroring z maps one onto the other ----

Vector3 MirrorPoint(Vector3 p) {
    return {p.x, p.y, -p.z};
}
// Mirroring z reverses turns about x and y and keeps turns about z, so x and y change sign. A
// quarter turn about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707).
Quaternion MirrorRotation(Quaternion q) {
    return Quaternion(-q.x, -q.y, q.z, q.w).normalized();
}
Matrix4x4 MirrorMatrix(const Matrix4x4& m) {
    // S * M * S with S = diag(1, 1, -1, 1): negate the third row and the third column.
    Matrix4x4 r = m;
    // Element (2, 2) lies in both the row and the column, so it is negated twice and keeps its
    // value.
    for (int i = 0; i < 4; ++i) {
        r(2, i) = -r(2, i);
        r(i, 2) = -r(i, 2);
    }
    return r;
}

// Needs four values in x, y, z, w order; both callers make sure of that. The result has unit
// length: (0, 0, 0, 2) gives (0, 0, 0, 1).
Quaternion QuaternionFromDoubles(const std::vector<double>& v) {
    Quaternion q(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                 static_cast<float>(v[3]));
    float len = std::sqrt(Quaternion::Dot(q, q));
    // Written as a negated comparison so that a NaN length fails it too. Without this, a zero
    // quaternion would be divided by zero.
    if (!(len > 1e-8f) || !std::isfinite(len)) return Quaternion::identity();
    return Quaternion(q.x / len, q.y / len, q.z / len, q.w / len);
}

// Callers pass 1 as the fallback for scales and colour factors, where a 0 in place of a bad number
// would flatten the node or blacken the colour.
float Finite(double d, float fallback = 0.0f) {
    float f = static_cast<float>(d);
    return std::isfinite(f) ? f : fallback;
}

// Splits an affine matrix (already in engine axes) into position, rotation and scale.
void Decompose(const Matrix4x4& m, ModelNode& node) {
    // The columns hold the scaled axes, so their lengths are the scale and the fourth column is
    // the position. Skew between the axes cannot be expressed in the three results and is lost.
    node.position = {m(0, 3), m(1, 3), m(2, 3)};
    Vector3 cx{m(0, 0), m(1, 0), m(2, 0)}, cy{m(0, 1), m(1, 1), m(2, 1)}, cz{m(0, 2), m(1, 2), m(2, 2)};
    node.scale = {cx.magnitude(), cy.magnitude(), cz.magnitude()};
    // Lengths carry no sign, so a mirroring matrix shows up as a negative triple product. The sign
    // goes to x because the rotation below is built from the z and y columns alone; diag(1, -1, 1)
    // therefore comes out as scale (-1, 1, 1) with a half turn about z.
    if (Vector3::Dot(Vector3::Cross(cx, cy), cz) < 0) node.scale.x = -node.scale.x;
    // A flattened axis has no direction to build a rotation from, and dividing by its length would
    // give NaN. Position and scale are still kept.
    if (node.scale.x == 0 || node.scale.y == 0 || node.scale.z == 0) {
        node.rotation = Quaternion::identity();
        return;
    }
    node.rotation = Quaternion::LookRotation(cz / node.scale.z, cy / node.scale.y);
}

}  // namespace

GltfModelReader::GltfModelReader(const tinygltf::Model& model, std::string where)
    : m(model), _where(std::move(where)) {}

// Materials look up textures, skins check their joints against the nodes, mesh parts need
// materials and bind poses, and animations need finished node paths, so the steps cannot be
// swapped freely. When this returns false the asset is only partly filled.
bool GltfModelReader::Read(std::string name, ModelAsset& asset) {
    asset._name = std::move(name);
    ReadTextures(asset);
    ReadMaterials(asset);
    if (!ReadNodes(asset)) return false;
    ReadSkins(asset);
    ReadMeshParts(asset);
    ReadAnimations(asset);
    return true;
}

// Logs with the source of the model in front and changes nothing else. The caller decides whether
// to skip the item, use a default or stop.
void GltfModelReader::Warn(const std::string& what) {
    Debug::LogError(_where + ": " + what);
}

// Works in two passes: each image is decoded once, then each glTF texture takes its own copy of
// the decoded image and applies its sampler settings to it.
void GltfModelReader::ReadTextures(ModelAsset& asset) {
    std::vector<std::shared_ptr<Texture2D>> images(m.images.size());
    for (size_t i = 0; i < m.images.size(); ++i) {
        const tinygltf::Image& img = m.images[i];
        if (img.image.empty()) {
            Warn("image " + std::to_string(i) + " has no data (textures using it are left out)");
            continue;
        }
        auto tex = std::make_shared<Texture2D>(1, 1);
        // The image bytes are handed over still encoded; the decoding happens here and not in the
        // glTF parser.
        if (!tex->LoadImage(std::span<const uint8_t>(img.image.data(), img.image.size()))) {
            Warn("image " + std::to_string(i) + " cannot be decoded");
            continue;
        }
        tex->SetName(img.name.empty() ? img.uri : img.name);
        images[i] = std::move(tex);
    }
    for (const tinygltf::Texture& t : m.textures) {
        std::shared_ptr<Texture2D> tex;
        if (t.source >= 0 && static_cast<size_t>(t.source) < images.size() && images[t.source]) {
            // One texture object per glTF texture, since samplers differ.
            tex = std::make_shared<Texture2D>(*images[t.source]);
            if (t.sampler >= 0 && static_cast<size_t>(t.sampler) < m.samplers.size()) {
                const tinygltf::Sampler& s = m.samplers[t.sampler];
                // Point filtering on magnification is tested first and wins over a mipmapped
                // minification filter. A texture that matches neither case keeps the mode it was
                // copied with.
                if (s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST)
                    tex->SetFilterMode(FilterMode::Point);
                else if (s.minFilter == TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR ||
                         s.minFilter == TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_LINEAR ||
                         s.minFilter == TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_NEAREST)
                    tex->SetFilterMode(FilterMode::Trilinear);
                if (s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) tex->SetWrapMode(TextureWrapMode::Clamp);
            }
        }
        // A texture that could not be made is stored as null, so that the texture indices in the
        // materials still match this list.
        asset._textures.push_back(std::move(tex));
    }
}

void GltfModelReader::ReadMaterials(ModelAsset& asset) {
    auto fallback = MaterialShader();
    // Returning here leaves the material list empty. ReadMesh tests each material index against
    // that list, so the meshes can still be built.
    if (!fallback) {
        Warn("no \"" + GltfImporter::materialShader() + "\" or \"Standard\" shader: materials are left out");
        return;
    }
    for (const tinygltf::Material& gm : m.materials) {
        // A material may name its shader in its extras ({"shader": "Engine/Toon"}).
        std::shared_ptr<Shader> shader = fallback;
        if (gm.extras.IsObject() && gm.extras.Has("shader") && gm.extras.Get("shader").IsString()) {
            const std::string named = gm.extras.Get("shader").Get<std::string>();
            if (auto found = Shader::Find(named))
                shader = found;
            else
                Warn("material " + gm.name + ": no shader named " + named + " (the default is used)");
        }
        auto mat = std::make_shared<Material>(shader);
        mat->SetName(gm.name);
        // The factor is applied only when it has exactly four values; otherwise the material keeps
        // its shader's own colour.
        const auto& f = gm.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4)
            mat->SetColor(ColorProperty(*shader),
                          Color(Finite(f[0], 1), Finite(f[1], 1), Finite(f[2], 1), Finite(f[3], 1)));
        int t = gm.pbrMetallicRoughness.baseColorTexture.index;
        // A texture slot can be null when its image failed, in which case the material keeps
        // whatever it had for that property.
        if (t >= 0 && static_cast<size_t>(t) < asset._textures.size() && asset._textures[t])
            mat->SetTexture(TextureProperty(*shader), asset._textures[t]);
        asset._materials.push_back(std::move(mat));
    }
}

// Gives null when neither the chosen shader nor \"Standard\" is registered, so each caller has to
// test the result. The lookup is repeated on each call.
std::shared_ptr<Shader> GltfModelReader::MaterialShader() {
    if (auto chosen = Shader::Find(GltfImporter::materialShader())) return chosen;
    return Shader::Find("Standard");
}

// Shaders may call their main texture something else, so the first texture property stands in when
// there is no _MainTex. The usual name is returned even when the shader has no texture property at
// all. ColorProperty follows the same scheme.
std::string GltfModelReader::TextureProperty(const Shader& shader) {
    if (shader.FindProperty("_MainTex")) return "_MainTex";
    for (const ShaderProperty& p : shader.properties())
        if (p.kind == ShaderPropertyKind::Texture) return p.name;
    return "_MainTex";
}

std::string GltfModelReader::ColorProperty(const Shader& shader) {
    if (shader.FindProperty("_Color")) return "_Color";
    for (const ShaderProperty& p : shader.properties())
        if (p.kind == ShaderPropertyKind::Color) return p.name;
    return "_Color";
}

// Nodes keep their glTF index, so child lists, joints and animation targets can be used directly
// as positions in asset._nodes. Names and local transforms are read first, then the links, then
// the roots.
bool GltfModelReader::ReadNodes(ModelAsset& asset) {
    size_t count = m.nodes.size();
    asset._nodes.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const tinygltf::Node& gn = m.nodes[i];
        ModelNode& n = asset._nodes[i];
        n.name = gn.name.empty() ? "Node_" + std::to_string(i) : gn.name;
        // Object paths use "/", so a name must not contain one.
        std::replace(n.name.begin(), n.name.end(), '/', '_');
        // A full matrix takes precedence over separate translation, rotation and scale. Its 16
        // values are copied in file order, column after column, which fits only as long as
        // Matrix4x4 stores its elements that way too.
        if (gn.matrix.size() == 16) {
            Matrix4x4 mat;
            for (int k = 0; k < 16; ++k) mat.m[k] = Finite(gn.matrix[k]);
            Decompose(MirrorMatrix(mat), n);
        } else {
            if (gn.translation.size() == 3)
                n.position = MirrorPoint(
                    {Finite(gn.translation[0]), Finite(gn.translation[1]), Finite(gn.translation[2])});
            if (gn.rotation.size() == 4) n.rotation = MirrorRotation(QuaternionFromDoubles(gn.rotation));
            // Scale is not mirrored: negating the third row and the third column of a diagonal
            // matrix leaves it as it was.
            if (gn.scale.size() == 3)
                n.scale = {Finite(gn.scale[0], 1), Finite(gn.scale[1], 1), Finite(gn.scale[2], 1)};
        }
    }
    // Parents from the child lists; a node claimed twice, or a cycle, keeps its first parent.
    for (size_t i = 0; i < count; ++i) {
        for (int c : m.nodes[i].children) {
            if (c < 0 || static_cast<size_t>(c) >= count || static_cast<size_t>(c) == i) {
                Warn("node " + std::to_string(i) + " names a child that does not exist");
                continue;
            }
            // The ancestor walk stops loops. If node 0 lists 1 and node 1 lists 0, the first link
            // is made; for the second, walking up from 1 reaches 0, so it is refused. Depth and
            // other recursive walks rely on the links forming a tree.
            if (asset._nodes[c].parent >= 0 || IsAncestor(asset, c, static_cast<int>(i))) {
                Warn("node " + std::to_string(c) + " has more than one parent (kept the first)");
                continue;
            }
            asset._nodes[c].parent = static_cast<int>(i);
            asset._nodes[i].children.push_back(c);
        }
    }
    // The roots: the scene's node list (default scene, else the first), else every parentless node.
    const std::vector<int>* sceneNodes = nullptr;
    if (!m.scenes.empty()) {
        size_t s = m.defaultScene >= 0 && static_cast<size_t>(m.defaultScene) < m.scenes.size()
                       ? static_cast<size_t>(m.defaultScene)
                       : 0;
        sceneNodes = &m.scenes[s].nodes;
    }
    std::vector<bool> seen(count, false);
    // Skips indices out of range, nodes listed twice and nodes that already hang under a parent,
    // which would otherwise appear in the tree twice.
    auto addRoot = [&](int n) {
        if (n < 0 || static_cast<size_t>(n) >= count || seen[n] || asset._nodes[n].parent >= 0) return;
        seen[n] = true;
        asset._roots.push_back(n);
    };
    // When there is a scene, its list alone decides the roots. Parentless nodes that it does not
    // name stay in asset._nodes but do not become roots.
    if (sceneNodes)
        for (int n : *sceneNodes) addRoot(n);
    else
        for (size_t i = 0; i < count; ++i) addRoot(static_cast<int>(i));
    for (int r : asset._roots)
        if (Depth(asset, r, 0) > kMaxNodeDepth) {
            Warn("the node tree is deeper than " + std::to_string(kMaxNodeDepth));
            return false;
        }
    return true;
}

// Walks up the parent links and counts the starting node as its own ancestor. The step limit ends
// the walk even if the links ever formed a loop.
bool GltfModelReader::IsAncestor(const ModelAsset& asset, int maybeAncestor, int node) {
    for (int p = node, steps = 0; p >= 0 && steps <= static_cast<int>(asset._nodes.size());
         p = asset._nodes[p].parent, ++steps)
        if (p == maybeAncestor) return true;
    return false;
}

// Counts links below the starting node, so a lone root has depth 0. Recursion stops one level past
// the limit, which bounds stack use and is still enough for the caller to see that the limit was
// passed.
int GltfModelReader::Depth(const ModelAsset& asset, int node, int depth) {
    if (depth > kMaxNodeDepth) return depth;
    int deepest = depth;
    for (int c : asset._nodes[node].children) deepest = std::max(deepest, Depth(asset, c, depth + 1));
    return deepest;
}

void GltfModelReader::ReadSkins(ModelAsset& asset) {
    // _bindposes runs parallel to asset._skins: entry i holds the poses for skin i, one per joint.
    // ReadMesh depends on both lists growing together.
    _bindposes.clear();
    for (size_t i = 0; i < m.skins.size(); ++i) {
        const tinygltf::Skin& gs = m.skins[i];
        ModelSkin skin;
        skin.name = gs.name;
        for (int j : gs.joints) {
            if (j < 0 || static_cast<size_t>(j) >= asset._nodes.size()) {
                Warn("skin " + std::to_string(i) +
                     " names a joint that does not exist (the mesh root stands in)");
                // The bad joint stays in the list as -1 instead of being dropped, because JOINTS_0
                // values are positions in this list and would otherwise shift onto the wrong
                // joints.
                j = -1;
            }
            skin.joints.push_back(j);
        }
        if (gs.skeleton >= 0 && static_cast<size_t>(gs.skeleton) < asset._nodes.size())
            skin.skeleton = gs.skeleton;
        std::vector<Matrix4x4> poses(skin.joints.size(), Matrix4x4::identity());
        if (gs.inverseBindMatrices >= 0) {
            std::vector<float> values;
            // More matrices than joints are accepted and the extra ones ignored; with fewer, the
            // whole set is rejected and each joint keeps the identity.
            if (ReadFloats(m, gs.inverseBindMatrices, 16, values) && values.size() / 16 >= poses.size()) {
                for (size_t j = 0; j < poses.size(); ++j) {
                    Matrix4x4 mat;
                    std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(j * 16), 16, mat.m.begin());
                    poses[j] = MirrorMatrix(mat);
                }
            } else {
                Warn("skin " + std::to_string(i) + ": unreadable inverse bind matrices (identity used)");
            }
        }
        _bindposes.push_back(std::move(poses));
        asset._skins.push_back(std::move(skin));
    }
}

void GltfModelReader::ReadMeshParts(ModelAsset& asset) {
    // Nodes that use the same mesh with the same skin share one part. Mesh 2 drawn with skin 0,
    // skin 0 and skin 1 gives two parts, since bind poses are stored in the mesh and differ
    // between skins.
    std::map<std::pair<int, int>, int> parts;
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        int mesh = m.nodes[i].mesh;
        if (mesh < 0) continue;
        if (static_cast<size_t>(mesh) >= m.meshes.size()) {
            Warn("node " + std::to_string(i) + " names a mesh that does not exist");
            continue;
        }
        int skin = m.nodes[i].skin;
        if (skin >= 0 && static_cast<size_t>(skin) >= asset._skins.size()) {
            Warn("node " + std::to_string(i) + " names a skin that does not exist (drawn rigid)");
            skin = -1;
        }
        auto key = std::make_pair(mesh, skin);
        auto it = parts.find(key);
        if (it == parts.end()) {
            ModelMeshPart part;
            part.mesh = ReadMesh(asset, mesh, skin, part.materials);
            // A mesh with nothing to draw is not remembered, so the next node that uses it tries
            // again and logs again.
            if (!part.mesh) continue;
            // A part counts as skinned only if weights were actually read; otherwise it is drawn
            // rigid even though its node names a skin.
            part.skin = part.mesh->boneWeights().empty() ? -1 : skin;
            it = parts.emplace(key, static_cast<int>(asset._meshParts.size())).first;
            asset._meshParts.push_back(std::move(part));
        }
        asset._nodes[i].meshPart = it->second;
    }
}

std::shared_ptr<Mesh> GltfModelReader::ReadMesh(ModelAsset& asset, int meshIndex, int skin,
                                                std::vector<std::shared_ptr<Material>>& materials) {
    // Merges the primitives into one set of vertex arrays, each primitive becoming a submesh.
    // `submeshes` and `materials` grow together, so entry s of one belongs to entry s of the
    // other. The vertex arrays are all brought up to base + n for each accepted primitive, which
    // keeps an index valid across all of them even where a primitive lacks an attribute.
    const tinygltf::Mesh& gm = m.meshes[meshIndex];
    std::string what = "mesh \"" + gm.name + "\"";
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uv, uv2;
    std::vector<Color32> colors;
    std::vector<BoneWeight> weights;
    bool anyNormals = false, anyUv = false, anyUv2 = false, anyColors = false, anyWeights = false;
    std::vector<std::vector<uint32_t>> submeshes;
    std::vector<float> f;

    for (size_t p = 0; p < gm.primitives.size(); ++p) {
        const tinygltf::Primitive& prim = gm.primitives[p];
        std::string pwhat = what + " primitive " + std::to_string(p);
        // A negative mode means none was set, and triangles are glTF's default.
        int mode = prim.mode < 0 ? TINYGLTF_MODE_TRIANGLES : prim.mode;
        if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
            mode != TINYGLTF_MODE_TRIANGLE_FAN) {
            Warn(pwhat + ": only triangles are drawn (left out)");
            continue;
        }
        auto attr = [&](const char* name) {
            auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        if (!ReadFloats(m, attr("POSITION"), 3, f) || f.empty()) {
            Warn(pwhat + ": no readable POSITION (left out)");
            continue;
        }
        size_t n = f.size() / 3;
        size_t base = positions.size();
        if (base + n > (size_t{1} << 26)) {
            Warn(pwhat + ": too many vertices (left out)");
            continue;
        }
        std::vector<uint32_t> indices;
        if (prim.indices >= 0) {
            if (!ReadIndices(m, prim.indices, indices)) {
                Warn(pwhat + ": unreadable indices (left out)");
                continue;
            }
        } else {
            // Without an index list the vertices are used in the order they are stored: 0, 1, 2
            // and so on.
            indices.resize(n);
            for (size_t k = 0; k < n; ++k) indices[k] = static_cast<uint32_t>(k);
        }
        // Must come before anything is appended, so that a rejected primitive leaves the shared
        // arrays untouched. With 4 vertices, an index of 4 is already refused.
        if (std::any_of(indices.begin(), indices.end(), [n](uint32_t i) { return i >= n; })) {
            Warn(pwhat + ": an index points past the vertices (left out)");
            continue;
        }
        for (size_t k = 0; k < n; ++k)
            positions.push_back(MirrorPoint({f[3 * k], f[3 * k + 1], f[3 * k + 2]}));

        // The readers below overwrite `f`, which is why the positions are copied out of it first.
        // An attribute counts only if it has exactly one value per vertex; otherwise this
        // primitive's entries stay at their defaults.
        auto optional3 = [&](const char* name, std::vector<Vector3>& out, bool& any, bool mirror) {
            out.resize(base + n);
            if (attr(name) >= 0 && ReadFloats(m, attr(name), 3, f) && f.size() == 3 * n) {
                any = true;
                for (size_t k = 0; k < n; ++k) {
                    Vector3 v{f[3 * k], f[3 * k + 1], f[3 * k + 2]};
                    out[base + k] = mirror ? MirrorPoint(v) : v;
                }
            } else if (attr(name) >= 0) {
                Warn(pwhat + ": unreadable " + name + " (ignored)");
            }
        };
        auto optionalUv = [&](const char* name, std::vector<Vector2>& out, bool& any) {
            out.resize(base + n);
            if (attr(name) >= 0 && ReadFloats(m, attr(name), 2, f) && f.size() == 2 * n) {
                any = true;
                // glTF's v runs down from the top of the image; the engine's up from the bottom.
                for (size_t k = 0; k < n; ++k) out[base + k] = {f[2 * k], 1.0f - f[2 * k + 1]};
            } else if (attr(name) >= 0) {
                Warn(pwhat + ": unreadable " + name + " (ignored)");
            }
        };
        optional3("NORMAL", normals, anyNormals, true);
        optionalUv("TEXCOORD_0", uv, anyUv);
        optionalUv("TEXCOORD_1", uv2, anyUv2);

        // Vertices of primitives without colours are white. This matters when another primitive of
        // the same mesh does have them, because the mesh holds one colour array for all.
        colors.resize(base + n, Color32(255, 255, 255, 255));
        if (int c = attr("COLOR_0"); c >= 0) {
            int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(m.accessors[c].type));
            if ((comps == 3 || comps == 4) && ReadFloats(m, c, comps, f) &&
                f.size() == static_cast<size_t>(comps) * n) {
                anyColors = true;
                // Clamping comes before the conversion because a value outside 0..255 would not
                // fit the byte: 0.5 gives 128, and 1.2 gives 255.
                auto byte = [](float v) {
                    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
                };
                for (size_t k = 0; k < n; ++k) {
                    const float* v = &f[static_cast<size_t>(comps) * k];
                    colors[base + k] =
                        Color32(byte(v[0]), byte(v[1]), byte(v[2]), comps == 4 ? byte(v[3]) : 255);
                }
            } else {
                Warn(pwhat + ": unreadable COLOR_0 (ignored)");
            }
        }

        weights.resize(base + n);
        if (skin >= 0 && attr("JOINTS_0") >= 0) {
            std::vector<float> joints;
            // JOINTS_0 values are positions in the skin's joint list and not node indices, so that
            // list's length is the limit.
            size_t jointCount = asset._skins[static_cast<size_t>(skin)].joints.size();
            if (ReadFloats(m, attr("JOINTS_0"), 4, joints) && joints.size() == 4 * n &&
                ReadFloats(m, attr("WEIGHTS_0"), 4, f) && f.size() == 4 * n) {
                anyWeights = true;
                for (size_t k = 0; k < n; ++k) {
                    BoneWeight w;
                    float sum = 0.0f;
                    for (int s = 0; s < 4; ++s) {
                        float j = joints[4 * k + static_cast<size_t>(s)];
                        // An influence on a joint outside the skin gets weight 0, and its index
                        // becomes 0 so that it still points inside the list.
                        bool valid = j >= 0.0f && j < static_cast<float>(jointCount);
                        w.boneIndex[s] = valid ? static_cast<uint16_t>(j) : 0;
                        w.weight[s] = valid ? std::max(0.0f, f[4 * k + static_cast<size_t>(s)]) : 0.0f;
                        sum += w.weight[s];
                    }
                    // Rescaling makes up for dropped influences: weights 0.5, 0.25 and 0.25 with
                    // the third one invalid sum to 0.75 and become 0.667 and 0.333. A vertex left
                    // with no weight is bound fully to its first listed joint, or to joint 0 if
                    // that one was invalid; with all weights at zero the division would give NaN.
                    if (sum > 1e-6f)
                        for (float& x : w.weight) x /= sum;
                    else
                        w.weight = {1.0f, 0.0f, 0.0f, 0.0f};
                    weights[base + k] = w;
                }
            } else {
                Warn(pwhat + ": unreadable JOINTS_0 / WEIGHTS_0 (drawn unskinned)");
            }
        }

        // Triangles, wound the other way round because z is mirrored.
        std::vector<uint32_t> tris;
        // Swaps the last two corners and shifts them to where this primitive's vertices begin.
        // With base 10, the triangle 0, 1, 2 is stored as 10, 12, 11.
        auto emit = [&](uint32_t a, uint32_t b, uint32_t c) {
            tris.push_back(static_cast<uint32_t>(base) + a);
            tris.push_back(static_cast<uint32_t>(base) + c);
            tris.push_back(static_cast<uint32_t>(base) + b);
        };
        if (mode == TINYGLTF_MODE_TRIANGLES) {
            // Leftover indices that do not fill a triangle are ignored: 7 indices give 2
            // triangles.
            for (size_t k = 0; k + 2 < indices.size(); k += 3)
                emit(indices[k], indices[k + 1], indices[k + 2]);
        } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
            // Each odd triangle of a strip runs the other way, so its first two corners are
            // swapped to give all of them one direction before emit reverses it. Indices 0, 1, 2,
            // 3 are passed on as (0, 1, 2) and (2, 1, 3).
            for (size_t k = 0; k + 2 < indices.size(); ++k)
                if (k % 2 == 0)
                    emit(indices[k], indices[k + 1], indices[k + 2]);
                else
                    emit(indices[k + 1], indices[k], indices[k + 2]);
        } else {
            // All triangles of a fan share the first index: 0, 1, 2, 3 gives (0, 1, 2) and (0, 2,
            // 3).
            for (size_t k = 1; k + 1 < indices.size(); ++k) emit(indices[0], indices[k], indices[k + 1]);
        }
        submeshes.push_back(std::move(tris));
        std::shared_ptr<Material> mat;
        // A missing or out-of-range material index leads to the shared default. The entry is still
        // added when that is null, to stay in step with the submeshes.
        if (prim.material >= 0 && static_cast<size_t>(prim.material) < asset._materials.size())
            mat = asset._materials[prim.material];
        else if (!asset._materials.empty() || MaterialShader())
            mat = DefaultMaterial();
        materials.push_back(mat);
    }
    // Reached when the mesh has no primitives or each one was left out. The caller then leaves the
    // node without a mesh part.
    if (submeshes.empty()) {
        Warn(what + ": nothing to draw (left out)");
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(gm.name);
    mesh->SetVertices(std::move(positions));
    if (anyUv) mesh->SetUV(std::move(uv));
    if (anyUv2) mesh->SetUV2(std::move(uv2));
    if (anyColors) mesh->SetColors(std::move(colors));
    // The submesh count is set before the triangles that fill each slot. Normals worked out by the
    // mesh depend on those triangles, so that step comes after this loop.
    mesh->SetSubMeshCount(static_cast<int>(submeshes.size()));
    for (size_t s = 0; s < submeshes.size(); ++s)
        mesh->SetTriangles(std::move(submeshes[s]), static_cast<int>(s));
    if (anyNormals)
        mesh->SetNormals(std::move(normals));
    else
        mesh->RecalculateNormals();
    // Weights and bind poses are set together or not at all; ReadMeshParts tells from the weights
    // whether the part is skinned.
    if (anyWeights && skin >= 0) {
        mesh->SetBoneWeights(std::move(weights));
        mesh->SetBindposes(_bindposes[static_cast<size_t>(skin)]);
    }
    mesh->RecalculateBounds();
    // A primitive without a material draws with the shared default one.
    for (auto& mat : materials)
        if (!mat) mat = DefaultMaterial();
    return mesh;
}

std::shared_ptr<Material> GltfModelReader::DefaultMaterial() {
    // Made on first use and then shared by the meshes this reader builds. If no shader is found
    // nothing is stored, the result is null, and the next call tries again.
    if (!_defaultMaterial) {
        if (auto shader = MaterialShader()) {
            _defaultMaterial = std::make_shared<Material>(shader);
            _defaultMaterial->SetName("Default");
        }
    }
    return _defaultMaterial;
}

// Each animation becomes one looping clip, and each channel fills one curve of the bone it
// targets. Bones are addressed by node path and not by index, so names and parents must be final
// before this runs.
void GltfModelReader::ReadAnimations(ModelAsset& asset) {
    for (size_t i = 0; i < m.animations.size(); ++i) {
        const tinygltf::Animation& ga = m.animations[i];
        auto clip =
            std::make_shared<AnimationClip>(ga.name.empty() ? "Animation_" + std::to_string(i) : ga.name);
        clip->SetLooping(true);
        std::string what = "animation \"" + clip->name() + "\"";
        std::vector<float> times, values;
        for (const tinygltf::AnimationChannel& ch : ga.channels) {
            if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= asset._nodes.size()) {
                Warn(what + ": a channel targets no node (ignored)");
                continue;
            }
            if (ch.target_path == "weights") continue;  // morph targets are not imported
            if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= ga.samplers.size()) {
                Warn(what + ": a channel names no sampler (ignored)");
                continue;
            }
            const tinygltf::AnimationSampler& s = ga.samplers[ch.sampler];
            // Rotation keys are quaternions with four numbers, translation and scale have three.
            // The width is chosen before the path is checked, so unknown paths also get 3 but are
            // refused just below.
            int width = ch.target_path == "rotation" ? 4 : 3;
            if (ch.target_path != "rotation" && ch.target_path != "translation" &&
                ch.target_path != "scale") {
                Warn(what + ": unknown channel path \"" + ch.target_path + "\" (ignored)");
                continue;
            }
            if (!ReadFloats(m, s.input, 1, times) || !ReadFloats(m, s.output, width, values) ||
                times.empty()) {
                Warn(what + ": unreadable keys (channel ignored)");
                continue;
            }
            bool cubic = s.interpolation == "CUBICSPLINE";
            size_t perKey = cubic ? 3 : 1;  // in-tangent, value, out-tangent
            // Five cubic rotation keys need 5 * 3 * 4 = 60 numbers. The check also keeps the
            // `value` lambda inside the array, and key times may repeat but not go backwards.
            if (values.size() != times.size() * perKey * static_cast<size_t>(width) ||
                !std::is_sorted(times.begin(), times.end())) {
                Warn(what + ": keys and values do not match (channel ignored)");
                continue;
            }
            if (cubic) Warn(what + ": cubic spline keys are played as linear");
            KeyInterpolation interp =
                s.interpolation == "STEP" ? KeyInterpolation::Step : KeyInterpolation::Linear;
            BoneCurves& bone = clip->AddBone(asset.NodePath(ch.target_node));
            // Picks component c of key k and, for cubic keys, steps over the in-tangent. With
            // cubic rotations, k = 2 and c = 1 read index (2 * 3 + 1) * 4 + 1 = 29.
            auto value = [&](size_t k, int c) {
                return values[(k * perKey + (cubic ? 1 : 0)) * static_cast<size_t>(width) +
                              static_cast<size_t>(c)];
            };
            if (ch.target_path == "rotation") {
                bone.rotation.times = times;
                // Old values are cleared because a later channel may write to a curve that is
                // already filled; the last one then wins, with times and values still matching in
                // number.
                bone.rotation.values.clear();
                bone.rotation.interpolation =
                    interp == KeyInterpolation::Step ? interp : KeyInterpolation::Slerp;
                for (size_t k = 0; k < times.size(); ++k) {
                    // Widened to doubles so that keys go through the same normalising helper as
                    // node rotations, then mirrored in the same way.
                    std::vector<double> q{value(k, 0), value(k, 1), value(k, 2), value(k, 3)};
                    bone.rotation.values.push_back(MirrorRotation(QuaternionFromDoubles(q)));
                }
            } else {
                VectorCurve& curve = ch.target_path == "translation" ? bone.position : bone.scale;
                curve.times = times;
                curve.values.clear();
                curve.interpolation = interp;
                // Only translation keys are mirrored; scale is the same in both axis systems, as
                // for the nodes.
                bool mirror = ch.target_path == "translation";
                for (size_t k = 0; k < times.size(); ++k) {
                    Vector3 v{value(k, 0), value(k, 1), value(k, 2)};
                    curve.values.push_back(mirror ? MirrorPoint(v) : v);
                }
            }
        }
        // The clip is added even if all its channels were ignored, so the animation can still be
        // found, with no curves in it.
        asset._clips->Add(std::move(clip));
    }
}

}  // namespace Engine
