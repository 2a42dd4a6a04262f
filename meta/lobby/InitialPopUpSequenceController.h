#pragma once
// The lobby's entry popups, run strictly one after another once the lobby has been entered and
// any interstitial has closed: the sale, the party-time introduction, the piggy bank, the Black
// Friday offer, the cross promotion after a failed level, the season pass's entry (its points
// added, its start popup) and last the league (its lobby entry, with the join invitation when it
// is due). Each step shows its popup and waits
// until that popup is gone, or goes straight on; after the last step the completion runs once.
//
// A step's popup moves the sequence on when it closes (its closed action) and also when it is
// destroyed by any other road (a cleared stack, a scene change), so a popup that never reports
// its closing does not stall the lobby. A popup that cannot be made goes on at once.
//
// The live features behind the steps install their checks in `features`; a check that is not
// installed reads as "the feature is off", and its step goes on.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/services/TLog.h"
#include "meta/lobby/LobbyContext.h"

namespace VexaFramework::Popup {
class PopupBase;
class PopupLibrary;
}  // namespace VexaFramework::Popup

class InitialPopUpSequenceController : public engine::Component {
public:
    struct LiveFeatures {
        // `SaleSystem.IsAbleToShowSale`.
        std::function<bool()> IsAbleToShowSale;
        // `SaleSystem.GetSalePlayCount`: the sale shows every that many level tries.
        std::function<int32_t()> GetSalePlayCount;
        // `ContentsData.IsPartyTimeAvailable`.
        std::function<bool()> IsPartyTimeAvailable;
        // `PiggyBankInfo.CanUsePiggy` and `CanAutoPopUpByCache`; then `SaveIsNewMemberCache`.
        std::function<bool()> CanAutoPopUpPiggyBank;
        std::function<void()> SaveIsNewMemberCache;
        // `ContentsData.IsBlackFridaySessionPopUp`, set when the sale or Black Friday popup opens.
        std::function<bool()> IsBlackFridaySessionPopUp;
        // The cross-promotion service's `IsReady` for `FailLobby` (consumes the failed-level mark).
        std::function<bool()> IsCrossPromotionReadyFailLobby;
        // The season pass's lobby entry (`SeasonPassSystem.EnterLobby`): it answers once, with the
        // start popup it opened or null.
        std::function<void(std::function<void(VexaFramework::Popup::PopupBase*)>)> SeasonPassEnterLobby;
        // The league's lobby entry (`LeagueSystem.EnterLobby`); it calls `showInvitation` when the
        // league's join invitation is due now, which this sequence shows as its step's popup
        // (answering true; false once the step is over, when the league shows it itself).
        std::function<void(std::function<bool()> showInvitation)> EnterLeague;
    };

    static constexpr const char* PartyTimePopUpKey = "PartyTimePopUp";

    void Update() override;

    // Starts the sequence; skipped whole (no completion) while the episode entry effect is on top.
    void CheckStart(std::function<void()> onComplete);
    void RegisterAction(std::function<void()> action);
    void Next();

    void CheckSalePopup();
    void CheckPartyTimePopUp();
    void CheckPiggyBankPopUp();
    void CheckBlackFridayPopUp();
    void CheckCrossPromotionPopUp();
    void CheckSeasonPassPopUp();
    void CheckLeaguePopUp();

    bool IsRunning() const { return static_cast<bool>(_onComplete) || !actionQueue.empty(); }
    // The popup the running step waits for, or null.
    VexaFramework::Popup::PopupBase* waitingPopup() const { return _waitingPopup.Get(); }

    LiveFeatures features;
    std::deque<std::function<void()>> actionQueue;

    // The lobby this object is part of, handed in by whoever sets it up.
    LobbyContextRef lobby;

private:
    // Shows the step's popup and waits for it to go; goes on at once when none could be made.
    void ShowStepPopup(std::string VexaFramework::Popup::PopupLibrary::*slot, bool showAfterActiveIsClosed);
    void StepPopupGone(uint64_t step);
    void WaitForStepPopup(VexaFramework::Popup::PopupBase* popup);

    std::function<void()> _onComplete;
    engine::WeakRef<VexaFramework::Popup::PopupBase> _waitingPopup;
    bool _waiting = false;
    uint64_t _step = 0;
    VexaFramework::TLog myLog{"InitialPopUpSequenceController", true};
};
