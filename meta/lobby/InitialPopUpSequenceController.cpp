/*
 * Runs the lobby's entry checks one at a time from a queue: a check either shows a popup and waits
 * until it is gone, or goes straight on. Next is the one way forward; it raises `_step`, clears
 * the wait and starts the following check or, once the queue is empty, the completion callback.
 * Callbacks remember the `_step` they were made in, so a late one can't push a later step on. A
 * check must therefore end in Next or in a wait, never in neither.
 */
#include "meta/lobby/InitialPopUpSequenceController.h"

#include <memory>
#include <utility>

#include "data/DataManager.h"
#include "data/records/GameOptionInfo.h"
#include "engine/core/GameObject.h"
#include "engine/io/Preferences.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/util/GlobalFunctions.h"
#include "services/AppEventForAppsFlyer.h"
#include "services/outside/Vx_CrossPromotionPopup.h"

using VexaFramework::Popup::PopupBase;
using VexaFramework::Popup::PopupLibrary;
using VexaFramework::Popup::PopupManager;

namespace {
// An unset check counts as false, so a feature that isn't wired up shows nothing, while a negated
// check lets the popup through.
bool Holds(const std::function<bool()>& check) {
    return check && check();
}
}  // namespace

// Call it only when no sequence is running: a second call would queue the checks again and drop
// the current wait. Behind the enter effect, `onComplete` is neither kept nor called.
void InitialPopUpSequenceController::CheckStart(std::function<void()> onComplete) {
    PopupBase* top = lobby->services.popups().currentPopup();
    if (top && top->PopupClassName() == "PopUpEpisodeEnterEffect") {
        // The season's entry still runs: its points are added and its start popup waits behind
        // the entry effect; nothing here waits for it.
        if (features.SeasonPassEnterLobby)
            features.SeasonPassEnterLobby([](PopupBase*) {});
        return;
    }
    _onComplete = std::move(onComplete);
    // The order here is the order of the popups. Each condition is tested when its turn comes, not
    // now.
    RegisterAction([this] { CheckSalePopup(); });
    RegisterAction([this] { CheckPartyTimePopUp(); });
    RegisterAction([this] { CheckPiggyBankPopUp(); });
    RegisterAction([this] { CheckBlackFridayPopUp(); });
    RegisterAction([this] { CheckCrossPromotionPopUp(); });
    RegisterAction([this] { CheckSeasonPassPopUp(); });
    RegisterAction([this] { CheckLeaguePopUp(); });
    Next();
}

void InitialPopUpSequenceController::RegisterAction(std::function<void()> action) {
    actionQueue.push_back(std::move(action));
}

void InitialPopUpSequenceController::Next() {
    ++_step;
    _waiting = false;
    _waitingPopup.Reset();
    if (!actionQueue.empty()) {
        // The step is taken off the queue before it runs, because a check with nothing to show
        // calls Next from inside itself. If no check has anything to show or wait for, the whole
        // queue and `onComplete` run within CheckStart.
        std::function<void()> step = std::move(actionQueue.front());
        actionQueue.pop_front();
        step();
        return;
    }
    if (_onComplete) {
        // Clearing the member first lets the callback start a new sequence without its
        // `onComplete` being wiped afterwards.
        std::function<void()> done = std::move(_onComplete);
        _onComplete = nullptr;
        done();
    }
}

void InitialPopUpSequenceController::Update() {
    // A step's popup destroyed without its closed action (a cleared stack) still moves on.
    if (_waiting && !_waitingPopup.Get())
        StepPopupGone(_step);
}

// Both the closed action and Update's poll end up here. If step 3's popup closes, the first call
// moves on to step 4, and a second call still carrying 3 is refused.
void InitialPopUpSequenceController::StepPopupGone(uint64_t step) {
    if (!_waiting || step != _step)
        return;
    Next();
}

// `slot` picks the library member that holds the popup's template name.
void InitialPopUpSequenceController::ShowStepPopup(std::string PopupLibrary::*slot,
                                                   bool showAfterActiveIsClosed) {
    PopupLibrary* library = lobby->services.library();
    const std::string popupTemplate = library ? library->*slot : std::string();
    engine::GameObject* made = library
                                   ? lobby->services.popups().ShowPopup(
                                         popupTemplate, showAfterActiveIsClosed, false, false, nullptr, true)
                                   : nullptr;
    PopupBase* popup = made ? made->GetComponent<PopupBase>() : nullptr;
    // A missing library, a popup that wasn't made and an object without a popup component all end
    // here; going on keeps one bad popup from stalling the rest.
    if (!popup) {
        myLog.LogError("entry popup " + popupTemplate + " could not be shown; going on");
        Next();
        return;
    }
    WaitForStepPopup(popup);
}

// `_waiting` and `_waitingPopup` are set together, since Update takes a wait without a live popup
// as finished.
void InitialPopUpSequenceController::WaitForStepPopup(PopupBase* popup) {
    _waiting = true;
    _waitingPopup = popup;
    const uint64_t step = _step;
    // Entry popups are of many classes; only the framework's default popup class offers a closed
    // action to chain on (the others end their step when they are gone).
    if (auto* chained = dynamic_cast<DefaultPopup*>(popup)) {
        engine::WeakRef<InitialPopUpSequenceController> self(this);
        chained->SetPopupClosedAction([self, step] {
            if (InitialPopUpSequenceController* controller = self.Get())
                controller->StepPopupGone(step);
        });
    }
}

void InitialPopUpSequenceController::CheckSeasonPassPopUp() {
    if (!features.SeasonPassEnterLobby) {
        Next();
        return;
    }
    // The season's check may wait for the season's reply; the step goes on when it has run and
    // its start popup (when it opened one) is gone.
    const uint64_t step = _step;
    engine::WeakRef<InitialPopUpSequenceController> self(this);
    features.SeasonPassEnterLobby([self, step](PopupBase* shown) {
        InitialPopUpSequenceController* controller = self.Get();
        if (!controller || controller->_step != step)
            return;
        if (shown)
            controller->WaitForStepPopup(shown);
        else
            controller->Next();
    });
}

// Being offline is tested first, so the feature checks aren't asked then. The Black Friday session
// flag holds back this popup as well as the Black Friday one.
void InitialPopUpSequenceController::CheckSalePopup() {
    if (!VexaFramework::GlobalFunctions::IsOffline() && Holds(features.IsAbleToShowSale) &&
        !Holds(features.IsBlackFridaySessionPopUp)) {
        ShowStepPopup(&PopupLibrary::PopupSale, false);
        return;
    }
    Next();
}

void InitialPopUpSequenceController::CheckPartyTimePopUp() {
    engine::Preferences& prefs = engine::Preferences::Shared();
    if (!prefs.HasKey(PartyTimePopUpKey) && Holds(features.IsPartyTimeAvailable)) {
        // The key is stored before the popup is shown, so it is offered once even if showing it
        // fails.
        prefs.SetInt(PartyTimePopUpKey, 1);
        ShowStepPopup(&PopupLibrary::PopUpPartyTime, false);
        return;
    }
    Next();
}

void InitialPopUpSequenceController::CheckPiggyBankPopUp() {
    if (!VexaFramework::GlobalFunctions::IsOffline() && Holds(features.CanAutoPopUpPiggyBank)) {
        if (features.SaveIsNewMemberCache)
            features.SaveIsNewMemberCache();
        ShowStepPopup(&PopupLibrary::PopUpPiggyBank, true);
        return;
    }
    Next();
}

// The start level itself qualifies: with a start of 20, level 20 passes and 19 does not.
void InitialPopUpSequenceController::CheckBlackFridayPopUp() {
    if (!VexaFramework::GlobalFunctions::IsOffline() && GameOptionInfo::Black_Friday_ON() &&
        DataManager::MyInfo().current_game_level >= GameOptionInfo::Black_Friday_Start_Level() &&
        !Holds(features.IsBlackFridaySessionPopUp)) {
        ShowStepPopup(&PopupLibrary::PopUpBlackFriday, true);
        return;
    }
    Next();
}

void InitialPopUpSequenceController::CheckCrossPromotionPopUp() {
    if (!VexaFramework::GlobalFunctions::IsOffline() && Holds(features.IsCrossPromotionReadyFailLobby)) {
        AppEventForAppsFlyer::SendCrossPromotionEvent("af_FailtoLobby_Popup");
        ShowStepPopup(&PopupLibrary::CrossPromotionPopup, true);
        // The step's popup is handed over as a popup; only the banner class takes where it shows from.
        if (auto* banner = dynamic_cast<Vx_CrossPromotionPopup*>(waitingPopup()))
            banner->SetValueFromWhere(Vx_CrossPromotion::CrossPromotionType::FailLobby);
        return;
    }
    Next();
}

void InitialPopUpSequenceController::CheckLeaguePopUp() {
    if (!features.EnterLeague) {
        Next();
        return;
    }
    // The invitation is due only during this call; a league that answers later shows its own
    // popups queued, outside the sequence.
    auto inStep = std::make_shared<bool>(true);
    auto shown = std::make_shared<bool>(false);
    engine::WeakRef<InitialPopUpSequenceController> self(this);
    features.EnterLeague([self, inStep, shown] {
        InitialPopUpSequenceController* controller = self.Get();
        if (!controller || !*inStep || *shown)
            return false;
        *shown = true;
        controller->ShowStepPopup(&PopupLibrary::PopUpLeagueInfo, true);
        return true;
    });
    *inStep = false;
    // When the popup was asked for, ShowStepPopup has already arranged the wait or gone on;
    // another Next here would end the sequence with the popup still open.
    if (!*shown)
        Next();
}
