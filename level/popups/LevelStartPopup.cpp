/*
 * Shows a level's goals, boosters and video offer before play, and starts the level. Open gives
 * the popup its level record before it appears; the play-in then copies the record to the level
 * store and fills the title and goal slots. The play button, automatic play and a finished video
 * all meet in OnStartLevel, which closes the popup and calls the static StartLevel. That one
 * spends a life, sends the level-start message and switches to the board scene when the answer
 * comes. Choices made here travel through the level store, where the message hook picks them up.
 */
#include "level/popups/LevelStartPopup.h"

#include "economy/partytime/FX_PartyTimeCharacter.h"

#include <cassert>
#include <exception>
#include <memory>

#include "board/content/BlockContent.h"
#include "data/DataManager.h"
#include "data/defines/EnumSceneNames.h"
#include "data/scenes/SceneController.h"
#include "economy/LifeSystem.h"
#include "engine/core/World.h"
#include "engine/reactive/Observable.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/util/GlobalFunctions.h"
#include "level/flow/IngameText.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "level/ui/UIBooster.h"
#include "net/NetworkClient.h"
#include "net/NetworkMessageFunctions.h"
#include "services/RewardADOffer.h"
#include "services/UserADLimitInfo.h"

using VexaFramework::Network::LevelStartChoices;
using VexaFramework::Network::NetworkClient;
using VexaFramework::Network::NetworkMessageFunctions;

// Builds the view for both templates; `hard` changes the title bar's colour. The listeners are
// registered under the popup and call its methods through the captured pointer.
void LevelStartPopup::Build(engine::GameObject& root, LevelStartPopup* popup, bool hard) {
    using namespace VexaFramework::Popup;
    PopupFrameStyle style{.title = "", .message = "", .buttons = {IngameText::Get("UI_Start_Play", "Play")}};
    style.panelSize = {1100, 800};
    if (hard)
        style.titleBarColor = {0.78f, 0.20f, 0.26f, 1};
    PopupFrame frame = BuildPopupFrame(root, style);
    popup->startPos = {0, BelowScreenY(), 0};
    popup->uiTitleLocal = frame.title;
    engine::Button* play = frame.buttons[0];
    play->onClick.AddListener(popup, [popup] { popup->OnStartLevel(); });
    popup->btnStart = play;
    popup->buttons.emplace_back(play);

    engine::GameObject& panel = *frame.panel;
    engine::Button* close =
        BuildLabelButton(panel, "btnClose", "X", {500, 350}, {90, 90}, {0.55f, 0.30f, 0.25f, 1});
    close->onClick.AddListener(popup, [popup] { popup->Close(); });
    popup->btnClose = close;
    popup->buttons.emplace_back(close);

    const engine::Color ink{0.20f, 0.16f, 0.14f, 1};
    BuildText(panel, "GoalsTitle", IngameText::Get("UI_Start_Goals", "Goals"), {0, 250}, {900, 50}, 38, ink);
    const float slot = 190;
    for (int i = 0; i < LevelStartPopup::GOAL_SLOTS; ++i) {
        // Places the slots 190 apart starting at -285: -285, -95, 95, 285. A row of four is
        // therefore centred on the panel.
        const float x = -slot * 1.5f + slot * static_cast<float>(i);
        engine::GameObject* goal = engine::GameObject::Create("goal" + std::to_string(i), &panel);
        engine::RectTransform::Ensure(goal)->set_anchoredPosition({x, 150});
        engine::RectTransform::Ensure(goal)->set_sizeDelta({slot, 170});
        BuildImage(*goal, "icon", "", {0, 20}, {110, 110}, engine::Color::white())->raycastTarget = false;
        BuildText(*goal, "count", "", {0, -60}, {slot, 50}, 40, ink);
        // Slots start hidden; UISetGoalIcons turns on as many as the level has goals.
        goal->SetActive(false);
        popup->goalObjects.emplace_back(goal);
    }

    const std::array<UIBooster*, 3> toggles = UIBooster::CreateThree(&panel, {0, -30});
    // Party time's character, at the panel's right, announcing the streak's boosters or its loss.
    popup->fxPartyTimeCharacter = FX_PartyTimeCharacter::Build(panel, nullptr);
    for (size_t i = 0; i < toggles.size(); ++i) popup->boosters[i] = toggles[i];

    engine::GameObject* adPanel = engine::GameObject::Create("ADButtonPanel", &panel);
    engine::RectTransform::Ensure(adPanel)->set_anchoredPosition({0, -180});
    engine::RectTransform::Ensure(adPanel)->set_sizeDelta({600, 90});
    const std::string videoLabel = IngameText::Get("UI_Start_Video3Moves", "+3 moves: watch a video");
    engine::Button* adActive =
        BuildLabelButton(*adPanel, "btnAdActive", videoLabel, {0, 0}, {600, 90}, {0.30f, 0.62f, 0.36f, 1});
    // Shares position, size and label with the active button, so the two look like one button
    // changing colour. It has no click handler.
    engine::Button* adDisable =
        BuildLabelButton(*adPanel, "btnAdDisable", videoLabel, {0, 0}, {600, 90}, {0.55f, 0.55f, 0.58f, 1});
    adActive->onClick.AddListener(popup, [popup] { popup->ShowRewardAD(); });
    popup->btnAdActive = adActive;
    popup->btnAdDisable = adDisable;
    popup->ADButtonPanel = adPanel;
    popup->buttons.emplace_back(adActive);
    // Both start hidden until CheckNetworkForAd picks one at play-in.
    adActive->gameObject()->SetActive(false);
    adDisable->gameObject()->SetActive(false);
}

// A name that is already registered keeps its template, so calling this before every opening is
// harmless.
void LevelStartPopup::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(
            NAME, [](engine::GameObject& root) { Build(root, root.AddComponent<LevelStartPopup>(), false); });
    if (!engine::World::HasTemplate(HARD_NAME))
        engine::World::RegisterTemplate(HARD_NAME, [](engine::GameObject& root) {
            Build(root, root.AddComponent<LevelStartPopup>(), true);
        });
}

// Chooses the template by the record's isHardLevel.
LevelStartPopup* LevelStartPopup::Open(const LevelData& level, RunServices& run) {
    RegisterTemplate();
    // The record is known before the popup plays in. The manager hands the made popup as its
    // base, and a template of this name registered first elsewhere may make another popup: only
    // this exact class takes the record.
    auto before = [level](VexaFramework::Popup::PopupBase* made) {
        if (auto* popup = dynamic_cast<LevelStartPopup*>(made))
            popup->levelData = level;
    };
    return run.popups().ShowPopup<LevelStartPopup>(level.isHardLevel ? HARD_NAME : NAME, false, false, false,
                                                   before);
}

// Returns true once the level-start message is on its way, not when the board is loaded. False
// means no life could be spent, and then nothing was stored or sent.
bool LevelStartPopup::StartLevel(const LevelData& level, RunServices& run) {
    LifeSystem& lives = run.lives();
    // The lives may not have been set up yet in this run; they are then loaded from the user's
    // saved data before one is spent.
    if (!lives.IsInitialised())
        lives.Init(DataManager::UserInfo().lifeData);
    if (!lives.UseLife())
        return false;
    NestwellGlobalDataStorage* store = run.levelStore();
    assert(store && "no level store while a level starts");
    // The record and the hook must be in place before the message is sent, since the hook supplies
    // the player's choices for it and the board scene starts from the store.
    store->loadLevelData = level;
    InstallStartChoicesHook();
    run.blocker().ShowGameEnterEffect();
    // The board loads whatever the answer: a report that failed goes on through the catalogue.
    // The answer may come after the caller's scene: it reaches the run's services.
    NetworkMessageFunctions::Net_LevelStart(level.gid, [](bool) {
        // Without a board scene to switch to, the enter effect would stay on screen, so the
        // blocker is closed instead.
        if (engine::World::HasScene(ToSceneName(EnumSceneNames::Ingame_LandScape)))
            VexaFramework::SceneController::SwitchScene(EnumSceneNames::Ingame_LandScape);
        else if (UILoadingBlocker* blocker = RunServices::OfRun().existingBlocker())
            blocker->CloseLoadingBlocker();
    });
    return true;
}

// Installs the function that reports the start choices. It reads the store when it is called, not
// now, so later changes to the choices are included. With no store it reports empty choices.
void LevelStartPopup::InstallStartChoicesHook() {
    NetworkClient::Instance()->messageHooks().levelStartChoices = [run = &RunServices::OfRun()] {
        LevelStartChoices choices;
        const NestwellGlobalDataStorage* store = run->existingLevelStore();
        if (!store)
            return choices;
        // Reports the boosters from the normal table; party-time and unlimited-period ones are not
        // in this list. A rocket goes out as 6 with its tutorial mark.
        for (const auto& [iid, booster] : store->NormalBoosters())
            choices.normalBoosters.push_back({static_cast<int32_t>(iid), booster.IsTutorial});
        choices.ShownAdd3moveRewardAD = store->ShownAdd3moveRewardAD;
        return choices;
    };
}

// Reads goals written as code_count and separated by slashes. "a_5/b_c_7" gives a with "5" and b_c
// with "7", because with three parts the first two form the code. An entry without an underscore
// is skipped, and parts after the third are ignored.
LevelStartPopup::GoalEntries LevelStartPopup::SplitGoalData(const std::string& goalData) {
    GoalEntries goals;
    size_t start = 0;
    // `start` may equal the length, as after a trailing slash; substr then yields an empty entry
    // and the loop ends.
    while (start <= goalData.size()) {
        const size_t slash = goalData.find('/', start);
        const std::string entry =
            goalData.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // An empty entry ends the whole list: "a_5//b_3" gives a alone, and an empty text gives no
        // goals.
        if (entry.empty())
            break;
        std::vector<std::string> parts;
        size_t from = 0;
        for (;;) {
            const size_t under = entry.find('_', from);
            parts.push_back(
                entry.substr(from, under == std::string::npos ? std::string::npos : under - from));
            if (under == std::string::npos)
                break;
            from = under + 1;
        }
        if (parts.size() == 2)
            SetGoal(goals, parts[0], parts[1]);
        else if (parts.size() >= 3)
            SetGoal(goals, parts[0] + "_" + parts[1], parts[2]);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return goals;
}

// Works like a map that remembers insertion order, which is the order the slots show. A repeated
// code keeps its place and takes the newer count; counts are not added.
void LevelStartPopup::SetGoal(GoalEntries& goals, const std::string& code, const std::string& count) {
    for (auto& [known, shown] : goals)
        if (known == code) {
            shown = count;
            return;
        }
    goals.emplace_back(code, count);
}

// Requires a fourth character after the prefix, because ParseGoalData keeps the first four when it
// rebuilds the code. "tsf" alone is refused.
bool LevelStartPopup::CheckSofa(const std::string& code) {
    return code.size() >= 4 && code.compare(0, 3, "tsf") == 0;
}

// Hides the whole video panel once the view limit is reached, whichever of its two buttons is
// active.
void LevelStartPopup::OnEnable() {
    if (engine::GameObject* panel = ADButtonPanel.Get())
        panel->SetActive(!services->adLimits().IsLimited(SPEC_AD_ID::START_3_MOVE));
}

void LevelStartPopup::PrepareLevel() {
    if (NestwellGlobalDataStorage* store = services->levelStore())
        store->loadLevelData = levelData;
    SetLevelInfo(levelData);
}

void LevelStartPopup::PlayPopupInAnimation() {
    gameObject()->SetActive(true);
    // Comes before the animation so that the title and goals are already filled in when the panel
    // slides into view.
    PrepareLevel();
    DefaultPopup::PlayPopupInAnimation();
    // Appended after the base class has set up the sequence, so the popup counts as shown when the
    // movement is over.
    _inAnimation.AppendCallback([this] { _shown = true; });
    CheckNetworkForAd();
    if (FX_PartyTimeCharacter* fx = fxPartyTimeCharacter.Get())
        if (!fx->PlayOnHasBooster())
            fx->PlayOnLossBooster();
}

VexaFramework::Popup::PopupSequence LevelStartPopup::PlayPopupOutAnimation() {
    dicGoalData.clear();
    return DefaultPopup::PlayPopupOutAnimation();
}

void LevelStartPopup::OnPopupClosed() {
    // Closing without starting drops the chosen boosters and the video reward, so they do not
    // carry over to another level. Once a level was started, the board scene still needs them.
    if (NestwellGlobalDataStorage* store = services->existingLevelStore(); !_started && store)
        store->ClearStartChoices();
    DefaultPopup::OnPopupClosed();
}

void LevelStartPopup::SetLevelInfo(const LevelData& level) {
    if (engine::Text* title = uiTitleLocal.Get())
        title->set_text(IngameText::Format(level.isHardLevel ? "UI_Start_TitleHard" : "UI_Start_Title",
                                           level.isHardLevel ? "Hard level {0}" : "Level {0}", {level.gid}));
    ParseGoalData(level.goal_data);
    UISetGoalIcons();
}

void LevelStartPopup::ParseGoalData(const std::string& goalData) {
    // Loaded on first use and kept for later calls. After a failed load the table is still empty,
    // so the next call tries again.
    if (goalCodeTable.codeTable.empty()) {
        try {
            goalCodeTable =
                BlockCodeTable::LoadFromFile(BlockContent::ShippedDirectory() / "goal_codes.json");
        } catch (const std::exception& e) {
            // Without the table every goal shows its own code's icon.
            myLog.LogError("goal code table: {0}", e.what());
        }
    }
    dicGoalData.clear();
    for (auto& [written, count] : SplitGoalData(goalData)) {
        std::string code = written;
        // An empty result means the table has no other code for this goal, and the written one
        // stays.
        if (const std::string& mapped = goalCodeTable.GetDefaultCode(code); !mapped.empty())
            code = mapped;
        if (CheckSofa(code))
            code = code.substr(0, 4) + "g";
        myLog.Log("block:{0}, count:{1}", code, count);
        SetGoal(dicGoalData, code, count);
    }
}

void LevelStartPopup::UISetGoalIcons() {
    size_t i = 0;
    for (const auto& [code, count] : dicGoalData) {
        // Goals beyond the available slots are not shown.
        if (i >= goalObjects.size())
            break;
        if (engine::GameObject* slot = goalObjects[i].Get()) {
            slot->SetActive(true);
            if (auto* icon = slot->GetComponentInChildren<engine::Image>())
                icon->sprite = code;
            if (auto* text = slot->GetComponentInChildren<engine::Text>())
                text->set_text(count);
        }
        ++i;
    }
}

// Hides both buttons first, then shows exactly one: the active one online, the grey one offline.
void LevelStartPopup::CheckNetworkForAd() {
    engine::Button* active = btnAdActive.Get();
    engine::Button* disabled = btnAdDisable.Get();
    if (active)
        active->gameObject()->SetActive(false);
    if (disabled)
        disabled->gameObject()->SetActive(false);
    if (!VexaFramework::GlobalFunctions::IsOffline()) {
        if (active)
            active->gameObject()->SetActive(true);
        return;
    }
    if (disabled) {
        disabled->gameObject()->SetActive(true);
        disabled->set_enabled(false);
    }
}

// `_closing` lets the start through once, whether it comes from a tap, automatic play or the timer
// after a video. It is also set before StartLevel, which therefore does not close the popup a
// second time on failure.
void LevelStartPopup::OnStartLevel() {
    if (_closing)
        return;
    _closing = true;
    if (onStartPressed)
        onStartPressed();
    Close();
    StartLevel(levelData.gid);
}

void LevelStartPopup::StartLevel(int32_t level) {
    // The popup's own record is used for its own level; another number is looked up in the level
    // data and may have no record.
    const LevelData* record =
        level == levelData.gid ? &levelData : DataManager::LevelData().GetLevelData(level);
    if (record && StartLevel(*record, *services)) {
        _started = true;
        return;
    }
    // Reached when there is no record or no life to spend. The popup closes here unless
    // OnStartLevel has already done so.
    myLog.LogError("라이프 부족");
    if (!_closing) {
        _closing = true;
        Close();
    }
}

void LevelStartPopup::ShowRewardAD() {
    if (VexaFramework::GlobalFunctions::IsOffline()) {
        PopUpHelper::PopUpNetworkError();
        return;
    }
    if (services->adLimits().IsLimited(SPEC_AD_ID::START_3_MOVE) || _waitingForVideo)
        return;
    // Stays set until RewardADResult, so repeated taps during the request do not ask for a second
    // video.
    _waitingForVideo = true;
    engine::WeakRef<LevelStartPopup> self(this);
    RewardADOffer::Request(Enum_AD_Type::move3_Popup, [self](bool result) {
        // The video may outlast the popup; its result is then dropped.
        if (LevelStartPopup* popup = self.Get())
            popup->RewardADResult(result);
    });
}

// Handles the end of the video. The level starts either way; a failed video just brings no extra
// moves.
void LevelStartPopup::RewardADResult(bool result) {
    _waitingForVideo = false;
    if (result) {
        NetworkMessageFunctions::Net_ADView(VexaFramework::Network::TO_SERVER_LOG_ADID::ADD_3_MOVE);
        services->adLimits().InCreaseViewCount(SPEC_AD_ID::START_3_MOVE);
        // Must be stored before the level starts, because the hook from InstallStartChoicesHook
        // reads this mark for the level-start message.
        if (NestwellGlobalDataStorage* store = services->levelStore())
            store->ShownAdd3moveRewardAD = true;
    } else {
        myLog.LogError("광고 보상 획득 실패.");
    }
    // Bound to the popup, so the delayed start is cancelled if the popup is destroyed first.
    engine::Observable::Timer(START_AFTER_VIDEO).Subscribe([this] { OnStartLevel(); }).AddTo(this);
}

void LevelStartPopup::Answer(bool acceptOffers) {
    engine::Button* video = btnAdActive.Get();
    // Takes the video only if its button is really visible, which rules out being offline or a
    // hidden panel. ShowRewardAD leads to the start by itself once the result is in, hence the
    // return.
    if (acceptOffers && video && video->gameObject()->activeInHierarchy() &&
        !services->adLimits().IsLimited(SPEC_AD_ID::START_3_MOVE)) {
        ShowRewardAD();
        return;
    }
    OnStartLevel();
}
