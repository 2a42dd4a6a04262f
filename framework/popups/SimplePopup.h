#pragma once
// A popup that slides: it is made at `startPos` with its buttons off, slides to the centre over
// 0.6 s (ease out-expo) and then switches its buttons on; it slides out to `outPos`, 1.5 screen
// heights below, with its buttons off. A popup never takes a tap while it moves.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "framework/popups/PopupBase.h"
#include "framework/services/TLog.h"
#include "framework/util/PartRef.h"

namespace VexaFramework::Popup {

class SimplePopup : public PopupBase {
public:
    static constexpr float EffectDuration = 0.6f;

    SimplePopup();

    void Awake() override;
    void PopupCreated() override;
    void PlayPopupInAnimation() override;
    PopupSequence PlayPopupOutAnimation() override;
    void PlayPopupOutFast() override;
    virtual void PlayedIn() {}

    // Switch every button of `buttons` on or off.
    void EnableColliders();
    void DisableColliders();

    TLog myLog;
    engine::Sequence _inAnimation;
    std::vector<PartRef<engine::Button>> buttons;
    engine::Vector3 startPos{0, 0, 0};
    engine::Vector3 outPos;

protected:
    void StopInAnimation();
};

}  // namespace VexaFramework::Popup
