#pragma once
// The turn step LEVEL_RESULT_CHECK: after every turn's drops and shuffle check it decides
// whether the level is won, lost or goes on. While goal pieces still fly to their goal icons the
// decision is held back and replayed, once, when the last one lands.
//
// A win runs the finale (clear coins), writes the success row, sends the level-end report, lets
// the board disappear and opens the success popup 0.5 s later; its OK finishes the level (back
// to the lobby). The report's answer moves the player on (LevelEndReport). A loss counts, then
// the continue offers come one after another: five moves for 50 jewels, the same again while the
// party-time streak runs, three moves for a video (not twice running); declining the last gives
// the level up: the loss row and report, the restart popup, and when it closes the board
// disappears and the level finishes. A board that cannot be shuffled a fourth time gives up at
// once, with the loss recorded and no offer.
//
// `onResult` is told SUCCESS when the success popup opens and FAIL when the loss is final
// (once per level); `onLevelEndAnswered` when the report's answer has been applied.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/model/LevelResult.h"
#include "board/turn/IController.h"
#include "board/turn/IFlowController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/events/Signal.h"
#include "level/flow/LevelEndReport.h"
#include "level/flow/RunServices.h"

class BoardSceneContext;
class FinaleController;
class GameManager;
class IngameDataStorage;
class NestwellGlobalDataStorage;
class MapAppearAndDisAppearEffect;
class PopUpLevelSuccess;

class LevelResultChecker : public engine::Component, public IController, public IFlowController {
public:
    static constexpr float RESULT_POPUP_DELAY = 0.5f;
    static constexpr int32_t INTERSTITIAL_LEVEL_COUNT_2 = 5;
    static inline const char* const MOVES_ADD_SOUND = "zk_sfx_ui_in_moves_add";
    static inline const char* const LEVEL_MUSIC = "BGM_Ingame";
    static inline const char* const FAIL_JINGLE = "zk_in_popup_fail_jingle";
    static inline const char* const CLEAR_JINGLE = "zk_in_popup_clear_jingle";

    // Registers the templates of the offers and the restart popup (once per process).
    static void RegisterPopups();

    // DEFAULT while the level has no result; spawners, hints and the item recommendation run
    // only then.
    CURRENT_LEVEL_RESULT currentResult = CURRENT_LEVEL_RESULT::DEFAULT;
    // The level's result is final; the drop step completes no turn while it is set.
    bool level_finish = false;

    // The board's appear-and-disappear effect; found on the board root when not set.
    MapAppearAndDisAppearEffect* mapEffect = nullptr;
    FinaleController* finaleController = nullptr;
    // The board scene's services; set in the scene when the checker is made.
    BoardSceneContext* sceneContext = nullptr;
    // The success popup, an object of the board scene shown by the success road.
    PopUpLevelSuccess* popUpLevelSuccess = nullptr;
    // The party-time streak step while party time is on, else 0 (the finale's when not set):
    // above 0, a second five-move offer comes before the video offer.
    std::function<int32_t()> partyTimeStep;
    // Party time keeps the step it shows as lost at the next start.
    std::function<void()> onPartyTimeLoss;
    std::function<void(CURRENT_LEVEL_RESULT)> onResult;
    std::function<void(bool won, LevelEndDelivery delivery)> onLevelEndAnswered;

    bool isLockResultPopUp = false;
    bool _shown3moveAD = false;

    LOGIC_SEQUENCE logicSequence() const override { return LOGIC_SEQUENCE::LEVEL_RESULT_CHECK; }
    void Init() override {}
    void LevelStart() override;
    void LevelFinish() override { level_finish = true; }
    // The decision; the data is not read.
    void execute(const ObserverData& data) override;

    // The turn goes on: TURNCOMPLETE after 20 ms.
    void NextLogic();
    // A goal piece starts its flight to the goal icon: results wait until it has landed.
    void AddCollectingEffect(engine::Object* effect);
    // It has landed (the object may have gone back to its pool already). When it was the last
    // one, a success or failure decided meanwhile goes on from its start.
    void RemoveCollectingEffect(engine::Object* effect);
    size_t CollectingCount() const { return _collectingEffectObject.size(); }
    // A fourth shuffle in a row would be needed: the loss is recorded (statistics, outcome,
    // report) and the level ends, with no offer.
    void ForceGameOverOnCantShuffle();
    // Goals open and no moves left: the loss is counted and the offers begin.
    void LevelFail();
    // Giving up after the last offer was declined: the loss row and report, the interstitial
    // after losses, the restart popup; when it closes the board disappears and the level ends.
    void ExecuteAfterLevelFail();
    // The board disappears; with `IsLevelFinish` the level then finishes (GameManager).
    void PlayDisappearBoardEffect(bool IsLevelFinish);
    // Moves granted by an offer: the result goes back to DEFAULT and play goes on.
    void AddMoves(int32_t moves);

    void Awake() override;

private:
    struct Collecting {
        const engine::Object* object;
        engine::WeakRef<engine::Object> ref;
    };
    void OnFinaleComplete();
    void SuccessRoad();
    void ShowSuccessPopup();
    void OfferMove5();
    void OfferPartyTime();
    void OfferMove3ByAD();
    void AddMove5();
    void AddMove3();
    int32_t PartyTimeStep() const;
    void ShowRestartPopup();
    void CheckCanShowInterstitial();
    void CheckInterstitialAfterLosses();
    void OnBoardHidden();
    void Announce(CURRENT_LEVEL_RESULT result);
    MapAppearAndDisAppearEffect* Effect();
    // The scene's level state and level controller, and the cross-scene level store; null when
    // the checker was made without a scene.
    IngameDataStorage* State() const;
    GameManager* Game() const;
    NestwellGlobalDataStorage* Store() const;
    // The run's services (popups, lives, ad limits, ads, the level store), kept once found.
    RunServices& Run() const;

    std::vector<Collecting> _collectingEffectObject;
    bool _successStarted = false;
    bool _givenUp = false;
    // One-shot listeners: the finale's end and the board's disappearing.
    VexaFramework::Connection _finaleComplete;
    VexaFramework::Connection _boardHidden;
    bool _announced = false;
};
