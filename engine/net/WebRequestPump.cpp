/*
 * Ties web polling to the world's frame loop through one hook, whose id doubles as the installed
 * flag; resetting it on removal lets the pump be installed again.
 */
#include "engine/net/WebRequestPump.h"

#include "engine/core/World.h"
#include "engine/net/WebRequest.h"

namespace Engine {

namespace {

constexpr int kNoHook = 0;
int hookId = kNoHook;

}  // namespace

void WebRequestPump::Install() {
    if (hookId == kNoHook) {
        hookId = World::AddFrameHook(World::Phase::Input, [] { WebRequest::Poll(); });
    }
}

void WebRequestPump::Uninstall() {
    if (hookId != kNoHook) {
        World::RemoveFrameHook(hookId);
        hookId = kNoHook;
    }
}

bool WebRequestPump::Installed() {
    return hookId != kNoHook;
}

}  // namespace Engine
