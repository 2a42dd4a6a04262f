/*
 * Shows a failed level's goals and lets the player try again, try again with a video bonus, or
 * close. Both ways to retry end in OnStartLevel, which takes a life, reports the start and, once
 * that is answered, closes the popup, finishes the old level as RESTART and reloads the board
 * scene. The flag _starting marks a retry under way: it blocks further presses and tells
 * OnPopupClosed to keep the chosen boosters. IsCloseCliecked marks the close button's way out,
 * which alone keeps the caller's closed action.
 */
#include "level/popups/PopUpLevelRestart.h"

#include "data/DataManager.h"
#include "data/defines/EnumSceneNames.h"
#include "economy/LifeSystem.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/services/TLog.h"
#include "framework/util/GlobalFunctions.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/IngameText.h"
#include "level/flow/LevelEndReport.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "level/popups/LevelStartPopup.h"
#include "level/ui/UIBooster.h"
#include "net/NetworkMessageFunctions.h"
#include "services/RewardADOffer.h"
#include "services/UserADLimitInfo.h"

using VexaFramework::Network::NetworkMessageFunctions;

void PopUpLevelRestart::RegisterTemplates() {
    for (bool hard : {false, true}) {
        const char* name = hard ? NAME_HARD : NAME;
        if (engine::World::HasTemplate(name))
            continue;
        engine::World::RegisterTemplate(name, [hard](engine::GameObject& root) {
            root.AddComponent<PopUpLevelRestart>()->Build(root, hard);
        });
    }
}

void PopUpLevelRestart::Build(engine::GameObject& root, bool hard) {
    using namespace VexaFramework::Popup;
    isHard = hard;
    PopupFrameStyle style;
    style.title = IngameText::Get("UI_Ingame_Restart_Title", "Level Failed");
    style.message = "";
    style.buttons = {IngameText::Get("UI_Ingame_Restart_Play", "Try Again"),
                     IngameText::Get("UI_Common_Close", "Close")};
    style.panelSize = {1100, 760};
    if (hard)
        style.titleBarColor = {0.78f, 0.22f, 0.26f, 1};
    PopupFrame frame = BuildPopupFrame(root, style);
    // The frame's message text is reused as the level line; it is built empty and SetLevelInfo
    // writes it.
    uiTitleLocal = engine::WeakRef<engine::Text>(frame.message);
    engine::RectTransform::Ensure(frame.message->gameObject())->set_anchoredPosition({0, 210});
    engine::RectTransform::Ensure(frame.message->gameObject())->set_sizeDelta({900, 80});
    _goals = LevelGoalRows::Build(*frame.panel, 4, {0, 60});
    // The start-booster toggles sit between the goals and the buttons.
    engine::Image* boosters = BuildImage(*frame.panel, "Boosters", "", {0, -110}, {700, 120}, {0, 0, 0, 0});
    boosters->raycastTarget = false;
    boosterPanel = engine::WeakRef<engine::GameObject>(boosters->gameObject());
    UIBooster::CreateThree(boosters->gameObject());

    engine::Image* adPanel = BuildImage(root, "ADButtonPanel", "", {0, -470}, {520, 130}, {0, 0, 0, 0});
    adPanel->raycastTarget = false;
    ADButtonPanel = engine::WeakRef<engine::GameObject>(adPanel->gameObject());
    engine::Button* adButton =
        BuildLabelButton(*adPanel->gameObject(), "btnAdActive",
                         IngameText::Get("UI_Ingame_Restart_WatchAD", "Video: +3 Moves"), {0, 0}, {520, 120},
                         {0.30f, 0.70f, 0.40f, 1});
    btnAdActive = engine::WeakRef<engine::Button>(adButton);
    // A grey twin in the same place as the video button. It has no listener, and CheckNetworkForAd
    // shows one of the two at a time.
    engine::Image* adDisabled = BuildImage(*adPanel->gameObject(), "btnAdDisable", "ui_button", {0, 0},
                                           {520, 120}, {0.55f, 0.55f, 0.55f, 1});
    BuildText(*adDisabled->gameObject(), "Label",
              IngameText::Get("UI_Ingame_Restart_WatchAD", "Video: +3 Moves"), {0, 0}, {520, 120}, 40,
              engine::Color::white());
    btnAdDisable = engine::WeakRef<engine::GameObject>(adDisabled->gameObject());
    adDisabled->gameObject()->SetActive(false);

    for (engine::Button* b : frame.buttons) buttons.emplace_back(b);
    buttons.emplace_back(adButton);
    frame.buttons.front()->onClick.AddListener(this, [this] { OnStartLevel(); });
    frame.buttons.back()->onClick.AddListener(this, [this] { BtnCloseClickHandler(); });
    adButton->onClick.AddListener(this, [this] { ShowRewardAD(); });
}

void PopUpLevelRestart::OnEnable() {
    RefreshADButtonPanel();
    // Blocks the back key while the popup is up. PlayPopupOutAnimation and OnDisable both release
    // it, so a new way of leaving must pass through one of them.
    services->backKey().bBlockButton = true;
}

void PopUpLevelRestart::RefreshADButtonPanel() {
    // The whole panel goes once the limit for this video is reached, whatever the network state;
    // the choice between live and grey button matters only while the panel is shown.
    if (engine::GameObject* panel = ADButtonPanel.Get())
        panel->SetActive(!services->adLimits().IsLimited(SPEC_AD_ID::START_3_MOVE));
}

void PopUpLevelRestart::PlayPopupInAnimation() {
    // The template's parts exist only after its first enable.
    RefreshADButtonPanel();
    // Level line, goals and network state are refreshed on each showing, before the drop starts,
    // so the popup comes in already filled.
    if (NestwellGlobalDataStorage* store = services->existingLevelStore())
        SetLevelInfo(store->loadLevelData);
    CheckNetworkForAd();
    PopUpForIngame::PlayPopupInAnimation();
}

void PopUpLevelRestart::OnDisable() {
    // A popup taken away without its out-animation (a scene reload) gives the back key back too.
    if (BackButtonHandler* back = services->existingBackKey())
        back->bBlockButton = false;
}

VexaFramework::Popup::PopupSequence PopUpLevelRestart::PlayPopupOutAnimation() {
    services->backKey().bBlockButton = false;
    dicGoalData.clear();
    return PopUpForIngame::PlayPopupOutAnimation();
}

void PopUpLevelRestart::SetLevelInfo(const LevelData& level) {
    // With gid 12 the fallback text "Level {0}" becomes "Level 12".
    if (engine::Text* title = uiTitleLocal.Get())
        title->set_text(
            VexaFramework::FormatComposite(IngameText::Get("UI_Lobby_Level", "Level {0}"), level.gid));
    // The goals as the level parsed them (a repeated code keeps its last count).
    GoalTable goals;
    // Without a board scene or its state the goals stay empty and the rows are shown for an empty
    // table.
    if (const IngameDataStorage* storage = Scene() ? Scene()->state() : nullptr)
        goals = storage->goalBlocks;
    dicGoalData.clear();
    for (const auto& [code, count] : goals) dicGoalData[code] = count;
    _goals.Show(goals);
}

void PopUpLevelRestart::CheckNetworkForAd() {
    const bool offline = VexaFramework::GlobalFunctions::IsOffline();
    if (engine::Button* live = btnAdActive.Get())
        live->gameObject()->SetActive(!offline);
    if (engine::GameObject* disabled = btnAdDisable.Get())
        disabled->SetActive(offline);
}

void PopUpLevelRestart::OnStartLevel() {
    if (_starting)
        return;
    // The life is taken here, before anything is reported. On failure _starting is still false, so
    // the player can get a life and press again.
    if (!services->lives().UseLife()) {
        myLog.LogError("라이프 부족");
        ShowLifePopup();
        return;
    }
    // Set before the request goes out: from here on further presses and the close button do
    // nothing, and the boosters chosen here survive the close.
    _starting = true;
    DisableColliders();
    services->blocker().ShowGameEnterEffect();
    NestwellGlobalDataStorage* store = services->existingLevelStore();
    const int32_t gid = store ? store->loadLevelData.gid : 0;
    // The failed try's prediction end event goes before the new try's start event.
    if (store)
        LevelEndReport::SendPredictionEndSession(*store);
    // Installed before Net_LevelStart, so the hook is in place when that start is sent.
    LevelStartPopup::InstallStartChoicesHook();
    // The answer may come after the popup or the board has gone, so both are held weakly and
    // checked apart; the scene is loaded even if neither is left.
    engine::WeakRef<PopUpLevelRestart> self(this);
    engine::WeakRef<GameManager> game(Scene() ? Scene()->game() : nullptr);
    // Whatever the answer, the level starts again: a failed report is kept and sent later.
    NetworkMessageFunctions::Net_LevelStart(gid, [self, game](bool) {
        if (PopUpLevelRestart* popup = self.Get())
            popup->Close();
        if (GameManager* gm = game.Get())
            gm->LevelFinish(GAME_FINISH_TYPE::RESTART);
        const std::string scene = ToSceneName(EnumSceneNames::Ingame_LandScape);
        if (engine::World::HasScene(scene))
            engine::World::Current().LoadSceneAsync(scene);
    });
}

void PopUpLevelRestart::ShowLifePopup() {
    auto* library = services->library();
    if (!library)
        return;
    // The stored value 1 leads to the popup that sells lives; 0, also the default when nothing is
    // stored, leads to the bonus life.
    const bool bonusTaken = engine::Preferences::Shared().GetInt("BonusLifeKey", 0) == 1;
    services->popups().ShowPopup(bonusTaken ? library->BuyLifePopup : library->BonusLifePopup);
}

void PopUpLevelRestart::ShowRewardAD() {
    // Lives come first: without one the retry after the video could not start, so the player is
    // not sent to watch it.
    if (services->lives().CurrentLifeCount() <= 0) {
        ShowLifePopup();
        return;
    }
    if (VexaFramework::GlobalFunctions::IsOffline()) {
        PopUpHelper::PopUpNetworkError();
        return;
    }
    if (services->adLimits().IsLimited(SPEC_AD_ID::START_3_MOVE))
        return;
    myLog.Log("OnADRewardButton button");
    // No taps while the video is pending, so the retry cannot be started a second way; the result
    // continues in RewardADResult.
    DisableColliders();
    engine::WeakRef<PopUpLevelRestart> self(this);
    RewardADOffer::Request(Enum_AD_Type::move3_Popup_Ingame, [self](bool result) {
        if (PopUpLevelRestart* popup = self.Get())
            popup->RewardADResult(result);
    });
}

void PopUpLevelRestart::RewardADResult(bool result) {
    if (result) {
        NetworkMessageFunctions::Net_ADView(VexaFramework::Network::TO_SERVER_LOG_ADID::ADD_3_MOVE);
        services->adLimits().InCreaseViewCount(SPEC_AD_ID::START_3_MOVE);
        // Must be set before OnStartLevel, since the mark has to be in the store when the new
        // board is loaded.
        if (NestwellGlobalDataStorage* store = services->existingLevelStore())
            store->ShownAdd3moveRewardAD = true;
    } else {
        myLog.LogError("광고 보상 획득 실패.");
    }
    // With or without the bonus, the level starts again; the bonus is paid on the new board.
    OnStartLevel();
}

void PopUpLevelRestart::BtnCloseClickHandler() {
    if (_starting)
        return;
    // Tells OnPopupClosed that this is a real close and not a restart, so the closed action is
    // kept.
    IsCloseCliecked = true;
    Close();
}

// Automatic play declines whatever the argument says, by the same path as the close button; during
// a restart that path does nothing.
void PopUpLevelRestart::Answer(bool) {
    _answered = true;
    BtnCloseClickHandler();
}

void PopUpLevelRestart::OnPopupClosed() {
    // Boosters chosen here and left by closing are neither reported nor placed at a later start.
    if (NestwellGlobalDataStorage* store = services->existingLevelStore(); !_starting && store)
        store->ClearStartChoices();
    // A restart closes the popup too, but the caller's action belongs to leaving by the button. It
    // has to be dropped before the base's OnPopupClosed runs.
    if (!IsCloseCliecked)
        OnPopupClosedAction = nullptr;
    PopUpForIngame::OnPopupClosed();
    // Reset last, after the check above has used it, so a later showing does not start out as
    // closed by the button.
    IsCloseCliecked = false;
}
