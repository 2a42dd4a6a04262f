#pragma once
// What automatic play asks of a popup of the level flow: whether it has played in and takes
// taps, whether it ends the level (the success and restart popups: answered only once the run's
// result line is out, since closing them leaves the board), and its answer. A popup that costs
// the player something (jewels, a video) accepts only when the run accepts offers.
//
//   if (auto* popup = dynamic_cast<IAutoAnswerPopup*>(PopupManager::Instance()->currentPopup()))
//       if (popup->IsAnswerable()) popup->Answer(acceptOffers);
class IAutoAnswerPopup {
public:
    virtual ~IAutoAnswerPopup() = default;
    virtual bool IsAnswerable() const = 0;
    virtual bool EndsLevel() const { return false; }
    virtual void Answer(bool acceptOffers) = 0;
};
