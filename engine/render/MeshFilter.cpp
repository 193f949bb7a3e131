/*
 * Registers the component and exposes its mesh pointer as the field "mesh".
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/Mesh.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(MeshFilter)

void MeshFilter::RegisterMembers(TypeInfo<MeshFilter>& t) {
    t.Field("mesh", &MeshFilter::_mesh);
}

}  // namespace Engine
