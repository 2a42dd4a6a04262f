/*
 * Builds and drives a full-screen image that covers the game during loading and plays an intro
 * banner before a level. Two events must meet before the level starts: the banner's end, recorded
 * in IsGameStartEffectEnd, and the board's readiness, recorded as a stored onEffectComplete.
 * ShowGameEnterEffect clears the flag, OnIntroFinished sets it, and LetsLevelStart stores the
 * callback. Whichever comes second gets through CompleteEnter, which hides the banners, closes the
 * blocker and runs the callback. The views are held by weak references, so they are looked up
 * again at each use.
 */
#include "framework/popups/UILoadingBlocker.h"

#include <memory>

#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/PopupLayout.h"

namespace {

// A function-local static exists from its first use, so the query can be installed before there is
// a blocker.
std::function<bool()>& HardLevelQuery() {
    static std::function<bool()> query;
    return query;
}

engine::GameObject* StretchedChild(engine::GameObject* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    engine::RectTransform* rt = engine::RectTransform::Ensure(go);
    // Anchors at opposite corners with a zero size delta make the child fill its parent at any
    // size.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->set_sizeDelta({0, 0});
    return go;
}

// The level-enter animation: a banner that grows in and holds, ending after 1.4 s.
std::shared_ptr<const engine::AnimatorController> IntroController() {
    // Built once and shared by both banners, which differ in label and colour but not in motion.
    static std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "FX_LevelIntro";
        engine::AnimationClip& clip = c->AddClip(UILoadingBlocker::IntroClip, 1.4f);
        // The scale reaches full size at 0.45 s, which leaves 0.95 s of the 1.4 s clip as the
        // hold.
        clip.tracks.push_back(engine::AnimationTrack::Scale({0.2f, 0.2f, 1}, {1, 1, 1}, 0, 0.45f,
                                                            engine::AnimationEase::OutBack));
        return c;
    }();
    return controller;
}

engine::GameObject* BuildIntro(engine::GameObject* parent, const char* name, const char* label,
                               engine::Color color) {
    engine::GameObject* intro = engine::GameObject::Create(name, parent);
    engine::RectTransform::Ensure(intro)->set_sizeDelta({1200, 300});
    auto* banner = intro->AddComponent<engine::Image>();
    banner->sprite = "ui_intro_panel";
    banner->color = color;
    VexaFramework::Popup::BuildText(*intro, "Label", label, {0, 0}, {1160, 260}, 96, engine::Color::white());
    auto* relay = intro->AddComponent<AnimationEventCallback>();
    auto* animator = intro->AddComponent<engine::Animator>();
    animator->SetController(IntroController());
    // The animator's callback keeps a weak reference, so a relay that is gone by the end of the
    // clip is skipped instead of being called through a dead pointer.
    engine::WeakRef<AnimationEventCallback> weakRelay(relay);
    animator->onClipFinished = [weakRelay](const std::string& clip) {
        if (clip != UILoadingBlocker::IntroClip)
            return;
        if (AnimationEventCallback* r = weakRelay.Get())
            r->OnAnimationFinished();
    };
    // Stays hidden until ShowGameEnterEffect chooses between the normal and the hard banner.
    intro->SetActive(false);
    return intro;
}

}  // namespace

void UILoadingBlocker::SetHardLevelQuery(std::function<bool()> query) {
    HardLevelQuery() = std::move(query);
}

// Does nothing once goBlocker is set, whether by the scene or by an earlier call, so the two
// public show methods can both call it first.
void UILoadingBlocker::EnsureView() {
    if (goBlocker)
        return;
    engine::GameObject* root = gameObject();
    engine::RectTransform::Ensure(root);
    // A root that already has a canvas, or that sits under a parent, gets no canvas of its own.
    if (!root->GetComponent<engine::Canvas>() && !transform()->parent()) {
        root->AddComponent<engine::Canvas>()->sortingOrder = SortingOrder;
        root->AddComponent<engine::CanvasScaler>();
    }
    engine::GameObject* blocker = StretchedChild(root, "Blocker");
    auto* image = blocker->AddComponent<engine::Image>();
    image->color = engine::Color::white();
    goBlocker = image;

    engine::GameObject* loading = StretchedChild(blocker, "FX_LoadingText");
    auto* backdrop = loading->AddComponent<engine::Image>();
    backdrop->sprite = "ui_loading_panel";
    backdrop->color = engine::Color(0.10f, 0.12f, 0.20f, 1);
    VexaFramework::Popup::BuildText(*loading, "Text", "Loading...", {0, -380}, {800, 100}, 56,
                                    engine::Color(0.9f, 0.9f, 0.95f, 1));
    goFX_LoadingText = loading;

    goFX_Intro = BuildIntro(blocker, "FX_Intro", "Level Start!", engine::Color(0.30f, 0.62f, 0.90f, 1));
    goFX_Intro_hard =
        BuildIntro(blocker, "FX_Intro_hard", "Hard Level!", engine::Color(0.85f, 0.25f, 0.30f, 1));
    blocker->SetActive(false);
}

void UILoadingBlocker::ShowLoadingBlocker(bool bHideLoadingAnimation) {
    EnsureView();
    engine::Image* image = goBlocker.Get();
    if (!image)
        return;
    if (engine::GameObject* text = goFX_LoadingText.Get())
        text->SetActive(!bHideLoadingAnimation);
    // With the loading text hidden the image turns fully transparent but stays active, because it
    // still has to catch touches. CloseLoadingBlocker sets it back to white.
    image->color = bHideLoadingAnimation ? engine::Color(1, 1, 1, 0) : engine::Color::white();
    image->gameObject()->SetActive(true);
    if (BackButtonHandler* handler = BackButtonHandler::Instance())
        handler->bBlockButton = true;
}

void UILoadingBlocker::CloseLoadingBlocker() {
    if (engine::Image* image = goBlocker.Get()) {
        image->color = engine::Color::white();
        image->gameObject()->SetActive(false);
    }
    // Runs even when the image is gone, so that the back key does not stay blocked.
    if (BackButtonHandler* handler = BackButtonHandler::Instance())
        handler->bBlockButton = false;
}

bool UILoadingBlocker::IsShowing() {
    engine::Image* image = goBlocker.Get();
    return image && image->gameObject()->activeInHierarchy();
}

void UILoadingBlocker::ShowGameEnterEffect() {
    EnsureView();
    const auto& hard = HardLevelQuery();
    engine::GameObject* chosen = (hard && hard()) ? goFX_Intro_hard.Get() : goFX_Intro.Get();
    ShowLoadingBlocker(false);
    // Cleared before the banner starts, so a LetsLevelStart that arrives meanwhile stores its
    // callback and waits. The paths below that have no animation to wait for call OnIntroFinished,
    // which sets it again.
    IsGameStartEffectEnd = false;
    if (!chosen) {
        OnIntroFinished();
        return;
    }
    chosen->SetActive(true);
    animationCallback = chosen->GetComponent<AnimationEventCallback>();
    if (AnimationEventCallback* relay = animationCallback.Get())
        relay->onAnimationFinished = [this] { OnIntroFinished(); };
    if (auto* animator = chosen->GetComponent<engine::Animator>())
        animator->Play(IntroClip);
    // An animation without a relay could never report its end.
    if (!animationCallback)
        OnIntroFinished();
}

void UILoadingBlocker::OnIntroFinished() {
    // Detaches the relay, so a later end of the clip does not count as a second finish.
    if (AnimationEventCallback* relay = animationCallback.Get())
        relay->onAnimationFinished = nullptr;
    IsGameStartEffectEnd = true;
    CompleteEnter();
}

void UILoadingBlocker::LetsLevelStart(std::function<void()> callback) {
    // A second call before the banner ends replaces the first callback; one callback is held at a
    // time.
    onEffectComplete = std::move(callback);
    if (IsGameStartEffectEnd)
        CompleteEnter();
}

void UILoadingBlocker::CompleteEnter() {
    // No callback yet means the board is not ready: the blocker and the banner stay up until
    // LetsLevelStart brings one.
    if (!onEffectComplete)
        return;
    if (engine::GameObject* intro = goFX_Intro.Get())
        intro->SetActive(false);
    if (engine::GameObject* intro = goFX_Intro_hard.Get())
        intro->SetActive(false);
    CloseLoadingBlocker();
    // Moved to a local and the member cleared before the call, so the callback may itself start
    // another level entry without its new callback being wiped. The explicit null is needed
    // because a moved-from std::function has an unspecified state.
    auto callback = std::move(onEffectComplete);
    onEffectComplete = nullptr;
    callback();
}

bool UILoadingBlocker::IsEnterFX() {
    engine::GameObject* intro = goFX_Intro.Get();
    return intro && intro->activeSelf();
}
