/*
 * Copies a picture onto the effect's own image, fades it out and recycles the object after the
 * same duration.
 */
#include "meta/slots/UISlotSelectConfirmEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Image.h"
#include "framework/services/ObjectPool.h"

void UISlotSelectConfirmEffect::SetEffect(engine::Image* targetImage, float fDuration) {
    engine::Image* image = effectImage.Get();
    if (!image || !targetImage)
        return;
    image->sprite = targetImage->sprite;
    image->SetNativeSize();
    // An earlier fade leaves alpha at 0, so a reused effect would stay invisible without this.
    image->color.a = 1;
    StartCoroutine(FadeAndRecycle(fDuration));
}

engine::Routine UISlotSelectConfirmEffect::FadeAndRecycle(float fDuration) {
    if (engine::Image* image = effectImage.Get())
        engine::Tweens::Fade(image, 0.f, fDuration);
    co_await engine::WaitForSeconds(fDuration);
    RecycleEffect();
}

void UISlotSelectConfirmEffect::RecycleEffect() {
    // Reset before the object goes back, so its next use does not inherit a scale.
    transform()->set_localScale({1, 1, 1});
    VexaFramework::Pooling::ObjectPoolExtensions::Recycle(gameObject());
}
