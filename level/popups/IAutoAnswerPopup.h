#pragma once
// What automatic play asks of a popup of the level flow: whether it has played in and takes
// taps, whether it ends the level (the success and restart popups: answered only once the run's
// result line is out, since closing them leaves the board), and its answer. A popup that costs
// the player something (jewels, a video) accepts only when the run accepts offers.
//
//   if (IAutoAnswerPopup* popup = AutoAnswerOf(PopupManager::Instance()->currentPopup()))
//       if (popup->IsAnswerable()) popup->Answer(acceptOffers);
#include "framework/popups/PopupBase.h"

class IAutoAnswerPopup {
public:
    virtual ~IAutoAnswerPopup() = default;
    virtual bool IsAnswerable() const = 0;
    virtual bool EndsLevel() const { return false; }
    virtual void Answer(bool acceptOffers) = 0;
};

// The popup's automatic answers, or none (also for no popup). The popups of the level flow add
// this interface to the framework's popup classes, which cannot name it: only a cast finds it.
inline IAutoAnswerPopup* AutoAnswerOf(VexaFramework::Popup::PopupBase* popup) {
    return dynamic_cast<IAutoAnswerPopup*>(popup);
}
