/*
 * Binds widget events to handlers and runs them. A handler is either a callback or a component
 * with a method name, and Execute tries the callback first. The list functions keep a widget's
 * handlers free of repeated target and method pairs and let them change while an event runs. The
 * FieldCodec at the end builds the component form from template JSON, resolving the target when
 * the template is read, so that Execute only has to invoke the method by name.
 */
#include "widgets/EventDelegate.h"

#include "engine/core/GameObject.h"

namespace Widgets {

EventDelegate::EventDelegate(Engine::Component* target, std::string methodName)
    : _target(target), _methodName(std::move(methodName)) {}

// Marks the argument as fixed even when it is an empty MethodArg, so the event's value is then not
// passed on.
EventDelegate::EventDelegate(Engine::Component* target, std::string methodName, Engine::MethodArg parameter)
    : _target(target),
      _methodName(std::move(methodName)),
      _parameter(std::move(parameter)),
      _hasParameter(true) {}

EventDelegate::EventDelegate(std::function<void()> callback) {
    // The wrapper drops the event value. An empty function is left unwrapped, because a wrapper
    // around it would look valid and throw when called.
    if (callback) _callback = [cb = std::move(callback)](const Engine::MethodArg&) { cb(); };
}

EventDelegate::EventDelegate(Callback callback) : _callback(std::move(callback)) {}

bool EventDelegate::isValid() const {
    if (_callback) return true;
    return _target.Get() != nullptr && !_methodName.empty();
}

bool EventDelegate::Execute(const Engine::MethodArg& eventValue) const {
    if (_callback) {
        _callback(_hasParameter ? _parameter : eventValue);
        return true;
    }
    Engine::Component* target = _target.Get();
    if (!target || _methodName.empty()) return false;
    if (_hasParameter) return target->Invoke(_methodName, _parameter);
    // The event value is offered first; if that call returns false, the method is tried without an
    // argument. A toggle sending true can thus drive a handler that takes a bool as well as one
    // that takes nothing.
    if (!eventValue.IsNone() && target->Invoke(_methodName, eventValue)) return true;
    return target->Invoke(_methodName);
}

void EventDelegate::Execute(const std::vector<EventDelegate>& list, const Engine::MethodArg& eventValue) {
    if (list.empty()) return;
    const std::vector<EventDelegate> snapshot = list;
    // A handler removed by an earlier one still runs this time, and one added runs from the next
    // event on.
    for (const EventDelegate& d : snapshot) d.Execute(eventValue);
}

void EventDelegate::Add(std::vector<EventDelegate>& list, EventDelegate handler) {
    if (!handler._callback) {
        // The fixed argument is not compared: adding the same target and method with argument 2
        // after argument 1 keeps just the one with 1.
        for (const EventDelegate& d : list)
            if (!d._callback && d._target == handler._target && d._methodName == handler._methodName) return;
    }
    list.push_back(std::move(handler));
}

void EventDelegate::Set(std::vector<EventDelegate>& list, EventDelegate handler) {
    // The handler was passed by value, so clearing the list cannot destroy it even if it was
    // copied from there.
    list.clear();
    list.push_back(std::move(handler));
}

bool EventDelegate::Remove(std::vector<EventDelegate>& list, const Engine::Component* target,
                           std::string_view methodName) {
    const size_t before = list.size();
    std::erase_if(list, [&](const EventDelegate& d) {
        // Callbacks have no target or name to match, so they stay in the list.
        return !d._callback && d._target.Get() == target && d._methodName == methodName;
    });
    return list.size() != before;
}

Engine::MethodArg MethodArgFromJson(const Engine::JsonValue& value) {
    // Whole numbers are narrowed to int, so a template value has to fit one; 3 arrives as an int,
    // 2.5 as a float.
    if (value.IsInt() || value.IsLong()) return Engine::MethodArg(static_cast<int>(value.AsLong()));
    if (value.IsDouble()) return Engine::MethodArg(static_cast<float>(value.AsDouble()));
    if (value.IsBoolean()) return Engine::MethodArg(value.AsBool());
    if (value.IsString()) return Engine::MethodArg(value.AsString());
    if (value.IsNone()) return Engine::MethodArg();
    return Engine::MethodArg(value);
}

}  // namespace Widgets

namespace Engine::Detail {

// Checks the method name, then the target, then the component, and assigns out only once all are
// found; on failure it is unchanged and error says why.
bool FieldCodec<Widgets::EventDelegate>::Read(const JsonValue& v, Widgets::EventDelegate& out,
                                              const FieldContext* context, std::string& error) {
    if (!v.IsObject()) {
        error = "expected {\"target\", \"component\", \"method\"}";
        return false;
    }
    const JsonValue& method = v["method"];
    if (!method.IsString() || method.AsString().empty()) {
        error = "a delegate needs a \"method\" name";
        return false;
    }
    const JsonValue& targetJson = v["target"];
    GameObject* object = nullptr;
    std::string typeName;
    bool isNull = false;
    if (!ResolveReference(targetJson.IsNone() ? JsonValue("") : targetJson, context, object, typeName, isNull,
                          error))
        return false;
    if (isNull || !object) {
        error = "a delegate needs a target object";
        return false;
    }
    // An explicit component name takes precedence over a type name that came with the target
    // reference.
    if (v["component"].IsString()) typeName = v["component"].AsString();
    Component* target = nullptr;
    if (!typeName.empty()) {
        target = object->GetComponent(typeName);
    } else {
        // Components are searched in their order on the object. This branch checks the method
        // table; a named component is taken without that check, so a misspelled method there shows
        // up only when Execute returns false.
        for (Component* c : object->components())
            if (c->type().HasMethod(method.AsString())) {
                target = c;
                break;
            }
    }
    if (!target) {
        error = "no component " +
                (typeName.empty() ? std::string("with method ") + method.AsString() : typeName) +
                " on the delegate's target";
        return false;
    }
    if (v.Contains("argument"))
        out = Widgets::EventDelegate(target, method.AsString(), Widgets::MethodArgFromJson(v["argument"]));
    else
        out = Widgets::EventDelegate(target, method.AsString());
    return true;
}

// Records the component type and the method name; the target's path and the fixed argument are not
// written. If the target is gone, the method stands alone.
JsonValue FieldCodec<Widgets::EventDelegate>::Write(const Widgets::EventDelegate& d) {
    JsonValue o = JsonValue::MakeObject();
    if (Component* c = d.target()) o.Set("component", std::string(c->TypeName()));
    o.Set("method", d.methodName());
    return o;
}

}  // namespace Engine::Detail
