/*
 * Decides whether the level is won, goes on or is lost, and carries the outcome through to the
 * report and the popups. A win runs the finale and then SuccessRoad. A loss walks through the
 * offers of more moves: an accepted one returns to play through AddMoves, otherwise
 * ExecuteAfterLevelFail ends the level. While collected pieces are still flying, currentResult
 * remembers the outcome so that the last landing can replay it. Popups, flights and network
 * answers come back later and reach this object through weak references. The flags
 * _successStarted, _givenUp and _announced guard against repeated endings.
 */
#include "level/flow/LevelResultChecker.h"

#include <algorithm>

#include "board/effects/MapAppearAndDisAppearEffect.h"
#include "board/model/BlockBoard.h"
#include "data/DataManager.h"
#include "data/records/GameOptionInfo.h"
#include "economy/LifeSystem.h"
#include "economy/PaymentManager.h"
#include "economy/league/LeagueLevelEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Audio.h"
#include "engine/reactive/Observable.h"
#include "framework/popups/PopupManager.h"
#include "framework/services/SharedLog.h"
#include "level/flow/BoardSceneContext.h"
#include "level/flow/FinaleController.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "level/items/BoosterRecommendPopUpChecker.h"
#include "level/popups/PopUpBoosterRecommend.h"
#include "level/popups/PopUpIngameMoveRewardAD.h"
#include "level/popups/PopUpLevelFailSlide.h"
#include "level/popups/PopUpLevelRestart.h"
#include "level/popups/PopUpLevelSuccess.h"
#include "level/popups/PopUpPartyTimeBuyMove.h"
#include "level/ui/AddMovesFlight.h"
#include "level/ui/UIIngameTopController.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventManager.h"
#include "services/GoogleMobileAdsManager.h"
#include "services/UserADLimitInfo.h"
#include "services/outside/ExternalServices.h"

namespace {

// What every answer of a level-end report leaves behind, whether or not the board scene still
// exists: the count in the level store, and the checker's notice while it lives.
LevelEndReport::Done AnswerNotice(engine::WeakRef<LevelResultChecker> checker, RunServices& run, bool won,
                                  std::function<void(LevelEndDelivery, int32_t)> apply = {}) {
    // The run's services outlive the scene, which the answer may come after.
    return [checker, run = &run, won, apply](LevelEndDelivery delivery, int32_t coins) {
        // The win is applied before the count goes up, so whoever watches the count finds the
        // player record already updated.
        if (apply)
            apply(delivery, coins);
        if (NestwellGlobalDataStorage* store = run->levelStore()) {
            ++store->levelEndAnswerCount;
            store->lastLevelEndWon = won;
            store->lastLevelEndDelivery = static_cast<int32_t>(delivery);
        }
        if (LevelResultChecker* live = checker.Get(); live && live->onLevelEndAnswered)
            live->onLevelEndAnswered(won, delivery);
    };
}

bool IsHardLevel(const IngameDataStorage* storage) {
    return storage && storage->loadedLevelData.isHardLevel;
}

void AddStoreCount(NestwellGlobalDataStorage* store, int32_t NestwellGlobalDataStorage::*field) {
    if (store)
        ++(store->*field);
}

void SetStoreResult(NestwellGlobalDataStorage* store, int32_t result) {
    if (store)
        store->result = result;
}

void SendLevelFailedEvents(const IngameDataStorage& storage, RunServices& run) {
    const int32_t gid = storage.loadedLevelData.gid;
    ExternalServices::NoteLevelFailed();
    AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("9998.Level Failed" + std::to_string(gid));
    // existingLives() may be null; the second event is sent only when a life system exists and its
    // count is 0 or less.
    if (const LifeSystem* lives = run.existingLives(); lives && lives->CurrentLifeCount() <= 0)
        AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("9999. No More Lives");
    AppEventManager::AppEvent_LEVEL_FAILED(gid, storage.loadedLevelData.game_mode,
                                           LevelEndReport::PlayTime(storage.loadedLevelData.startTimeStamp,
                                                                    engine::Time::realtimeSinceStartup()));
}

}  // namespace

IngameDataStorage* LevelResultChecker::State() const {
    return sceneContext ? sceneContext->state() : nullptr;
}
GameManager* LevelResultChecker::Game() const {
    return sceneContext ? sceneContext->game() : nullptr;
}
// Without a scene context the run-wide services are used, so Store() and the popups can be reached
// in either case.
RunServices& LevelResultChecker::Run() const {
    return sceneContext ? sceneContext->services() : RunServices::OfRun();
}
NestwellGlobalDataStorage* LevelResultChecker::Store() const {
    return Run().levelStore();
}

void LevelResultChecker::RegisterPopups() {
    PopUpLevelFailSlide::RegisterTemplates();
    PopUpPartyTimeBuyMove::RegisterTemplates();
    PopUpIngameMoveRewardAD::RegisterTemplates();
    PopUpLevelRestart::RegisterTemplates();
}

void LevelResultChecker::Awake() {
    currentResult = CURRENT_LEVEL_RESULT::DEFAULT;
    level_finish = false;
}

void LevelResultChecker::LevelStart() {
    // A permission left by an earlier win must not carry into this level; CheckCanShowInterstitial
    // grants it anew.
    if (NestwellGlobalDataStorage* store = Store())
        store->canShowInterstitialAD = false;
}

void LevelResultChecker::execute(const ObserverData& data) {
    IngameDataStorage* storage = State();
    // Starts true and is lowered only by a goal with something left. A goal missing from
    // collectGoals counts as reached, and a level with no goals or no storage counts as won.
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
    // Goals come before moves: with 0 moves left and the last goal just reached, the level is won.
    if (allReached) {
        if (!finaleController) {
            SuccessRoad();
            return;
        }
        // Connected before StartFinale, so that a finale which completes at once is still heard.
        _finaleComplete = finaleController->ON_COMPLETE_FINALE.Connect(this, [this] { OnFinaleComplete(); });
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

void LevelResultChecker::OnFinaleComplete() {
    _finaleComplete.Disconnect();
    SuccessRoad();
}

void LevelResultChecker::NextLogic() {
    if (GameManager* gm = Game())
        gm->executeLogic(LOGIC_SEQUENCE::TURNCOMPLETE, {}, true);
}

// Holds back the result until the added effects have been removed again. The raw pointer is kept
// only to compare identities, while the weak reference tells whether the object still exists.
void LevelResultChecker::AddCollectingEffect(engine::Object* effect) {
    isLockResultPopUp = true;
    _collectingEffectObject.push_back({effect, engine::WeakRef<engine::Object>(effect)});
}

void LevelResultChecker::RemoveCollectingEffect(engine::Object* effect) {
    // Matched by identity: the piece has usually gone back to its pool when it lands.
    auto it = std::find_if(_collectingEffectObject.begin(), _collectingEffectObject.end(),
                           [effect](const Collecting& c) { return c.object == effect; });
    // An effect that was never added, or was already removed, leaves the lock as it is.
    if (it == _collectingEffectObject.end())
        return;
    _collectingEffectObject.erase(it);
    // A flying piece recycled by something else never lands: it must not hold the result for ever.
    std::erase_if(_collectingEffectObject, [](const Collecting& c) { return !c.ref; });
    if (!_collectingEffectObject.empty())
        return;
    // Opened before the replay, since SuccessRoad and LevelFail stop early while it is set. With
    // currentResult at DEFAULT or END there is nothing to replay.
    isLockResultPopUp = false;
    if (currentResult == CURRENT_LEVEL_RESULT::SUCCESS)
        SuccessRoad();
    else if (currentResult == CURRENT_LEVEL_RESULT::FAIL)
        LevelFail();
}

void LevelResultChecker::SuccessRoad() {
    // Recorded even when locked, because RemoveCollectingEffect reads it to call this again.
    // _successStarted lets the rest run only once, so the win is not reported twice.
    currentResult = CURRENT_LEVEL_RESULT::SUCCESS;
    if (isLockResultPopUp || _successStarted)
        return;
    _successStarted = true;
    DataManager::StatisticInfo().level_fail_continue_count = 0;
    SetStoreResult(Store(), 1);
    if (IngameDataStorage* storage = State()) {
        // The success row goes before the report is built, so that it travels with it.
        storage->SaveBigqueryData(BIGQUERY_ACTION::SUCCESS);
        const LevelData& level = storage->loadedLevelData;
        const LevelEndReport::Params params = LevelEndReport::CreateLevelClearNetworkParams(
            *storage, finaleController ? finaleController->GetRemainSpecialBlocks() : std::nullopt);
        // Copied out by value, because the answer may come after the scene and its storage are
        // gone.
        const int32_t gid = level.gid;
        const int32_t mode = level.game_mode;
        const float start = level.startTimeStamp;
        LevelEndReport::Send(
            params, AnswerNotice(engine::WeakRef<LevelResultChecker>(this), Run(), true,
                                 [gid, mode, start](LevelEndDelivery delivery, int32_t coins) {
                                     LevelEndReport::onLevelClearCallback(gid, mode, start, delivery, coins);
                                 }));
    }
    level_finish = true;
    CheckCanShowInterstitial();
    // With false, the end of the effect does not leave the level, since the success popup has
    // still to be shown.
    PlayDisappearBoardEffect(false);
    // END is set when the delay is over, so pieces landing after that replay nothing. The callback
    // holds a bare this, which is why the subscription is tied to this object.
    engine::Observable::Timer(RESULT_POPUP_DELAY)
        .Subscribe([this] {
            currentResult = CURRENT_LEVEL_RESULT::END;
            ShowSuccessPopup();
            engine::Audio::FadeOutMusic(1);
            engine::Audio::PlayMusic(CLEAR_JINGLE);
            Announce(CURRENT_LEVEL_RESULT::SUCCESS);
        })
        .AddTo(this);
}

void LevelResultChecker::ShowSuccessPopup() {
    PopUpLevelSuccess* popup = popUpLevelSuccess;
    if (!popup) {
        // A board scene without the popup (a tool's own scene) leaves at once.
        if (GameManager* gm = Game())
            gm->LevelFinish(GAME_FINISH_TYPE::DEFAULT);
        return;
    }
    const IngameDataStorage* storage = State();
    popup->Show();
    popup->SetCoin(storage ? storage->totalCoin : 0, storage ? storage->loadedLevelData : LevelData{},
                   finaleController ? finaleController->GetRemainSpecialBlocks() : std::nullopt);
}

void LevelResultChecker::CheckCanShowInterstitial() {
    NestwellGlobalDataStorage* store = Store();
    if (!store)
        return;
    ++store->levelSuccessTotalCount;
    const ADSpec* placement = DataManager::GameInfo().GetADSpec(INTERSTITIAL_LEVEL_COUNT_2);
    if (!GameOptionInfo::Ad_interstitial_on() || !placement)
        return;
    // With a clear_count of 3 the third win earns the interstitial. If another condition fails the
    // count is kept, so the first later win that meets them all earns it.
    if (store->levelSuccessTotalCount >= placement->clear_count &&
        DataManager::UserInfo().GetCurrentGameLevel() >= placement->unlock_level &&
        placement->ad_activation == 1 && !DataManager::MyInfo().IsPaymentUser()) {
        store->levelSuccessTotalCount = 0;
        store->canShowInterstitialAD = true;
    }
}

void LevelResultChecker::LevelFail() {
    // Set before the lock is tested, so that the last landing piece can call this again. Past the
    // lock it becomes END, and later landings do nothing.
    currentResult = CURRENT_LEVEL_RESULT::FAIL;
    if (isLockResultPopUp)
        return;
    // Counted only once the lock is open: a loss replayed by the last landing piece counts once.
    AddStoreCount(Store(), &NestwellGlobalDataStorage::levelFailTotalCount);
    if (IngameDataStorage* storage = State()) {
        // The loss is counted before the offers are made, so it stays counted when the player goes
        // on with extra moves, and a second run-out counts again.
        DataManager::StatisticInfo().LevelFail();
        SendLevelFailedEvents(*storage, Run());
    }
    currentResult = CURRENT_LEVEL_RESULT::END;
    engine::Audio::FadeOutMusic(1);
    engine::Audio::PlayMusic(FAIL_JINGLE);
    OfferMove5();
}

// The checker's own source takes precedence over the finale controller's. With neither set the
// step is 0, and OfferPartyTime then skips its popup.
int32_t LevelResultChecker::PartyTimeStep() const {
    if (partyTimeStep)
        return partyTimeStep();
    if (finaleController && finaleController->partyTimeStep)
        return finaleController->partyTimeStep();
    return 0;
}

// The first of three offers. Each hands over to the next when its popup cannot be shown or closes
// without success, and the last one hands over to ExecuteAfterLevelFail.
void LevelResultChecker::OfferMove5() {
    auto* popup = Run().popups().ShowPopup<PopUpLevelFailSlide>(
        IsHardLevel(State()) ? PopUpLevelFailSlide::NAME_HARD : PopUpLevelFailSlide::NAME, true);
    if (!popup) {
        OfferPartyTime();
        return;
    }
    engine::WeakRef<LevelResultChecker> self(this);
    engine::WeakRef<PopUpLevelFailSlide> offer(popup);
    popup->OnPopupClosedAction = [self, offer] {
        LevelResultChecker* checker = self.Get();
        if (!checker)
            return;
        // A popup object that has gone by now counts as not bought.
        const PopUpLevelFailSlide* closed = offer.Get();
        if (closed && closed->Bought())
            checker->AddMove5();
        else
            checker->OfferPartyTime();
    };
}

void LevelResultChecker::OfferPartyTime() {
    if (PartyTimeStep() <= 0) {
        OfferMove3ByAD();
        return;
    }
    auto* popup = Run().popups().ShowPopup<PopUpPartyTimeBuyMove>(
        IsHardLevel(State()) ? PopUpPartyTimeBuyMove::NAME_HARD : PopUpPartyTimeBuyMove::NAME, true);
    if (!popup) {
        OfferMove3ByAD();
        return;
    }
    engine::WeakRef<LevelResultChecker> self(this);
    engine::WeakRef<PopUpPartyTimeBuyMove> offer(popup);
    popup->OnPopupClosedAction = [self, offer] {
        LevelResultChecker* checker = self.Get();
        if (!checker)
            return;
        const PopUpPartyTimeBuyMove* closed = offer.Get();
        // A purchase here gives the same five moves and raises the same counter as the first
        // offer.
        if (closed && closed->Bought())
            checker->AddMove5();
        else
            checker->OfferMove3ByAD();
    };
}

void LevelResultChecker::OfferMove3ByAD() {
    // Tested before the alternation below, so a limited video leaves _shown3moveAD as it was.
    if (Run().adLimits().IsLimited(SPEC_AD_ID::LEVEL_FAIL_MOVE_3)) {
        ExecuteAfterLevelFail();
        return;
    }
    // After three moves won by a video, the next run-out of moves makes no video offer; the one
    // after makes it again.
    if (_shown3moveAD) {
        _shown3moveAD = false;
        ExecuteAfterLevelFail();
        return;
    }
    _shown3moveAD = true;
    auto* popup = Run().popups().ShowPopup<PopUpIngameMoveRewardAD>(
        IsHardLevel(State()) ? PopUpIngameMoveRewardAD::NAME_HARD : PopUpIngameMoveRewardAD::NAME, false);
    if (!popup) {
        ExecuteAfterLevelFail();
        return;
    }
    engine::WeakRef<LevelResultChecker> self(this);
    engine::WeakRef<PopUpIngameMoveRewardAD> offer(popup);
    popup->OnPopupClosedAction = [self, offer] {
        LevelResultChecker* checker = self.Get();
        if (!checker)
            return;
        PopUpIngameMoveRewardAD* closed = offer.Get();
        if (closed && closed->isAdded) {
            // Cleared once used, so the same popup object cannot grant the three moves a second
            // time.
            closed->isAdded = false;
            checker->AddMove3();
            return;
        }
        checker->ExecuteAfterLevelFail();
    };
}

void LevelResultChecker::AddMove5() {
    LeagueLevelEvents::CountContinue();
    // Counts purchases, not moves: two of them add 2 here and 10 to the move counter. The value
    // travels in the level-end report.
    if (IngameDataStorage* storage = State())
        ++storage->addMove5;
    AddMoves(5);
}

void LevelResultChecker::AddMove3() {
    LeagueLevelEvents::CountContinue();
    if (IngameDataStorage* storage = State()) {
        ++storage->addMove3;
        storage->SaveBigqueryData(BIGQUERY_ACTION::WATCH_AD_ON_FAIL);
    }
    AddMoves(3);
}

void LevelResultChecker::AddMoves(int32_t moves) {
    // Play resumes, so the END set by LevelFail is taken back. _shown3moveAD is left alone,
    // because the next run-out depends on it.
    currentResult = CURRENT_LEVEL_RESULT::DEFAULT;
    engine::Audio::PlaySound(MOVES_ADD_SOUND);
    // The moves arrive at the counter with the effect's flight; the bar counts them up, and the
    // turn completes so that input opens again.
    engine::WeakRef<LevelResultChecker> self(this);
    AddMovesFlight::Fly(moves >= 5 ? AddMovesFlight::FIVE_MOVES_EFFECT : AddMovesFlight::THREE_MOVES_EFFECT,
                        [self, moves] {
                            LevelResultChecker* checker = self.Get();
                            if (!checker)
                                return;
                            engine::Audio::PlayMusic(LEVEL_MUSIC);
                            // Added to whatever the counter holds when the flight lands, and
                            // before NextLogic, so the turn completes with the new moves in place:
                            // 0 plus 5 gives 5.
                            if (IngameDataStorage* storage = checker->State())
                                storage->moveCount.SetValue(storage->moveCount.Value() + moves);
                            if (GameManager* gm = checker->Game())
                                if (auto* top = gm->findController<UIIngameTopController>())
                                    top->PlayAddMoveEffect(moves);
                            checker->NextLogic();
                        });
}

// Does the counting that LevelFail would do, because this path bypasses it, and then joins the
// same ending as a declined offer. _givenUp, set there, keeps a second call from counting again.
void LevelResultChecker::ForceGameOverOnCantShuffle() {
    if (_givenUp)
        return;
    // The board can give nothing more: the loss is recorded as a loss (statistics, streak,
    // outcome, report) and the level ends, with no offer.
    currentResult = CURRENT_LEVEL_RESULT::END;
    level_finish = true;
    if (IngameDataStorage* storage = State()) {
        AddStoreCount(Store(), &NestwellGlobalDataStorage::levelFailTotalCount);
        DataManager::StatisticInfo().LevelFail();
        SendLevelFailedEvents(*storage, Run());
    }
    ExecuteAfterLevelFail();
}

void LevelResultChecker::CheckInterstitialAfterLosses() {
    NestwellGlobalDataStorage* store = Store();
    UserADLimitInfo& limits = Run().adLimits();
    if (!store || limits.IsLimited(SPEC_AD_ID::INTERSTITIAL_LEVEL_FAIL_COUNT_2))
        return;
    const ADSpec* placement = limits.GetADSpec(SPEC_AD_ID::INTERSTITIAL_LEVEL_FAIL_COUNT_2);
    // Reached, not only equal: a count that went past the threshold (a changed row, a loss
    // counted while the ad could not show) still brings the interstitial.
    if (!placement || store->levelFailTotalCount < placement->clear_count ||
        !GameOptionInfo::Ad_interstitial_on())
        return;
    // The callback captures nothing, so it does not depend on this object still existing when the
    // ad reports back.
    Run().ads().ShowInterstitial({"LevelResultChecker.InterstitialAfterLosses",
                                  [](Ads::AbstractAdsMediation* sender, const Ads::AdEventArgs&) {
                                      if (sender)
                                          VexaFramework::Network::NetworkMessageFunctions::Net_ADView(
                                              VexaFramework::Network::TO_SERVER_LOG_ADID::INTERSTITIAL);
                                  }});
    // Reset when the ad is requested, not when it has been watched, so the next losses count from
    // 0.
    store->levelFailTotalCount = 0;
    AppEventManager::AppEvent_INTERSTITAL_AD_WATCHING_STARTED(Enum_AD_Type::Fail_Count);
}

void LevelResultChecker::ExecuteAfterLevelFail() {
    if (_givenUp)
        return;
    // Set before any of the steps below, so that a repeated call cannot report the loss twice.
    _givenUp = true;
    level_finish = true;
    // A streak of lost levels, ended by SuccessRoad, which sets it to 0.
    ++DataManager::StatisticInfo().level_fail_continue_count;
    CheckInterstitialAfterLosses();
    // Saved before the report is built below, since the report copies the rows at that moment.
    if (IngameDataStorage* storage = State())
        storage->SaveBigqueryData(BIGQUERY_ACTION::FAIL);
    if (onPartyTimeLoss)
        onPartyTimeLoss();
    SetStoreResult(Store(), 2);
    // No apply step is passed: the answer to a loss only updates the store's marks and notifies
    // the checker.
    if (IngameDataStorage* storage = State())
        LevelEndReport::Send(LevelEndReport::CreateLevelEndNetworkParams(*storage),
                             AnswerNotice(engine::WeakRef<LevelResultChecker>(this), Run(), false));
    Announce(CURRENT_LEVEL_RESULT::FAIL);
    engine::WeakRef<LevelResultChecker> self(this);
    auto restart = [self] {
        if (LevelResultChecker* checker = self.Get())
            checker->ShowRestartPopup();
    };
    // The start-booster recommendation, when it has something to say, comes before the restart
    // popup and hands over when it closes.
    if (BoosterRecommendPopUpChecker().Check())
        if (PopUpBoosterRecommend* recommend = PopUpBoosterRecommend::Open()) {
            recommend->OnPopupClosedAction = restart;
            // The restart popup now waits for the recommendation to close; going on from here
            // would open both.
            return;
        }
    restart();
}

// Closing the popup, or failing to open it, leads to the board being hidden and the level being
// left.
void LevelResultChecker::ShowRestartPopup() {
    auto* popup = Run().popups().ShowPopup<PopUpLevelRestart>(
        IsHardLevel(State()) ? PopUpLevelRestart::NAME_HARD : PopUpLevelRestart::NAME, true);
    if (!popup) {
        PlayDisappearBoardEffect(true);
        return;
    }
    engine::WeakRef<LevelResultChecker> self(this);
    popup->OnPopupClosedAction = [self] {
        if (LevelResultChecker* checker = self.Get())
            checker->PlayDisappearBoardEffect(true);
    };
}

MapAppearAndDisAppearEffect* LevelResultChecker::Effect() {
    if (mapEffect)
        return mapEffect;
    // Looked up at each call and not kept, so a board that is set later is still found.
    if (BlockBoard* board = sceneContext ? sceneContext->board() : nullptr)
        return board->GetComponent<MapAppearAndDisAppearEffect>();
    return nullptr;
}

void LevelResultChecker::PlayDisappearBoardEffect(bool IsLevelFinish) {
    GameManager* gm = Game();
    if (gm)
        gm->EndLevel();
    MapAppearAndDisAppearEffect* effect = Effect();
    if (!effect) {
        // A board without the effect has nothing to wait for.
        if (IsLevelFinish && gm)
            gm->LevelFinish(GAME_FINISH_TYPE::DEFAULT);
        return;
    }
    // Connected before the effect starts, so an immediate completion is not missed. After a win
    // nothing is connected, and hiding the board has no further consequence here.
    if (IsLevelFinish)
        _boardHidden = effect->COMPLETE.Connect(this, [this] { OnBoardHidden(); });
    effect->LevelFinish();
}

void LevelResultChecker::OnBoardHidden() {
    _boardHidden.Disconnect();
    if (GameManager* gm = Game())
        gm->LevelFinish(GAME_FINISH_TYPE::DEFAULT);
}

void LevelResultChecker::Announce(CURRENT_LEVEL_RESULT result) {
    // onResult hears the first outcome only; later ones are dropped.
    if (_announced)
        return;
    _announced = true;
    if (onResult)
        onResult(result);
}
