// The lobby scene's composition root: the canvas, the context bound into the scene's scope, and
// the layers of the scene, each built by the screens that own it and kept by the context.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "economy/live/ContentsData.h"
#include "economy/partytime/UIPartyTimeGage.h"
#include "economy/piggy/UILobbyBtnPiggyBank.h"
#include "economy/seasonpass/SeasonPassInfo.h"
#include "economy/seasonpass/SeasonPassSystem.h"
#include "economy/spin/UILobbyBtnSpin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "meta/lobby/InitialPopUpSequenceController.h"
#include "meta/lobby/LobbyContext.h"
#include "meta/lobby/LobbySalesButtons.h"
#include "meta/lobby/LobbyScene.h"
#include "meta/lobby/LobbySceneInstaller.h"
#include "meta/lobby/MetaGameServices.h"
#include "meta/lobby/UILobbyMain.h"
#include "meta/lobby/UILobbyStartButton.h"
#include "meta/lobby/UITopUIGroupInfo.h"
#include "meta/popups/EpisodeRewardPopup.h"
#include "meta/rent/RentalTimeManager.h"
#include "meta/room/EpisodeScreenShotCapture.h"
#include "meta/room/UIBluePrintController.h"
#include "meta/select/UIButtonOpenEpisodeWidnow.h"
#include "meta/select/UICareerEpisodeCoverFlowController.h"
#include "meta/select/UIEpisodeDataContainer.h"
#include "meta/select/UIEpisodeWindowBroker.h"
#include "meta/select/UISpecialEpisodeCoverFlowController.h"
#include "meta/select/UISpecialEpisodeDataContainer.h"
#include "meta/tutorial/TutorialManager.h"
#include "meta/tutorial/Tutorial_FirstSlot.h"
#include "services/outside/CrossPromotion.h"

namespace {
const engine::Color kInk{0.2f, 0.16f, 0.14f, 1};

// The room: the career and special room screens and the item-variant window they share.
void BuildRoomLayer(engine::GameObject& root, const std::shared_ptr<LobbyContext>& lobby) {
    using namespace VexaFramework::Popup;
    // Behind the room, covering every screen shape at its own 16:9 (cropped, never stretched).
    engine::Image* background =
        BuildImage(root, "Background", "lobby_background", {0, 0}, {1920, 1080}, {0.93f, 0.88f, 0.78f, 1});
    background->gameObject()->AddComponent<engine::AspectRatioFitter>()->aspectRatio = 16.f / 9.f;
    UIEpisodeDataContainer::Build(root, lobby);
}

// The main screen: the start button with the level in its bottom bar, and the side columns.
void BuildMainScreenLayer(engine::GameObject& root, LobbyScene& scene,
                          const std::shared_ptr<LobbyContext>& lobby) {
    using namespace VexaFramework::Popup;
    UILobbyMain* main = UILobbyMain::Build(root, nullptr, lobby);
    LobbyScene* controller = &scene;
    main->onRandomLevelStart = [controller] { controller->OnRandomLevelStart(); };
    main->onRewardAd = [controller] { controller->OnRewardAdJewelButtonClick(); };
    main->onScreenShotShare = [controller] { controller->ScreenShotShare(); };
    engine::GameObject& bar = *main->bottomObjects->gameObject();
    scene.messageText = BuildText(root, "Message", "", {0, -260}, {1400, 70}, 36, kInk);
    engine::Button* play = BuildLabelButton(bar, "StartButton", LocalizationText::GetText("UI_Lobby_Play"),
                                            {0, 10}, {520, 160}, {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    // The level stands on the start button, under "Play", so that it slides with the bar.
    if (engine::Transform* label = play->gameObject()->transform().Find("Label"))
        engine::RectTransform::Ensure(label->gameObject())->set_anchoredPosition({0, 25});
    engine::Text* levelNo =
        BuildText(*play->gameObject(), "PlayLevelNo", "", {0, -42}, {500, 60}, 38, {1, 1, 1, 1});
    levelNo->raycastTarget = false;
    scene.playLevelNo = levelNo;
    play->onClick.AddListener(&scene, [controller] { controller->OnLevelStart(); });
    main->btnLevelStart = play;
    main->buttons.emplace_back(play);
    scene.startButton = play->gameObject();
    // Its own canvas, so that the lobby tutorial can raise it above the blocker.
    play->gameObject()->AddComponent<engine::Canvas>();
    auto* decoration = play->gameObject()->AddComponent<UILobbyStartButton>();
    lobby->startButtonDecoration = decoration;
    engine::Image* frame = BuildImage(*play->gameObject(), "HardLevelFrame", "ui_hard_level_frame", {0, 0},
                                      {560, 200}, {0.86f, 0.2f, 0.2f, 0.6f});
    frame->gameObject()->SetActive(false);
    decoration->hardLevelFrame = frame->gameObject();
    engine::Image* arrow =
        BuildImage(*play->gameObject(), "FxArrow", "FX_arrow", {215, 45}, {80, 80}, {1, 0.85f, 0.2f, 1});
    arrow->gameObject()->SetActive(false);
    decoration->fxArrow = arrow->gameObject();
}

// The top bar: lives with their timer, coins, jewels, batteries, options, store, capture. The
// lobby's own bar starts its life timer here (the login started the login scene's).
void BuildTopBarLayer(engine::GameObject& root, const std::shared_ptr<LobbyContext>& lobby) {
    UITopUIGroupInfo* bar = UITopUIGroupInfo::Build(root, lobby);
    if (UILobbyMain* main = lobby->mainScreen.Get())
        main->SetTopBar(bar);
    bar->InitTopUI();
    UILobbyMain::UpdateTopUIInfo();
}

// The episode-select windows, their broker and the episode-window button.
void BuildEpisodeSelectLayer(engine::GameObject& root, LobbyScene& scene,
                             const std::shared_ptr<LobbyContext>& lobby) {
    using namespace VexaFramework::Popup;
    auto* career = root.AddComponent<UICareerEpisodeCoverFlowController>();
    career->windowParent = &root;
    career->lobby.Set(lobby);
    auto* special = root.AddComponent<UISpecialEpisodeCoverFlowController>();
    special->windowParent = &root;
    special->lobby.Set(lobby);
    lobby->careerEpisodeWindow = career;
    lobby->specialEpisodeWindow = special;
    UIEpisodeWindowBroker* broker = UIEpisodeWindowBroker::Build(root, career, special);
    lobby->episodeWindowBroker = broker;
    // The toggles go with the window they chose.
    broker->CloseToggleGroupWith(*career);
    broker->CloseToggleGroupWith(*special);
    // The episode button stands at the left end of the main screen's bottom bar and slides with it.
    UILobbyMain* main = lobby->mainScreen.Get();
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
    open->onClick.AddListener(&scene, [badge, brokerRef] {
        badge->OnClick();
        if (UIEpisodeWindowBroker* b = brokerRef.Get())
            b->OnEpisodeWindowOpen();
    });
}

// The blueprint of the current episode, from the main screen's blueprint button and the room's entry.
void ConnectBluePrint(UILobbyMain& main, UIBluePrintController* bluePrint) {
    main.features.hasBlueprint = [] {
        return DataManager::EpisodeProgress().GetBluprintTexture().has_value();
    };
    engine::WeakRef<UIBluePrintController> print(bluePrint);
    main.showBluePrint = [print](std::function<void()> done) {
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
// The season pass on this lobby: its button's state, its entry step, and the button's animation
// and pointer that the season-pass service asks for.
void ConnectSeasonPass(UILobbyMain& main, InitialPopUpSequenceController& entryPopups, LobbyScene& scene,
                       RunServices& run) {
    main.features.hasSeasonPassInfo = [run = &run] {
        ContentsData* live = run->liveContents();
        return live && live->SeasonPassInfo();
    };
    main.features.isSeasonPassOnGoing = [run = &run] {
        ContentsData* live = run->liveContents();
        return live && live->IsSeasonPassOnGoing();
    };
    main.features.isSeasonPassVip = [run = &run] {
        SeasonPassSystem* system = run->liveSeasonPass();
        return system && system->IsInitSeasonPass() && SeasonPassSystem::SeasonPassInfo()->isVipPass();
    };
    engine::WeakRef<LobbyScene> lobbyScene(&scene);
    entryPopups.features.SeasonPassEnterLobby =
        [lobbyScene, run = &run](std::function<void(VexaFramework::Popup::PopupBase*)> done) {
            SeasonPassSystem* system = run->liveSeasonPass();
            if (!system) {
                done(nullptr);
                return;
            }
            system->EnterLobby(
                [lobbyScene] {
                    LobbyScene* s = lobbyScene.Get();
                    return s && s->IsAbleToShowLeagueReward();
                },
                std::move(done));
        };
    SeasonPassSystem* system = run.liveSeasonPass();
    if (!system)
        return;
    engine::WeakRef<UILobbyMain> screen(&main);
    system->lobbyLinks.setSeasonAni = [screen] {
        if (UILobbyMain* m = screen.Get())
            m->SetSeasonAni();
    };
    system->lobbyLinks.showSeasonPassTuto = [screen] {
        if (UILobbyMain* m = screen.Get())
            m->ShowSeasonPassTuto();
    };
    system->lobbyLinks.refreshButton = [screen] {
        if (UILobbyMain* m = screen.Get())
            m->SetSeasonPassButton(true);
    };
}

// The league: its button follows the live-feature state, and its lobby entry is the last step of
// the entry popups.
void ConnectLeague(LobbyScene& scene, InitialPopUpSequenceController& entryPopups, UILobbyMain* main,
                   RunServices& run) {
    if (main) {
        main->features.hasLeagueInfo = [run = &run] {
            ContentsData* live = run->liveContents();
            return live && live->LeagueInfo() != nullptr;
        };
        main->features.isLeagueOnGoing = [run = &run] {
            ContentsData* live = run->liveContents();
            return live && live->IsLeagueOnGoing();
        };
    }
    engine::WeakRef<LobbyScene> self(&scene);
    entryPopups.features.EnterLeague = [self](std::function<bool()> showInvitation) {
        if (LobbyScene* lobby = self.Get())
            lobby->EnterLeague(std::move(showInvitation));
    };
}

// The lucky spin, the piggy bank and party time: their lobby buttons, the party-time gauge and
// what the entry sequence asks of them.
void ConnectSpinPiggyPartyTime(UILobbyMain& main, InitialPopUpSequenceController& entryPopups,
                               RunServices& run) {
    main.features.isSpinOn = [] { return true; };
    main.features.canUsePiggy = [run = &run] {
        ContentsData* live = run->liveContents();
        return live && live->PiggyBankInfo().IsOnPiggy();
    };
    if (engine::GameObject* spin = main.spinButton.Get()) {
        // Beside the column: the room's all-slot button stands where the column ends.
        if (engine::RectTransform* rt = engine::RectTransform::Ensure(spin))
            rt->set_anchoredPosition({rt->anchoredPosition().x - 170, rt->anchoredPosition().y});
        UILobbyBtnSpin::Attach(*spin);
        spin->SetActive(true);
    }
    if (engine::GameObject* piggy = main.piggyBankButton.Get())
        UILobbyBtnPiggyBank::Attach(*piggy)->Refresh();
    if (engine::RectTransform* left = main.lobbyLeftContentsButton.Get())
        UIPartyTimeGage::Build(*left->gameObject(), {200, -175});
    entryPopups.features.IsPartyTimeAvailable = [run = &run] {
        ContentsData* live = run->liveContents();
        return live && live->IsPartyTimeAvailable();
    };
    entryPopups.features.CanAutoPopUpPiggyBank = [run = &run] {
        ContentsData* live = run->liveContents();
        if (!live)
            return false;
        ::PiggyBankInfo& piggy = live->PiggyBankInfo();
        return piggy.CanUsePiggy() && piggy.CanAutoPopUpByCache();
    };
    entryPopups.features.SaveIsNewMemberCache = [] { PiggyBankInfo::SaveIsNewMemberCache(); };
}
}  // namespace

LobbyScene* LobbyContext::ComposeLobby() {
    MetaGameServices::Install();
    VexaFramework::Popup::PopupLibrary::Build();
    engine::GameObject* root = engine::GameObject::Create("LobbyCanvas");
    engine::RectTransform::Ensure(root);
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>();
    std::shared_ptr<LobbyContext> lobby = Make();
    BindIntoScope(*root, lobby);
    auto* scene = root->AddComponent<LobbyScene>();
    scene->SetContext(lobby);
    lobby->scene = scene;
    auto* entryPopups = root->AddComponent<InitialPopUpSequenceController>();
    entryPopups->lobby.Set(lobby);
    entryPopups->features.IsCrossPromotionReadyFailLobby = [] {
        auto* promotion = Vx_CrossPromotion::Vx_CrossPromotionBase::Instance();
        return promotion && promotion->IsReady(Vx_CrossPromotion::CrossPromotionType::FailLobby);
    };
    lobby->initialPopUps = entryPopups;
    lobby->rent = root->AddComponent<RentalTimeManager>();
    BuildRoomLayer(*root, lobby);
    BuildMainScreenLayer(*root, *scene, lobby);
    BuildTopBarLayer(*root, lobby);
    BuildEpisodeSelectLayer(*root, *scene, lobby);
    root->AddComponent<LobbySceneInstaller>();
    auto* capture = root->AddComponent<EpisodeScreenShotCapture>();
    capture->lobby.Set(lobby);
    lobby->capture = capture;
    EpisodeRewardPopup::RegisterTemplate();
    UIBluePrintController* bluePrint = UIBluePrintController::Build(*root);
    // The feature links ask the live features' services at every refresh: they keep the run's,
    // which outlive every object that holds a link.
    RunServices& run = RunServices::OfRun();
    if (UILobbyMain* main = lobby->mainScreen.Get()) {
        ConnectBluePrint(*main, bluePrint);
        ConnectSeasonPass(*main, *entryPopups, *scene, run);
        LobbySalesButtons::Build(*main, entryPopups);
        ConnectSpinPiggyPartyTime(*main, *entryPopups, run);
    }
    ConnectLeague(*scene, *entryPopups, lobby->mainScreen.Get(), run);
    TutorialManager* tutorial = TutorialManager::Build(*root);
    tutorial->lobby.Set(lobby);
    lobby->tutorial = tutorial;
    if (engine::GameObject* start = scene->startButton.Get())
        tutorial->first_step->step4Targets = {start};
    return scene;
}
