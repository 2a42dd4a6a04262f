/*
 * Mirrors a block's sprite, sorting and size onto a child renderer of an effect. The changer must
 * have an icon before SetIcon does anything.
 */
#include "blocks/special/BlockIconChanger.h"

#include "board/model/Block.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

void BlockIconChanger::SetIcon(Block* block) {
    if (!icon || !block)
        return;
    icon->sprite = block->GetIconSprite();
    icon->gameObject()->transform().set_localPosition({0, 0, -0.1f});
    // A block without a renderer leaves the previous sorting and size in place.
    if (engine::SpriteRenderer* own = block->icon()) {
        icon->SetSorting(own->sortingLayerName(), own->sortingOrder());
        icon->size = own->size;
    }
}

BlockIconChanger* BlockIconChanger::Of(engine::GameObject* effect) {
    if (!effect)
        return nullptr;
    // Reusing the existing changer keeps repeated calls from stacking icon children.
    if (auto* changer = effect->GetComponent<BlockIconChanger>())
        return changer;
    auto* changer = effect->AddComponent<BlockIconChanger>();
    engine::GameObject* iconObject = engine::GameObject::Create("icon", effect);
    changer->icon = iconObject->AddComponent<engine::SpriteRenderer>();
    return changer;
}
