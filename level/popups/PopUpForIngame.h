#pragma once
// The base of the popups shown on the board (the start slide, pause and quit, the failure and
// continue popups, the purchase and recommendation popups): it waits twice the screen height
// above the board and drops to the centre in 0.5 s (ease out-expo); its buttons take taps only
// once it has arrived. `btnClose`, when the template sets it, closes the popup.
//
//   class PopUpExitIngame : public PopUpForIngame { ... };
//   PopupManager::Instance()->ShowPopup<PopUpExitIngame>("IngameQuitPopUp", true);
//
// Automatic play answers an in-level popup by `Answer`: by default it closes it, which is how a
// player declines; a popup with a choice overrides it.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "framework/popups/DefaultPopup.h"
#include "level/flow/RunServices.h"
#include "level/popups/IAutoAnswerPopup.h"

class BoardSceneContext;

class PopUpForIngame : public DefaultPopup, public IAutoAnswerPopup {
public:
    static constexpr float DROP_DURATION = 0.5f;
    static constexpr float START_HEIGHT_SCREENS = 2.0f;

    // The design's flag of an in-level popup on show; nothing sets it, so it reads false.
    static bool ISPOPUP() { return false; }

    engine::WeakRef<engine::Button> btnClose;
    // The run's services this popup calls (popups, back key, lives, ads, the level store).
    RunServicesRef services;
    // The popup's own rectangle (size), taken when it is created.
    engine::Vector2 _rect{0, 0};

    void Start() override;
    void PopupCreated() override;
    void PlayPopupInAnimation() override;

    // Where the popup waits before it drops in: (0, 2 x screen height, 1).
    static engine::Vector3 DropStartPosition();

    // The board scene this popup was made in, taken from its scope on the first ask and kept;
    // null for a popup shown outside a board scene.
    BoardSceneContext* Scene();

    bool IsAnswerable() const override { return _arrived; }
    void Answer(bool acceptOffers) override { Close(); }

protected:
    // The end of the in-animation: buttons on, taps taken, then OnArrived.
    void Arrive();
    // Called once the drop has arrived and the buttons are on.
    virtual void OnArrived() {}

private:
    engine::WeakRef<BoardSceneContext> _scene;
    bool _sceneTaken = false;
    bool _arrived = false;
    bool _closeBound = false;
};
