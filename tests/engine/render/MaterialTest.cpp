/*
 * Checks how shaders are found and replaced by name, how a material takes its starting values from
 * a shader, and how materials are read from JSON resources. The fixture registers the render types
 * before each test, because the test bodies look up built-in shaders without any setup of their
 * own. Shaders are registered globally by name, so the test that replaces one puts the built-in
 * back before it ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/core/EngineTestFixture.h"

namespace {

using namespace Engine;

class MaterialTest : public EngineTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RenderRegistration::RegisterAll();
    }
};

TEST_F(MaterialTest, BuiltinShadersAreRegisteredAndUnknownNamesAreNull) {
    for (const char* name : {"Unlit/Texture", "Unlit/Color", "Standard", "Engine/Toon"}) {
        auto shader = Shader::Find(name);
        // Has to be an ASSERT: the next line dereferences the shader, so a null one must end the
        // test here.
        ASSERT_TRUE(shader) << name;
        EXPECT_FALSE(shader->passes().empty());
    }
    EXPECT_EQ(Shader::Find("Engine/Toon")->passes().size(), 2u) << "lit pass and outline";
    EXPECT_FALSE(Shader::Find("No/Such"));
}

// A game's shader of an engine name replaces it; materials made earlier keep the old one.
TEST_F(MaterialTest, RegisteringAShaderReplacesByName) {
    // Made before the replacement is registered, so it holds on to the built-in shader object.
    Material before(Shader::Find("Standard"));
    ShaderDesc desc;
    desc.name = "Standard";
    // A float property takes its default from the first of the four numbers, so GetFloat on a new
    // material gives 2.
    desc.properties = {{"_Glow", ShaderPropertyKind::Float, {2, 0, 0, 0}, ""}};
    auto mine = Shader::Register(desc);
    EXPECT_EQ(Shader::Find("Standard"), mine);
    // The replacement declares only _Glow, so finding _MainTex here proves that this material
    // still uses the old shader.
    EXPECT_TRUE(before.HasProperty("_MainTex"));
    Material after(mine);
    EXPECT_FLOAT_EQ(after.GetFloat("_Glow"), 2.0f);
    BuiltinShaders::RegisterAll();  // the engine's own back for the other tests
    EXPECT_NE(Shader::Find("Standard"), mine);
}

// Declared properties start at the shader's defaults; a property the shader lacks keeps its value
// but is not declared; copies are independent.
TEST_F(MaterialTest, PropertiesDefaultsUndeclaredAndCopies) {
    Material m(Shader::Find("Engine/Toon"));
    EXPECT_FLOAT_EQ(m.GetFloat("_OutlineWidth"), 0.015f);
    EXPECT_EQ(m.color(), Color(1, 1, 1, 1));
    EXPECT_FALSE(m.mainTexture());
    EXPECT_EQ(m.mainTextureScale(), Vector2(1, 1));
    EXPECT_EQ(m.renderQueue(), ShaderDesc::kGeometryQueue);

    m.SetFloat("_Sparkle", 3.0f);
    EXPECT_FALSE(m.HasProperty("_Sparkle"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Sparkle"), 3.0f);
    EXPECT_TRUE(m.HasProperty("_OutlineColor"));

    m.SetColor({1, 0, 0, 1});
    // Only the offset is set; the scale must stay at (1, 1), which the last check reads back
    // through the copy.
    m.SetMainTextureOffset({0.5f, 0});
    Material copy = m;
    // Changed after copying, so the original must still be red while the copy keeps the offset it
    // was given before.
    copy.SetColor({0, 1, 0, 1});
    EXPECT_EQ(m.color(), Color(1, 0, 0, 1));
    EXPECT_EQ(copy.mainTextureOffset(), Vector2(0.5f, 0));
    EXPECT_EQ(copy.mainTextureScale(), Vector2(1, 1));
}

// A ".mat.json" material names its shader and properties; bad entries are logged and skipped,
// an unknown shader gives no material.
TEST_F(MaterialTest, LoadsFromJsonResources) {
    Texture2D fur(1, 1);
    auto png = fur.EncodeToPNG();
    // Built from a pair of iterators because PNG data contains zero bytes, which would cut short a
    // string made from a plain char pointer.
    WriteResource("Textures/fur.png", std::string(png.begin(), png.end()));
    // The three-number colour is completed with alpha 1. _MainTex_ST holds the scale first and
    // then the offset, so [2, 3, 0.5, 0] means scale (2, 3) and offset (0.5, 0). _RampBands is
    // given text where a number belongs.
    WriteResource("Materials/Cat.mat.json", R"({"shader": "Engine/Toon", "properties": {
        "_Color": [1, 0.5, 0.25], "_MainTex": "Textures/fur", "_MainTex_ST": [2, 3, 0.5, 0],
        "_OutlineWidth": 0.03, "_RampBands": "three", "_Extra": 7}})");
    WriteResource("Materials/Nope.mat.json", R"({"shader": "No/Such"})");
    // The JSON stops after the key, so this load fails in parsing, whereas Nope parses and fails
    // on its shader name.
    WriteResource("Materials/Broken.mat.json", R"({"shader": )");

    auto cat = Resources::Load<Material>("Materials/Cat");
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->shader()->name(), "Engine/Toon");
    EXPECT_EQ(cat->color(), Color(1, 0.5f, 0.25f, 1));
    EXPECT_TRUE(cat->mainTexture());
    EXPECT_EQ(cat->mainTextureScale(), Vector2(2, 3));
    EXPECT_EQ(cat->mainTextureOffset(), Vector2(0.5f, 0));
    EXPECT_FLOAT_EQ(cat->GetFloat("_OutlineWidth"), 0.03f);
    EXPECT_FLOAT_EQ(cat->GetFloat("_RampBands"), 3.0f) << "wrong kind keeps the default";
    EXPECT_TRUE(LoggedErrorContaining("_RampBands"));
    EXPECT_FLOAT_EQ(cat->GetFloat("_Extra"), 7.0f);

    EXPECT_FALSE(Resources::Load<Material>("Materials/Nope"));
    EXPECT_TRUE(LoggedErrorContaining("No/Such"));
    EXPECT_FALSE(Resources::Load<Material>("Materials/Broken"));
}

}  // namespace
