/*
 * Fits one world-space sprite to the main camera's view, recomputing size and position in
 * LateUpdate, which Show also calls and which does nothing while the sprite is disabled.
 */
#include "level/flow/IngameBackground.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

IngameBackground* IngameBackground::Create(engine::GameObject* parent) {
    engine::GameObject* go = engine::GameObject::Create("IngameBG", parent);
    auto* background = go->AddComponent<IngameBackground>();
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->SetSorting(LAYER, ORDER);
    renderer->set_enabled(false);
    background->image = renderer;
    return background;
}

void IngameBackground::Show(const std::string& spriteName) {
    engine::SpriteRenderer* renderer = image.Get();
    if (!renderer)
        return;
    renderer->sprite = spriteName;
    renderer->set_enabled(!spriteName.empty());
    // Fits the picture at once, so a newly enabled sprite does not wait for the next LateUpdate
    // with an old size.
    LateUpdate();
}

void IngameBackground::LateUpdate() {
    engine::SpriteRenderer* renderer = image.Get();
    engine::Camera* camera = engine::Camera::main();
    if (!renderer || !renderer->enabled() || !camera || !camera->transform())
        return;
    const engine::Vector3 eye = camera->transform()->position();
    const float height = 2 * camera->orthographicSize;
    const float width = height * camera->aspect();
    // Cover the view: the picture grows until both sides reach the view's edges.
    const float coverWidth = std::max(width, height * PICTURE_ASPECT);
    // With a view height of 10 and an aspect of 2, width 20 beats 17.8 and gives 20 by 11.25; with
    // an aspect of 1 it is 17.8 by 10.
    renderer->size = {coverWidth, coverWidth / PICTURE_ASPECT};
    transform()->set_position({eye.x, eye.y, 0});
}
