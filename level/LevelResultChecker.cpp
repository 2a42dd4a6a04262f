/*
 * Decides after a turn whether the level is won, lost or goes on, and carries each outcome to its
 * end. A win runs through SuccessRoad, after the finale if there is one; a loss runs through
 * LevelFail and the moves offer to ExecuteAfterLevelFail, unless bought moves lead back to
 * NextLogic. While goal pieces are flying, a lock makes SuccessRoad and LevelFail record only
 * `currentResult`, and the last landing calls the matching one again. Popup and network callbacks
 * hold the checker weakly, because they can run after it is gone.
 */
#include "level/LevelResultChecker.h"

#include <algorithm>

#include "board/BlockBoard.h"
#include "board/MapAppearAndDisAppearEffect.h"
#include "data/DataManager.h"
#include "data/GameOptionInfo.h"
#include "economy/LifeSystem.h"
#include "economy/PaymentManager.h"
#include "engine/GameObject.h"
#include "engine/Observable.h"
#include "engine/Time.h"
#include "framework/SharedLog.h"
#include "level/FinaleController.h"
#include "level/GameManager.h"
#include "level/IngameDataStorage.h"
#include "level/NestwellGlobalDataStorage.h"
#include "level/PlainLevelPopup.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventManager.h"

namespace {

// What every answer of a level-end report leaves behind, whether or not the board scene still
// exists: the count in the level store, and the checker's notice while it lives.
LevelEndReport::Done AnswerNotice(engine::WeakRef<LevelResultChecker> checker, bool won,
                                  std::function<void(LevelEndDelivery, int32_t)> apply = {}) {
    // `apply` runs first, so the outcome's own handling of the delivery and coins is done before
    // the store's count rises and the listener is told.
    return [checker, won, apply](LevelEndDelivery delivery, int32_t coins) {
        if (apply)
            apply(delivery, coins);
        if (NestwellGlobalDataStorage* store = NestwellGlobalDataStorage::Instance()) {
            ++store->levelEndAnswerCount;
            store->lastLevelEndWon = won;
            store->lastLevelEndDelivery = static_cast<int32_t>(delivery);
        }
        if (LevelResultChecker* live = checker.Get(); live && live->onLevelEndAnswered)
            live->onLevelEndAnswered(won, delivery);
    };
}

// Without a storage the level counts as not hard, which selects the ordinary popup names.
bool IsHardLevel() {
    IngameDataStorage* storage = IngameDataStorage::Instance();
    return storage && storage->loadedLevelData.isHardLevel;
}

// The pointer to member lets one helper raise whichever counter the caller names; without a store
// the count is dropped.
void AddStoreCount(int32_t NestwellGlobalDataStorage::*field) {
    if (NestwellGlobalDataStorage* store = NestwellGlobalDataStorage::Instance())
        ++(store->*field);
}

// Callers pass 1 for a win and 2 for a level given up.
void SetStoreResult(int32_t result) {
    if (NestwellGlobalDataStorage* store = NestwellGlobalDataStorage::Instance())
        store->result = result;
}

void SendLevelFailedEvents(const IngameDataStorage& storage) {
    const int32_t gid = storage.loadedLevelData.gid;
    AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("9998.Level Failed" + std::to_string(gid));
    // Read at the moment of the loss: the extra event goes out only when a life system exists and
    // its count is 0 or lower.
    if (LifeSystem::HasInstance() && LifeSystem::Instance()->CurrentLifeCount() <= 0)
        AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("9999. No More Lives");
    AppEventManager::AppEvent_LEVEL_FAILED(gid, storage.loadedLevelData.game_mode,
                                           LevelEndReport::PlayTime(storage.loadedLevelData.startTimeStamp,
                                                                    engine::Time::realtimeSinceStartup()));
}

}  // namespace

void LevelResultChecker::RegisterPopups() {
    PlainLevelPopup::Register(SUCCESS_POPUP, {.title = "Level cleared", .message = "", .buttons = {"OK"}});
    for (const std::string& name : {FAIL_SLIDE_POPUP, FAIL_SLIDE_POPUP_HARD})
        PlainLevelPopup::Register(name, {.title = "Out of moves",
                                         .message = "5 more moves for 50 jewels?",
                                         .buttons = {"+5 moves", "Give up"},
                                         .isOffer = true});
    for (const std::string& name : {RESTART_POPUP, RESTART_POPUP_HARD})
        PlainLevelPopup::Register(name, {.title = "Level failed", .message = "", .buttons = {"OK"}});
}

void LevelResultChecker::Awake() {
    currentResult = CURRENT_LEVEL_RESULT::DEFAULT;
    level_finish = false;
}

// Withdraws the permission that CheckCanShowInterstitial may have set on an earlier win, so that
// it does not carry over into the new level.
void LevelResultChecker::LevelStart() {
    if (NestwellGlobalDataStorage* store = NestwellGlobalDataStorage::Instance())
        store->canShowInterstitialAD = false;
}

void LevelResultChecker::execute(const ObserverData& data) {
    IngameDataStorage* storage = IngameDataStorage::Instance();
    // Stays true unless some goal still has a count above zero. Goals left at 0 and 3 clear it
    // because of the 3, while a code not found in `collectGoals` counts as reached.
    bool allReached = true;
    int32_t moves = 0;
    if (storage) {
        for (const auto& [code, target] : storage->goalBlocks) {
            const int32_t* remaining = storage->collectGoals.Find(code);
            if (remaining && *remaining > 0)
                allReached = false;
        }
        moves = storage->moveCount.Value();
    }
    // Goals are tested before moves, so collecting the last goal with the last move is a win, not
    // a loss.
    if (allReached) {
        if (!finaleController) {
            SuccessRoad();
            return;
        }
        // The listener is added before the finale starts, so that a finale completing within
        // StartFinale is still heard.
        finaleController->AddEventListener(FinaleController::ON_COMPLETE_FINALE,
                                           {this, &LevelResultChecker::OnFinaleComplete});
        finaleController->StartFinale();
        if (storage)
            AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL_forLevelPlay(storage->loadedLevelData.gid, false);
        return;
    }
    if (moves > 0) {
        NextLogic();
        return;
    }
    LevelFail();
}

void LevelResultChecker::OnFinaleComplete(const std::string& type) {
    // The listener is taken off before the win goes on, so that one registration leads to one call
    // of SuccessRoad.
    if (finaleController)
        finaleController->RemoveEventListener(type, {this, &LevelResultChecker::OnFinaleComplete});
    SuccessRoad();
}

void LevelResultChecker::NextLogic() {
    if (GameManager* gm = GameManager::Instance())
        gm->executeLogic(LOGIC_SEQUENCE::TURNCOMPLETE, {}, true);
}

void LevelResultChecker::AddCollectingEffect(engine::Object* effect) {
    isLockResultPopUp = true;
    // The plain pointer identifies the piece when it lands; the weak reference tells whether the
    // object still exists. The plain one is only compared, not dereferenced.
    _collectingEffectObject.push_back({effect, engine::WeakRef<engine::Object>(effect)});
}

void LevelResultChecker::RemoveCollectingEffect(engine::Object* effect) {
    // Matched by identity: the piece has usually gone back to its pool when it lands.
    auto it = std::find_if(_collectingEffectObject.begin(), _collectingEffectObject.end(),
                           [effect](const Collecting& c) { return c.object == effect; });
    // A piece that is not in the list changes nothing: without this return, a repeated landing
    // could open the lock and replay a result.
    if (it == _collectingEffectObject.end())
        return;
    _collectingEffectObject.erase(it);
    // A flying piece recycled by something else never lands: it must not hold the result for ever.
    std::erase_if(_collectingEffectObject, [](const Collecting& c) { return !c.ref; });
    if (!_collectingEffectObject.empty())
        return;
    // The lock must open before the replay, since SuccessRoad and LevelFail both return early
    // while it is set. With DEFAULT or END no result was held back, so nothing is called.
    isLockResultPopUp = false;
    if (currentResult == CURRENT_LEVEL_RESULT::SUCCESS)
        SuccessRoad();
    else if (currentResult == CURRENT_LEVEL_RESULT::FAIL)
        LevelFail();
}

void LevelResultChecker::SuccessRoad() {
    // Recorded before the lock is tested: this value tells RemoveCollectingEffect which outcome to
    // resume. `_successStarted` then keeps a second call from sending another report or opening
    // another popup.
    currentResult = CURRENT_LEVEL_RESULT::SUCCESS;
    if (isLockResultPopUp || _successStarted)
        return;
    _successStarted = true;
    // A win ends the run of losses that ExecuteAfterLevelFail counts up.
    DataManager::StatisticInfo().level_fail_continue_count = 0;
    SetStoreResult(1);
    if (IngameDataStorage* storage = IngameDataStorage::Instance()) {
        // The success row goes before the report is built, so that it travels with it.
        storage->SaveBigqueryData(BIGQUERY_ACTION::SUCCESS);
        const LevelData& level = storage->loadedLevelData;
        const LevelEndReport::Params params = LevelEndReport::CreateLevelClearNetworkParams(
            *storage, finaleController ? finaleController->GetRemainSpecialBlocks() : std::nullopt);
        // Copied out of the storage because the answer arrives later, when `level` may no longer
        // refer to this level's data. The callback therefore captures values only.
        const int32_t gid = level.gid;
        const int32_t mode = level.game_mode;
        const float start = level.startTimeStamp;
        LevelEndReport::Send(
            params, AnswerNotice(engine::WeakRef<LevelResultChecker>(this), true,
                                 [gid, mode, start](LevelEndDelivery delivery, int32_t coins) {
                                     LevelEndReport::onLevelClearCallback(gid, mode, start, delivery, coins);
                                 }));
    }
    level_finish = true;
    CheckCanShowInterstitial();
    // False because the level must not finish when the board has gone: on a win, closing the
    // success popup does that.
    PlayDisappearBoardEffect(false);
    // The popup waits half a second while the board disappears. The bare `this` in the callback
    // relies on AddTo tying the timer to this checker.
    engine::Observable::Timer(RESULT_POPUP_DELAY)
        .Subscribe([this] {
            // END replaces SUCCESS before the popup opens, so a piece landing from here on finds
            // no result to resume.
            currentResult = CURRENT_LEVEL_RESULT::END;
            ShowSuccessPopup();
            Announce(CURRENT_LEVEL_RESULT::SUCCESS);
        })
        .AddTo(this);
}

void LevelResultChecker::ShowSuccessPopup() {
    PlainLevelPopup* popup = PlainLevelPopup::Open(SUCCESS_POPUP);
    if (!popup)
        return;
    const IngameDataStorage* storage = IngameDataStorage::Instance();
    popup->SetMessage("Coins " + std::to_string(storage ? storage->totalCoin : 0));
    engine::WeakRef<LevelResultChecker> self(this);
    // The level finishes when the player closes the popup, and only if the checker still exists by
    // then, so a popup outliving its board does not finish another level.
    popup->OnPopupClosedAction = [self] {
        if (self.Get())
            if (GameManager* gm = GameManager::Instance())
                gm->LevelFinish(GAME_FINISH_TYPE::DEFAULT);
    };
}

void LevelResultChecker::CheckCanShowInterstitial() {
    NestwellGlobalDataStorage* store = NestwellGlobalDataStorage::Instance();
    if (!store)
        return;
    // Counted before the conditions, so wins add up even while no advertisement may be shown. With
    // a `clear_count` of 3, the third win sets the flag and resets the count to 0; if the player
    // is still below `unlock_level`, the count stays at 3 and the next win is tested with 4.
    ++store->levelSuccessTotalCount;
    const ADSpec* placement = DataManager::GameInfo().GetADSpec(INTERSTITIAL_LEVEL_COUNT_2);
    if (!GameOptionInfo::Ad_interstitial_on() || !placement)
        return;
    if (store->levelSuccessTotalCount >= placement->clear_count &&
        DataManager::UserInfo().GetCurrentGameLevel() >= placement->unlock_level &&
        placement->ad_activation == 1 && !DataManager::MyInfo().IsPaymentUser()) {
        store->levelSuccessTotalCount = 0;
        store->canShowInterstitialAD = true;
    }
}

void LevelResultChecker::LevelFail() {
    // Left at FAIL while the lock is closed, so that the last landing piece calls this method
    // again.
    currentResult = CURRENT_LEVEL_RESULT::FAIL;
    if (isLockResultPopUp)
        return;
    // Counted only once the lock is open: a loss replayed by the last landing piece counts once.
    AddStoreCount(&NestwellGlobalDataStorage::levelFailTotalCount);
    if (IngameDataStorage* storage = IngameDataStorage::Instance()) {
        DataManager::StatisticInfo().LevelFail();
        SendLevelFailedEvents(*storage);
    }
    // Set before the offer opens, so that a piece landing while the player decides cannot start
    // the loss a second time.
    currentResult = CURRENT_LEVEL_RESULT::END;
    OfferMoves();
}

void LevelResultChecker::OfferMoves() {
    PlainLevelPopup* popup =
        PlainLevelPopup::Open(IsHardLevel() ? FAIL_SLIDE_POPUP_HARD : FAIL_SLIDE_POPUP, true);
    // If no offer can be opened there is nothing to wait for, and the level is given up at once.
    if (!popup) {
        ExecuteAfterLevelFail();
        return;
    }
    engine::WeakRef<LevelResultChecker> self(this);
    popup->onAccept = [self](PlainLevelPopup& offer) {
        if (LevelResultChecker* checker = self.Get())
            checker->BuyMove5(offer);
    };
    // Both ways out of the offer end here, and `_boughtMove5` tells them apart: set means play
    // goes on with five more moves, clear means the level is given up.
    popup->OnPopupClosedAction = [self] {
        LevelResultChecker* checker = self.Get();
        if (!checker)
            return;
        if (checker->_boughtMove5) {
            // Cleared at once, because moves can run out again in the same level: a flag left set
            // would make declining the next offer grant moves for nothing.
            checker->_boughtMove5 = false;
            if (IngameDataStorage* storage = IngameDataStorage::Instance())
                ++storage->addMove5;
            checker->AddMoves(5);
            return;
        }
        checker->ExecuteAfterLevelFail();
    };
}

void LevelResultChecker::BuyMove5(PlainLevelPopup& popup) {
    // With too few jewels the store opens and the offer stays.
    if (!PaymentManager::Instance()->CheckJewel(MOVE5_PRICE))
        return;
    engine::WeakRef<LevelResultChecker> self(this);
    engine::WeakRef<PlainLevelPopup> offer(&popup);
    // The answer only marks the purchase. The moves are added by the offer's close action, which
    // Decline sets off, so the flag has to be set before that call. Decline follows a refusal too,
    // and the close action then gives the level up.
    VexaFramework::Network::NetworkMessageFunctions::Net_UseJewel(
        VexaFramework::Network::Enum_JewelUseType::Move5, MOVE5_PRICE, [self, offer](bool grant) {
            LevelResultChecker* checker = self.Get();
            if (grant && checker) {
                checker->_boughtMove5 = true;
                AppEventManager::AppEvent_JEWEL_CONSUMED("Move5", MOVE5_PRICE);
                DataManager::StatisticInfo().boughtMove = 1;
                if (IngameDataStorage* storage = IngameDataStorage::Instance())
                    storage->SaveBigqueryData(BIGQUERY_ACTION::BUY_MOVE);
            } else if (!grant) {
                // A delivered refusal: no moves; the server's jewels were taken by the reply.
                VexaFramework::SharedLog::Error("The server refused the five moves: none granted");
            }
            if (PlainLevelPopup* popupLive = offer.Get())
                popupLive->Decline();
        });
}

void LevelResultChecker::AddMoves(int32_t moves) {
    // LevelFail left END here; DEFAULT opens the level again so that a later turn can be judged.
    // From 0 moves, a purchase brings the count to 5, and NextLogic completes the turn without
    // another result check.
    currentResult = CURRENT_LEVEL_RESULT::DEFAULT;
    if (IngameDataStorage* storage = IngameDataStorage::Instance())
        storage->moveCount.SetValue(storage->moveCount.Value() + moves);
    NextLogic();
}

void LevelResultChecker::ForceGameOverOnCantShuffle() {
    // A level already given up is not counted as lost a second time. The steps below repeat
    // LevelFail's counting because this path bypasses that method.
    if (_givenUp)
        return;
    // The board can give nothing more: the loss is recorded as a loss, and no offer is made.
    currentResult = CURRENT_LEVEL_RESULT::END;
    level_finish = true;
    if (IngameDataStorage* storage = IngameDataStorage::Instance()) {
        AddStoreCount(&NestwellGlobalDataStorage::levelFailTotalCount);
        DataManager::StatisticInfo().LevelFail();
        SendLevelFailedEvents(*storage);
    }
    ExecuteAfterLevelFail();
}

void LevelResultChecker::ExecuteAfterLevelFail() {
    if (_givenUp)
        return;
    // Set before anything is sent or opened, so that a second call, from whichever path, cannot
    // report the same loss twice.
    _givenUp = true;
    level_finish = true;
    ++DataManager::StatisticInfo().level_fail_continue_count;
    SetStoreResult(2);
    if (IngameDataStorage* storage = IngameDataStorage::Instance()) {
        // Saved before the report parameters are created, in the same order as on a win.
        storage->SaveBigqueryData(BIGQUERY_ACTION::FAIL);
        LevelEndReport::Send(LevelEndReport::CreateLevelEndNetworkParams(*storage),
                             AnswerNotice(engine::WeakRef<LevelResultChecker>(this), false));
    }
    // A loss is announced before its popup opens, whereas a win is announced after.
    Announce(CURRENT_LEVEL_RESULT::FAIL);
    PlainLevelPopup* popup = PlainLevelPopup::Open(IsHardLevel() ? RESTART_POPUP_HARD : RESTART_POPUP, true);
    if (!popup) {
        PlayDisappearBoardEffect(true);
        return;
    }
    engine::WeakRef<LevelResultChecker> self(this);
    // The board stays until the restart popup is closed; only then does it disappear and the level
    // finish.
    popup->OnPopupClosedAction = [self] {
        if (LevelResultChecker* checker = self.Get())
            checker->PlayDisappearBoardEffect(true);
    };
}

// An effect set in `mapEffect` takes precedence over the one on the board. The board's is looked
// up on each call and not stored, and the result is null when neither exists.
MapAppearAndDisAppearEffect* LevelResultChecker::Effect() {
    if (mapEffect)
        return mapEffect;
    if (BlockBoard* board = BlockBoard::Instance())
        return board->GetComponent<MapAppearAndDisAppearEffect>();
    return nullptr;
}

void LevelResultChecker::PlayDisappearBoardEffect(bool IsLevelFinish) {
    GameManager* gm = GameManager::Instance();
    // The state changes to ENDING even when there is no effect to play.
    if (gm)
        gm->currentState = IN_GAME_STATE::ENDING;
    MapAppearAndDisAppearEffect* effect = Effect();
    if (!effect) {
        // A board without the effect has nothing to wait for.
        if (IsLevelFinish && gm)
            gm->LevelFinish(GAME_FINISH_TYPE::DEFAULT);
        return;
    }
    // Attached before the effect starts, so its completion cannot be missed, and only when the
    // level should finish with it. On a win no listener is added, which keeps LevelFinish from
    // running both here and on closing the popup.
    if (IsLevelFinish)
        effect->AddEventListener(EventDispatcher::COMPLETE, {this, &LevelResultChecker::OnBoardHidden});
    effect->LevelFinish();
}

void LevelResultChecker::OnBoardHidden(const std::string& type) {
    // The listener is removed before the level finishes, so that a later run of the effect does
    // not finish it again.
    if (MapAppearAndDisAppearEffect* effect = Effect())
        effect->RemoveEventListener(type, {this, &LevelResultChecker::OnBoardHidden});
    if (GameManager* gm = GameManager::Instance())
        gm->LevelFinish(GAME_FINISH_TYPE::DEFAULT);
}

void LevelResultChecker::Announce(CURRENT_LEVEL_RESULT result) {
    if (_announced)
        return;
    // Set before the callback, so that an `onResult` which leads back here cannot announce twice.
    // It is set even when nobody listens.
    _announced = true;
    if (onResult)
        onResult(result);
}
