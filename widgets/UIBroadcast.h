#pragma once

#include <string_view>

#include "engine/core/MethodArg.h"

namespace Widgets {

// Calls a named method on every component, under every enabled UIRoot, whose method table has it
// (active objects only, like BroadcastMessage). Used to re-read every localised label after a
// language change. Returns the number of roots under which some component took the call.
class UIBroadcast {
public:
    static int Broadcast(std::string_view methodName, const Engine::MethodArg& arg = {});
};

}  // namespace Widgets
