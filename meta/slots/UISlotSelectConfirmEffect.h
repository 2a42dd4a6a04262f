#pragma once
// A pooled after-image of a slot's picture: the picture at its own size fades out over the given
// time and the effect goes back to its pool.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

class UISlotSelectConfirmEffect : public engine::Component {
public:
    void SetEffect(engine::Image* targetImage, float fDuration);
    // Scale 1 again, and back to the pool.
    void RecycleEffect();

    engine::WeakRef<engine::Image> effectImage;

private:
    engine::Routine FadeAndRecycle(float fDuration);
};
