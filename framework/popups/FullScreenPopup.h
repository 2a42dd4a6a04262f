#pragma once
// A popup that covers the screen and does not move: its opening only switches its buttons on,
// and it ignores the back key.
#include "framework/popups/DefaultPopup.h"

class FullScreenPopup : public DefaultPopup {
public:
    void PlayPopupInAnimation() override;
    VexaFramework::Popup::PopupSequence PlayPopupOutAnimation() override;
    bool IgnoreBackButton() override { return true; }
};
