#pragma once
// On the effects that play over a covered block ("FX_Tick", "FX_Bubble"): shows the block's
// current picture just in front of the block, on the block's sorting layer and order, so that the
// block stays visible while the effect hides it.
#include "engine/core/Component.h"

class Block;
namespace engine {
class SpriteRenderer;
}

class BlockIconChanger : public engine::Component {
public:
    engine::SpriteRenderer* icon = nullptr;

    void SetIcon(Block* block);

    // The changer of an effect object; one with a renderer of its own is added to an effect that
    // has none (placeholder effects, effects whose art lacks it).
    static BlockIconChanger* Of(engine::GameObject* effect);
};
