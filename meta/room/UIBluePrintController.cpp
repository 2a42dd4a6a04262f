/*
 * Shows one picture at a time with a sideways unfold, a pause and a fold, then hands control back
 * to the caller. Build makes the hidden picture, ShowBluePrintImage starts the tween sequence, and
 * the last step of the sequence calls OnCompleteFold. isPlaying covers that whole run and gates
 * new requests.
 */
#include "meta/room/UIBluePrintController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLayout.h"

namespace {
constexpr int kBluePrintSortingOrder = 55;
}

UIBluePrintController* UIBluePrintController::Build(engine::GameObject& parent) {
    engine::GameObject* root = engine::GameObject::Create("BluePrint", &parent);
    engine::RectTransform::Ensure(root)->SetAnchors({0, 0}, {1, 1});
    auto* controller = root->AddComponent<UIBluePrintController>();
    engine::Image* picture = VexaFramework::Popup::BuildImage(*root, "ImageFront", "", {0, 0}, {1500, 900},
                                                              engine::Color::white());
    // Its own canvas with overrideSorting lets the picture sort at 55, independent of its place in
    // the hierarchy.
    auto* canvas = picture->gameObject()->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = kBluePrintSortingOrder;
    picture->gameObject()->SetActive(false);
    controller->imageFront = picture;
    return controller;
}

void UIBluePrintController::ShowBluePrintImage(const std::string& texture, std::function<void()> completion) {
    engine::Image* picture = imageFront.Get();
    // A missing picture also drops the request, and its completion with it.
    if (isPlaying || !picture)
        return;
    onCloseComplete = std::move(completion);
    isPlaying = true;
    picture->sprite = texture;
    picture->gameObject()->SetActive(true);
    engine::Transform* t = picture->transform();
    // Zero width at the start makes the first tween an opening. The whole run takes 0.6 + 2.0 +
    // 0.6 = 3.2 s.
    t->set_localScale({0, 1, 1});
    engine::WeakRef<UIBluePrintController> self(this);
    engine::Sequence fold = engine::Tweens::CreateSequence();
    fold.Append(engine::Tweens::Scale(t, {1, 1, 1}, FoldSeconds));
    fold.AppendInterval(ShowSeconds);
    fold.Append(engine::Tweens::Scale(t, {0, 1, 1}, FoldSeconds));
    fold.AppendCallback([self] {
        if (UIBluePrintController* controller = self.Get())
            controller->OnCompleteFold();
    });
}

void UIBluePrintController::OnCompleteFold() {
    isPlaying = false;
    if (engine::Image* picture = imageFront.Get())
        picture->gameObject()->SetActive(false);
    if (onCloseComplete) {
        // Moved out and cleared before the call, since the callback may call ShowBluePrintImage,
        // which stores a new completion in the same member. isPlaying is already false here, so
        // such a request is accepted.
        std::function<void()> done = std::move(onCloseComplete);
        onCloseComplete = nullptr;
        done();
    }
}
