#pragma once
// The level-start popup of the lobby ("LevelStartPopup", hard levels "PopUpLevelStartHard"): the
// level's number and up to four goals, the three start-booster toggles, three extra moves for a
// rewarded video, and the start button. Starting spends a life (none during unlimited life;
// nothing starts without one), puts the record into the level store, reports the start with the
// chosen boosters and the watched-video flag, and loads the board scene once the report has been
// answered (either way). Closing it without starting drops the start choices (boosters, pending
// video moves), so that nothing chosen here is reported or placed at a later start.
//
//   LevelStartPopup::Open(*DataManager::LevelData().GetLevelData(level));
//
// Goal lists are read as the level parser reads them: '/' between entries, '_' between code and
// count (a three-part entry joins its first two parts into the code), an empty entry ends the
// list, and a code met again takes the later count in its first place.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/content/BlockCodeTable.h"
#include "data/records/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/popups/DefaultPopup.h"
#include "level/flow/RunServices.h"
#include "level/popups/IAutoAnswerPopup.h"

class FX_PartyTimeCharacter;
class UIBooster;

class LevelStartPopup : public DefaultPopup, public IAutoAnswerPopup {
public:
    static inline const char* const NAME = "LevelStartPopup";
    static inline const char* const HARD_NAME = "PopUpLevelStartHard";
    static constexpr int GOAL_SLOTS = 4;
    static constexpr float START_AFTER_VIDEO = 0.01f;

    // Goal code -> count as written, in the order of the goal list.
    using GoalEntries = std::vector<std::pair<std::string, std::string>>;

    static void RegisterTemplate();
    // Opens the popup for `level` (its hard form for a hard level) through the caller's run
    // services; null without a popup library.
    static LevelStartPopup* Open(const LevelData& level, RunServices& run = RunServices::OfRun());
    // The start itself, on the caller's run services (lives, level store, blocker); false
    // (nothing changed) when no life can be spent.
    static bool StartLevel(const LevelData& level, RunServices& run = RunServices::OfRun());
    // The level-start message reads the store's chosen boosters through this hook (which keeps
    // the run's services: it outlives every scene).
    static void InstallStartChoicesHook();
    // The entries of a goal list (code as written, count text), by the rule above.
    static GoalEntries SplitGoalData(const std::string& goalData);
    // Sets a code's count, keeping the place of a code met before.
    static void SetGoal(GoalEntries& goals, const std::string& code, const std::string& count);
    // Sofa goals ("tsf1", "tsf2") show the icon of their goal code ("tsf1g").
    static bool CheckSofa(const std::string& code);

    // The run's services this popup calls (ad limits, the level store).
    RunServicesRef services;

    // Scene data.
    std::vector<engine::WeakRef<engine::GameObject>> goalObjects;  // each: an image and a text child
    engine::WeakRef<engine::Button> btnAdActive, btnAdDisable, btnStart, btnClose;
    engine::WeakRef<engine::GameObject> ADButtonPanel;
    engine::WeakRef<FX_PartyTimeCharacter> fxPartyTimeCharacter;
    engine::WeakRef<engine::Text> uiTitleLocal;
    std::array<engine::WeakRef<UIBooster>, 3> boosters;
    BlockCodeTable goalCodeTable;
    GoalEntries dicGoalData;
    LevelData levelData;  // the record shown and started
    // Runs when the start button is pressed, before the level starts (the lobby tutorial's step).
    std::function<void()> onStartPressed;

    void OnEnable() override;
    void PlayPopupInAnimation() override;
    // The record to show as the popup plays in (the random popup draws one).
    virtual void PrepareLevel();
    VexaFramework::Popup::PopupSequence PlayPopupOutAnimation() override;
    void OnPopupClosed() override;

    // The start button: closes the popup and starts its level.
    virtual void OnStartLevel();
    void StartLevel(int32_t level);
    void ShowRewardAD();
    void RewardADResult(bool result);
    virtual void SetLevelInfo(const LevelData& level);
    virtual void ParseGoalData(const std::string& goalData);
    void UISetGoalIcons();
    void CheckNetworkForAd();

    // Automatic play starts the level (after the video when it accepts offers).
    bool IsAnswerable() const override { return _shown && !_closing; }
    void Answer(bool acceptOffers) override;

    bool started() const { return _started; }

protected:
    // Builds the popup's parts under `root` (the hard form with its colour).
    static void Build(engine::GameObject& root, LevelStartPopup* popup, bool hard);
    bool _shown = false;
    bool _closing = false;
    bool _started = false;

private:
    bool _waitingForVideo = false;
};
