#include "meta/lobby/LobbyScene.h"

#include <memory>
#include <utility>

#include "data/DataManager.h"
#include "data/bundles/AssetBundleDataManager.h"
#include "data/bundles/EpisodeAssetManager.h"
#include "data/bundles/LocalizationText.h"
#include "data/defines/DataError.h"
#include "data/defines/EnumSceneNames.h"
#include "data/episodes/EpisodeData.h"
#include "data/records/GameOptionInfo.h"
#include "economy/BonusLifePopup.h"
#include "economy/LifeSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Audio.h"
#include "engine/io/Preferences.h"
#include "engine/io/TextFormat.h"
#include "engine/reactive/Observable.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/codes/Codes.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/util/GlobalFunctions.h"
#include "level/flow/LevelCache.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "level/popups/LevelStartPopup.h"
#include "level/popups/PlainLevelPopup.h"
#include "level/popups/PopUpRandomLevelStart.h"
#include "meta/coverflow/CellPoolService.h"
#include "meta/lobby/InitialPopUpSequenceController.h"
#include "meta/lobby/LobbySceneInstaller.h"
#include "meta/lobby/LobbyScreenLinks.h"
#include "meta/lobby/MetaGameServices.h"
#include "meta/lobby/UILobbyMain.h"
#include "meta/lobby/UILobbyStartButton.h"
#include "meta/lobby/UITopUIGroupInfo.h"
#include "meta/popups/EpisodeRewardPopup.h"
#include "meta/popups/PopUpMaxLevelAlert.h"
#include "meta/popups/PopUpNewEpisodeAlert.h"
#include "meta/rent/RentalTimeManager.h"
#include "meta/room/EpisodeScreenShotCapture.h"
#include "meta/room/UIBluePrintController.h"
#include "meta/select/UIButtonOpenEpisodeWidnow.h"
#include "meta/select/UICareerEpisodeCoverFlowController.h"
#include "meta/select/UIEpisodeDataContainer.h"
#include "meta/select/UIEpisodeSelectWindow.h"
#include "meta/select/UIEpisodeWindowBroker.h"
#include "meta/select/UISpecialEpisodeCoverFlowController.h"
#include "meta/select/UISpecialEpisodeDataContainer.h"
#include "meta/slots/UISlotItemSelectWindow.h"
#include "meta/tutorial/TutorialManager.h"
#include "meta/tutorial/Tutorial_FirstSlot.h"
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
const engine::Color kInk{0.2f, 0.16f, 0.14f, 1};

// The current level as the start button shows it: never above the server's maximum.
int32_t ShownLevel() {
    const int32_t level = DataManager::MyInfo().GetCurrentGameLevel();
    const int32_t max = GameOptionInfo::MaxLevel();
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
    MetaGameServices::Install();
    PopupLibrary::Build();
    engine::GameObject* root = engine::GameObject::Create("LobbyCanvas");
    engine::RectTransform::Ensure(root);
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>();
    auto* lobby = root->AddComponent<LobbyScene>();
    lobby->initialPopUpSequence = root->AddComponent<InitialPopUpSequenceController>();
    root->AddComponent<RentalTimeManager>();
    lobby->BuildRoomLayer(*root);
    lobby->BuildMainScreenLayer(*root);
    lobby->BuildTopBarLayer(*root);
    lobby->BuildEpisodeSelectLayer(*root);
    root->AddComponent<LobbySceneInstaller>();
    lobby->screenShotCapture = root->AddComponent<EpisodeScreenShotCapture>();
    EpisodeRewardPopup::RegisterTemplate();
    UIBluePrintController* bluePrint = UIBluePrintController::Build(*root);
    if (UILobbyMain* main = UILobbyMain::Instance()) {
        // The blueprint of the current episode, from the blueprint button and the room's entry.
        main->features.hasBlueprint = [] {
            return DataManager::EpisodeProgress().GetBluprintTexture().has_value();
        };
        engine::WeakRef<UIBluePrintController> print(bluePrint);
        main->showBluePrint = [print](std::function<void()> done) {
            const std::optional<std::string> texture = DataManager::EpisodeProgress().GetBluprintTexture();
            UIBluePrintController* controller = print.Get();
            if (!controller || !texture) {
                if (done)
                    done();
                return;
            }
            controller->ShowBluePrintImage(*texture, std::move(done));
        };
    }
    TutorialManager* tutorial = TutorialManager::Build(*root);
    if (engine::GameObject* start = lobby->startButton.Get())
        tutorial->first_step->step4Targets = {start};
    return lobby;
}

// The room: the career and special room screens and the item-variant window they share.
void LobbyScene::BuildRoomLayer(engine::GameObject& root) {
    using namespace VexaFramework::Popup;
    // Behind the room, covering every screen shape at its own 16:9 (cropped, never stretched).
    engine::Image* background =
        BuildImage(root, "Background", "lobby_background", {0, 0}, {1920, 1080}, {0.93f, 0.88f, 0.78f, 1});
    background->gameObject()->AddComponent<engine::AspectRatioFitter>()->aspectRatio = 16.f / 9.f;
    UIEpisodeDataContainer* room = UIEpisodeDataContainer::Build(root);
    episodeDataContainer = room;
    specialEpisodeDataContainer = room->specialRoom;
    uiSlotItemSelectWindow = room->slotSelectWindow;
}

// The top bar: lives with their timer, coins, jewels, batteries, options, store, capture. The
// lobby's own bar starts its life timer here (the login started the login scene's).
void LobbyScene::BuildTopBarLayer(engine::GameObject& root) {
    UITopUIGroupInfo* bar = UITopUIGroupInfo::Build(root);
    if (UILobbyMain* main = UILobbyMain::Instance())
        main->SetTopBar(bar);
    bar->InitTopUI();
    RefreshTopBar();
}

// The main screen: the start button with the level in its bottom bar, and the side columns.
void LobbyScene::BuildMainScreenLayer(engine::GameObject& root) {
    using namespace VexaFramework::Popup;
    UILobbyMain* main = UILobbyMain::Build(root, nullptr);
    main->onRandomLevelStart = [this] { OnRandomLevelStart(); };
    main->onRewardAd = [this] { OnRewardAdJewelButtonClick(); };
    main->onScreenShotShare = [this] { ScreenShotShare(); };
    engine::GameObject& bar = *main->bottomObjects->gameObject();
    messageText = BuildText(root, "Message", "", {0, -260}, {1400, 70}, 36, kInk);
    engine::Button* play = BuildLabelButton(bar, "StartButton", LocalizationText::GetText("UI_Lobby_Play"),
                                            {0, 10}, {520, 160}, {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    // The level stands on the start button, under "Play", so that it slides with the bar.
    if (engine::Transform* label = play->gameObject()->transform().Find("Label"))
        engine::RectTransform::Ensure(label->gameObject())->set_anchoredPosition({0, 25});
    playLevelNo = BuildText(*play->gameObject(), "PlayLevelNo", "", {0, -42}, {500, 60}, 38, {1, 1, 1, 1});
    playLevelNo->raycastTarget = false;
    play->onClick.AddListener(this, [this] { OnLevelStart(); });
    main->btnLevelStart = play;
    main->buttons.emplace_back(play);
    startButton = play->gameObject();
    // Its own canvas, so that the lobby tutorial can raise it above the blocker.
    play->gameObject()->AddComponent<engine::Canvas>();
    auto* decoration = play->gameObject()->AddComponent<UILobbyStartButton>();
    engine::Image* frame = BuildImage(*play->gameObject(), "HardLevelFrame", "ui_hard_level_frame", {0, 0},
                                      {560, 200}, {0.86f, 0.2f, 0.2f, 0.6f});
    frame->gameObject()->SetActive(false);
    decoration->hardLevelFrame = frame->gameObject();
    engine::Image* arrow =
        BuildImage(*play->gameObject(), "FxArrow", "FX_arrow", {215, 45}, {80, 80}, {1, 0.85f, 0.2f, 1});
    arrow->gameObject()->SetActive(false);
    decoration->fxArrow = arrow->gameObject();
}

void LobbyScene::RefreshTopBar() {
    UILobbyMain::UpdateTopUIInfo();
}

void LobbyScene::BuildEpisodeSelectLayer(engine::GameObject& root) {
    using namespace VexaFramework::Popup;
    auto* career = root.AddComponent<UICareerEpisodeCoverFlowController>();
    career->windowParent = &root;
    auto* special = root.AddComponent<UISpecialEpisodeCoverFlowController>();
    special->windowParent = &root;
    careerEpisodeWindowController = career;
    specialEpisodeWindowController = special;
    UIEpisodeWindowBroker* broker = UIEpisodeWindowBroker::Build(root, career, special);
    UiEpisodeWindowBroker = broker;
    // The toggles go with the window they chose.
    broker->CloseToggleGroupWith(*career);
    broker->CloseToggleGroupWith(*special);
    // The episode button stands at the left end of the main screen's bottom bar and slides with it.
    UILobbyMain* main = UILobbyMain::Instance();
    engine::RectTransform* bottom = main ? main->bottomObjects.Get() : nullptr;
    engine::Button* open = BuildLabelButton(bottom ? *bottom->gameObject() : root, "EpisodeButton",
                                            LocalizationText::GetText("UI_Lobby_Episodes"), {-780, 10},
                                            {300, 130}, {0.93f, 0.6f, 0.25f, 1}, "ui_box_label");
    if (main)
        main->buttons.emplace_back(open);
    auto* badge = open->gameObject()->AddComponent<UIButtonOpenEpisodeWidnow>();
    engine::Image* icon =
        BuildImage(*open->gameObject(), "IconNew", "ui_icon_new", {130, 50}, {50, 50}, {0.9f, 0.2f, 0.2f, 1});
    badge->iconNew = icon->gameObject();
    engine::WeakRef<UIEpisodeWindowBroker> brokerRef(broker);
    open->onClick.AddListener(this, [badge, brokerRef] {
        badge->OnClick();
        if (UIEpisodeWindowBroker* b = brokerRef.Get())
            b->OnEpisodeWindowOpen();
    });
}

void LobbyScene::LoadRoom(EPISODE_TYPE type, int32_t episodeNo, int32_t episodeSubNo, bool isUserSwitch,
                          std::function<void(bool loaded)> done) {
    // An episode shown in place of a missing one is for display only: its room is not made
    // current (which would report it).
    if (_isDisplayFallback && !isUserSwitch) {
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
    UISlotItemSelectWindow* window = uiSlotItemSelectWindow.Get();
    if (type == EPISODE_TYPE::SPECIAL) {
        if (UISpecialEpisodeDataContainer* special = specialEpisodeDataContainer.Get()) {
            special->LoadEpsodeData(episodeNo, episodeSubNo, window, loaded, isUserSwitch, failed);
            return;
        }
    } else if (UIEpisodeDataContainer* career = episodeDataContainer.Get()) {
        career->LoadEpisodeData(episodeNo, episodeSubNo, window, loaded, isUserSwitch, failed);
        return;
    }
    myLog.LogError("no room screen for episode " +
                   std::to_string(VexaFramework::GlobalFunctions::GetEpisodeCode(episodeNo, episodeSubNo)));
    failed();
}

void LobbyScene::HideLobbyInterface() {
    if (UILobbyMain* main = UILobbyMain::Instance())
        main->HideObjects();
}

void LobbyScene::ShowLobbyInterface(bool firstInLobby) {
    if (UILobbyMain* main = UILobbyMain::Instance())
        main->ShowObjects(firstInLobby);
}

bool LobbyScene::IsRoomCutsceneActive() const {
    const UIEpisodeDataContainer* career = episodeDataContainer.Get();
    const UISpecialEpisodeDataContainer* special = specialEpisodeDataContainer.Get();
    return (career && career->IsActiveCutscene()) || (special && special->IsActiveCutscene());
}

void LobbyScene::ShowRewardAdButton(bool show) {
    if (UILobbyMain* main = UILobbyMain::Instance())
        show ? main->ShowRewardAdButton() : main->HideRewardAdButton();
}

void LobbyScene::PlayJewelObtainEffect(int32_t amount) {
    UILobbyMain::PlayJewelObtainEffect(amount);
}

void LobbyScene::Start() {
    // The lives service runs from the first lobby on, on the player record's lives.
    if (LifeSystem* lives = LifeSystem::Instance(); lives && !lives->IsInitialised()) {
        lives->InstallDataHooks(*DataManager::Instance());
        lives->Init(DataManager::UserInfo().lifeData);
    }
    // The board may have left the blocker up; the lobby is where play starts.
    if (UILoadingBlocker::HasInstance())
        UILoadingBlocker::Instance()->CloseLoadingBlocker();
    RefreshTopBar();

    _firstRoomLoadAfterLogin = DataManager::IsFirstLobbyOnThisSession();
    if (!GlobalFunctions::IsOffline())
        CheckShowRewardButton();
    CoverFlow::CellPoolService::Instance()->Init();
    SwitchEpisode();
    BackButtonHandler::Instance()->StartBackButtonEvent();
    if (engine::Text* t = playLevelNo.Get())
        t->set_text(engine::TextFormat::Format(LocalizationText::GetText("UI_Lobby_Level"), ShownLevel()));
    if (RentalTimeManager* rent = RentalTimeManager::Instance())
        rent->Init();

    engine::Audio::FadeOutMusic(1.0f);
    if (DataManager::LocalOption().Option_BGM && !engine::Audio::IsMusicPlaying("BGM_Title"))
        engine::Audio::PlayMusic("BGM_Title", 1.0f, 0.0f);

    engine::WeakRef<LobbyScene> self(this);
    ShowInterstitialAD([self](Ads::AbstractAdsMediation* sender) {
        if (LobbyScene* lobby = self.Get())
            lobby->OnEntryInterstitialDone(sender);
    });

    AnalyticsService* analytics = AnalyticsService::Instance();
    if (analytics && !analytics->Already__SOUND_SETTING_SEND_ON_LOBBY) {
        AppEventManager::APPEVENT_SESSION_SOUND_SETTING("2. Lobby Scence");
        analytics->Already__SOUND_SETTING_SEND_ON_LOBBY = true;
    }
}

void LobbyScene::SwitchEpisode() {
    const EPISODE_TYPE type = DataManager::CurrentEnteredEpisodeType();
    int32_t code = type == EPISODE_TYPE::SPECIAL ? DataManager::SpecialEpisodeProgress().currentEpisodeCode
                                                 : DataManager::EpisodeProgress().currentEpisodeCode;
    // A career episode whose bundle did not come at login is shown as the first episode, for
    // display only: the server keeps the player's real episode.
    _isDisplayFallback = false;
    if (type == EPISODE_TYPE::CAREER)
        if (AssetBundleManager::AssetBundleDataManager::HasInstance() &&
            AssetBundleManager::AssetBundleDataManager::Instance()->displayEpisodeFallback) {
            code = *AssetBundleManager::AssetBundleDataManager::Instance()->displayEpisodeFallback;
            _isDisplayFallback = true;
        }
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
        lobby->OnEpisodeLoadDone();
    });
    if (_isDisplayFallback)
        myLog.Log("showing episode " + std::to_string(code) + " in place of the player's; not reported");
    else if (code > 0)
        NetworkMessageFunctions::Net_SwitchEpisode(code, type);
    DataManager::SetCurrentEnteredEpisodeType(type);
}

void LobbyScene::ShowInterstitialAD(std::function<void(Ads::AbstractAdsMediation*)> completion) {
    NestwellGlobalDataStorage* store = NestwellGlobalDataStorage::Instance();
    if (store->canShowInterstitialAD && !GlobalFunctions::IsOffline()) {
        ++store->interstitialShowCount;
        if (store->interstitialShowCount % 3 == 0)
            DataManager::StatisticInfo().forceOpenStarterPackPopup = true;
        auto done = std::make_shared<std::function<void(Ads::AbstractAdsMediation*)>>(std::move(completion));
        GoogleMobileAdsManager::Instance()->ShowInterstitial(Ads::AdEventHandler(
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
    NestwellGlobalDataStorage* store = NestwellGlobalDataStorage::Instance();
    if (sender) {
        myLog.Log("Interstitial Ad View Success");
        store->interstitial_ads = 1;
        NetworkMessageFunctions::Net_ADView(TO_SERVER_LOG_ADID::INTERSTITIAL);
    }
    if (IsRoomCutsceneActive())
        return;
    engine::WeakRef<LobbyScene> self(this);
    if (InitialPopUpSequenceController* sequence = initialPopUpSequence.Get())
        sequence->CheckStart([self] {
            if (LobbyScene* lobby = self.Get())
                lobby->AllInitialPopUpClosed();
        });
    else
        AllInitialPopUpClosed();
}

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
    if (progress.currentEpisodeCode >= progress.GetMyMaxEpisodeCode())
        return;
    engine::WeakRef<UIEpisodeWindowBroker> brokerRef(UiEpisodeWindowBroker.Get());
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
    openWindow();
}

void LobbyScene::CheckSalePopup() {
    InitialPopUpSequenceController* sequence = initialPopUpSequence.Get();
    if (!sequence)
        return;
    const InitialPopUpSequenceController::LiveFeatures& features = sequence->features;
    const int32_t tries = DataManager::StatisticInfo().level_try_all_count_this_session;
    const int32_t every = features.GetSalePlayCount ? features.GetSalePlayCount() : 0;
    if (features.IsAbleToShowSale && features.IsAbleToShowSale() && tries > 0 && every > 0 &&
        tries % every == 0)
        PopupManager::Instance()->ShowPopup(PopupLibrary::Instance()->PopupSale, false);
}

void LobbyScene::OnEpisodeLoadDone() {
    if (_firstRoomLoadAfterLogin) {
        _firstRoomLoadAfterLogin = false;
        std::vector<int32_t> codes;
        for (const EpisodeProgressInfo& record : DataManager::EpisodeProgress().episodeProgressInfo)
            codes.push_back(record.episodeCode);
        AssetBundleManager::EpisodeAssetManager::CheckAndDownloadLatterEpisodes(
            DataManager::EpisodeProgress().lastEpisodeCode, codes);
        if (UILoadingBlocker::HasInstance())
            UILoadingBlocker::Instance()->CloseLoadingBlocker();
        AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("03. Loading Resources Finished");
    }
    if (UIEpisodeSelectWindow* window = uiEpisodeSelectWindow.Get(); window && window->IsOpen())
        window->OnClose();
}

bool LobbyScene::HasLivesToPlay() const {
    const LifeSystem* lives = LifeSystem::Instance();
    return lives && (lives->UnlimitedLifeTimeLeft() > 0 || lives->CurrentLifeCount() > 0);
}

void LobbyScene::OnLevelStart() {
    if (DataManager::UserInfo().IsMaxLevelCleared()) {
        engine::WeakRef<LobbyScene> self(this);
        auto* alert = PopUpMaxLevelAlert::Show([self](PopUpMaxLevelAlert& closed) {
            if (LobbyScene* lobby = self.Get(); lobby && closed.IsPlay)
                lobby->OnRandomLevelStart();
        });
        if (!alert)
            ShowStatus("Every level is cleared.");
        return;
    }
    myLog.Log("Level start");
    BackButtonHandler::Instance()->ExecuteAll();
    AppEventManager::AppEvent_BUTTON_CLICKED(Enum_AppEvent_ButtonType::LevelStart);
    if (HasLivesToPlay())
        CheckHardLevelAndShowPopUp();
    else
        ShowLifePopup();
}

void LobbyScene::CheckHardLevelAndShowPopUp() {
    if (const LevelData* record = LevelCache::GetNowLevelData()) {
        if (LevelStartPopup* popup = LevelStartPopup::Open(*record)) {
            // Starting the level from the popup is the lobby tutorial's last step.
            popup->onStartPressed = [] {
                if (TutorialManager* tutorial = TutorialManager::Instance())
                    tutorial->MoveNextStep(Enum_TutorialCode::FirstSlot);
            };
            return;
        }
        if (!LevelStartPopup::StartLevel(*record))
            ShowStatus("No lives left.");
        return;
    }
    if (!GlobalFunctions::IsOffline()) {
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
    if (cache.minLevelStored() == -1 || cache.maxLevelStored() == -1) {
        RequestAllLevel();
        return;
    }
    BackButtonHandler::Instance()->ExecuteAll();
    PopUpRandomLevelStart::RegisterTemplate();
    PopupManager::Instance()->ShowPopup(PopupLibrary::Instance()->PopUpRandomLevelStart, true);
}

void LobbyScene::RequestAllLevel() {
    if (GlobalFunctions::IsOffline()) {
        ShowConnectionLost();
        return;
    }
    UILoadingBlocker::Instance()->ShowLoadingBlocker(false);
    LevelCache::CheckAndUpdateLevelDataFrom(
        GameOptionInfo::GameLevelVersion(), DataManager::MyInfo().GetCurrentGameLevel(),
        GameOptionInfo::MaxLevel(), [] {
            UILoadingBlocker::Instance()->CloseLoadingBlocker();
            BackButtonHandler::Instance()->ExecuteAll();
            PopUpRandomLevelStart::RegisterTemplate();
            PopupManager::Instance()->ShowPopup(PopupLibrary::Instance()->PopUpRandomLevelStart, true);
        });
}

void LobbyScene::PrepareLevelData() {
    NestwellGlobalDataStorage* store = NestwellGlobalDataStorage::Instance();
    const int32_t level = DataManager::MyInfo().GetCurrentGameLevel();
    if (const LevelData* cached = DataManager::LevelData().GetLevelData(level))
        store->loadLevelData = *cached;
    engine::WeakRef<LobbyScene> self(this);
    NetworkMessageFunctions::Net_LoadLevel(
        [self, level](bool fromServer, const LevelData* record) {
            LobbyScene* lobby = self.Get();
            if (lobby)
                lobby->myLog.Log(std::string("Load Success : ") + (fromServer ? "True" : "False"));
            if (record)
                NestwellGlobalDataStorage::Instance()->loadLevelData = *record;
            if (!record && !fromServer && lobby) {
                lobby->myLog.Log("PrepareLevelData -> level data load failed : " + std::to_string(level));
                PopupManager::Instance()->ShowPopup(PopupLibrary::Instance()->PopUpConnectionLost, false);
            }
        },
        DataManager::GetTVUID(), level);
}

void LobbyScene::PopUpPiggyBank() {
    PopupManager::Instance()->ShowPopup(PopupLibrary::Instance()->PopUpPiggyBank, true);
}

void LobbyScene::RequestPiggyInfo(std::function<void(bool)> callback) {
    NetworkMessageFunctions::Net_PiggyBankInfo(std::move(callback));
}

bool LobbyScene::IsAbleToShowLeagueReward() const {
    if (IsRoomCutsceneActive())
        return false;
    if (const UISlotItemSelectWindow* window = uiSlotItemSelectWindow.Get(); window && window->IsSlotOpen())
        return false;
    return !(UILoadingBlocker::HasInstance() && UILoadingBlocker::Instance()->IsEnterFX());
}

void LobbyScene::CheckShowRewardButton() {
    const ADSpec* row = DataManager::GameInfo().GetADSpec(static_cast<int32_t>(SPEC_AD_ID::LOBBY_REWARD));
    if (!row || row->ad_activation == 0) {
        myLog.LogError("로비 리워드 끔");
        return;
    }
    UserStatisticInfo& statistics = DataManager::StatisticInfo();
    statistics.UpdateADCountByDateForLobby(row);
    const UserInfo& me = DataManager::MyInfo();
    myLog.Log("GetPayCount : " + std::to_string(me.GetPayCount()));
    myLog.Log("GetRegisterSinceAgo : " + std::to_string(me.GetRegisterSinceAgo()));
    if (statistics.lobbyRewardADWatchCount <= 0) {
        ShowRewardAdButton(false);
        return;
    }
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
    auto onResult = [self](bool watched) {
        if (LobbyScene* lobby = self.Get())
            lobby->OnRewardVideoResult(watched);
    };
    GoogleMobileAdsManager* ads = GoogleMobileAdsManager::Instance();
    if (ads->IsReadyRewardAD({})) {
        ads->RewardADRequest(Enum_AD_Type::LobbyJewel, onResult);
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
            UserStatisticInfo& statistics = DataManager::StatisticInfo();
            statistics.lobbyRewardADWatchCount -= 1;
            engine::Preferences::Shared().SetInt(UserStatisticInfo::LobbyRewardADWatchCountKey,
                                                 statistics.lobbyRewardADWatchCount);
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
    CheckShowRewardButton();
}

void LobbyScene::ScreenShotShare() {
    HideLobbyInterface();
    engine::WeakRef<LobbyScene> self(this);
    engine::Observable::Timer(0.6f)
        .Subscribe([self](int64_t) {
            LobbyScene* lobby = self.Get();
            EpisodeScreenShotCapture* capture = lobby ? lobby->screenShotCapture.Get() : nullptr;
            if (!capture)
                return;
            capture->TakeScreenShot([](const std::string& path) {
                // The share popup (with the current episode of the entered kind) takes the picture.
                LobbyScreenLinks::ShowEpisodeSharePopup(path, nullptr);
            });
            lobby->ShowLobbyInterface(false);
        })
        .AddTo(this);
}

void LobbyScene::ShowStatus(const std::string& text) {
    _status = text;
    if (engine::Text* t = messageText.Get())
        t->set_text(text);
}

void LobbyScene::ShowConnectionLost() {
    PopupManager::Instance()->ShowPopup(PopupLibrary::Instance()->PopUpConnectionLost, true);
}
