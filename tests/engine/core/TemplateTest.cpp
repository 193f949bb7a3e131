/*
 * These tests describe object trees in JSON, instantiate them as templates and compare the
 * resulting objects with the text. A component type takes part by registering its name and a table
 * of fields; the table tells the loader which member receives which value and how a path becomes a
 * reference inside the new tree. The same types are then used for copying live objects, where
 * references must lead into the copy. Further tests cover nesting, caching, faulty input and
 * templates that are built in code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "tests/engine/core/EngineTestFixture.h"

namespace TemplateTestTypes {

class Label : public Engine::Component {
public:
    // The field table links a JSON key to a member. Members left out of it, such as awokeWithText,
    // cannot be set from a template.
    static void RegisterMembers(Engine::TypeInfo<Label>& t) {
        t.Field("text", &Label::text).Field("color", &Label::color).Field("fontSize", &Label::fontSize);
    }
    std::string text;
    Engine::Color color = Engine::Color::white();
    int fontSize = 20;
    bool awokeWithText = false;

protected:
    // Records whether the text was already present on waking, which lets the tests check that
    // fields are filled in first.
    void Awake() override { awokeWithText = !text.empty(); }
};

class Panel : public Engine::Component {
public:
    // The fields cover the kinds a template can fill: component and object references, both plain
    // and through Ref, numbers, flags, vectors and lists. Error messages name them as type and
    // field, for example "Panel.speed".
    static void RegisterMembers(Engine::TypeInfo<Panel>& t) {
        t.Field("title", &Panel::title)
            .Field("icon", &Panel::icon)
            .Field("self", &Panel::self)
            .Field("badge", &Panel::badge)
            .Field("speed", &Panel::speed)
            .Field("visible", &Panel::visible)
            .Field("offset", &Panel::offset)
            .Field("steps", &Panel::steps)
            .Field("names", &Panel::names)
            .Field("slots", &Panel::slots);
    }
    Label* title = nullptr;
    Engine::GameObject* icon = nullptr;
    Engine::GameObject* self = nullptr;
    Engine::Ref<Label> badge;
    float speed = 1.0f;
    bool visible = true;
    Engine::Vector3 offset;
    // The default is not empty on purpose: a list that was read replaces the 9, and a list that
    // was rejected leaves it there.
    std::vector<int> steps{9};
    std::vector<std::string> names;
    std::vector<Engine::Ref<Engine::GameObject>> slots;
};

// Keeps state outside its field table and copies it when cloned.
class MeshHolder : public Engine::Component {
public:
    std::shared_ptr<int> mesh;
    int awakeCount = 0;
    bool meshAtAwake = false;

protected:
    // Called on the copy with the component it is made from. The cast is valid because the
    // original is a component of the same type. The pointer is shared, so both objects use one
    // mesh.
    void CloneFrom(const Engine::Component& original) override {
        mesh = static_cast<const MeshHolder&>(original).mesh;
    }
    void Awake() override {
        // Counting instead of setting a flag also reveals a copy that is woken twice.
        ++awakeCount;
        meshAtAwake = mesh != nullptr;
    }
};

// A list that makes its cells from a template named in a field.
class CellList : public Engine::Component {
public:
    // A field of this type is given as a template path in JSON, and the loader puts the loaded
    // template into the pointer.
    static void RegisterMembers(Engine::TypeInfo<CellList>& t) {
        t.Field("cellTemplate", &CellList::cellTemplate);
    }
    std::shared_ptr<Engine::Template> cellTemplate;
};

}  // namespace TemplateTestTypes

// These names are what "type" in the JSON refers to. MeshHolder is not registered; the copy test
// adds it in code, and copying still has to work for it.
ENGINE_REGISTER_COMPONENT(TemplateTestTypes::Label)
ENGINE_REGISTER_COMPONENT(TemplateTestTypes::Panel)
ENGINE_REGISTER_COMPONENT(TemplateTestTypes::CellList)

namespace {

using namespace TemplateTestTypes;

// The reference fields use both forms, a plain path and an object with path and type. Paths start
// at the object that holds the component, and "." means that object itself. The title and badge
// are found on children listed after the component, so resolving has to wait until the tree is
// complete. The icon is inactive, and its badge with it.
const char* kPopup = R"({
  "name": "Popup",
  "layer": 5,
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
  "components": [
    {"type": "Panel", "fields": {
      "title": {"path": "Frame/Title", "type": "Label"},
      "icon": "Frame/Icon",
      "self": ".",
      "badge": "Frame/Icon/Badge",
      "speed": 2,
      "visible": false,
      "offset": {"x": 1, "z": 3},
      "steps": [1, 2, 3],
      "names": ["a", "b"],
      "slots": ["Frame", "Frame/Icon"]
    }}
  ],
  "children": [
    {"name": "Frame", "children": [
      {"name": "Title", "components": [{"type": "Label", "fields": {"text": "Hello", "color": [1, 0, 0]}}]},
      {"name": "Icon", "active": false, "children": [
        {"name": "Badge", "components": [{"type": "Label", "fields": {"text": "3"}}]}
      ]}
    ]}
  ]
})";

class TemplateTest : public EngineTest::EngineFixture {};

TEST_F(TemplateTest, TwoInstancesAreIndependentTreesWithInternalReferences) {
    WriteResource("Prefabs/Popup.prefab.json", kPopup);
    auto* first = Engine::Instantiate("Prefabs/Popup");
    // Both instances come from one template, so a reference resolved once and then reused would
    // point both panels at the same label.
    auto* second = Engine::Instantiate("Prefabs/Popup");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);

    for (Engine::GameObject* root : {first, second}) {
        auto* panel = root->GetComponent<Panel>();
        ASSERT_NE(panel, nullptr);
        // Each reference is compared with a lookup in its own root, which fails if it points into
        // the other instance.
        EXPECT_EQ(panel->title, root->FindChild("Frame/Title")->GetComponent<Label>());
        EXPECT_EQ(panel->icon, root->FindChild("Frame/Icon"));
        EXPECT_EQ(panel->self, root);
        EXPECT_EQ(panel->badge.Get(), root->FindChild("Frame/Icon/Badge")->GetComponent<Label>());
        ASSERT_EQ(panel->slots.size(), 2u);
        EXPECT_EQ(panel->slots[1].Get(), root->FindChild("Frame/Icon"));
        EXPECT_EQ(panel->title->text, "Hello");
        // The JSON gives three colour parts; alpha is filled in as 1.
        EXPECT_EQ(panel->title->color, Engine::Color(1, 0, 0, 1));
        EXPECT_TRUE(panel->title->awokeWithText) << "fields are set before Awake";
    }
    EXPECT_NE(first->GetComponent<Panel>()->title, second->GetComponent<Panel>()->title);
    // Writing to one instance must not show in the other, which would happen if they shared a
    // label.
    first->GetComponent<Panel>()->title->text = "Changed";
    EXPECT_EQ(second->GetComponent<Panel>()->title->text, "Hello");
}

TEST_F(TemplateTest, ValuesTransformAndActiveFlagsAreRead) {
    WriteResource("Prefabs/Popup.prefab.json", kPopup);
    auto* root = Engine::Instantiate("Prefabs/Popup");
    ASSERT_NE(root, nullptr);
    auto* panel = root->GetComponent<Panel>();
    EXPECT_FLOAT_EQ(panel->speed, 2.0f);
    EXPECT_FALSE(panel->visible);
    // The JSON leaves out y, which keeps its value of 0.
    EXPECT_EQ(panel->offset, Engine::Vector3(1, 0, 3));
    EXPECT_EQ(panel->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(panel->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(root->transform().localPosition(), Engine::Vector3(1, 2, 3));
    // The angle goes through a quaternion and back, so it is compared with a tolerance.
    EXPECT_NEAR(root->transform().localEulerAngles().y, 90.0f, 1e-3);
    EXPECT_FALSE(root->FindChild("Frame/Icon")->activeSelf());
    // The badge itself is active but lies under the inactive icon. Its text is set, so a false
    // flag means that Awake has not run.
    EXPECT_FALSE(root->FindChild("Frame/Icon/Badge")->GetComponent<Label>()->awokeWithText)
        << "an inactive part is not awoken yet";
}

TEST_F(TemplateTest, InstantiatesUnderAParent) {
    WriteResource("Prefabs/Popup.prefab.json", kPopup);
    auto* canvas = Engine::GameObject::Create("Canvas");
    auto* popup = Engine::Instantiate("Prefabs/Popup", canvas);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parent(), canvas);
    // The absolute path goes through the canvas, which shows that the whole tree hangs below the
    // parent and not just the root pointer.
    EXPECT_EQ(Engine::GameObject::Find("/Canvas/Popup/Frame/Title"), popup->FindChild("Frame/Title"));
}

TEST_F(TemplateTest, MissingOrMalformedTemplatesCreateNothingAndLogThePath) {
    struct Case {
        const char* path;
        const char* text;  // null: no file
    };
    // The cases run from a missing file and broken syntax to valid JSON of the wrong shape: a list
    // instead of an object, children that are not a list, a component without a type and a name
    // that is a number. The last template contains itself and would nest without end if that were
    // not detected.
    std::vector<Case> cases = {
        {"Prefabs/Missing", nullptr},
        {"Prefabs/NotJson", "{\"name\": \"Broken\", "},
        {"Prefabs/NotAnObject", "[1, 2]"},
        {"Prefabs/BadChildren", R"({"name": "X", "children": {"name": "Y"}})"},
        {"Prefabs/BadComponent", R"({"name": "X", "components": [{"fields": {}}]})"},
        {"Prefabs/BadName", R"({"name": 5})"},
        {"Prefabs/SelfNested", R"({"name": "X", "children": [{"template": "Prefabs/SelfNested"}]})"},
    };
    for (const Case& c : cases) {
        if (c.text) WriteResource(std::string(c.path) + ".prefab.json", c.text);
        // Old messages are cleared so that the check below sees those of this case alone.
        errors.clear();
        // The number of roots is compared before and after, because a failed build could return
        // null and still leave a half-made object behind.
        size_t rootsBefore = Engine::SceneManager::GetRootGameObjects().size();
        EXPECT_EQ(Engine::Instantiate(c.path), nullptr) << c.path;
        EXPECT_TRUE(LoggedErrorContaining(c.path)) << c.path;
        EXPECT_EQ(Engine::SceneManager::GetRootGameObjects().size(), rootsBefore) << c.path;
    }
}

TEST_F(TemplateTest, WrongFieldKindsAreLoggedAndKeepTheirDefaults) {
    // One mistake per field: text for a number, a number for a flag, a list with one bad element,
    // a path that leads nowhere, a vector with too few parts and a key that is not in the table.
    // The second component names a type that is not registered.
    WriteResource("Prefabs/Odd.prefab.json", R"({
      "name": "Odd",
      "components": [{"type": "Panel", "fields": {
        "speed": "fast", "visible": 1, "steps": [1, "two"], "title": "Nowhere", "offset": [1, 2], "unknownField": 3
      }}, {"type": "NoSuchComponent"}]
    })");
    auto* root = Engine::Instantiate("Prefabs/Odd");
    ASSERT_NE(root, nullptr) << "bad field values do not stop the object";
    auto* panel = root->GetComponent<Panel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->speed, 1.0f);
    EXPECT_TRUE(panel->visible);
    // One bad element rejects the whole list. The result is the default 9 and not a partial list
    // holding 1.
    EXPECT_EQ(panel->steps, (std::vector<int>{9}));
    EXPECT_EQ(panel->title, nullptr);
    EXPECT_EQ(panel->offset, Engine::Vector3());
    // One message per fault is expected, so the first error must not end the reading of the
    // others.
    for (const char* field : {"Panel.speed", "Panel.visible", "Panel.steps", "Panel.title", "Panel.offset",
                              "Panel.unknownField", "NoSuchComponent"})
        EXPECT_TRUE(LoggedErrorContaining(field)) << field;
    EXPECT_TRUE(LoggedErrorContaining("Prefabs/Odd"));
}

TEST_F(TemplateTest, NestedTemplatesKeepTheirOwnReferencesAndTakeOverrides) {
    // The title's path "Text" is meant from the badge's own root, not from the card that will
    // contain it.
    WriteResource("Prefabs/Badge.prefab.json", R"({
      "name": "Badge",
      "components": [{"type": "Panel", "fields": {"title": "Text"}}],
      "children": [{"name": "Text", "components": [{"type": "Label", "fields": {"text": "New"}}]}]
    })");
    // The same template is used twice with different names. Values next to "template" replace
    // those of the nested root, here the name, the position and the active flag.
    WriteResource("Prefabs/Card.prefab.json", R"({
      "name": "Card",
      "children": [
        {"template": "Prefabs/Badge", "name": "Left", "transform": {"position": [-1, 0, 0]}},
        {"template": "Prefabs/Badge", "name": "Right", "active": false}
      ]
    })");
    auto* card = Engine::Instantiate("Prefabs/Card");
    ASSERT_NE(card, nullptr);
    auto* left = card->FindChild("Left");
    auto* right = card->FindChild("Right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Both cards' parts have a child called "Text". Each panel has to hold the one below itself,
    // which fails if paths were resolved from the card.
    EXPECT_EQ(left->GetComponent<Panel>()->title, left->FindChild("Text")->GetComponent<Label>());
    EXPECT_EQ(right->GetComponent<Panel>()->title, right->FindChild("Text")->GetComponent<Label>());
    EXPECT_EQ(left->transform().localPosition(), Engine::Vector3(-1, 0, 0));
    // The flag was set on the right part alone and must override the template's own active state.
    EXPECT_FALSE(right->activeSelf());
}

TEST_F(TemplateTest, TemplatesAreCachedByPath) {
    WriteResource("Prefabs/Popup.prefab.json", kPopup);
    auto a = Engine::Resources::Load<Engine::Template>("Prefabs/Popup");
    auto b = Engine::Resources::Load<Engine::Template>("Prefabs/Popup");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    Engine::Resources::ClearCache();
    // The first template is still held by a, so its address cannot be reused, and a different
    // pointer really means a new load.
    EXPECT_NE(Engine::Resources::Load<Engine::Template>("Prefabs/Popup"), a);
}

TEST_F(TemplateTest, AFieldCanNameAnotherTemplate) {
    WriteResource("Prefabs/Cell.prefab.json", R"({"name": "Cell", "components": [{"type": "Label"}]})");
    WriteResource("Prefabs/List.prefab.json", R"({"name": "List", "components": [{"type": "CellList",
      "fields": {"cellTemplate": "Prefabs/Cell"}}]})");
    // The file itself is sound, but its field names a template that does not exist.
    WriteResource("Prefabs/BadList.prefab.json", R"({"name": "List", "components": [{"type": "CellList",
      "fields": {"cellTemplate": "Prefabs/NoCell"}}]})");
    auto* list = Engine::Instantiate("Prefabs/List");
    ASSERT_NE(list, nullptr);
    auto* cells = list->GetComponent<CellList>();
    ASSERT_NE(cells->cellTemplate, nullptr);
    // The loaded field is a working template, so the list can make as many cells as it needs
    // without going back to a path.
    auto* cell = cells->cellTemplate->Instantiate(list);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->parent(), list);
    EXPECT_NE(cell->GetComponent<Label>(), nullptr);

    auto* bad = Engine::Instantiate("Prefabs/BadList");
    // A field that cannot be loaded does not stop the object. The pointer stays null, so code
    // using such a field has to check it.
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->GetComponent<CellList>()->cellTemplate, nullptr);
    EXPECT_TRUE(LoggedErrorContaining("CellList.cellTemplate"));
}

TEST_F(TemplateTest, CopiesOfLiveObjectsLeadInternalReferencesToTheCopy) {
    WriteResource("Prefabs/Popup.prefab.json", kPopup);
    auto* original = Engine::Instantiate("Prefabs/Popup");
    ASSERT_NE(original, nullptr);
    auto* outside = Engine::GameObject::Create("Outside");
    auto* panel = original->GetComponent<Panel>();
    // The values are changed after loading, so the copy can get them from the live object only and
    // not from the template's JSON.
    panel->speed = 7.5f;
    panel->names = {"changed"};
    panel->icon = outside;  // a reference out of the tree stays as it is
    // The holder is added to a child and not to the root, which shows that copying carries over
    // components deeper in the tree, even ones added after loading.
    auto* holder = original->FindChild("Frame")->AddComponent<MeshHolder>();
    holder->mesh = std::make_shared<int>(42);
    original->FindChild("Frame/Title")->GetComponent<Label>()->SetEnabled(false);

    auto* anchor = Engine::GameObject::Create("Anchor");
    // This overload takes a live object instead of a path and puts the copy below the given
    // parent.
    auto* copy = Engine::Instantiate(original, anchor);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->parent(), anchor);
    EXPECT_EQ(copy->name(), "Popup");
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_EQ(copy->transform().localPosition(), original->transform().localPosition());
    EXPECT_FALSE(copy->FindChild("Frame/Icon")->activeSelf());

    auto* copiedPanel = copy->GetComponent<Panel>();
    ASSERT_NE(copiedPanel, nullptr);
    EXPECT_FLOAT_EQ(copiedPanel->speed, 7.5f);
    EXPECT_EQ(copiedPanel->names, (std::vector<std::string>{"changed"}));
    // References into the original's tree are moved to the matching part of the copy. This covers
    // components, the object itself, Ref members and Refs inside a list.
    EXPECT_EQ(copiedPanel->title, copy->FindChild("Frame/Title")->GetComponent<Label>());
    EXPECT_EQ(copiedPanel->self, copy);
    EXPECT_EQ(copiedPanel->badge.Get(), copy->FindChild("Frame/Icon/Badge")->GetComponent<Label>());
    EXPECT_EQ(copiedPanel->slots[0].Get(), copy->FindChild("Frame"));
    // The outside object has no counterpart in the copy, so both panels point to the same one.
    EXPECT_EQ(copiedPanel->icon, outside);
    EXPECT_EQ(copiedPanel->title->text, "Hello");
    // The enabled state belongs to the component and is not in the field table, yet it is copied
    // too.
    EXPECT_FALSE(copiedPanel->title->enabled());

    auto* copiedHolder = copy->FindChild("Frame")->GetComponent<MeshHolder>();
    ASSERT_NE(copiedHolder, nullptr);
    // Equal pointers show that CloneFrom ran, since the mesh is missing from any field table and
    // would otherwise be null.
    EXPECT_EQ(copiedHolder->mesh, holder->mesh);
    EXPECT_TRUE(copiedHolder->meshAtAwake) << "CloneFrom runs before Awake";
    EXPECT_EQ(copiedHolder->awakeCount, 1);
    EXPECT_EQ(panel->title, original->FindChild("Frame/Title")->GetComponent<Label>())
        << "the original is untouched";
}

int modelBuilds = 0;  // the loader outlives the test, so it counts here

TEST_F(TemplateTest, TemplatesCanComeFromAnotherLoaderThatBuildsInCode) {
    // Reset here because the count is global and the checks below need it to start at zero.
    modelBuilds = 0;
    // A model library's loader: a file "<path>.model" becomes a tree made in code.
    Engine::Resources::RegisterLoader<Engine::Template>(
        {".model"}, [](const std::string&, const std::string& path) {
            // The loader builds nothing yet. It returns a template that keeps the function and
            // runs it for each instance, with the parent that the instance should have.
            return Engine::Template::FromBuilder(
                [](Engine::GameObject* parent) {
                    ++modelBuilds;
                    auto* root = Engine::GameObject::Create("Model", parent);
                    Engine::GameObject::Create("Bip01 Head", root)->AddComponent<Label>()->text = "bone";
                    return root;
                },
                path);
        });
    WriteResource("Models/Cat.model", "binary");
    // A JSON template nests the model by path, so the two kinds of template mix, and the name and
    // active flag are applied on top of the built tree.
    WriteResource(
        "Prefabs/Room.prefab.json",
        R"({"name": "Room", "children": [{"template": "Models/Cat", "name": "Cat", "active": false}]})");
    WriteResource("Prefabs/Popup.prefab.json", kPopup);
    // Now one path fits both loaders, which makes the order of registration decide.
    WriteResource("Prefabs/Popup.model", "would be second");

    auto* model = Engine::Instantiate("Models/Cat");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->FindChild("Bip01 Head")->GetComponent<Label>()->text, "bone");

    auto* room = Engine::Instantiate("Prefabs/Room");
    ASSERT_NE(room, nullptr);
    auto* cat = room->FindChild("Cat");
    ASSERT_NE(cat, nullptr);
    EXPECT_FALSE(cat->activeSelf());
    EXPECT_NE(cat->FindChild("Bip01 Head"), nullptr);
    // One build came from the direct instance and one from the room. The template may be cached,
    // but the builder runs anew for each tree.
    EXPECT_EQ(modelBuilds, 2);

    auto popup = Engine::Resources::Load<Engine::Template>("Prefabs/Popup");
    ASSERT_NE(popup, nullptr);
    // isBuilt tells a template made by a builder function from one read out of JSON, so false
    // shows which loader answered.
    EXPECT_FALSE(popup->isBuilt()) << "the JSON loader came first";
}

}  // namespace
