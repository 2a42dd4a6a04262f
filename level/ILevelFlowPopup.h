#pragma once
// What automatic play needs of every popup of the level flow (start, offers, success, restart):
// whether it takes taps yet, and an answer as a player would give it. A player who declines
// takes no offer (no jewels, no video); one who accepts takes every offer he can pay for.
class ILevelFlowPopup {
public:
    virtual ~ILevelFlowPopup() = default;
    // It has played in and its buttons take taps.
    virtual bool IsReadyForAnswer() const = 0;
    virtual void Answer(bool acceptOffers) = 0;
    // Closing it leaves the level (the success and restart popups): automatic play answers it
    // only once the level's result has been reported.
    virtual bool LeavesLevel() const { return false; }
};
