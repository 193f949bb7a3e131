/*
 * Turns JSON descriptions of objects into live object trees, for one template or a whole scene,
 * and checks such descriptions beforehand. A build makes three passes over one Session: BuildNode
 * creates objects and components and only notes their fields, ApplyFields sets the noted fields,
 * and Activate comes last. This split lets a field refer to an object listed later in the tree,
 * and lets start-up callbacks see finished fields. A failed build destroys what it made and
 * returns null or an empty list.
 */
#include "engine/core/TemplateBuilder.h"

#include <memory>

#include "engine/base/Debug.h"
#include "engine/core/Camera.h"
#include "engine/core/CapsuleCollider.h"
#include "engine/core/ComponentLifecycle.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

namespace {

constexpr int kMaxNesting = 16;

// The engine's own components are known to every template, even when no code names them.
void RegisterCoreComponents() {
    static const bool registered = RegisterComponent<Camera>() && RegisterComponent<CapsuleCollider>();
    (void)registered;
}

// Accepts a key that reads as none, so the keys checked this way are optional and only a value of
// the wrong kind fails. A text under the key layer gives the error: "layer" must be a whole
// number.
bool CheckKind(const JsonValue& node, std::string_view key, bool (JsonValue::*is)() const, const char* what,
               std::string& error) {
    const JsonValue& v = node[key];
    if (v.IsNone() || (v.*is)()) return true;
    // Built piece by piece: GCC 12 at -O3 warns falsely about literal + string here.
    error.assign(1, '"');
    error.append(key).append("\" must be ").append(what);
    return false;
}

// Resolves paths inside one instantiated template, or from the roots of one scene.
class TreeContext final : public FieldContext {
public:
    TreeContext(std::string source, GameObject* root) : _source(std::move(source)), _root(root) {}
    TreeContext(std::string source, std::vector<GameObject*> roots)
        : _source(std::move(source)), _roots(std::move(roots)) {}

    // A set _root selects template mode, where an empty path or a dot means the root itself and
    // other paths start below it. Otherwise the first part must name a scene root: Panel/Label
    // looks for the root Panel, then for Label under it.
    GameObject* ResolveObject(std::string_view path) const override {
        if (_root) {
            if (path.empty() || path == ".") return _root;
            return _root->FindChild(path);
        }
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (GameObject* r : _roots) {
            if (r->name() != first) continue;
            if (slash == std::string_view::npos) return r;
            // Roots may share a name, so a failed search goes on with the next root instead of
            // giving up.
            if (GameObject* found = r->FindChild(path.substr(slash + 1))) return found;
        }
        return nullptr;
    }
    std::string_view sourcePath() const override { return _source; }

private:
    std::string _source;
    GameObject* _root = nullptr;
    std::vector<GameObject*> _roots;
};

// Nothing here is owned: fields points into the JSON of the scene or template being built and
// context into Session::contexts, so both must outlive ApplyFields.
struct PendingFields {
    Component* component;
    const JsonValue* fields;
    const FieldContext* context;
};

// One instantiation: the objects made, the fields to set once every object exists.
struct Session {
    std::string source;
    // Held by pointer so that growth of the vector does not move a context that pending entries
    // already point to.
    std::vector<std::unique_ptr<TreeContext>> contexts;
    std::vector<PendingFields> pending;
    std::vector<std::shared_ptr<Template>> nestedTemplates;  // kept alive while building
};

void ApplyTransform(GameObject& object, const JsonValue& t, const std::string& source) {
    if (!t.IsObject()) return;
    std::string error;
    Vector3 v;
    Quaternion q;
    if (!t["position"].IsNone()) {
        // Starting from the current value lets the object form name only some axes: {"y": 2} on
        // (1, 0, 3) gives (1, 2, 3).
        v = object.transform().localPosition();
        if (Detail::FieldCodec<Vector3>::Read(t["position"], v, nullptr, error))
            object.transform().SetLocalPosition(v);
        else
            Debug::LogError(source + ": \"" + object.name() + "\" position: " + error);
    }
    if (!t["rotation"].IsNone()) {
        // Unlike position and scale, rotation does not start from the current value. Axes left out
        // count as 0, so {"y": 90} means Euler angles (0, 90, 0).
        if (Detail::FieldCodec<Quaternion>::Read(t["rotation"], q, nullptr, error))
            object.transform().SetLocalRotation(q);
        else
            Debug::LogError(source + ": \"" + object.name() + "\" rotation: " + error);
    }
    if (!t["scale"].IsNone()) {
        v = object.transform().localScale();
        if (Detail::FieldCodec<Vector3>::Read(t["scale"], v, nullptr, error))
            object.transform().SetLocalScale(v);
        else
            Debug::LogError(source + ": \"" + object.name() + "\" scale: " + error);
    }
}

// Serves fresh objects and also the overrides laid on a nested template, so a key that is absent
// leaves the object as it was.
void ApplyObjectSettings(GameObject& object, const JsonValue& node, const std::string& source) {
    if (node["name"].IsString()) object.SetName(node["name"].AsString());
    if (node["tag"].IsString()) object.SetTag(node["tag"].AsString());
    if (node["layer"].IsInt()) object.SetLayer(node["layer"].AsInt());
    if (node["active"].IsBoolean()) ComponentLifecycle::SetActiveSilently(object, node["active"].AsBool());
    ApplyTransform(object, node["transform"], source);
}

GameObject* BuildNode(Session& session, const JsonValue& node, GameObject* parent,
                      const FieldContext* context, bool isRoot, std::vector<GameObject*>* sceneRoots,
                      int depth);

// Builds the object for a node that names another template, then lays the node's own settings over
// the result. Returns null when the template cannot be loaded or built.
GameObject* BuildNested(Session& session, const JsonValue& node, GameObject* parent, int depth) {
    const std::string& path = node["template"].AsString();
    auto nested = Resources::Load<Template>(path);
    if (!nested) return nullptr;  // checked before building; only a vanished file gets here
    // Pending entries point into the JSON of this template, which has to stay alive until
    // ApplyFields has run.
    session.nestedTemplates.push_back(nested);
    if (nested->isBuilt()) {
        // A built tree is already awake: switch it off the ordinary way, with OnDisable.
        GameObject* object = nested->Instantiate(parent);
        if (!object) return nullptr;
        bool active = node["active"].IsBoolean() ? node["active"].AsBool() : object->activeSelf();
        JsonValue settings = node;
        // Removed from a copy because ApplyObjectSettings would apply it silently; SetActive below
        // has to do the switching.
        settings.Remove("active");
        ApplyObjectSettings(*object, settings, session.source);
        object->SetActive(active);
        return object;
    }
    // The null context and isRoot = true give the nested tree a context of its own, so its paths
    // resolve inside it and not in the outer tree.
    GameObject* object = BuildNode(session, nested->root(), parent, nullptr, true, nullptr, depth + 1);
    if (object) ApplyObjectSettings(*object, node, session.source);
    return object;
}

// Creates one object, then its components, then its children, depth first. context is the scope
// for references and passes unchanged to the children; sceneRoots is given only for the top
// objects of a scene and receives the new object.
GameObject* BuildNode(Session& session, const JsonValue& node, GameObject* parent,
                      const FieldContext* context, bool isRoot, std::vector<GameObject*>* sceneRoots,
                      int depth) {
    GameObject* object = nullptr;
    if (node["template"].IsString()) {
        object = BuildNested(session, node, parent, depth);
        if (!object) return nullptr;
    } else {
        object = GameObject::Create(node["name"].IsString() ? node["name"].AsString() : "GameObject", parent);
        ApplyObjectSettings(*object, node, session.source);
    }
    if (sceneRoots) sceneRoots->push_back(object);
    // A scene root uses the shared scene context, and a root that itself names a template already
    // got its context through BuildNested.
    if (isRoot && !sceneRoots && !node["template"].IsString()) {
        session.contexts.push_back(std::make_unique<TreeContext>(session.source, object));
        context = session.contexts.back().get();
    }
    const JsonValue& components = node["components"];
    for (size_t i = 0; i < components.Count(); ++i) {
        const JsonValue& entry = components[i];
        const std::string& typeName = entry["type"].AsString();
        const ComponentType* type = ComponentType::Find(typeName);
        // An unknown type costs only this component; the object and its other components are still
        // built.
        if (!type) {
            Debug::LogError(session.source + ": unknown component type \"" + typeName + "\" on \"" +
                            object->name() + "\" (skipped)");
            continue;
        }
        Component* c = ComponentLifecycle::AttachSilently(*object, *type);
        if (!c) continue;
        if (entry["enabled"].IsBoolean())
            ComponentLifecycle::SetEnabledSilently(*c, entry["enabled"].AsBool());
        // Only noted, since a reference may name an object that does not exist yet, such as a
        // later sibling.
        if (entry["fields"].IsObject()) session.pending.push_back({c, &entry["fields"], context});
    }
    const JsonValue& children = node["children"];
    for (size_t i = 0; i < children.Count(); ++i) {
        if (!BuildNode(session, children[i], object, context, false, nullptr, depth)) {
            // Each level destroys its own object and returns null, so the failure unwinds to the
            // root. Entries in pending may then point to destroyed components, which is why both
            // builders return before ApplyFields.
            ComponentLifecycle::DestroyNow(object);
            return nullptr;
        }
    }
    return object;
}

// An unknown name or unreadable value is logged and skipped, and the remaining fields still apply.
void ApplyFields(Session& session) {
    for (const PendingFields& p : session.pending) {
        const ComponentType& type = p.component->type();
        for (const auto& [name, value] : p.fields->Members()) {
            const FieldEntry* field = type.FindField(name);
            std::string where =
                std::string(p.context ? p.context->sourcePath() : std::string_view(session.source)) + ": \"" +
                p.component->gameObject()->name() + "\" " + type.name() + "." + name;
            if (!field) {
                Debug::LogError(where + ": no such field");
                continue;
            }
            std::string error;
            if (!field->read(*p.component, value, p.context, error))
                Debug::LogError(where + " (" + field->kindName + "): " + error + "; keeps its default");
        }
    }
}

}  // namespace

// Stops at the first problem and describes it in error. Whether component types and fields exist,
// and whether transform values can be read, is not checked here; the build step logs those.
bool TemplateBuilder::ValidateObject(const JsonValue& node, std::string& error, int depth) {
    RegisterCoreComponents();
    if (depth > kMaxNesting) {
        error = "templates nested too deeply (a template that contains itself?)";
        return false;
    }
    if (!node.IsObject()) {
        error = "an object description must be a JSON object";
        return false;
    }
    // Reported here because the builder ignores a name, tag, layer or active value of the wrong
    // kind without a word.
    if (!CheckKind(node, "name", &JsonValue::IsString, "a text", error) ||
        !CheckKind(node, "tag", &JsonValue::IsString, "a text", error) ||
        !CheckKind(node, "layer", &JsonValue::IsInt, "a whole number", error) ||
        !CheckKind(node, "active", &JsonValue::IsBoolean, "true or false", error) ||
        !CheckKind(node, "transform", &JsonValue::IsObject, "an object", error) ||
        !CheckKind(node, "components", &JsonValue::IsArray, "a list", error) ||
        !CheckKind(node, "children", &JsonValue::IsArray, "a list", error) ||
        !CheckKind(node, "template", &JsonValue::IsString, "a resource path", error))
        return false;
    const JsonValue& components = node["components"];
    for (size_t i = 0; i < components.Count(); ++i) {
        const JsonValue& c = components[i];
        if (!c.IsObject() || !c["type"].IsString()) {
            error = "component " + std::to_string(i) + " needs a \"type\" text";
            return false;
        }
        if (!CheckKind(c, "enabled", &JsonValue::IsBoolean, "true or false", error) ||
            !CheckKind(c, "fields", &JsonValue::IsObject, "an object", error))
            return false;
    }
    if (node["template"].IsString()) {
        if (components.Count() > 0 || node["children"].Count() > 0) {
            error = "an object made from \"template\" cannot list its own components or children";
            return false;
        }
        const std::string& path = node["template"].AsString();
        // Loading the named template checks it in turn; the count across those loads stops a
        // template that contains itself.
        static thread_local int nestedLoads = 0;
        if (nestedLoads >= kMaxNesting) {
            error = "templates nested too deeply (a template that contains itself?)";
            return false;
        }
        // Counts only loads still in progress, so siblings naming templates do not add up, while a
        // template naming a second that names a third brings it to 2.
        ++nestedLoads;
        bool loaded = Resources::Load<Template>(path) != nullptr;
        --nestedLoads;
        if (!loaded) {
            error = "the template \"" + path + "\" is missing or malformed";
            return false;
        }
    }
    const JsonValue& children = node["children"];
    for (size_t i = 0; i < children.Count(); ++i) {
        // Each level puts its own prefix in front, so the error reads as a path from the outside
        // in. A child without a name is shown by its index, as in child "2".
        if (!ValidateObject(children[i], error, depth)) {
            std::string name =
                children[i]["name"].IsString() ? children[i]["name"].AsString() : std::to_string(i);
            error = "child \"" + name + "\": " + error;
            return false;
        }
    }
    return true;
}

// An empty objects list is a valid scene. The first bad object ends the check, and its index,
// counted from 0, goes in front of the reason.
bool TemplateBuilder::ValidateScene(const JsonValue& scene, std::string& error) {
    if (!scene.IsObject() || !scene["objects"].IsArray()) {
        error = "a scene must be an object with an \"objects\" list";
        return false;
    }
    if (!CheckKind(scene, "name", &JsonValue::IsString, "a text", error)) return false;
    const JsonValue& objects = scene["objects"];
    for (size_t i = 0; i < objects.Count(); ++i)
        if (!ValidateObject(objects[i], error)) {
            error = "object " + std::to_string(i) + ": " + error;
            return false;
        }
    return true;
}

GameObject* TemplateBuilder::BuildTemplate(const JsonValue& node, std::string_view sourcePath,
                                           GameObject* parent) {
    RegisterCoreComponents();
    Session session;
    session.source = std::string(sourcePath);
    GameObject* root = BuildNode(session, node, parent, nullptr, true, nullptr, 0);
    if (!root) {
        Debug::LogError(session.source + ": could not be built; nothing was created");
        return nullptr;
    }
    ApplyFields(session);
    ComponentLifecycle::Activate(*root);
    return root;
}

// All top objects share one context, so a reference can go from one root to another. An empty
// result means either a failed build or a scene without objects.
std::vector<GameObject*> TemplateBuilder::BuildScene(const JsonValue& scene, std::string_view sourcePath) {
    RegisterCoreComponents();
    Session session;
    session.source = std::string(sourcePath);
    std::vector<GameObject*> roots;
    const JsonValue& objects = scene["objects"];
    // The scene's roots are known only once all exist; references resolve through this context.
    session.contexts.push_back(std::make_unique<TreeContext>(session.source, std::vector<GameObject*>{}));
    for (size_t i = 0; i < objects.Count(); ++i) {
        std::vector<GameObject*> made;
        if (!BuildNode(session, objects[i], nullptr, session.contexts.front().get(), false, &made, 0)) {
            // The failing root was already cleaned up in BuildNode; only those finished before it
            // are left.
            for (GameObject* r : roots) ComponentLifecycle::DestroyNow(r);
            Debug::LogError(session.source + ": could not be built; nothing was created");
            return {};
        }
        roots.insert(roots.end(), made.begin(), made.end());
    }
    *session.contexts.front() = TreeContext(session.source, roots);
    // The assignment above replaces the contents of the context but keeps its address, so the
    // pending entries now see the full list of roots.
    ApplyFields(session);
    // Begins only after the fields of all roots are set, so a callback in the first root can rely
    // on fields in the last.
    for (GameObject* r : roots) ComponentLifecycle::Activate(*r);
    return roots;
}

}  // namespace Engine
