/*
 * Writes one sprite name per source block to that block's list of renderers; the block overload
 * only looks up the names and hands them to the string overload.
 */
#include "board/effects/MixBlockChangeIcons.h"

#include "board/model/Block.h"
#include "engine/render/SpriteRenderer.h"

void MixBlockChangeIcons::SetAll(const std::vector<VexaFramework::PartRef<engine::SpriteRenderer>>& renderers,
                                 const std::string& sprite) {
    for (const auto& ref : renderers)
        if (engine::SpriteRenderer* renderer = ref.Get())
            renderer->sprite = sprite;
}

void MixBlockChangeIcons::SetIcons(const Block* block1, const Block* block2) {
    // A missing block yields an empty name, which is still written, so its renderers do not keep
    // the previous icon.
    SetIcons(block1 ? block1->GetIconSprite() : std::string(),
             block2 ? block2->GetIconSprite() : std::string());
}

void MixBlockChangeIcons::SetIcons(const std::string& block1Sprite, const std::string& block2Sprite) {
    SetAll(block1Icons, block1Sprite);
    SetAll(block2Icons, block2Sprite);
}
