#pragma once

namespace Pawmark::Interface {

// Registers the main tabs', care page's and cat lists' components by their class names, so that the
// main scene and the list templates find them (the libraries are static).
class TabRegistration {
public:
    static void RegisterAll();
};

}  // namespace Pawmark::Interface
