/*
 * Builds every cat of the sheet in one world, strung out along the x axis, and gives each its own
 * camera and viewport so that a single frame draws the whole picture. StandardCells supplies the
 * cats; Render opens the screen, fetches the tables, adds the light, builds cat and camera cell by
 * cell, then poses, draws and saves. The grid exists only in the viewports, not in the world.
 * Render leaves its objects behind in the world, so the caller resets it afterwards.
 */
#include "tools/catsheet/CatSheet.h"

#include <cmath>
#include <cstdio>

#include "engine/animation/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/math/Quaternion.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/HeadlessRenderer.h"
#include "game/character/CatAppearance.h"
#include "game/character/CharacterModel.h"
#include "game/character/MainCatController.h"
#include "game/character/SpriteAnimator.h"

namespace Pawmark::Tools {

namespace {

// All twelve arguments are plain ints, so two swapped ones still compile. Note that the right eye
// comes before the left, and that each pattern is followed by its colour.
GameData::CatGeneFields Genes(int grade, int fur, int baseTexture, int baseColor, int pattern,
                              int patternColor, int pattern2, int patternColor2, int eyeR, int eyeL,
                              int accessory, int accessory2) {
    GameData::CatGeneFields g;
    g._grade = grade;
    g._breed = fur;
    g._baseTexture = baseTexture;
    g._baseColor = baseColor;
    g._mainPatternTexture = pattern;
    g._mainPatternColor = patternColor;
    g._subPatternTexture = pattern2;
    g._subPatternColor = patternColor2;
    g._rightEyeTexture = eyeR;
    g._leftEyeTexture = eyeL;
    g._mainAccessary = accessory;
    g._subAccessary = accessory2;
    return g;
}

constexpr float kCellSpacing = 10.0f;

}  // namespace

// The order here is the order in the picture, left to right and then down. The twelve cells fill
// two rows of the default six columns. The grade 5 cats set only fur and base texture and leave
// the other genes at 0.
std::vector<CatSheetCell> CatSheet::StandardCells() {
    return {
        {Genes(1, 1, 1, 5, 1, 3, 5, 1, 3, 3, 1, 0), "idle", 0.3f, "D short fur"},
        {Genes(1, 2, 2, 8, 3, 2, 6, 1, 2, 2, 2, 0), "idle", 0.6f, "D long fur"},
        {Genes(2, 3, 3, 1, 4, 4, 0, 0, 1, 1, 3, 0), "Stroke", 0.35f, "C curly fur"},
        {Genes(2, 4, 4, 10, 2, 1, 0, 0, 4, 4, 4, 0), "idle", 0.1f, "C velvet fur"},
        {Genes(3, 1, 5, 3, 0, 0, 0, 0, 5, 5, 5, 0), "Grooming", 0.4f, "B short fur"},
        {Genes(3, 2, 6, 6, 0, 0, 0, 0, 6, 6, 6, 0), "Stretch", 0.5f, "B long fur"},
        {Genes(4, 3, 7, 12, 0, 0, 0, 0, 7, 7, 7, 8), "SitTail", 0.3f, "A curly fur"},
        {Genes(4, 4, 8, 4, 0, 0, 0, 0, 8, 8, 9, 10), "idle", 0.8f, "A velvet fur"},
        {Genes(5, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0), "idle", 0.0f, "S purebred 1"},
        {Genes(5, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0), "MeatLoaf", 0.4f, "S purebred 2"},
        {Genes(5, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0), "eat", 0.3f, "S purebred 3"},
        {Genes(5, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0), "lie", 0.5f, "S purebred 4"},
    };
}

bool CatSheet::Render(const std::vector<CatSheetCell>& cells, int columns, int cellWidth, int cellHeight,
                      const std::string& outputFile) {
    // Rounds up so that a part-filled last row gets its space: 12 cells in 5 columns give (12 + 4)
    // / 5 = 3 rows. columns must be at least 1, which main checks.
    const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    // The screen and the tables are both checked before any object is created, so these early
    // returns leave nothing in the world.
    auto screen = Engine::HeadlessRenderer::Create(columns * cellWidth, rows * cellHeight);
    if (!screen) {
        std::fprintf(stderr, "pawmark-catsheet: no headless GL (surfaceless EGL on Mesa)\n");
        return false;
    }
    const Resource::ResourceManager* tables = Components::CatAppearance::LoadedTables();
    if (!tables) {
        std::fprintf(stderr, "pawmark-catsheet: the content tables did not load\n");
        return false;
    }
    Engine::RenderSettings::SetAmbientLight(Engine::Color(0.55f, 0.52f, 0.56f, 1.0f));
    Engine::GameObject* light = Engine::GameObject::Create("Light");
    light->transform().SetRotation(Engine::Quaternion::Euler(40.0f, -30.0f, 0.0f));
    light->AddComponent<Engine::Light>()->SetColor(Engine::Color(1.0f, 0.96f, 0.9f, 1.0f));

    std::vector<Engine::Animator*> animators;
    for (size_t i = 0; i < cells.size(); ++i) {
        const CatSheetCell& cell = cells[i];
        const int col = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        // The world position follows the cell index alone: with 6 columns, cell 7 is in column 1
        // of row 1 but stands at x = 70.
        const float x = static_cast<float>(i) * kCellSpacing;

        Engine::GameObject* holder = Engine::GameObject::Create("Cat" + std::to_string(i));
        holder->transform().SetPosition(Engine::Vector3(x, 0.0f, 0.0f));
        // The models face +z: turned to the camera, and a little to the side.
        holder->transform().SetRotation(Engine::Quaternion::Euler(0.0f, 198.0f, 0.0f));
        auto* model = holder->AddComponent<Components::CharacterModel>();
        // A recipe that stops early is only reported. The cat stays in its cell as far as it was
        // built, and the sheet goes on.
        if (!Components::CatAppearance(model, tables).Apply(cell.genes))
            std::fprintf(stderr, "pawmark-catsheet: %s: the recipe stopped early\n", cell.caption.c_str());
        // When the controller, the sprite animator or its animator is missing, the cat is still
        // drawn, just without the pose the cell asks for.
        if (model->SetAnimatorController(Controller::MainCatController::kAnimatorPath)) {
            if (auto* sprite = model->model()->GetComponent<Components::SpriteAnimator>()) {
                if (Engine::Animator* animator = sprite->animator()) {
                    animator->Play(cell.state, cell.normalizedTime);
                    // Collected here and evaluated together after the loop, when the whole sheet
                    // has been built.
                    animators.push_back(animator);
                }
            }
        }

        Engine::GameObject* eye = Engine::GameObject::Create("Camera" + std::to_string(i));
        // The camera stands on the -z side, level with its own cat in x. That is why the cat is
        // turned 198 degrees: 180 to face the camera and 18 to the side.
        eye->transform().SetPosition(Engine::Vector3(x, 0.5f, -3.1f));
        eye->transform().SetRotation(Engine::Quaternion::Euler(2.0f, 0.0f, 0.0f));
        auto* camera = eye->AddComponent<Engine::Camera>();
        camera->SetFieldOfView(24.0f);
        camera->SetBackgroundColor(Engine::Color(0.99f, 0.95f, 0.9f, 1.0f));
        // The cell index gives each camera a different depth, so no two of them tie.
        camera->SetDepth(static_cast<float>(i));
        // Viewport sizes are fractions of the whole picture. With 6 columns and 2 rows, cell 7
        // (column 1, row 1) gets x = 1/6 and y = 1 - 2 x 0.5 = 0, the bottom row, while cell 0
        // gets y = 0.5.
        const float w = 1.0f / static_cast<float>(columns);
        const float h = 1.0f / static_cast<float>(rows);
        // Viewports count from the bottom: the first row is at the top of the picture.
        camera->SetRect(
            Engine::Rect(static_cast<float>(col) * w, 1.0f - static_cast<float>(row + 1) * h, w, h));
    }
    // One evaluation poses every cat at its state's time.
    for (Engine::Animator* animator : animators) animator->Evaluate(0.0f);
    screen->RenderFrame();
    if (!screen->WritePng(outputFile)) return false;
    std::printf("pawmark-catsheet: %zu cats written to %s\n", cells.size(), outputFile.c_str());
    return true;
}

}  // namespace Pawmark::Tools
