/*
 * Builds a row of icons, makes them jump to a target one after another and emits COMPLETE when the
 * last jump of the current play ends. Play starts every jump with two callbacks: one handles the
 * landing sound and hiding, the other counts through Landed. A generation number ties each count
 * to its play, so jumps left over from an earlier play cannot finish a newer one.
 */
#include "economy/piggy/PiggyBankJewelObtainEffect.h"

#include <string>

#include "engine/io/Audio.h"
#include "engine/reactive/Observable.h"
#include "engine/ui/RectTransform.h"
#include "framework/effects/IconJumpTween.h"
#include "framework/popups/PopupLayout.h"

PiggyBankJewelObtainEffect* PiggyBankJewelObtainEffect::Build(engine::GameObject& parent,
                                                              const std::string& name,
                                                              engine::GameObject* target, int32_t count) {
    engine::GameObject* root = engine::GameObject::Create(name, &parent);
    engine::RectTransform::Ensure(root)->set_sizeDelta({0, 0});
    auto* effect = root->AddComponent<PiggyBankJewelObtainEffect>();
    for (int32_t i = 0; i < count; ++i) {
        // Centres the row on the root with 70 units between icons: three icons stand at -70, 0 and
        // 70, four at -105, -35, 35 and 105.
        const float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2.f) * 70.f;
        engine::Image* icon = VexaFramework::Popup::BuildImage(*root, "Jewel" + std::to_string(i), "icon_jam",
                                                               {x, -160}, {60, 60}, {0.4f, 0.8f, 1, 1});
        icon->raycastTarget = false;
        auto* jump = icon->gameObject()->AddComponent<IconJumpTween>();
        jump->DestTransforms = {engine::WeakRef<engine::GameObject>(target)};
        // Each icon starts 0.08 seconds after the one before, so the third waits 0.16.
        jump->Delays = {0.08f * static_cast<float>(i)};
        jump->jumpPowers = {120.f};
        jump->Durations = {0.6f};
        effect->Icons.emplace_back(jump);
    }
    return effect;
}

void PiggyBankJewelObtainEffect::PlayUnFull() {
    Play(false);
}

void PiggyBankJewelObtainEffect::PlayFull() {
    Play(true);
}

void PiggyBankJewelObtainEffect::Play(bool full) {
    // Reset together with the new generation, so the count begins at zero for this play alone.
    completedCount = 0;
    const int32_t generation = ++_generation;
    engine::WeakRef<PiggyBankJewelObtainEffect> self(this);
    for (size_t i = 0; i < Icons.size(); ++i) {
        IconJumpTween* icon = Icons[i].Get();
        if (!icon)
            continue;
        // An earlier unfull play hid its icons as they landed.
        icon->gameObject()->SetActive(true);
        // Icons 0, 3, 6 and so on give the refusing sound, timed to the icon's own start delay.
        if (full && i % 3 == 0 && gameObject()->activeInHierarchy())
            engine::Observable::Timer(icon->Delays.empty() ? 0.f : icon->Delays.front())
                .Subscribe([] { engine::Audio::PlaySound("zk_sfx_piggy_jewel_reject"); })
                .AddTo(this);
        icon->Do(
            [self, full](IconJumpTween* jumped) {
                // The effect may be gone by now, hence the weak reference; on a full pig the icon
                // stays visible and makes no landing sound.
                PiggyBankJewelObtainEffect* effect = self.Get();
                if (!effect || full)
                    return;
                if (effect->gameObject()->activeInHierarchy())
                    engine::Audio::PlaySound("zk_sfx_piggy_jewel_in");
                jumped->gameObject()->SetActive(false);
            },
            [self, full, generation](IconJumpTween*) {
                PiggyBankJewelObtainEffect* effect = self.Get();
                if (effect && effect->_generation == generation)
                    effect->Landed(full);
            });
    }
    // With no icons no jump can report back, so completion is sent at once and listeners are not
    // left waiting.
    if (Icons.empty())
        COMPLETE.Emit();
}

void PiggyBankJewelObtainEffect::Landed(bool full) {
    // Equality lets just the last icon through, so COMPLETE goes out once per play.
    if (++completedCount != static_cast<int32_t>(Icons.size()))
        return;
    if (!full && gameObject()->activeInHierarchy())
        engine::Audio::PlaySound("zk_sfx_piggy_jewel_in");
    COMPLETE.Emit();
}
