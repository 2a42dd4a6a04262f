/*
 * Shows a map onto which a pin drops at a random place, then closes itself after Duration.
 * RegisterTemplate makes one clip per place and the popup template; Play picks a number, forms the
 * clip's name from it and starts both the animation and the timer. The name format in the two
 * places must agree, or Play asks for a state that does not exist.
 */
#include "meta/PopUpEpisodeEnterEffect.h"

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/GameObject.h"
#include "engine/Observable.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "framework/PopupLayout.h"
#include "framework/PopupLibrary.h"
#include "framework/TLog.h"

namespace {
void BuildEnterEffect(engine::GameObject& root) {
    using namespace VexaFramework::Popup;
    engine::RectTransform::Ensure(&root)->SetAnchors({0, 0}, {1, 1});
    engine::Image* map =
        BuildImage(root, "EpisodeMap", "ui_episode_map", {0, 0}, {1500, 860}, {0.9f, 0.84f, 0.68f, 1});
    map->raycastTarget = false;
    engine::Image* pin = BuildImage(*map->gameObject(), "Pin", "ui_episode_map_pin", {0, 60}, {120, 160},
                                    {0.9f, 0.35f, 0.3f, 1});
    pin->raycastTarget = false;
    auto* animator = pin->gameObject()->AddComponent<engine::Animator>();
    animator->SetController(PopUpEpisodeEnterEffect::ControllerName);
    auto* popup = root.AddComponent<PopUpEpisodeEnterEffect>();
    popup->EpisodeEnterAnimator = animator;
}
}  // namespace

void PopUpEpisodeEnterEffect::RegisterTemplate(bool replace) {
    if (!engine::AnimatorController::Find(ControllerName)) {
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->name = ControllerName;
        for (int32_t i = 1; i <= PlaceCount; ++i) {
            // Each map drops the pin onto its own place.
            const float x = static_cast<float>((i - 1) % 6) * 220.f - 550.f;
            // Six places to a row: place 1 lands at (-550, -320), place 6 at (550, -320), and
            // place 7 starts the next row at (-550, -160).
            const float y = static_cast<float>((i - 1) / 6) * 160.f - 320.f;
            // The pin falls from 400 above its place in 0.8 s and rests there for the remaining
            // 0.4 s of the clip.
            controller->AddClip(VexaFramework::FormatComposite("EpisodeMap_{0:D3}", i), 1.2f)
                .tracks.push_back(engine::AnimationTrack::Move({x, y + 400, 0}, {x, y, 0}, 0, 0.8f,
                                                               engine::AnimationEase::OutBack));
        }
        engine::AnimatorController::Register(controller);
    }
    auto* library = VexaFramework::Popup::PopupLibrary::Instance();
    const std::string name =
        library ? library->PopUpEpisodeEnterEffect : std::string("PopUpEpisodeEnterEffect");
    // An existing template is kept unless replace is set; clips already registered are kept either
    // way.
    if (replace || !engine::World::HasTemplate(name))
        engine::World::RegisterTemplate(name, BuildEnterEffect);
}

int32_t PopUpEpisodeEnterEffect::GetPlaceIndex() {
    // The upper end is left out of the range, so the + 1 lets the last place be drawn.
    return engine::Random::Range(1, PlaceCount + 1);
}

void PopUpEpisodeEnterEffect::PlayPopupInAnimation() {
    Play();
}

void PopUpEpisodeEnterEffect::Play() {
    _playedState = VexaFramework::FormatComposite("EpisodeMap_{0:D3}", GetPlaceIndex());
    if (engine::Animator* animator = EpisodeEnterAnimator.Get())
        animator->Play(_playedState);
    engine::WeakRef<PopUpEpisodeEnterEffect> self = this;
    engine::Observable::Timer(Duration)
        .Subscribe([self](int64_t) {
            if (PopUpEpisodeEnterEffect* s = self.Get())
                s->Close();
        })
        .AddTo(this);
}

VexaFramework::Popup::PopupSequence PopUpEpisodeEnterEffect::PlayPopupOutAnimation() {
    VexaFramework::Popup::PopupSequence sequence = engine::Tweens::CreateSequence();
    // A zero duration makes this a jump, not a slide: at a screen height of 1080 the popup goes to
    // y -1620.
    sequence.Append(engine::Tweens::LocalMove(
        transform(), {0, -1.5f * static_cast<float>(engine::Screen::height()), 0}, 0));
    return sequence;
}
