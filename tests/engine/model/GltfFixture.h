/*
 * Builds a complete glTF model in memory and writes it in the form a test asks for. The
 * constructor runs Build, which packs vertex, skin and animation data and the PNG into buffer 0
 * and describes each stretch with a buffer view. glTF links its parts by array index, so the order
 * in which Build appends things is part of the data. The model is public, so a test can change or
 * damage it between construction and Write.
 */
#pragma once

#include <tiny_gltf.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ModelTest {

// Builds a small glTF model in code and writes it with tinygltf (as .gltf with embedded or
// side-by-side data, or as .glb). In glTF's own right-handed axes:
//   SkinnedBar (scene root nodes)
//   +- Armature
//   |  +- Root (at the origin)            joint 0
//   |     +- Tip (at y = 1)               joint 1
//   +- BarMesh: a skinned bar of 8 vertices, the lower four (y = 0, z = +-0.5) on Root, the upper
//   |  four (y = 2) on Tip; material "Fur" (colour factor 1, 0.5, 0.25, 1, a 2 x 2 PNG texture)
//   +- Bowl (at 3, 0, 2): rigid, two primitives (two triangles, material "Plain" and none),
//      COLOR_0 on the first
// Animation "Wave" (1 s): Tip rotates 0 -> 90 degrees about z (LINEAR); Root moves to (0, 0, 1) at
// 0.5 s (STEP).
class GltfFixture {
public:
    explicit GltfFixture(std::vector<uint8_t> png) { Build(std::move(png)); }

    // Complete once the constructor returns. Tests reach into it by index, for example nodes[1]
    // for Root or meshes[1] for the bowl, so an item inserted earlier in Build shifts what they
    // hit.
    tinygltf::Model model;

    // Writes the model; false when tinygltf could not.
    bool Write(const std::string& file, bool embed, bool binary) {
        tinygltf::TinyGLTF writer;
        // Both branches set the uri, so one fixture can be written in several forms in turn. An
        // empty uri lets tinygltf put buffer 0 into the binary chunk of a .glb.
        if (!embed)
            model.buffers[0].uri = "SkinnedBar.bin";
        else
            model.buffers[0].uri.clear();
        return writer.WriteGltfSceneToFile(&model, file, embed, embed, !binary, binary);
    }

private:
    // Appends the values to buffer 0, adds a view and an accessor for them and returns the
    // accessor's index. The count is in elements, not scalars: the bar's joints are 32 numbers but
    // 8 VEC4 elements.
    template <class T>
    int AddAccessor(const std::vector<T>& values, int componentType, int type, size_t count, int target = 0) {
        // Padding starts each block on a multiple of 4, as float data needs. It matters for the
        // animation, whose floats follow a PNG of arbitrary length: a buffer of 75 bytes first
        // gets one zero.
        auto& data = model.buffers[0].data;
        while (data.size() % 4) data.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        // Taken after the padding and before the insert, so it points at the first byte of the new
        // block.
        view.byteOffset = data.size();
        view.byteLength = values.size() * sizeof(T);
        view.target = target;
        const auto* bytes = reinterpret_cast<const uint8_t*>(values.data());
        data.insert(data.end(), bytes, bytes + view.byteLength);
        model.bufferViews.push_back(view);
        tinygltf::Accessor a;
        a.bufferView = static_cast<int>(model.bufferViews.size() - 1);
        a.componentType = componentType;
        a.type = type;
        a.count = count;
        model.accessors.push_back(a);
        return static_cast<int>(model.accessors.size() - 1);
    }
    // Derives the element count from the components, which must match the type: 24 floats as VEC3
    // give 24 / 3 = 8.
    int Floats(const std::vector<float>& v, int type, int components, int target = 0) {
        return AddAccessor(v, TINYGLTF_COMPONENT_TYPE_FLOAT, type, v.size() / static_cast<size_t>(components),
                           target);
    }

    // The buffer has to exist before the first accessor is added. Some indices, such as mesh 0 and
    // material 0, are set before the items they name and hold only while the later appends keep
    // their order.
    void Build(std::vector<uint8_t> png) {
        model.asset.version = "2.0";
        model.asset.generator = "pawmark tests";
        model.buffers.emplace_back();

        // Nodes: 0 Armature, 1 Root, 2 Tip, 3 BarMesh, 4 Bowl.
        auto node = [&](const std::string& name) {
            tinygltf::Node n;
            n.name = name;
            model.nodes.push_back(n);
            return static_cast<int>(model.nodes.size() - 1);
        };
        // Declarators are initialised from left to right, which gives the nodes the indices 0 to
        // 4.
        int armature = node("Armature"), root = node("Root"), tip = node("Tip"), bar = node("BarMesh"),
            bowl = node("Bowl");
        model.nodes[armature].children = {root};
        model.nodes[root].children = {tip};
        model.nodes[tip].translation = {0, 1, 0};
        model.nodes[bowl].translation = {3, 0, 2};
        model.nodes[bar].mesh = 0;
        model.nodes[bar].skin = 0;
        model.nodes[bowl].mesh = 1;
        tinygltf::Scene scene;
        scene.nodes = {armature, bar, bowl};
        model.scenes.push_back(scene);
        model.defaultScene = 0;

        // The bar: 4 vertices at y = 0, 4 at y = 2.
        std::vector<float> positions, uvs;
        std::vector<uint16_t> joints;
        std::vector<float> weights;
        // Each level walks the square's corners in turn, so a vertex has index level * 4 + k.
        // Vertex 5 is level 1, k = 1: position (0.5, 2, 0.5), uv (1, 0), full weight on joint 1.
        // The lower level gets v = 1 because glTF counts v down from the top of the image.
        for (int level = 0; level < 2; ++level)
            for (int k = 0; k < 4; ++k) {
                float x = (k == 1 || k == 2) ? 0.5f : -0.5f, z = k < 2 ? 0.5f : -0.5f;
                positions.insert(positions.end(), {x, 2.0f * static_cast<float>(level), z});
                uvs.insert(uvs.end(), {x + 0.5f, static_cast<float>(1 - level)});
                joints.insert(joints.end(), {static_cast<uint16_t>(level), 0, 0, 0});
                weights.insert(weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
            }
        std::vector<uint16_t> indices;
        // One quad for each side, as two triangles that run counter-clockwise seen from outside;
        // the ends stay open. k = 0 gives 0, 1, 5 and 0, 5, 4. For k = 3 the modulo wraps b to 0,
        // giving 3, 0, 4 and 3, 4, 7.
        for (uint16_t k = 0; k < 4; ++k) {
            uint16_t a = k, b = static_cast<uint16_t>((k + 1) % 4);
            indices.insert(indices.end(), {a, b, static_cast<uint16_t>(b + 4), a,
                                           static_cast<uint16_t>(b + 4), static_cast<uint16_t>(a + 4)});
        }
        tinygltf::Primitive barPrim;
        barPrim.mode = TINYGLTF_MODE_TRIANGLES;
        barPrim.attributes["POSITION"] =
            Floats(positions, TINYGLTF_TYPE_VEC3, 3, TINYGLTF_TARGET_ARRAY_BUFFER);
        barPrim.attributes["TEXCOORD_0"] = Floats(uvs, TINYGLTF_TYPE_VEC2, 2, TINYGLTF_TARGET_ARRAY_BUFFER);
        barPrim.attributes["JOINTS_0"] = AddAccessor(joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                                     TINYGLTF_TYPE_VEC4, 8, TINYGLTF_TARGET_ARRAY_BUFFER);
        barPrim.attributes["WEIGHTS_0"] =
            Floats(weights, TINYGLTF_TYPE_VEC4, 4, TINYGLTF_TARGET_ARRAY_BUFFER);
        barPrim.indices = AddAccessor(indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                                      indices.size(), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        barPrim.material = 0;
        tinygltf::Mesh barMesh;
        barMesh.name = "Bar";
        barMesh.primitives.push_back(barPrim);
        model.meshes.push_back(barMesh);

        // The bowl: two triangles as two primitives.
        tinygltf::Mesh bowlMesh;
        bowlMesh.name = "BowlMesh";
        for (int p = 0; p < 2; ++p) {
            float y = static_cast<float>(p);
            tinygltf::Primitive prim;
            prim.mode = TINYGLTF_MODE_TRIANGLES;
            prim.attributes["POSITION"] = Floats({0, y, 0, 1, y, 0, 0, y, 1}, TINYGLTF_TYPE_VEC3, 3);
            if (p == 0)
                prim.attributes["COLOR_0"] =
                    Floats({1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0.5f}, TINYGLTF_TYPE_VEC4, 4);
            // Index 1 is Plain; -1 is tinygltf's value for no material.
            prim.material = p == 0 ? 1 : -1;
            bowlMesh.primitives.push_back(prim);
        }
        model.meshes.push_back(bowlMesh);

        // Skin: inverse bind matrices of Root (identity) and Tip (translate y by -1), column-major.
        std::vector<float> ibm = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,
                                  1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
        tinygltf::Skin skin;
        skin.name = "BarSkin";
        // The order counts: the JOINTS_0 values and the inverse bind matrices both follow this
        // list, so 0 is Root and 1 is Tip.
        skin.joints = {root, tip};
        skin.skeleton = root;
        // The 32 floats make two matrices. The -1 at index 13 of the second is its y translation
        // and cancels Tip's rest height of 1.
        skin.inverseBindMatrices = Floats(ibm, TINYGLTF_TYPE_MAT4, 16);
        model.skins.push_back(skin);

        // Materials and the texture (the PNG lives in the buffer).
        tinygltf::Material fur;
        fur.name = "Fur";
        fur.pbrMetallicRoughness.baseColorFactor = {1.0, 0.5, 0.25, 1.0};
        fur.pbrMetallicRoughness.baseColorTexture.index = 0;
        model.materials.push_back(fur);
        tinygltf::Material plain;
        plain.name = "Plain";
        model.materials.push_back(plain);
        {
            // An image refers to a buffer view directly, so the PNG gets a view but no accessor.
            auto& data = model.buffers[0].data;
            while (data.size() % 4) data.push_back(0);
            tinygltf::BufferView view;
            view.buffer = 0;
            view.byteOffset = data.size();
            view.byteLength = png.size();
            data.insert(data.end(), png.begin(), png.end());
            model.bufferViews.push_back(view);
            tinygltf::Image image;
            image.name = "FurTexture";
            image.bufferView = static_cast<int>(model.bufferViews.size() - 1);
            image.mimeType = "image/png";
            model.images.push_back(image);
            tinygltf::Sampler sampler;
            sampler.magFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
            sampler.wrapS = TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
            model.samplers.push_back(sampler);
            tinygltf::Texture texture;
            texture.source = 0;
            texture.sampler = 0;
            model.textures.push_back(texture);
        }

        // Animation "Wave".
        tinygltf::Animation wave;
        wave.name = "Wave";
        // Sine and cosine of 45 degrees. A quaternion (x, y, z, w) holds the half angle, so (0, 0,
        // s, s) is a turn of 90 degrees about z.
        const float s = 0.70710678f;
        int times = Floats({0.0f, 1.0f}, TINYGLTF_TYPE_SCALAR, 1);
        int rotations = Floats({0, 0, 0, 1, 0, 0, s, s}, TINYGLTF_TYPE_VEC4, 4);
        int stepTimes = Floats({0.0f, 0.5f}, TINYGLTF_TYPE_SCALAR, 1);
        int moves = Floats({0, 0, 0, 0, 0, 1}, TINYGLTF_TYPE_VEC3, 3);
        tinygltf::AnimationSampler rotate, move;
        rotate.input = times;
        rotate.output = rotations;
        rotate.interpolation = "LINEAR";
        move.input = stepTimes;
        move.output = moves;
        move.interpolation = "STEP";
        wave.samplers = {rotate, move};
        tinygltf::AnimationChannel rotateTip, moveRoot;
        // Channel samplers index wave.samplers, where 0 is rotate and 1 is move.
        rotateTip.sampler = 0;
        rotateTip.target_node = tip;
        rotateTip.target_path = "rotation";
        moveRoot.sampler = 1;
        moveRoot.target_node = root;
        moveRoot.target_path = "translation";
        wave.channels = {rotateTip, moveRoot};
        model.animations.push_back(wave);
    }
};

}  // namespace ModelTest
