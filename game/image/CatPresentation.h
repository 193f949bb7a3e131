#pragma once

namespace Pawmark::Image {

// Makes the cats, their effects and thumbnails usable from scenes and templates: registers every
// component of the three folders, the cat shader and the drawing layer "RenderTexture" that only the
// thumbnail camera sees; imported models draw with the cat shader. Call once at start-up, after the engine's
// own registrations.
class CatPresentation {
public:
    static constexpr int kRenderTextureLayer = 8;
    static void Register();
};

}  // namespace Pawmark::Image
