/*
 * Checks how cat genes become a visible model: CatAppearance applies genes through a
 * CharacterModel, and the tests read the result back from part materials, eye textures and bone
 * children. Expected textures are mostly looked up in the same content tables the recipe gets. The
 * cases cover the grades, unknown grade and fur values, accessory placement and the clearing of a
 * model. Destruction is checked after a Step, which runs a frame.
 */
#include "game/character/CatAppearance.h"

#include <string>
#include <vector>

#include "engine/render/Shader.h"
#include "game/resource/Accessory.h"
#include "tests/game/character/CharacterTestWorld.h"

namespace Pawmark::Components {
namespace {

using GameData::CatGeneFields;

// The texture and colour genes mostly differ from one another, so a value that lands in the wrong
// slot shows up as a wrong texture. Only grade, fur and the accessories vary between tests.
CatGeneFields Genes(int grade, int fur, int mainAccessory = 1, int subAccessory = 2) {
    CatGeneFields g;
    g._grade = grade;
    g._breed = fur;
    g._baseTexture = 3;
    g._baseColor = 9;
    g._mainPatternTexture = 1;
    g._mainPatternColor = 7;
    g._subPatternTexture = 5;
    g._subPatternColor = 2;
    g._rightEyeTexture = 4;
    g._leftEyeTexture = 6;
    g._mainAccessary = mainAccessory;
    g._subAccessary = subAccessory;
    return g;
}

class CatAppearanceTest : public Testing::CharacterTestWorld {
protected:
    // The base class resets the world and registers the components, so it must run before the
    // holder and its model component are created.
    void SetUp() override {
        CharacterTestWorld::SetUp();
        _holder = Engine::GameObject::Create("Holder");
        _model = _holder->AddComponent<CharacterModel>();
    }

    // The accessory copies the recipe hung on the model's bones (named after their templates).
    std::vector<std::string> Accessories() const {
        std::vector<std::string> found;
        // A lambda cannot name itself, so it receives itself as `self` to recurse.
        const auto walk = [&](const auto& self, const Engine::GameObject* object) -> void {
            for (Engine::GameObject* child : object->children()) {
                // An accessory's own model tree repeats its name below it: count the top only.
                if (child->name().rfind("acc_", 0) == 0)
                    found.push_back(child->name());
                else
                    self(self, child);
            }
        };
        // Without a model, as after a failed Apply or a clear, the list is empty.
        if (_model->model()) walk(walk, _model->model());
        return found;
    }

    // Made anew for each test by SetUp; the fixture does not delete them itself.
    Engine::GameObject* _holder = nullptr;
    CharacterModel* _model = nullptr;
};

// What each grade draws: the layers of the recipe by grade, read back from the parts' materials.
TEST_F(CatAppearanceTest, EachGradeAppliesItsLayers) {
    // `patterns` says whether the main (`_SubTex`) and the sub pattern (`_SubTex2`) are drawn, and
    // `accessories` how many are worn. Grade 1 draws both patterns, grade 2 the main one, grades 3
    // and 4 neither.
    struct Case {
        int grade;
        bool patterns[2];
        int accessories;
    };
    const Case cases[] = {
        {1, {true, true}, 2}, {2, {true, false}, 2}, {3, {false, false}, 2}, {4, {false, false}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("grade " + std::to_string(c.grade));
        // The same model component serves all four grades. Clearing it and running a frame keeps
        // one grade's parts and accessories from being counted for the next.
        _model->ClearModel();
        Step();
        const CatGeneFields g = Genes(c.grade, 1);
        ASSERT_TRUE(CatAppearance(_model, &Tables()).Apply(g));
        auto body = PartMaterial(*_model, "body");
        ASSERT_TRUE(body);
        EXPECT_EQ(body->shader()->name(), CatAppearance::kToonShader);
        EXPECT_EQ(body->GetTexture("_DiffTex"),
                  Texture("Characters/Textures/" + Tables().GetCatAttrPatternImage(3)));
        const Engine::Color base = body->GetColor("_DiffuseColor");
        // Base colour gene 9 has a red part of 232 of 255. The tolerance covers float rounding.
        EXPECT_NEAR(base.r, 232 / 255.0f, 1e-4f);
        EXPECT_EQ(base.a, 0.0f);
        EXPECT_EQ(body->GetTexture("_SubTex") != nullptr, c.patterns[0]);
        EXPECT_EQ(body->GetTexture("_SubTex2") != nullptr, c.patterns[1]);
        // The pattern colour's alpha acts as the switch: 1 with a main pattern, 0 without.
        EXPECT_EQ(body->GetColor("_PatternColor").a, c.patterns[0] ? 1.0f : 0.0f);
        if (c.patterns[0]) {
            EXPECT_EQ(body->GetTexture("_SubTex"),
                      Texture("Characters/Textures/Pattern/" + Tables().GetCatAttrPatternImage(1)));
        }
        // On these grades each eye gene goes to its own side: 4 to the right eye, 6 to the left.
        EXPECT_EQ(PartMaterial(*_model, "eye_r")->GetTexture("_DiffTex"),
                  Texture("Characters/Textures/Eye/" + Tables().GetCatAttrEyeImage(4)));
        EXPECT_EQ(PartMaterial(*_model, "eye_l")->GetTexture("_DiffTex"),
                  Texture("Characters/Textures/Eye/" + Tables().GetCatAttrEyeImage(6)));
        EXPECT_EQ(Accessories().size(), static_cast<size_t>(c.accessories));
    }
}

// On grade 5 the base texture gene picks a row instead of a pattern image: 3 leads to pattern 10
// here, where grades 1 to 4 draw image 3. The eye genes 4 and 6 are passed over for the row's
// values.
TEST_F(CatAppearanceTest, PurebredTakesItsBreedRowCrossesTheEyesAndWearsNothing) {
    CatGeneFields g = Genes(5, 3);
    g._baseTexture = 3;  // the purebred row: pattern 10, left eye 5, right eye 6
    ASSERT_TRUE(CatAppearance(_model, &Tables()).Apply(g));
    auto body = PartMaterial(*_model, "body");
    EXPECT_EQ(body->GetTexture("_DiffTex"),
              Texture("Characters/Textures/" + Tables().GetCatAttrPatternImage(10)));
    EXPECT_EQ(PartMaterial(*_model, "eye_r")->GetTexture("_DiffTex"),
              Texture("Characters/Textures/Eye/eye_05"))
        << "the row's left-eye value lands on the right eye";
    EXPECT_EQ(PartMaterial(*_model, "eye_l")->GetTexture("_DiffTex"),
              Texture("Characters/Textures/Eye/eye_06"));
    const Engine::Color colour = body->GetColor("_DiffuseColor");
    EXPECT_EQ(colour.r, 1.0f);
    EXPECT_EQ(colour.a, 0.0f) << "no colour step: the reset stays";
    EXPECT_EQ(body->GetTexture("_SubTex"), nullptr);
    EXPECT_TRUE(Accessories().empty()) << "accessory genes are not drawn on grade S";
}

// A grade without a recipe is no error: Apply returns true and leaves the model of the given fur
// without a base texture, pattern or accessory.
TEST_F(CatAppearanceTest, UnknownGradeKeepsTheBareModelAndSucceeds) {
    ASSERT_TRUE(CatAppearance(_model, &Tables()).Apply(Genes(9, 2)));
    ASSERT_NE(_model->model(), nullptr);
    auto body = PartMaterial(*_model, "body");
    EXPECT_EQ(body->GetTexture("_DiffTex"), nullptr);
    EXPECT_EQ(body->GetColor("_PatternColor").a, 0.0f);
    EXPECT_TRUE(Accessories().empty());
}

// Unlike an unknown grade, an unknown fur makes Apply fail and leaves no model. Null tables make
// it return false too.
TEST_F(CatAppearanceTest, UnknownFurStopsAtTheBaseColour) {
    EXPECT_FALSE(CatAppearance(_model, &Tables()).Apply(Genes(3, 99)));
    EXPECT_EQ(_model->model(), nullptr);
    EXPECT_FALSE(CatAppearance(_model, nullptr).Apply(Genes(3, 1))) << "no content tables";
}

TEST_F(CatAppearanceTest, HeadNubAccessorySitsUnderTheHeadsChildAtItsRow) {
    ASSERT_TRUE(CatAppearance(_model, &Tables()).SetModel(1));
    Resource::Accessory row;
    ASSERT_TRUE(Tables().FindAccessoryInfo(1, 1, row));
    // Guards the premise of the test: if row 1, 1 moved to another bone, the lookups below would
    // look in the wrong place.
    ASSERT_EQ(row._bone, "Bip01 HeadNub");
    ASSERT_TRUE(CatAppearance(_model, &Tables()).SetAccessary(1, 1));
    Engine::GameObject* nub = _model->FindBoneTransform("Bip01 Head")->FindChild("Bip01 HeadNub");
    ASSERT_NE(nub, nullptr);
    // The accessory must be the nub's sole child, since index 0 is taken as the accessory below.
    ASSERT_EQ(nub->childCount(), 1u);
    Engine::GameObject* accessory = nub->GetChild(0);
    EXPECT_NEAR(accessory->transform().localPosition().y, row._posY, 1e-5f);
    EXPECT_NEAR(accessory->transform().localEulerAngles().z, row._rotateZ, 1e-3f);
    // The copy takes over the layer of the object that holds the model.
    EXPECT_EQ(accessory->layer(), _holder->layer());
    // The accessory's own "body" wears the row's texture.
    auto* part = accessory->GetComponentInChildren<Engine::Renderer>(true);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->sharedMaterial()->GetTexture("_DiffTex"), Texture("Accessory/Textures/" + row._image));
}

TEST_F(CatAppearanceTest, AccessoryOnAMissingBoneLeavesNothingBehind) {
    ASSERT_TRUE(CatAppearance(_model, &Tables()).SetModel(1));
    const size_t before = Engine::GameObject::Find("Holder")->childCount();
    // Two separate failures: a real accessory on a missing bone, then a missing prefab on a real
    // bone. Both must return false and add no child to the holder.
    EXPECT_FALSE(_model->AddBoneObject("Bip01 NoSuchBone", "Prefabs/Accessory/acc_01", "acc_01", {}, {}));
    EXPECT_FALSE(_model->AddBoneObject("Bip01 Head", "Prefabs/Accessory/NoSuchThing", "acc_01", {}, {}));
    // Runs a frame before the search, so that the destruction of the temporary copy has taken
    // effect.
    Step();
    EXPECT_EQ(Engine::GameObject::Find("acc_01"), nullptr) << "the temporary copy is destroyed";
    EXPECT_EQ(Engine::GameObject::Find("Holder")->childCount(), before);
    EXPECT_FALSE(_model->SetSubBoneCapsuleCollider("Bip01 NoSuchBone", {}, 0.1f, 0.2f, 0));
    EXPECT_EQ(_model->FindBoneTransform("Bip01 NoSuchBone"), nullptr);
}

TEST_F(CatAppearanceTest, ClearModelTakesTheAnimatorAndTheModel) {
    ASSERT_TRUE(CatAppearance(_model, &Tables()).SetModel(2));
    ASSERT_TRUE(_model->SetAnimatorController("Characters/Animators/CatType01"));
    // Keeps a reference from before the clear, so the test can see that the object itself is gone
    // and not just the component's pointer to it.
    Engine::Ref<Engine::GameObject> model = _model->model();
    _model->ClearModel();
    Step();
    EXPECT_FALSE(model.Get());
    EXPECT_EQ(_model->model(), nullptr);
    // With the animator and the model gone, later calls must report false instead of touching the
    // old objects.
    EXPECT_FALSE(_model->PlayAnimation("lie"));
    EXPECT_FALSE(_model->ChangeModelColor("body", "_DiffuseColor", 1, 1, 1));
}

}  // namespace
}  // namespace Pawmark::Components
