/*
 * Runs the lobby from its entry to the start of a level. Start readies the run's services, loads
 * the current episode's room and asks for an interstitial, whose completion leads on to the
 * end-of-attempt report, the league and the entry popups. The level button passes through the
 * all-levels-cleared check, the lives check and the level record before a start popup opens.
 * Screens are reached through `_context` and may be absent. Late callbacks hold the scene weakly,
 * and those that must work without it use the run's services or the player's data.
 */
#include "meta/lobby/LobbyScene.h"

#include <cassert>
#include <memory>
#include <optional>
#include <utility>

#include "data/DataManager.h"
#include "data/bundles/AssetBundleDataManager.h"
#include "data/bundles/EpisodeAssetManager.h"
#include "data/bundles/LocalizationText.h"
#include "data/defines/EnumSceneNames.h"
#include "data/records/GameOptionInfo.h"
#include "economy/BonusLifePopup.h"
#include "economy/LifeSystem.h"
#include "economy/league/LeagueSystem.h"
#include "economy/partytime/PartyTimeServices.h"
#include "economy/piggy/PiggyBankServices.h"
#include "engine/core/World.h"
#include "engine/io/Audio.h"
#include "engine/io/Preferences.h"
#include "engine/io/TextFormat.h"
#include "engine/reactive/Observable.h"
#include "engine/ui/Text.h"
#include "framework/codes/Codes.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/util/GlobalFunctions.h"
#include "level/flow/LevelCache.h"
#include "level/flow/LevelEndReport.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "level/popups/LevelStartPopup.h"
#include "level/popups/PopUpRandomLevelStart.h"
#include "meta/lobby/InitialPopUpSequenceController.h"
#include "meta/lobby/LobbyContext.h"
#include "meta/lobby/UILobbyMain.h"
#include "meta/popups/PopUpMaxLevelAlert.h"
#include "meta/popups/PopUpNewEpisodeAlert.h"
#include "meta/rent/RentalTimeManager.h"
#include "meta/room/EpisodeScreenShotCapture.h"
#include "meta/select/UIEpisodeDataContainer.h"
#include "meta/select/UIEpisodeSelectWindow.h"
#include "meta/select/UIEpisodeWindowBroker.h"
#include "meta/select/UISpecialEpisodeDataContainer.h"
#include "meta/slots/UISlotItemSelectWindow.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AdPlacementIds.h"
#include "services/AnalyticsService.h"
#include "services/AppEventManager.h"
#include "services/GoogleMobileAdsManager.h"
#include "services/PopupRewardADWait.h"

using VexaFramework::GlobalFunctions;
using VexaFramework::Network::NetworkMessageFunctions;
using VexaFramework::Network::TO_SERVER_LOG_ADID;
using VexaFramework::Popup::PopupLibrary;
using VexaFramework::Popup::PopupManager;

namespace {
// The current level as the start button shows it: never above the server's maximum.
int32_t ShownLevel() {
    const int32_t level = DataManager::MyInfo().GetCurrentGameLevel();
    const int32_t max = GameOptionInfo::MaxLevel();
    // A maximum of 0 or less means no cap. With a maximum of 1200, level 1201 is shown as 1200;
    // with a maximum of 0 it is shown as 1201.
    return max > 0 && level > max ? max : level;
}

// Episode number and sub-number of an episode code of either kind.
void SplitEpisodeCode(int32_t code, int32_t& no, int32_t& sub) {
    const VexaFramework::EpisodeCode episode(code);
    no = episode.EpisodeNo();
    sub = episode.SubNo();
}
}  // namespace

void LobbyScene::Register() {
    engine::World::RegisterScene(ToSceneName(EnumSceneNames::_2_Lobby), [](engine::World&) { Build(); });
}

LobbyScene* LobbyScene::Find() {
    return engine::World::Current().FindObjectOfType<LobbyScene>();
}

LobbyScene* LobbyScene::Build() {
    return LobbyContext::ComposeLobby();
}

void LobbyScene::RefreshTopBar() {
    UILobbyMain::UpdateTopUIInfo();
}

// Passes the load to the room screen of the episode's kind. `done` may be empty; it gets true for
// a loaded room, and false when the load fails or the context has no such screen.
void LobbyScene::LoadRoom(EPISODE_TYPE type, int32_t episodeNo, int32_t episodeSubNo, bool isUserSwitch,
                          std::function<void(bool loaded)> done) {
    // An episode shown in place of a missing one is for display only: its room is not made
    // current (which would report it).
    if (_isDisplayFallback && !isUserSwitch) {
        // Answers true without calling a room screen, so SwitchEpisode goes on to
        // OnEpisodeLoadDone and logs no failure.
        if (done)
            done(true);
        return;
    }
    auto loaded = [done] {
        if (done)
            done(true);
    };
    auto failed = [done] {
        if (done)
            done(false);
    };
    UISlotItemSelectWindow* window = _context->slotSelectWindow.Get();
    if (type == EPISODE_TYPE::SPECIAL) {
        if (UISpecialEpisodeDataContainer* special = _context->specialRoom.Get()) {
            special->LoadEpsodeData(episodeNo, episodeSubNo, window, loaded, isUserSwitch, failed);
            return;
        }
    } else if (UIEpisodeDataContainer* career = _context->room.Get()) {
        career->LoadEpisodeData(episodeNo, episodeSubNo, window, loaded, isUserSwitch, failed);
        return;
    }
    // Reached only when the room screen of this kind is absent. The failure is answered inside the
    // caller's own call, so callers must have their state ready before they ask for a room.
    myLog.LogError("no room screen for episode " +
                   std::to_string(VexaFramework::GlobalFunctions::GetEpisodeCode(episodeNo, episodeSubNo)));
    failed();
}

void LobbyScene::HideLobbyInterface() {
    if (UILobbyMain* main = _context->mainScreen.Get())
        main->HideObjects();
}

void LobbyScene::ShowLobbyInterface(bool firstInLobby) {
    if (UILobbyMain* main = _context->mainScreen.Get())
        main->ShowObjects(firstInLobby);
}

// A room screen that is absent counts as having no cutscene. Both the entry popups and the
// league's result wait on this answer.
bool LobbyScene::IsRoomCutsceneActive() const {
    const UIEpisodeDataContainer* career = _context->room.Get();
    const UISpecialEpisodeDataContainer* special = _context->specialRoom.Get();
    return (career && career->IsActiveCutscene()) || (special && special->IsActiveCutscene());
}

void LobbyScene::ShowRewardAdButton(bool show) {
    if (UILobbyMain* main = _context->mainScreen.Get())
        show ? main->ShowRewardAdButton() : main->HideRewardAdButton();
}

void LobbyScene::PlayJewelObtainEffect(int32_t amount) {
    UILobbyMain::PlayJewelObtainEffect(amount);
}

void LobbyScene::Start() {
    // The lives service runs from the first lobby on, on the player record's lives.
    if (LifeSystem& lives = _context->services.lives(); !lives.IsInitialised()) {
        lives.InstallDataHooks(*DataManager::Instance());
        lives.Init(DataManager::UserInfo().lifeData);
    }
    // The board may have left the blocker up; the lobby is where play starts.
    if (UILoadingBlocker* blocker = _context->services.existingBlocker())
        blocker->CloseLoadingBlocker();
    RefreshTopBar();

    // Read before SwitchEpisode, because the room's completion tests this copy and can run inside
    // that call. The session flag itself stays set until AllInitialPopUpClosed, which still needs
    // it.
    _firstRoomLoadAfterLogin = DataManager::IsFirstLobbyOnThisSession();
    if (!GlobalFunctions::IsOffline())
        CheckShowRewardButton();
    _context->services.cellPool().Init();
    SwitchEpisode();
    _context->services.backKey().StartBackButtonEvent();
    if (engine::Text* t = playLevelNo.Get())
        t->set_text(engine::TextFormat::Format(LocalizationText::GetText("UI_Lobby_Level"), ShownLevel()));
    if (RentalTimeManager* rent = _context->rent.Get())
        rent->Init();

    engine::Audio::FadeOutMusic(1.0f);
    if (DataManager::LocalOption().Option_BGM && !engine::Audio::IsMusicPlaying("BGM_Title"))
        engine::Audio::PlayMusic("BGM_Title", 1.0f, 0.0f);

    RequestLiveFeatureState();
    engine::WeakRef<LobbyScene> self(this);
    // The entry popups hang on this completion, so they wait for the ad's answer. When no ad is
    // asked for, it runs inside this call with a null sender.
    ShowInterstitialAD([self](Ads::AbstractAdsMediation* sender) {
        if (LobbyScene* lobby = self.Get())
            lobby->OnEntryInterstitialDone(sender);
    });

    AnalyticsService& analytics = _context->services.analytics();
    // The mark is kept on the analytics service and not on the scene, so a later visit to the
    // lobby does not send the setting again.
    if (!analytics.Already__SOUND_SETTING_SEND_ON_LOBBY) {
        AppEventManager::APPEVENT_SESSION_SOUND_SETTING("2. Lobby Scence");
        analytics.Already__SOUND_SETTING_SEND_ON_LOBBY = true;
    }
}

void LobbyScene::SwitchEpisode() {
    const EPISODE_TYPE type = DataManager::CurrentEnteredEpisodeType();
    int32_t code = type == EPISODE_TYPE::SPECIAL ? DataManager::SpecialEpisodeProgress().currentEpisodeCode
                                                 : DataManager::EpisodeProgress().currentEpisodeCode;
    // A career episode whose bundle did not come at login is shown as the first episode, for
    // display only: the server keeps the player's real episode.
    _isDisplayFallback = false;
    if (AssetBundleManager::AssetBundleDataManager* bundles = _context->services.existingBundles();
        bundles && type == EPISODE_TYPE::CAREER)
        if (const std::optional<int32_t>& fallback = bundles->displayEpisodeFallback) {
            code = *fallback;
            _isDisplayFallback = true;
        }
    // Set before the load, like the fallback flag: LoadRoom reads the flag, and its callback,
    // which can run before LoadRoom returns, names this code in its error.
    _displayedEpisodeCode = code;
    int32_t no = 0, sub = 0;
    SplitEpisodeCode(code, no, sub);
    engine::WeakRef<LobbyScene> self(this);
    LoadRoom(type, no, sub, false, [self](bool loaded) {
        LobbyScene* lobby = self.Get();
        if (!lobby)
            return;
        // The login has brought this episode's bundle; a room that still cannot load stays empty.
        if (!loaded)
            lobby->myLog.LogError("the room of episode " + std::to_string(lobby->_displayedEpisodeCode) +
                                  " could not be loaded");
        // Runs after a failed load too, since it also closes the loading blocker of the first
        // lobby; a room that cannot load must not leave the player locked out.
        lobby->OnEpisodeLoadDone();
    });
    // The report neither waits for the room nor depends on its success. A code of 0 or less is not
    // sent.
    if (_isDisplayFallback)
        myLog.Log("showing episode " + std::to_string(code) + " in place of the player's; not reported");
    else if (code > 0)
        NetworkMessageFunctions::Net_SwitchEpisode(code, type);
    DataManager::SetCurrentEnteredEpisodeType(type);
}

// `completion` may be empty. It gets the ad's sender, or null when no ad was asked for because the
// store forbids one or the game is offline.
void LobbyScene::ShowInterstitialAD(std::function<void(Ads::AbstractAdsMediation*)> completion) {
    NestwellGlobalDataStorage* store = _context->services.levelStore();
    assert(store && "no level store while the lobby runs");
    if (store->canShowInterstitialAD && !GlobalFunctions::IsOffline()) {
        ++store->interstitialShowCount;
        // The count already includes this showing: going from 2 to 3 sets the starter pack flag,
        // going from 3 to 4 does not, and 6 sets it again.
        if (store->interstitialShowCount % 3 == 0)
            DataManager::StatisticInfo().forceOpenStarterPackPopup = true;
        // The completion is moved into a shared holder, so copies of the handler call the same
        // one. After the move `completion` must not be used, which is why this branch returns
        // before the call at the end.
        auto done = std::make_shared<std::function<void(Ads::AbstractAdsMediation*)>>(std::move(completion));
        _context->services.ads().ShowInterstitial(Ads::AdEventHandler(
            this, "OnLobbyInterstitial", [done](Ads::AbstractAdsMediation* sender, const Ads::AdEventArgs&) {
                if (*done)
                    (*done)(sender);
            }));
        AppEventManager::AppEvent_INTERSTITAL_AD_WATCHING_STARTED(Enum_AD_Type::Clear_Count);
        return;
    }
    if (completion)
        completion(nullptr);
}

void LobbyScene::OnEntryInterstitialDone(Ads::AbstractAdsMediation* sender) {
    NestwellGlobalDataStorage* store = _context->services.levelStore();
    assert(store && "no level store while the lobby runs");
    // A null sender means that no ad was asked for, so no view is recorded. The mark goes into the
    // store before the report below is given that store.
    if (sender) {
        myLog.Log("Interstitial Ad View Success");
        store->interstitial_ads = 1;
        NetworkMessageFunctions::Net_ADView(TO_SERVER_LOG_ADID::INTERSTITIAL);
    }
    // The end of the level attempt that brought the player here.
    LevelEndReport::SendPredictionEndSession(*store);
    // This branch does not reach AllInitialPopUpClosed, so it leaves the first-lobby flag as it is
    // and makes neither the episode check nor the sale check.
    if (IsRoomCutsceneActive()) {
        // No entry popups while the room's cutscene plays; the league still enters this lobby
        // (its popups wait for the lobby's readiness).
        EnterLeague(nullptr);
        return;
    }
    StartEntryPopups();
}

// Both requests go out without a callback, so nothing in the entry sequence waits for their
// answers.
void LobbyScene::RequestLiveFeatureState() {
    // The login asked first (its answers come long before the entry popups); every entry asks
    // again, so that a lobby after a level shows the server's state.
    PartyTimeServices::RequestInfo(nullptr);
    PiggyBankServices::RequestInfo(nullptr);
}

// The sequence gets the first chance to enter the league, with its own invitation step. The league
// is entered directly only if CheckStart has not led to it and no running sequence could still do
// so; this keeps one lobby from entering it twice on this path.
void LobbyScene::StartEntryPopups() {
    engine::WeakRef<LobbyScene> self(this);
    InitialPopUpSequenceController* sequence = _context->initialPopUps.Get();
    if (sequence)
        sequence->CheckStart([self] {
            if (LobbyScene* lobby = self.Get())
                lobby->AllInitialPopUpClosed();
        });
    // The sequence was skipped (the episode's entry effect is on top) or has no league step: the
    // league enters this lobby all the same.
    if (!_leagueEntered && !(sequence && sequence->IsRunning()))
        EnterLeague(nullptr);
    // With no sequence there is nothing to wait for, so the checks that follow the popups run at
    // once.
    if (!sequence)
        AllInitialPopUpClosed();
}

// One follow-up for each call: the first lobby of the session looks for a newer episode, and later
// ones look at the sale. The flag is cleared before the check, so the next lobby takes the other
// branch whatever the player answers.
void LobbyScene::AllInitialPopUpClosed() {
    if (DataManager::IsFirstLobbyOnThisSession()) {
        DataManager::SetIsFirstLobbyOnThisSession(false);
        CheckMyMaxEpisode();
    } else {
        CheckSalePopup();
    }
}

void LobbyScene::CheckMyMaxEpisode() {
    if (DataManager::CurrentEnteredEpisodeType() != EPISODE_TYPE::CAREER)
        return;
    const EpisodeProgressContainer& progress = DataManager::EpisodeProgress();
    // Codes are compared as plain numbers: the player is invited onward only when the furthest
    // episode has a larger code than the current one.
    if (progress.currentEpisodeCode >= progress.GetMyMaxEpisodeCode())
        return;
    // The broker is held weakly because the alert's answer can come after the lobby's screens are
    // gone; the call then does nothing.
    engine::WeakRef<UIEpisodeWindowBroker> brokerRef(_context->episodeWindowBroker.Get());
    auto openWindow = [brokerRef] {
        if (UIEpisodeWindowBroker* broker = brokerRef.Get())
            broker->OnEpisodeWindowOpen();
    };
    // A finished room (every slot filled, its clear played) asks first whether the player wants to
    // go on to the new one; the go button opens the episode select on it, a close stays here.
    const EpisodeProgressInfo* current = DataManager::EpisodeProgress().CurrentEpisodeProgressInfo();
    if (current && current->IsClear() && current->isEpiloguePlayed) {
        if (PopUpNewEpisodeAlert::Show([openWindow](PopUpNewEpisodeAlert& alert) {
                if (alert.IsGo)
                    openWindow();
            }))
            return;
    }
    // Reached when the current room is unfinished, its epilogue has not been played, or the alert
    // could not be shown: the select window then opens without a question.
    openWindow();
}

void LobbyScene::CheckSalePopup() {
    InitialPopUpSequenceController* sequence = _context->initialPopUps.Get();
    if (!sequence)
        return;
    const InitialPopUpSequenceController::LiveFeatures& features = sequence->features;
    // The sale popup comes on every multiple of the play count. With a count of 5 it shows after 5
    // and 10 tries, but not after 0 or 7. The test for a positive count must stay ahead of the
    // remainder, since a count of 0 would divide by zero.
    const int32_t tries = DataManager::StatisticInfo().level_try_all_count_this_session;
    const int32_t every = features.GetSalePlayCount ? features.GetSalePlayCount() : 0;
    if (features.IsAbleToShowSale && features.IsAbleToShowSale() && tries > 0 && every > 0 &&
        tries % every == 0)
        _context->services.popups().ShowPopup(_context->services.library()->PopupSale, false);
}

void LobbyScene::OnEpisodeLoadDone() {
    if (_firstRoomLoadAfterLogin) {
        // Cleared first, so the download of later episodes, the closing of the blocker and the
        // launch event happen once for this scene, however many loads follow.
        _firstRoomLoadAfterLogin = false;
        std::vector<int32_t> codes;
        for (const EpisodeProgressInfo& record : DataManager::EpisodeProgress().episodeProgressInfo)
            codes.push_back(record.episodeCode);
        AssetBundleManager::EpisodeAssetManager::CheckAndDownloadLatterEpisodes(
            DataManager::EpisodeProgress().lastEpisodeCode, codes);
        if (UILoadingBlocker* blocker = _context->services.existingBlocker())
            blocker->CloseLoadingBlocker();
        AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("03. Loading Resources Finished");
    }
    // A select window that is still open is closed once the load has ended, whether the room came
    // or not.
    if (UIEpisodeSelectWindow* window = _context->episodeSelectWindow(); window && window->IsOpen())
        window->OnClose();
}

// Unlimited time is enough by itself: a player with 0 lives and time left may play.
bool LobbyScene::HasLivesToPlay() const {
    const LifeSystem& lives = _context->services.lives();
    return lives.UnlimitedLifeTimeLeft() > 0 || lives.CurrentLifeCount() > 0;
}

// The entry for the start button and for the return from the life popup. A player who has cleared
// every level is led to a random level; anyone else needs a life before the level record is looked
// up.
void LobbyScene::OnLevelStart() {
    if (DataManager::UserInfo().IsMaxLevelCleared()) {
        engine::WeakRef<LobbyScene> self(this);
        auto* alert = PopUpMaxLevelAlert::Show([self](PopUpMaxLevelAlert& closed) {
            if (LobbyScene* lobby = self.Get(); lobby && closed.IsPlay)
                lobby->OnRandomLevelStart();
        });
        // If the alert cannot be made, the status text is the only answer the player gets to the
        // tap.
        if (!alert)
            ShowStatus("Every level is cleared.");
        return;
    }
    myLog.Log("Level start");
    // ExecuteAll comes before the next popup is opened, as it does on both random-level paths;
    // keep that order.
    _context->services.backKey().ExecuteAll();
    AppEventManager::AppEvent_BUTTON_CLICKED(Enum_AppEvent_ButtonType::LevelStart);
    if (HasLivesToPlay())
        CheckHardLevelAndShowPopUp();
    else
        ShowLifePopup();
}

// Ends in one of four ways: the start popup, a direct start, a request for the missing record, or
// the connection popup when offline without a record. It does not check lives itself, and the
// league can call it without passing OnLevelStart.
void LobbyScene::CheckHardLevelAndShowPopUp() {
    if (const LevelData* record = LevelCache::GetNowLevelData()) {
        if (LevelStartPopup* popup = LevelStartPopup::Open(*record, _context->services)) {
            // Starting the level from the popup is the lobby tutorial's last step.
            std::weak_ptr<LobbyContext> lobby = _context;
            // The popup holds the context weakly, so an open popup does not keep a finished
            // lobby's context alive.
            popup->onStartPressed = [lobby] {
                if (std::shared_ptr<LobbyContext> context = lobby.lock())
                    context->MoveFirstSlotTutorialNextStep();
            };
            return;
        }
        // The start popup could not be opened, so the level is started without it; a refusal is
        // shown as a lack of lives.
        if (!LevelStartPopup::StartLevel(*record, _context->services))
            ShowStatus("No lives left.");
        return;
    }
    if (!GlobalFunctions::IsOffline()) {
        // Nothing is started when the record arrives: the player taps again, and the lookup at the
        // top then finds it if it has been stored.
        LevelCache::CheckAndUpdateLevelData(GameOptionInfo::GameLevelVersion(),
                                            DataManager::MyInfo().GetCurrentGameLevel(),
                                            GameOptionInfo::MaxLevel());
        ShowStatus("Level " + std::to_string(ShownLevel()) + " is on its way.");
        return;
    }
    ShowConnectionLost();
}

void LobbyScene::ShowLifePopup() {
    engine::WeakRef<LobbyScene> self(this);
    BonusLifePopup::ShowLifePopup([self] {
        if (LobbyScene* lobby = self.Get())
            lobby->onWhenLifeGets();
    });
}

void LobbyScene::onWhenLifeGets() {
    // Goes back through OnLevelStart, so every check is made afresh. Closing the life popup with
    // no life gained stops here, which keeps the popup from reopening in a loop. A player who came
    // from the random-level path sees the all-levels-cleared alert again.
    if (HasLivesToPlay())
        OnLevelStart();
}

void LobbyScene::OnRandomLevelStart() {
    AppEventManager::AppEvent_BUTTON_CLICKED(Enum_AppEvent_ButtonType::LevelStart);
    if (!HasLivesToPlay()) {
        ShowLifePopup();
        return;
    }
    const GameLevelDataContainer& cache = DataManager::LevelData();
    // A bound of -1 is taken to mean that no levels are stored. There is nothing to draw a random
    // level from, so the levels are requested first and this attempt ends.
    if (cache.minLevelStored() == -1 || cache.maxLevelStored() == -1) {
        RequestAllLevel();
        return;
    }
    _context->services.backKey().ExecuteAll();
    // The template is registered before ShowPopup asks for it by its library entry; the request's
    // callback below keeps the same order.
    PopUpRandomLevelStart::RegisterTemplate();
    _context->services.popups().ShowPopup(_context->services.library()->PopUpRandomLevelStart, true);
}

void LobbyScene::RequestAllLevel() {
    if (GlobalFunctions::IsOffline()) {
        ShowConnectionLost();
        return;
    }
    // The blocker goes up before the request, so that even an answer given at once finds it there
    // to close.
    _context->services.blocker().ShowLoadingBlocker(false);
    // The answer may come after the lobby is gone: it reaches the services of the run itself.
    LevelCache::CheckAndUpdateLevelDataFrom(
        GameOptionInfo::GameLevelVersion(), DataManager::MyInfo().GetCurrentGameLevel(),
        GameOptionInfo::MaxLevel(), [run = &RunServices::OfRun()] {
            run->blocker().CloseLoadingBlocker();
            // Repeats the last steps of OnRandomLevelStart, which returned when it asked for the
            // levels. Lives were checked there and are not checked again here; a change to one
            // ending belongs in the other too.
            run->backKey().ExecuteAll();
            PopUpRandomLevelStart::RegisterTemplate();
            run->popups().ShowPopup(run->library()->PopUpRandomLevelStart, true);
        });
}

// Fills the level store in two steps: the cached record at once, if there is one, then the loaded
// record over it when the answer comes.
void LobbyScene::PrepareLevelData() {
    NestwellGlobalDataStorage* store = _context->services.levelStore();
    assert(store && "no level store while the lobby runs");
    const int32_t level = DataManager::MyInfo().GetCurrentGameLevel();
    if (const LevelData* cached = DataManager::LevelData().GetLevelData(level))
        store->loadLevelData = *cached;
    engine::WeakRef<LobbyScene> self(this);
    NetworkMessageFunctions::Net_LoadLevel(
        [self, level, run = &RunServices::OfRun()](bool fromServer, const LevelData* record) {
            LobbyScene* lobby = self.Get();
            if (lobby)
                lobby->myLog.Log(std::string("Load Success : ") + (fromServer ? "True" : "False"));
            // The store is written even when the lobby is gone, because the level that follows
            // reads from it and not from the scene.
            if (NestwellGlobalDataStorage* store = run->levelStore(); record && store)
                store->loadLevelData = *record;
            // The popup needs three things: no record, an answer that is not from the server, and
            // a lobby still alive. A missing record leaves the cached one in the store.
            if (!record && !fromServer && lobby) {
                lobby->myLog.Log("PrepareLevelData -> level data load failed : " + std::to_string(level));
                run->popups().ShowPopup(run->library()->PopUpConnectionLost, false);
            }
        },
        DataManager::GetTVUID(), level);
}

void LobbyScene::PopUpPiggyBank() {
    _context->services.popups().ShowPopup(_context->services.library()->PopUpPiggyBank, true);
}

void LobbyScene::RequestPiggyInfo(std::function<void(bool)> callback) {
    NetworkMessageFunctions::Net_PiggyBankInfo(std::move(callback));
}

// The league asks this through the callback given in EnterLeague. The answer is no during a room
// cutscene, while the entry popups run, with a slot open, or during the blocker's enter effect. An
// absent screen is no obstacle.
bool LobbyScene::IsAbleToShowLeagueReward() const {
    if (IsRoomCutsceneActive())
        return false;
    // The result clears every popup: not while the entry popups run.
    if (const InitialPopUpSequenceController* sequence = _context->initialPopUps.Get();
        sequence && sequence->IsRunning())
        return false;
    if (const UISlotItemSelectWindow* window = _context->slotSelectWindow.Get();
        window && window->IsSlotOpen())
        return false;
    UILoadingBlocker* blocker = _context->services.existingBlocker();
    return !(blocker && blocker->IsEnterFX());
}

void LobbyScene::EnterLeague(std::function<bool()> showInvitation) {
    LeagueSystem* league = &_context->services.league();
    // Set before the league is called, so that StartEntryPopups sees the entry even if the league
    // calls back at once.
    _leagueEntered = true;
    engine::WeakRef<LobbyScene> self(this);
    LeagueLobbyCalls calls;
    // Each call finds the scene and then the main screen anew, since the league is a service of
    // the run and can call after this lobby has ended.
    calls.setLeagueButton = [self](bool show) {
        if (LobbyScene* scene = self.Get())
            if (UILobbyMain* main = scene->_context->mainScreen.Get())
                main->SetLeagueButton(show);
    };
    calls.setLeagueAni = [self](int32_t tryCount) {
        if (LobbyScene* scene = self.Get())
            if (UILobbyMain* main = scene->_context->mainScreen.Get())
                main->SetLeagueAni(tryCount);
    };
    calls.destroyLeagueTuto = [self] {
        if (LobbyScene* scene = self.Get())
            if (UILobbyMain* main = scene->_context->mainScreen.Get())
                main->DestroyLeagueTuto();
    };
    // Empty when this class enters the league by itself; the invitation is passed in by a caller
    // that has one to show.
    calls.showInvitation = std::move(showInvitation);
    calls.showLevelStartPopup = [self] {
        if (LobbyScene* scene = self.Get())
            scene->CheckHardLevelAndShowPopUp();
    };
    // A lobby that has gone answers not ready, so the league does not take it for a place to show
    // its result.
    league->EnterLobby(
        [self] {
            LobbyScene* scene = self.Get();
            return scene && scene->IsAbleToShowLeagueReward();
        },
        std::move(calls));
}

void LobbyScene::CheckShowRewardButton() {
    const ADSpec* row = DataManager::GameInfo().GetADSpec(static_cast<int32_t>(SPEC_AD_ID::LOBBY_REWARD));
    if (!row || row->ad_activation == 0) {
        myLog.LogError("로비 리워드 끔");
        return;
    }
    UserStatisticInfo& statistics = DataManager::StatisticInfo();
    // The update runs before the watch count is read below, so the test sees the count as the
    // update leaves it.
    statistics.UpdateADCountByDateForLobby(row);
    const UserInfo& me = DataManager::MyInfo();
    myLog.Log("GetPayCount : " + std::to_string(me.GetPayCount()));
    myLog.Log("GetRegisterSinceAgo : " + std::to_string(me.GetRegisterSinceAgo()));
    if (statistics.lobbyRewardADWatchCount <= 0) {
        ShowRewardAdButton(false);
        return;
    }
    // With `shown_to_payer` at 1 the button is for everybody, otherwise only for players with no
    // payment. Both also need enough time since registration: with `reg_since_after` at 3, a value
    // of 2 fails and 3 passes. A failed test leaves the button as it was.
    if ((row->shown_to_payer == 1 || me.GetPayCount() <= 0) &&
        me.GetRegisterSinceAgo() >= row->reg_since_after)
        ShowRewardAdButton(true);
}

void LobbyScene::OnRewardAdJewelButtonClick() {
    const ADSpec* row = DataManager::GameInfo().GetADSpec(static_cast<int32_t>(SPEC_AD_ID::LOBBY_REWARD));
    if (row) {
        myLog.Log("lobby jewel view limit : " + std::to_string(row->view_limit));
        myLog.Log("lobby jewel reward number : " + std::to_string(row->reward_num));
    }
    myLog.Log("show reward ad");
    engine::WeakRef<LobbyScene> self(this);
    // The same callback serves the ready ad and the waiting popup, so both lead to
    // OnRewardVideoResult; the ad row read above is used only for the log.
    auto onResult = [self](bool watched) {
        if (LobbyScene* lobby = self.Get())
            lobby->OnRewardVideoResult(watched);
    };
    GoogleMobileAdsManager& ads = _context->services.ads();
    if (ads.IsReadyRewardAD({})) {
        ads.RewardADRequest(Enum_AD_Type::LobbyJewel, onResult);
        return;
    }
    AppEventManager::AppEvent_REWARD_AD_LOAD_FAILED(Enum_AD_Type::LobbyJewel);
    PopupRewardADWait::Open(Enum_AD_Type::LobbyJewel, onResult);
}

void LobbyScene::OnRewardVideoResult(bool isWatched) {
    if (!isWatched)
        return;
    myLog.LogError("서버에 광고 보상 처리 해야함");
    engine::WeakRef<LobbyScene> self(this);
    NetworkMessageFunctions::Net_ADReward_NEW(
        TO_SERVER_LOG_ADID::LOBBY_JEWEL, [self](bool result, int32_t amount) {
            // The count and the cash belong to the player's data and are settled before the scene
            // is looked up, so leaving the lobby early does not lose the reward.
            UserStatisticInfo& statistics = DataManager::StatisticInfo();
            statistics.lobbyRewardADWatchCount -= 1;
            engine::Preferences::Shared().SetInt(UserStatisticInfo::LobbyRewardADWatchCountKey,
                                                 statistics.lobbyRewardADWatchCount);
            // A failed answer grants 0, whatever amount came with it, while the watch count has
            // already gone down by one.
            const int32_t granted = result ? amount : 0;
            DataManager::MyInfo().EarnCash(granted);
            LobbyScene* lobby = self.Get();
            if (!lobby)
                return;
            lobby->PlayJewelObtainEffect(granted);
            lobby->myLog.Log("남은 횟수 : " + std::to_string(statistics.lobbyRewardADWatchCount));
            if (statistics.lobbyRewardADWatchCount <= 0) {
                lobby->myLog.Log("삭제!");
                lobby->myLog.Log("마지막 남은 횟수 : " + std::to_string(statistics.lobbyRewardADWatchCount));
                lobby->ShowRewardAdButton(false);
            }
        });
    // Runs without waiting for the server's answer, so this view may not be counted yet. That is
    // why the callback hides the button itself when the count reaches 0.
    CheckShowRewardButton();
}

void LobbyScene::ScreenShotShare() {
    HideLobbyInterface();
    engine::WeakRef<LobbyScene> self(this);
    // The delay gives the interface time to slide away before the room is captured. The
    // subscription is tied to the scene, so leaving the lobby cancels it.
    engine::Observable::Timer(0.6f)
        .Subscribe([self](int64_t) {
            LobbyScene* lobby = self.Get();
            EpisodeScreenShotCapture* capture = lobby ? lobby->_context->capture.Get() : nullptr;
            if (!capture)
                return;
            std::weak_ptr<LobbyContext> context = lobby->_context;
            capture->TakeScreenShot([context](const std::string& path) {
                // The share popup (with the current episode of the entered kind) takes the picture.
                if (std::shared_ptr<LobbyContext> still = context.lock())
                    still->ShowEpisodeSharePopup(path, nullptr);
            });
            // `false`, because this is not the first showing of this lobby entry; the first one
            // may play the pending coin effect.
            lobby->ShowLobbyInterface(false);
        })
        .AddTo(this);
}

void LobbyScene::ShowStatus(const std::string& text) {
    // The text is kept even when the scene has no message label to show it.
    _status = text;
    if (engine::Text* t = messageText.Get())
        t->set_text(text);
}

void LobbyScene::ShowConnectionLost() {
    _context->services.popups().ShowPopup(_context->services.library()->PopUpConnectionLost, true);
}
