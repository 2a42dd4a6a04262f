/*
 * Plays a staged opening in which a panel's parts unfold and two characters rise into place,
 * driven by one coroutine that sets start poses, then starts overlapping tweens between short
 * waits. Parts are optional: one that doesn't resolve is skipped while the timing stays the same.
 */
#include "framework/popups/PopupTween.h"

#include "engine/render/Tweens.h"

namespace {
engine::Transform* T(const VexaFramework::PartRef<engine::GameObject>& part) {
    engine::GameObject* go = part.Get();
    return go ? &go->transform() : nullptr;
}
void Activate(const VexaFramework::PartRef<engine::GameObject>& part) {
    if (engine::GameObject* go = part.Get())
        go->SetActive(true);
}
}  // namespace

void PopupTween::ShowPopup(std::function<void()> callback) {
    StartCoroutine(Opening(std::move(callback)));
}

// The callback is taken by value so that it lives in the coroutine across the waits. Parts are
// resolved again after each wait, as they may have gone by then.
engine::Routine PopupTween::Opening(std::function<void()> callback) {
    using engine::Ease;
    using engine::Tweens;
    const engine::Vector3 tiny{0.01f, 0.01f, 0.01f};
    for (auto* part : {&UITop, &UiMid, &UIBot})
        if (engine::Transform* t = T(*part))
            t->set_localScale(tiny);
    if (engine::Transform* bg = T(MainBG)) {
        // Full width but 2.5% of the height, so the background opens vertically from a thin strip.
        bg->set_localScale({1, 0.025f, 0.1f});
        Tweens::Scale(bg, 1.f, 0.15f).SetEase(Ease::Linear);
    }
    if (engine::Transform* female = T(CharFemale))
        female->set_localPosition({-608, -755, 0.1f});
    if (engine::Transform* male = T(CharMale))
        male->set_localPosition({642, -755, 0.1f});
    co_await engine::WaitForSeconds(0.2f);

    Activate(UITop);
    Activate(UiMid);
    Activate(UIBot);
    Activate(CharFemale);
    if (engine::Transform* top = T(UITop)) {
        // Replaces the tiny scale set earlier, so the top part opens sideways from a narrow strip.
        top->set_localScale({0.025f, 1, 0.1f});
        Tweens::Scale(top, 1.f, 0.08f).SetEase(Ease::Linear);
    }
    if (engine::Transform* female = T(CharFemale))
        Tweens::LocalMoveY(female, -19, 0.4f).SetEase(Ease::OutCirc);
    co_await engine::WaitForSeconds(0.08f);

    if (engine::Transform* male = T(CharMale))
        Tweens::LocalMoveY(male, -19, 0.4f).SetEase(Ease::OutCirc);
    co_await engine::WaitForSeconds(0.05f);

    if (engine::Transform* mid = T(UiMid))
        Tweens::Scale(mid, 1.f, 0.5f).SetEase(Ease::OutBounce);
    co_await engine::WaitForSeconds(0.05f);

    if (engine::Transform* bot = T(UIBot))
        Tweens::Scale(bot, 1.f, 0.5f).SetEase(Ease::OutBounce);
    // Called about 0.38 s in (0.2 + 0.08 + 0.05 + 0.05), while the last bounce runs until about
    // 0.88 s. The callback must not assume that the parts have settled.
    if (callback)
        callback();
}
