#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/common/ListCatType.h"
#include "game/common/SingleInstance.h"
#include "game/image/ImageData.h"

namespace Engine {
class Texture2D;
}

namespace Pawmark::Image {

// Renders each cat once into a 72 x 128 picture with the scene's "Image Camera", stores it as
// "Tabbyvale/cat_<serial>.png" in the documents folder, and afterwards loads the file, so lists show
// small pictures instead of 3D models. Files are written on the thread pool under one lock; the
// requester is called back on the main thread when the file is there.
class ThumnailImageManager : public Common::SingleInstance<ThumnailImageManager> {
public:
    static constexpr const char* kObjectName = "ThumnailImageManager";
    static constexpr const char* kCameraName = "Image Camera";
    static constexpr const char* kRenderObjectPath = "Prefabs/Interface/RenderTextureObject";
    static constexpr const char* kRenderLayerName = "RenderTexture";
    static constexpr int kWidth = 72;
    static constexpr int kHeight = 128;

    using ImageCallback = std::function<void(int32_t serial)>;

    // The manager of the current scene: found, or made on first use; it lives as long as its object.
    static ThumnailImageManager* Instance();

    // The stored picture of the cat; false (and no texture) when there is none or the file is empty.
    bool LoadThumnailImage(int32_t serial, std::shared_ptr<Engine::Texture2D>& texture);
    // Starts rendering the cat's picture; false when a render for that serial is already pending.
    // Only callback is used; component and method are kept for callers that pass them.
    bool SaveThumnailImage(int32_t serial, Common::ListCatType catType, Engine::Component* component,
                           const std::string& method, ImageCallback callback);
    // The same for a cat found by another index (a mail's cat), stored under catSerial.
    bool SaveThumnailImage(int32_t index, int32_t catSerial, Common::ListCatType catType,
                           Engine::Component* component, const std::string& method, ImageCallback callback);
    bool AddRenderObject(int32_t serial, Common::ListCatType catType, Engine::GameObject*& renderObject);
    // Hands the bytes to a worker thread that writes the file and then calls back on the main thread.
    void WriteAllBytes(ImageData saveData);

    // "<documents>/Tabbyvale/cat_<serial>.png".
    static std::string ThumbnailPath(int32_t serial);
    bool IsPending(int32_t serial) const { return _renderObjectDic.count(serial) > 0; }
    Engine::Camera* thumnailCamera() const { return _thumnailCamera.Get(); }

protected:
    void Awake() override;

private:
    bool AddRenderObject(int32_t index, int32_t storeSerial, Common::ListCatType catType,
                         Engine::GameObject*& renderObject);
    Engine::Routine RenderRoutine(int32_t serial, ImageCallback callback);
    static void SaveFile(ImageData data, Engine::Ref<ThumnailImageManager> manager);
    void FinishRender(int32_t serial, const ImageCallback& callback);

    static bool _destroyed;
    static std::mutex lockObject;
    Engine::Ref<Engine::Camera> _thumnailCamera;
    std::map<int32_t, Engine::Ref<Engine::GameObject>> _renderObjectDic;
};

}  // namespace Pawmark::Image
