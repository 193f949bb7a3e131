/*
 * Renders cat models to PNG thumbnails and reads the files back. A save request creates a render
 * object, records it in _renderObjectDic under the cat's serial and starts a routine that draws it
 * with the thumbnail camera at the end of the frame. A thread pool writes the encoded bytes; after
 * a successful write the main thread destroys the object, erases its entry and runs the callback.
 * While a serial has an entry, further save requests for it are refused.
 */
#include "game/image/ThumnailImageManager.h"

#include <fstream>
#include <iterator>

#include "engine/base/Debug.h"
#include "engine/core/Application.h"
#include "engine/core/LayerMask.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/ThreadPool.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "game/character/CharacterModel.h"
#include "game/character/ListCatController.h"
#include "game/helper/FileHelper.h"

namespace Pawmark::Image {

// Once this is set, Instance() returns null instead of creating a new manager.
bool ThumnailImageManager::_destroyed = false;
// Held while a thumbnail file is read or written, so that a load never sees a file the pool thread
// has only half written.
std::mutex ThumnailImageManager::lockObject;

namespace {
constexpr const char* kFolder = "Tabbyvale";
}

// Returns the registered manager, else one found in the scene, else a newly created one, and
// registers the result for later calls. Callers must expect null when the application is not
// running.
ThumnailImageManager* ThumnailImageManager::Instance() {
    if (_destroyed || !Engine::Application::isRunning()) return nullptr;
    if (ThumnailImageManager* live = Registered()) return live;
    ThumnailImageManager* found = Engine::SceneManager::FindObjectOfType<ThumnailImageManager>(true);
    if (!found) found = Engine::GameObject::Create(kObjectName)->AddComponent<ThumnailImageManager>();
    Register(found);
    return found;
}

void ThumnailImageManager::Awake() {
    SingleInstance::Awake();
    if (Engine::GameObject* cameraObject = Engine::GameObject::Find(kCameraName)) {
        _thumnailCamera = cameraObject->GetComponent<Engine::Camera>();
        Engine::Camera* camera = _thumnailCamera.Get();
        // The camera renders only on request, into a picture of the thumbnail's size.
        if (camera && !std::dynamic_pointer_cast<Engine::RenderTexture>(camera->targetTexture()))
            camera->SetTargetTexture(std::make_shared<Engine::RenderTexture>(kWidth, kHeight));
        if (camera) camera->SetEnabled(false);
    } else {
        Engine::Debug::Log("ThumnailImageManager: the scene has no \"Image Camera\"; thumbnails stay empty");
    }
}

// Loading and saving both take the path from here, so they agree on the file: serial 7 gives
// cat_7.png.
std::string ThumnailImageManager::ThumbnailPath(int32_t serial) {
    return Helper::FileHelper::PathForDocumentsFile(std::string(kFolder) + "/cat_" + std::to_string(serial) +
                                                    ".png");
}

bool ThumnailImageManager::LoadThumnailImage(int32_t serial, std::shared_ptr<Engine::Texture2D>& texture) {
    std::lock_guard<std::mutex> hold(lockObject);
    // Cleared first, so that every false return leaves the caller with a null texture and not an
    // earlier picture.
    texture.reset();
    std::ifstream in(ThumbnailPath(serial), std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return false;
    auto picture = std::make_shared<Engine::Texture2D>(kWidth, kHeight);
    if (!picture->LoadImage(bytes)) return false;
    texture = std::move(picture);
    return true;
}

bool ThumnailImageManager::SaveThumnailImage(int32_t serial, Common::ListCatType catType, Engine::Component*,
                                             const std::string&, ImageCallback callback) {
    // A render for this serial is still recorded; the request is refused and its callback is not
    // kept.
    if (_renderObjectDic.count(serial)) return false;
    Engine::GameObject* renderObject = nullptr;
    AddRenderObject(serial, serial, catType, renderObject);
    StartCoroutine(RenderRoutine(serial, std::move(callback)));
    return true;
}

// Separates the model from the file: index selects what LoadResource loads, while catSerial names
// the file, guards against duplicates and is passed to the callback. Index 3 with catSerial 120
// writes the model of 3 to cat_120.png.
bool ThumnailImageManager::SaveThumnailImage(int32_t index, int32_t catSerial, Common::ListCatType catType,
                                             Engine::Component*, const std::string&, ImageCallback callback) {
    if (_renderObjectDic.count(catSerial)) return false;
    Engine::GameObject* renderObject = nullptr;
    AddRenderObject(index, catSerial, catType, renderObject);
    StartCoroutine(RenderRoutine(catSerial, std::move(callback)));
    return true;
}

bool ThumnailImageManager::AddRenderObject(int32_t serial, Common::ListCatType catType,
                                           Engine::GameObject*& renderObject) {
    return AddRenderObject(serial, serial, catType, renderObject);
}

bool ThumnailImageManager::AddRenderObject(int32_t index, int32_t storeSerial, Common::ListCatType catType,
                                           Engine::GameObject*& renderObject) {
    renderObject = Engine::Instantiate(kRenderObjectPath);
    // Without an instance nothing is recorded, and renderObject is null for the caller.
    if (!renderObject) return false;
    renderObject->transform().SetLocalPosition(Engine::Vector3(-10.0f, 10.0f, 0.0f));
    if (auto* controller = renderObject->GetComponent<Controller::ListCatController>())
        controller->LoadResource(index, catType);
    // Comes after LoadResource, so that model parts attached by then get the layer too.
    Components::CharacterModel::SetModelLayer(renderObject, Engine::LayerMask::NameToLayer(kRenderLayerName));
    // Render objects share one position, so each stays inactive until its own turn before the
    // camera.
    renderObject->SetActive(false);
    _renderObjectDic[storeSerial] = renderObject;
    return true;
}

Engine::Routine ThumnailImageManager::RenderRoutine(int32_t serial, ImageCallback callback) {
    co_await Engine::WaitForEndOfFrame();
    // Looked up again after the wait, because the entry or its object may have gone in the
    // meantime.
    auto found = _renderObjectDic.find(serial);
    if (found == _renderObjectDic.end()) co_return;
    Engine::GameObject* renderObject = found->second.Get();
    if (!renderObject) co_return;

    // There is no co_await between this activation and the deactivation at the end, so routines of
    // other cats cannot run in between and add their model to the picture.
    renderObject->SetActive(true);
    auto picture = std::make_shared<Engine::Texture2D>(kWidth, kHeight);
    if (Engine::Camera* camera = _thumnailCamera.Get()) {
        camera->Render();
        if (auto target = std::dynamic_pointer_cast<Engine::RenderTexture>(camera->targetTexture())) {
            std::vector<uint8_t> rgba = target->ReadPixelsRGBA();
            // Four bytes per pixel; a read-back of another size is not loaded. The picture is
            // encoded and saved even then, as it is without a camera.
            if (rgba.size() == static_cast<size_t>(kWidth * kHeight * 4)) picture->LoadRawTextureData(rgba);
        }
    }
    picture->Apply();

    const std::string folder = Helper::FileHelper::PathForDocumentsFile(kFolder);
    // The folder must exist before the write, since opening an ofstream creates the file but no
    // directories.
    if (!Helper::FileHelper::HasDirectory(folder)) Helper::FileHelper::CreateDirectory(folder);
    ImageData data;
    data._serial = serial;
    data._fileName = ThumbnailPath(serial);
    data._byteArray = picture->EncodeToPNG();
    data.onImageLoaded = std::move(callback);
    WriteAllBytes(std::move(data));
    renderObject->SetActive(false);
}

void ThumnailImageManager::WriteAllBytes(ImageData saveData) {
    // The job carries a Ref and not a raw this, because the manager may be destroyed before the
    // write is done.
    Engine::Ref<ThumnailImageManager> self(this);
    Engine::ThreadPool::Enqueue(
        [data = std::move(saveData), self]() mutable { SaveFile(std::move(data), self); });
}

// Runs on a pool thread, so it passes the manager on without using it; scene objects and the
// callback are left to the main thread.
void ThumnailImageManager::SaveFile(ImageData data, Engine::Ref<ThumnailImageManager> manager) {
    {
        std::lock_guard<std::mutex> hold(lockObject);
        std::ofstream out(data._fileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data._byteArray.data()),
                  static_cast<std::streamsize>(data._byteArray.size()));
        // Closing flushes the buffered bytes, so the check below also catches errors that appear
        // only at that point, such as a full disk.
        out.close();
        if (!out) {
            // The render stays recorded: this serial is refused from now on, and nobody is called.
            Engine::Debug::LogError("Thumbnail: could not write " + data._fileName);
            return;
        }
    }
    Engine::MainThreadDispatcher::Enqueue(
        [manager, serial = data._serial, callback = std::move(data.onImageLoaded)] {
            // If the manager no longer exists, the file stays but the callback is not run.
            if (ThumnailImageManager* m = manager.Get()) m->FinishRender(serial, callback);
        });
}

void ThumnailImageManager::FinishRender(int32_t serial, const ImageCallback& callback) {
    auto found = _renderObjectDic.find(serial);
    if (found != _renderObjectDic.end()) {
        if (Engine::GameObject* object = found->second.Get()) Engine::GameObject::Destroy(object);
        // Erased before the callback runs, so that the callback may request the same serial again.
        _renderObjectDic.erase(found);
    }
    if (callback) callback(serial);
}

}  // namespace Pawmark::Image

ENGINE_REGISTER_COMPONENT(Pawmark::Image::ThumnailImageManager)
