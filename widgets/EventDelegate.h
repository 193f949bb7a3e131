#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/JsonValue.h"
#include "engine/core/Component.h"
#include "engine/core/MethodArg.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace Widgets {

// A handler of a widget event: a component plus the name of a method of its method table (how
// templates bind buttons to screens), or a callback set from code. A delegate may carry a fixed
// argument; without one it is handed the event's own value (the toggle's state, the input's text,
// the centred object) when its method takes one, and called without an argument otherwise.
class EventDelegate {
public:
    using Callback = std::function<void(const Engine::MethodArg&)>;

    EventDelegate() = default;
    EventDelegate(Engine::Component* target, std::string methodName);
    EventDelegate(Engine::Component* target, std::string methodName, Engine::MethodArg parameter);
    explicit EventDelegate(std::function<void()> callback);
    explicit EventDelegate(Callback callback);

    Engine::Component* target() const { return _target.Get(); }
    const std::string& methodName() const { return _methodName; }
    bool hasParameter() const { return _hasParameter; }
    const Engine::MethodArg& parameter() const { return _parameter; }
    // A callback, or a target that still exists together with a method name.
    bool isValid() const;

    // Calls the handler; false when there is nothing to call or the target has no such method.
    bool Execute(const Engine::MethodArg& eventValue = {}) const;

    // Runs every handler of a list, in order, on a copy (a handler may change the list).
    static void Execute(const std::vector<EventDelegate>& list, const Engine::MethodArg& eventValue = {});
    // Appends unless the same target and method are already listed (callbacks are always added).
    static void Add(std::vector<EventDelegate>& list, EventDelegate handler);
    // Replaces the whole list with one handler.
    static void Set(std::vector<EventDelegate>& list, EventDelegate handler);
    // Removes the handlers of that target and method; true when one was removed.
    static bool Remove(std::vector<EventDelegate>& list, const Engine::Component* target,
                       std::string_view methodName);

private:
    Engine::Ref<Engine::Component> _target;
    std::string _methodName;
    Engine::MethodArg _parameter;
    bool _hasParameter = false;
    Callback _callback;
};

// The template value of a fixed argument: numbers, booleans and texts become the matching
// argument kinds, anything else stays JSON.
Engine::MethodArg MethodArgFromJson(const Engine::JsonValue& value);

}  // namespace Widgets

namespace Engine::Detail {

// A delegate in a template: {"target": "Path/To/Object", "component": "TypeName", "method": "Name",
// "argument": value}. "target" defaults to the template root; without "component" the first
// component whose method table has the method is taken.
template <>
struct FieldCodec<Widgets::EventDelegate> {
    static std::string Kind() { return "event delegate"; }
    static bool Read(const JsonValue& v, Widgets::EventDelegate& out, const FieldContext* context,
                     std::string& error);
    static JsonValue Write(const Widgets::EventDelegate& d);
};

}  // namespace Engine::Detail
