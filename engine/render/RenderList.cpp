#include "engine/render/RenderList.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

namespace {
// Corner i (0-7) of the box.
Vector3 BoxCorner(const Bounds& b, int i) {
    return Vector3(b.center.x + ((i & 1) ? b.extents.x : -b.extents.x),
                   b.center.y + ((i & 2) ? b.extents.y : -b.extents.y),
                   b.center.z + ((i & 4) ? b.extents.z : -b.extents.z));
}

// True when the box, carried by the matrix into clip space, lies wholly outside one of the six
// planes of the view volume.
bool OutsideView(const Matrix4x4& modelViewProjection, const Bounds& b) {
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        Vector4 c = modelViewProjection * Vector4(BoxCorner(b, i), 1.0f);
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    for (int n : outside)
        if (n == 8) return true;
    return false;
}

// Squared distance from the eye to the farthest corner of the box carried by the matrix.
float FarthestCornerSq(const Matrix4x4& place, const Bounds& b, const Vector3& eye) {
    float farthest = 0.0f;
    for (int i = 0; i < 8; ++i) {
        farthest = std::max(farthest, (place.MultiplyPoint3x4(BoxCorner(b, i)) - eye).sqrMagnitude());
    }
    return farthest;
}
}  // namespace

std::vector<Camera*> RenderList::FrameCameras() {
    std::vector<Camera*> cameras = Camera::allCameras();
    std::stable_partition(cameras.begin(), cameras.end(),
                          [](Camera* c) { return c->targetTexture() != nullptr; });
    return cameras;
}

void RenderList::Build(const Camera& camera, std::vector<DrawItem>& out) {
    out.clear();
    Vector3 eye = camera.transform().position();
    Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    for (Renderer* r : SceneManager::FindObjectsOfType<Renderer>()) {
        int layer = r->gameObject()->layer();
        if (layer < 0 || layer > 31 || !(camera.cullingMask() & (1 << layer))) continue;
        r->OnWillRenderObject(camera);
        std::shared_ptr<Mesh> mesh = r->meshToDraw();
        if (!mesh || mesh->vertices().empty()) continue;
        const auto& materials = r->sharedMaterials();
        if (materials.empty()) continue;
        const std::vector<Matrix4x4>* palette = r->bonePalette();
        Matrix4x4 model = palette ? Matrix4x4::identity() : r->localToWorldMatrix();
        // Skinned meshes move away from their bind-pose box, so only rigid ones are culled.
        if (!palette && OutsideView(viewProjection * model, mesh->bounds())) continue;
        Vector3 centre = palette && !palette->empty() ? Vector3((*palette)[0].GetColumn(3))
                                                      : model.MultiplyPoint3x4(mesh->bounds().center);
        float d = (centre - eye).sqrMagnitude();
        // A skinned mesh's box is carried by its first bone, near enough for ordering.
        float far =
            FarthestCornerSq(palette && !palette->empty() ? (*palette)[0] : model, mesh->bounds(), eye);
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const auto& material = materials[std::min(static_cast<size_t>(s), materials.size() - 1)];
            if (!material || !material->shader() || mesh->GetTriangles(s).empty()) continue;
            out.push_back(DrawItem{r, mesh, s, material, model, palette, material->renderQueue(), d, far});
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        int sa = a.renderer->sortingOrder(), sb = b.renderer->sortingOrder();
        if (sa != sb) return sa < sb;
        if (a.queue >= 2500) return a.distanceSq > b.distanceSq;
        // Opaque front to back so that hidden fragments fail the depth test before shading, by the
        // farthest corner: a floor's or a wall's middle can be nearer than what stands on it, and
        // drawn first it would be shaded wholly and then covered.
        return a.farDistanceSq < b.farDistanceSq;
    });
}

}  // namespace Engine
