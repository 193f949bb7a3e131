#pragma once

namespace Widgets {

// Makes every toolkit component known to templates by its class name and registers the atlas
// loader. Call it once at start-up (again is harmless): a static library drops the registration
// of components that no code names, so templates alone would not find them.
class WidgetsRegistration {
public:
    static void RegisterAll();
};

}  // namespace Widgets
