#pragma once

#include <vector>

#include "engine/render/DrawItem.h"

namespace Engine {

class Camera;

// What each backend draws, worked out the same way for all of them.
class RenderList {
public:
    // The cameras of a frame: enabled cameras on active objects, those with a target texture first,
    // each group by depth (so the screen's cameras can show what the others drew this frame).
    static std::vector<Camera*> FrameCameras();
    // The draw items of a camera: every enabled renderer on an active object whose layer the
    // camera's culling mask has, after its OnWillRenderObject, one item per submesh; rigid meshes
    // whose bounds lie outside the camera's view are left out. Sorted by queue; opaque queues
    // (below 2500) front to back by the farthest corner of their bounds, transparent ones back to
    // front by their centres.
    static void Build(const Camera& camera, std::vector<DrawItem>& out);
};

}  // namespace Engine
