/*
 * Both setters ignore an unchanged value, so Touch is called only for a real change.
 */
#include "engine/render/Texture.h"

namespace Engine {

void Texture::SetFilterMode(FilterMode mode) {
    if (mode == _filterMode) return;
    _filterMode = mode;
    Touch();
}

void Texture::SetWrapMode(TextureWrapMode mode) {
    if (mode == _wrapMode) return;
    _wrapMode = mode;
    Touch();
}

}  // namespace Engine
