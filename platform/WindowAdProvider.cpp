/*
 * Shows a full-screen overlay where the base class would play its scripted ending. Present builds
 * the overlay, a countdown with one tick a second swaps its buttons, and a click goes through
 * Leave to Finish, which reports to the listener. Loading, scripts and display failures stay with
 * the base class, so Present is reached only when an ad was loaded and not scripted to fail.
 * overlay_ links the steps: while it refers to an object, an ad is on screen.
 */
#include "platform/WindowAdProvider.h"

#include "engine/core/World.h"
#include "engine/reactive/Observable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace platform {

namespace {

engine::RectTransform* Place(engine::GameObject* go, engine::Vector2 position, engine::Vector2 size) {
    engine::RectTransform* rt = engine::RectTransform::Ensure(go);
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(position);
    return rt;
}

engine::Text* MakeText(engine::GameObject* parent, const std::string& name, const std::string& text,
                       engine::Vector2 position, engine::Vector2 size, int fontSize) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    Place(go, position, size);
    auto* label = go->AddComponent<engine::Text>();
    label->set_text(text);
    label->fontSize = fontSize;
    label->color = engine::Color::white();
    label->alignment = engine::TextAnchor::MiddleCenter;
    // Without this the label would take the presses meant for the button it covers.
    label->raycastTarget = false;
    return label;
}

engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                           engine::Vector2 position) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    Place(go, position, {360, 130});
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = "ui_button";
    image->color = engine::Color(0.35f, 0.35f, 0.40f, 1);
    auto* button = go->AddComponent<engine::Button>();
    MakeText(go, "Label", label, {0, 0}, {360, 130}, 48);
    return button;
}

}  // namespace

WindowAdProvider::WindowAdProvider() {
    // The base default would load on the next frame; these make both kinds take
    // DefaultLoadSeconds. Loads set through ScriptLoads still go first.
    SetDefaultLoad(AdKind::Rewarded, {LoadOutcome::LoadsLater, DefaultLoadSeconds});
    SetDefaultLoad(AdKind::Interstitial, {LoadOutcome::LoadsLater, DefaultLoadSeconds});
}

WindowAdProvider::~WindowAdProvider() {
    // The button listeners capture this, so the overlay must not outlive the provider.
    if (engine::GameObject* go = overlay_.Get())
        engine::Destroy(go);
}

// The scripted outcome is ignored, since the button pressed decides between Rewarded and
// NotRewarded.
void WindowAdProvider::Present(AdKind kind, ShowOutcome) {
    engine::GameObject* root = engine::GameObject::Create("AdOverlay");
    // The overlay survives a change of scene, so the show can still end with a click and onHidden.
    engine::DontDestroyOnLoad(root);
    engine::RectTransform::Ensure(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = SortingOrder;
    root->AddComponent<engine::CanvasScaler>();
    overlay_ = root;

    engine::GameObject* screen = engine::GameObject::Create("Screen", root);
    engine::RectTransform::Ensure(screen)->SetAnchors({0, 0}, {1, 1});
    auto* dark = screen->AddComponent<engine::Image>();
    dark->color = engine::Color(0.05f, 0.05f, 0.08f, 1);

    const bool rewarded = kind == AdKind::Rewarded;
    MakeText(screen, "Title", rewarded ? "Rewarded video" : "Advertisement", {0, 260}, {1400, 120}, 72);
    engine::Text* count =
        MakeText(screen, "Countdown", std::to_string(CountdownSeconds), {0, 40}, {600, 260}, 200);

    // An interstitial gets no skip button; the pointer stays null and the countdown then finds
    // nothing to hide.
    engine::Button* skip = nullptr;
    if (rewarded) {
        skip = MakeButton(screen, "Skip", "skip", {0, -300});
        skip->onClick.AddListener(root, [this, kind] { Leave(kind, ShowOutcome::NotRewarded); });
    }
    // Close sits exactly where skip does. It starts inactive and the end of the countdown swaps
    // the two, so they are not active together.
    engine::Button* close = MakeButton(screen, "Close", "close", {0, -300});
    close->gameObject()->SetActive(false);
    close->onClick.AddListener(root, [this, kind] { Leave(kind, ShowOutcome::Rewarded); });

    // The countdown holds weak references, so a tick that finds the widgets gone does nothing
    // instead of using a dangling pointer.
    engine::WeakRef<engine::Text> countRef(count);
    engine::WeakRef<engine::Button> skipRef(skip);
    engine::WeakRef<engine::Button> closeRef(close);
    // The subscription is tied to root, so skipping early ends the countdown along with the
    // overlay.
    engine::Observable::Interval(1.f, engine::TimeSource::Real)
        .Take(CountdownSeconds)
        .Subscribe([countRef, skipRef, closeRef](int64_t tick) {
            // Ticks count from 0. If CountdownSeconds were 5, the first tick would show 4, and the
            // fifth (tick 4) would leave 0, blank the text and bring up close.
            int left = CountdownSeconds - static_cast<int>(tick) - 1;
            if (engine::Text* text = countRef.Get())
                text->set_text(left > 0 ? std::to_string(left) : "");
            if (left > 0)
                return;
            if (engine::Button* s = skipRef.Get())
                s->gameObject()->SetActive(false);
            if (engine::Button* c = closeRef.Get())
                c->gameObject()->SetActive(true);
        })
        .AddTo(root);
}

void WindowAdProvider::Leave(AdKind kind, ShowOutcome outcome) {
    engine::GameObject* go = overlay_.Get();
    // A second press finds no overlay and stops here, so one ad is not finished twice.
    if (!go)
        return;
    overlay_.Reset();
    // Destroy may take the listener that made this call, but kind and outcome are parameters
    // passed by value and stay valid for Finish.
    engine::Destroy(go);
    // An interstitial's close is its only way out and pays nothing.
    Finish(kind, kind == AdKind::Rewarded ? outcome : ShowOutcome::NotRewarded);
}

}  // namespace platform
