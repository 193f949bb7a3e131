/*
 * Checks the glTF importer from file bytes to posed vertices. Most tests build a GltfFixture,
 * write it below the test's resource root and load it back, either with GltfImporter directly or
 * by resource path. The expected values follow from the fixture's numbers and the change of axes:
 * z is negated, triangle winding is reversed and v is flipped. SkinnedVertices repeats the
 * skinning on the CPU, so that bones, bind poses and weights are checked together. Faulty input is
 * judged by what still loads and by the errors that are logged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/AnimationClipSet.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/model/GltfImporter.h"
#include "engine/model/ModelAsset.h"
#include "engine/model/ModelRegistration.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/core/EngineTestFixture.h"
#include "tests/engine/model/GltfFixture.h"

namespace {

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;

// Four different colours, so a flip or a swap of rows or columns shows up in a later GetPixel. In
// Texture2D y = 1 is the top row here.
std::vector<uint8_t> TwoByTwoPng() {
    Engine::Texture2D t(2, 2);
    t.SetPixel(0, 1, Engine::Color32(255, 0, 0, 255));  // top left
    t.SetPixel(1, 1, Engine::Color32(0, 255, 0, 255));
    t.SetPixel(0, 0, Engine::Color32(0, 0, 255, 255));
    t.SetPixel(1, 0, Engine::Color32(255, 255, 255, 255));
    return t.EncodeToPNG();
}

void ExpectNear(Vector3 a, Vector3 b, const std::string& what, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Where the skinned mesh puts each vertex now (the way the GPU will).
std::vector<Vector3> SkinnedVertices(const Engine::SkinnedMeshRenderer& r) {
    // Needs a skinned mesh: each vertex must have an entry in boneWeights, and each bone index in
    // use a matrix in the palette. The result is the weighted sum of the places to which its bones
    // carry the vertex.
    std::vector<Engine::Matrix4x4> palette;
    r.ComputeBonePalette(palette);
    const auto& mesh = *r.sharedMesh();
    std::vector<Vector3> out;
    for (size_t i = 0; i < mesh.vertices().size(); ++i) {
        Vector3 p = Vector3::zero();
        const Engine::BoneWeight& w = mesh.boneWeights()[i];
        // Slots without weight are skipped, so their bone index is never looked up.
        for (int k = 0; k < 4; ++k)
            if (w.weight[k] > 0)
                p += palette[w.boneIndex[k]].MultiplyPoint3x4(mesh.vertices()[i]) * w.weight[k];
        out.push_back(p);
    }
    return out;
}

class ModelImportTest : public EngineTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::ModelRegistration::RegisterAll();
    }
    // Gives a full file path, for the importer and the file system. Resources::Load and
    // Instantiate take the path relative to this folder and without the extension instead.
    std::string Resource(const std::string& relative) { return dir() + "/Resources/" + relative; }
    // Writes the fixture model under the resource root.
    void WriteModel(const std::string& relative, bool embed, bool binary) {
        // The folder must exist before the model file can be opened for writing. A failing
        // ASSERT_TRUE leaves only this helper, not the test that called it.
        std::filesystem::create_directories(std::filesystem::path(Resource(relative)).parent_path());
        ModelTest::GltfFixture fixture(TwoByTwoPng());
        ASSERT_TRUE(fixture.Write(Resource(relative), embed, binary));
    }
};

// The same model goes through text with embedded data, binary, and text with a separate buffer.
// Each form has its own folder, and the shared file name gives each import the model name
// SkinnedBar.
TEST_F(ModelImportTest, EveryFileFormImportsTheSameTree) {
    struct Case {
        const char* file;
        bool embed, binary;
    };
    for (const Case& c : {Case{"A/SkinnedBar.gltf", true, false}, Case{"B/SkinnedBar.glb", true, true},
                          Case{"C/SkinnedBar.gltf", false, false}}) {
        WriteModel(c.file, c.embed, c.binary);
        auto model = Engine::GltfImporter::ImportFile(Resource(c.file));
        ASSERT_TRUE(model) << c.file;
        EXPECT_EQ(model->name(), "SkinnedBar") << c.file;
        EXPECT_EQ(model->nodes().size(), 5u) << c.file;
        EXPECT_EQ(model->NodePath(2), "Armature/Root/Tip") << c.file;
        ASSERT_EQ(model->textures().size(), 1u) << c.file;
        ASSERT_TRUE(model->textures()[0]) << c.file;
        EXPECT_EQ(model->clips()->clips().size(), 1u) << c.file;
    }
    EXPECT_TRUE(std::filesystem::exists(Resource("C/SkinnedBar.bin"))) << "the side-by-side form really is";

    // An image in a file beside the model.
    ModelTest::GltfFixture beside(TwoByTwoPng());
    // The image now names a file instead of a buffer view. The PNG bytes stay in the buffer, but
    // no image refers to them any more.
    beside.model.images[0].bufferView = -1;
    beside.model.images[0].mimeType.clear();
    beside.model.images[0].uri = "Fur.png";
    std::filesystem::create_directories(Resource("D"));
    ASSERT_TRUE(beside.Write(Resource("D/SkinnedBar.gltf"), false, false));
    auto png = TwoByTwoPng();
    // The temporary stream closes at the end of the statement, so the PNG is complete on disk
    // before the import.
    std::ofstream(Resource("D/Fur.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());
    auto model = Engine::GltfImporter::ImportFile(Resource("D/SkinnedBar.gltf"));
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->textures()[0]) << "the image file was read";
    // Pixel (1, 1) is the top right one, green in TwoByTwoPng.
    EXPECT_EQ(model->textures()[0]->GetPixel(1, 1), Engine::Color32(0, 255, 0, 255));
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ModelImportTest, NodesBecomeObjectsWithMeshesMaterialsAndBones) {
    WriteModel("Prefabs/Characters/SkinnedBar.glb", true, true);
    GameObject* root = Engine::Instantiate("Prefabs/Characters/SkinnedBar");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "SkinnedBar");
    // The three scene roots become children of one added object that is named after the file.
    ASSERT_EQ(root->childCount(), 3u);
    EXPECT_EQ(root->GetChild(0)->name(), "Armature");
    GameObject* tip = root->FindChild("Armature/Root/Tip");
    ASSERT_TRUE(tip);
    EXPECT_EQ(GameObject::Find("Tip"), tip) << "a bone is an object found by name";
    ExpectNear(tip->transform().localPosition(), {0, 1, 0}, "Tip");
    // glTF's +z is the engine's -z.
    ExpectNear(root->FindChild("Bowl")->transform().localPosition(), {3, 0, -2}, "Bowl");

    auto* skinned = root->FindChild("BarMesh")->GetComponent<Engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(skinned);
    ASSERT_EQ(skinned->bones().size(), 2u);
    // The bones must keep the order of the skin's joints, because the bone indices in the vertices
    // refer to it.
    EXPECT_EQ(skinned->bones()[0].Get(), root->FindChild("Armature/Root"));
    EXPECT_EQ(skinned->bones()[1].Get(), tip);
    EXPECT_EQ(skinned->rootBone(), root->FindChild("Armature/Root"));
    const Engine::Mesh& bar = *skinned->sharedMesh();
    EXPECT_EQ(bar.name(), "Bar");
    ASSERT_EQ(bar.vertices().size(), 8u);
    ExpectNear(bar.vertices()[0], {-0.5f, 0, -0.5f}, "vertex 0 mirrored");
    EXPECT_EQ(bar.triangleCount(), 8u);
    // The file's first triangle is 0, 1, 5. Negating z alone would turn its front side to the
    // back, so the last two indices change places.
    const auto& tris = bar.GetTriangles(0);
    EXPECT_EQ((std::vector<uint32_t>{tris[0], tris[1], tris[2]}), (std::vector<uint32_t>{0, 5, 1}))
        << "winding reversed for the mirrored axes";
    EXPECT_EQ(bar.normals().size(), 8u) << "normals made when the file has none";
    ASSERT_EQ(bar.uv().size(), 8u);
    EXPECT_NEAR(bar.uv()[0].y, 0.0f, 1e-6f) << "glTF v = 1 (bottom of the image) is the engine's v = 0";
    // Vertex 5 is the second of the upper four, which belong to joint 1, Tip.
    EXPECT_EQ(bar.boneWeights()[5].boneIndex[0], 1);
    ASSERT_EQ(bar.bindposes().size(), 2u);
    // A bind pose takes mesh space into the bone's own space, so Tip's rest position lands on the
    // origin.
    ExpectNear(bar.bindposes()[1].MultiplyPoint3x4({0, 1, 0}), {0, 0, 0}, "Tip's bindpose");
    // In the bind pose the bones put every vertex where the mesh has it.
    auto bound = SkinnedVertices(*skinned);
    // At rest each bone's placement undoes its bind pose, so a wrong matrix, bone order or weight
    // shows as a moved vertex.
    for (size_t i = 0; i < bound.size(); ++i)
        ExpectNear(bound[i], bar.vertices()[i], "bind pose " + std::to_string(i));

    ASSERT_EQ(skinned->sharedMaterials().size(), 1u);
    const Engine::Material& fur = *skinned->sharedMaterial();
    EXPECT_EQ(fur.name(), "Fur");
    EXPECT_NEAR(fur.color().g, 0.5f, 1e-6f);
    auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(fur.mainTexture());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetPixel(0, 1), Engine::Color32(255, 0, 0, 255))
        << "the picture keeps its top row on top";
    // These two come from the fixture's NEAREST and CLAMP_TO_EDGE sampler.
    EXPECT_EQ(texture->filterMode(), Engine::FilterMode::Point);
    EXPECT_EQ(texture->wrapMode(), Engine::TextureWrapMode::Clamp);

    GameObject* bowl = root->FindChild("Bowl");
    auto* filter = bowl->GetComponent<Engine::MeshFilter>();
    auto* renderer = bowl->GetComponent<Engine::MeshRenderer>();
    ASSERT_TRUE(filter && renderer);
    // Both primitives go into one mesh, each as its own submesh.
    EXPECT_EQ(filter->sharedMesh()->subMeshCount(), 2);
    // The second primitive's vertices follow the first three, so its 0, 1, 2 becomes 3, 4, 5, and
    // the reversed winding makes that 3, 5, 4.
    EXPECT_EQ(filter->sharedMesh()->GetTriangles(1), (std::vector<uint32_t>{3, 5, 4}));
    ASSERT_EQ(filter->sharedMesh()->colors().size(), 6u);
    // The fixture's alpha of 0.5 is 127.5 out of 255 and rounds up to 128.
    EXPECT_EQ(filter->sharedMesh()->colors()[2], Engine::Color32(0, 0, 255, 128));
    EXPECT_EQ(filter->sharedMesh()->colors()[3], Engine::Color32(255, 255, 255, 255)) << "no COLOR_0: white";
    ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
    EXPECT_EQ(renderer->sharedMaterials()[0]->name(), "Plain");
    // A primitive without a material still gets an entry, so materials and submeshes stay paired
    // by index.
    EXPECT_EQ(renderer->sharedMaterials()[1]->name(), "Default");

    // A second instance shares the imported mesh and materials, not the objects.
    GameObject* again = Engine::Instantiate("Prefabs/Characters/SkinnedBar");
    ASSERT_TRUE(again);
    EXPECT_NE(again->FindChild("Armature/Root/Tip"), tip);
    EXPECT_EQ(again->FindChild("BarMesh")->GetComponent<Engine::SkinnedMeshRenderer>()->sharedMesh(),
              skinned->sharedMesh());
}

TEST_F(ModelImportTest, TheClipIsSampledOntoTheBonesAndMovesTheSkin) {
    WriteModel("Models/SkinnedBar.glb", true, true);
    auto model = Engine::Resources::Load<Engine::ModelAsset>("Models/SkinnedBar");
    ASSERT_TRUE(model);
    auto clip = model->clips()->Find("Wave");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    // glTF itself has no loop setting; the importer makes the clip loop.
    EXPECT_TRUE(clip->isLooping());
    const Engine::BoneCurves* tipCurves = clip->FindBone("Armature/Root/Tip");
    ASSERT_TRUE(tipCurves);
    // On a rotation, glTF's LINEAR means spherical interpolation, so the key type differs from the
    // word in the file.
    EXPECT_EQ(tipCurves->rotation.interpolation, Engine::KeyInterpolation::Slerp);
    EXPECT_EQ(clip->FindBone("Armature/Root")->position.interpolation, Engine::KeyInterpolation::Step);

    GameObject* root = model->Instantiate();
    GameObject* tip = root->FindChild("Armature/Root/Tip");
    GameObject* bone = root->FindChild("Armature/Root");
    // A quarter of the way to 90 degrees is 22.5. Negating z leaves a turn about the z axis as it
    // is, so the angle keeps its sign.
    clip->SampleAnimation(root, 0.25f);
    EXPECT_LT(
        Quaternion::Angle(tip->transform().localRotation(), Quaternion::AngleAxis(22.5f, Vector3::forward())),
        0.05f);
    ExpectNear(bone->transform().localPosition(), {0, 0, 0}, "STEP holds the first key until 0.5 s");
    // Just short of the length, so the result does not depend on how a looping clip treats its
    // exact end.
    clip->SampleAnimation(root, 1.0f - 1e-4f);
    ExpectNear(bone->transform().localPosition(), {0, 0, -1}, "STEP's second key, z mirrored");

    // Through an animator: the state names the clip, the model's library supplies it.
    auto controller =
        Engine::AnimatorController::FromText(R"({"states": [{"name": "Wave", "clip": "Wave"}]})", "t");
    auto* animator = root->AddComponent<Engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    // 0.4 of 90 degrees is 36. The last sample left Root at z = -1, so finding it at the origin
    // again shows that the animator wrote the position too.
    animator->Evaluate(0.4f);
    ExpectNear(bone->transform().localPosition(), {0, 0, 0}, "Root before the step");
    // Tip turned 36 degrees about z: the upper vertices swing about (0, 1, 0) and the lower stay.
    auto* skinned = root->FindChild("BarMesh")->GetComponent<Engine::SkinnedMeshRenderer>();
    auto posed = SkinnedVertices(*skinned);
    const auto& rest = skinned->sharedMesh()->vertices();
    Quaternion turn = Quaternion::AngleAxis(36.0f, Vector3::forward());
    for (size_t i = 0; i < 8; ++i) {
        // The lower four vertices hang on Root, which is at the origin. The upper four turn about
        // Tip: vertex 5 rests at (0.5, 2, -0.5), its offset (0.5, 1) in x and y turns to about
        // (-0.18, 1.10), and it ends near (-0.18, 2.10, -0.5).
        Vector3 expected = i < 4 ? rest[i] : Vector3(0, 1, 0) + turn * (rest[i] - Vector3(0, 1, 0));
        ExpectNear(posed[i], expected, "posed vertex " + std::to_string(i), 1e-3f);
    }
    EXPECT_LT(posed[5].x, rest[5].x - 0.3f) << "the tip really moved";

    // The clip set loads by the model's path too (an animator state's clipSource).
    auto set = Engine::Resources::Load<Engine::AnimationClipSet>("Models/SkinnedBar");
    ASSERT_TRUE(set);
    // Both ways of loading must give the same clip object, not two equal copies.
    EXPECT_EQ(set->Find("Wave"), clip);
}

TEST_F(ModelImportTest, AModelNestsInATemplateAndTakesAnAccessoryOnABone) {
    WriteModel("Prefabs/Characters/SkinnedBar.glb", true, true);
    // The template entry renames the model's root to Model and moves it to z = 5, so paths from
    // the cat start with Model and not with SkinnedBar.
    WriteResource("Prefabs/Cat.prefab.json", R"({"name": "Cat", "children": [
        {"template": "Prefabs/Characters/SkinnedBar", "name": "Model", "transform": {"position": [0, 0, 5]}}]})");
    GameObject* cat = Engine::Instantiate("Prefabs/Cat");
    ASSERT_TRUE(cat);
    GameObject* model = cat->FindChild("Model");
    ASSERT_TRUE(model);
    // The nested root must still carry the library from which an animator takes the model's clips.
    ASSERT_TRUE(model->GetComponent<Engine::AnimationLibrary>());
    GameObject* tip = cat->FindChild("Model/Armature/Root/Tip");
    ASSERT_TRUE(tip);
    GameObject* hat = GameObject::Create("Hat");
    hat->SetParent(tip);
    // Model's z = 5 plus Tip's y = 1; the hat adds no offset of its own.
    ExpectNear(hat->transform().position(), {0, 1, 5}, "the hat sits on the bone");
}

TEST_F(ModelImportTest, BadModelsLogAndGiveNothing) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* logged;
    };
    // The truncated binary is a 12-byte header that claims a length of 255 bytes. Its size is
    // passed explicitly because the zero bytes would otherwise end the string early.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"not JSON", "{\"asset\": ", "not a readable glTF model"},
        {"JSON but no glTF", "{\"hello\": 1}", "not a readable glTF model"},
        {"truncated binary", std::string("glTF\x02\0\0\0\xff\0\0\0", 12), "not a readable glTF model"},
        {"no nodes", R"({"asset": {"version": "2.0"}})", "has no nodes"},
    };
    for (const Case& c : cases) {
        // Without this a message from an earlier case could satisfy the checks below.
        errors.clear();
        auto model = Engine::GltfImporter::ImportMemory(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), "",
            "Bad");
        EXPECT_FALSE(model) << c.what;
        EXPECT_TRUE(LoggedErrorContaining("Model \"Bad\"")) << c.what;
        EXPECT_TRUE(LoggedErrorContaining(c.logged)) << c.what;
    }
    // Through Resources: a missing or malformed model instantiates nothing.
    WriteResource("Prefabs/Broken.gltf", "not a model");
    // Loading by path reports the failure as a null object and an error that names the path.
    EXPECT_EQ(Engine::Instantiate("Prefabs/Broken"), nullptr);
    EXPECT_TRUE(LoggedErrorContaining("Prefabs/Broken"));
}

// The damage is done to the finished model in memory and then written out, so a single import
// meets the faults together in a real file.
TEST_F(ModelImportTest, BrokenPartsAreLeftOutAndTheRestLoads) {
    ModelTest::GltfFixture fixture(TwoByTwoPng());
    // The view behind this accessor holds 3 positions, 36 bytes, far fewer than a million elements
    // need.
    fixture.model.accessors[fixture.model.meshes[1].primitives[0].attributes["POSITION"]].count = 1000000;
    fixture.model.nodes[0].children.push_back(0);  // a node under itself
    fixture.model.nodes[1].children.push_back(0);  // a cycle through Root
    // Channel 0 turns Tip; the model has only nodes 0 to 4.
    fixture.model.animations[0].channels[0].target_node = 99;
    fixture.model.images[0].mimeType = "image/png";
    // Eight bytes cover just the PNG signature, with no image data after it.
    fixture.model.bufferViews[fixture.model.images[0].bufferView].byteLength = 8;  // a cut-off PNG
    ASSERT_TRUE(fixture.Write(Resource("Broken.glb"), true, true));
    auto model = Engine::GltfImporter::ImportFile(Resource("Broken.glb"));
    ASSERT_TRUE(model);
    EXPECT_TRUE(LoggedErrorContaining("primitive 0: no readable POSITION"))
        << "the first bowl primitive reads past its buffer";
    EXPECT_TRUE(LoggedErrorContaining("names a child that does not exist"));
    EXPECT_TRUE(LoggedErrorContaining("more than one parent"));
    EXPECT_TRUE(LoggedErrorContaining("targets no node"));
    EXPECT_TRUE(LoggedErrorContaining("image 0 cannot be decoded"));
    GameObject* root = model->Instantiate();
    ASSERT_TRUE(root);
    // The proper parent links still hold, although both added links led back to Armature.
    EXPECT_TRUE(root->FindChild("Armature/Root/Tip"));
    // The unreadable first primitive is gone, and the second remains as the only submesh.
    EXPECT_EQ(root->FindChild("Bowl")->GetComponent<Engine::MeshFilter>()->sharedMesh()->subMeshCount(), 1);
}

TEST_F(ModelImportTest, FilesOutsideTheModelsFolderAreNeverRead) {
    ModelTest::GltfFixture fixture(TwoByTwoPng());
    std::filesystem::create_directories(Resource("Models"));
    ASSERT_TRUE(fixture.Write(Resource("Models/SkinnedBar.gltf"), false, false));
    // Move the buffer one folder up and point the model at it.
    std::filesystem::rename(Resource("Models/SkinnedBar.bin"), Resource("SkinnedBar.bin"));
    std::ifstream in(Resource("Models/SkinnedBar.gltf"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search includes the quotes, so the 16 below is the 14-character name plus two. With ../
    // in front it becomes 19, the length replaced further down.
    size_t at = text.find("\"SkinnedBar.bin\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 16, "\"../SkinnedBar.bin\"");
    // The temporary stream closes here, so the import on the next line reads the full text.
    std::ofstream(Resource("Models/SkinnedBar.gltf")) << text;
    EXPECT_FALSE(Engine::GltfImporter::ImportFile(Resource("Models/SkinnedBar.gltf")));
    EXPECT_TRUE(LoggedErrorContaining("../SkinnedBar.bin"));
    // The same file in the model's folder loads: only the climb out was refused.
    std::filesystem::copy_file(Resource("SkinnedBar.bin"), Resource("Models/SkinnedBar.bin"));
    // The text before the uri has not changed, so the position found earlier still fits.
    text.replace(at, 19, "\"SkinnedBar.bin\"");
    std::ofstream(Resource("Models/SkinnedBar.gltf")) << text;
    EXPECT_TRUE(Engine::GltfImporter::ImportFile(Resource("Models/SkinnedBar.gltf")));
}

}  // namespace
