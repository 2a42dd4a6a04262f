#pragma once
// The in-level tutorial: a few guided steps before play, from the tutorial rows of the game data
// for the level being played. A message step ends with a tap; an action step ends when the player
// swaps the shown cells, and the next step then waits until the board has settled (or shows at
// once when the swap made no match). While it runs the input state is TUTORIAL and only the
// current step's finger cells can be touched. Item tutorial rows (type 2) are skipped here.
//
//   tutorial->gameTutorialRows = rowsOfTheGameData;
//   tutorial->Check([this] { StartPlay(); });  // at once when the level has no step
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "level/flow/BoardSceneContext.h"
#include "level/flow/TutorialIngameRow.h"

class TileSlot;
class UIIngameTutorialView;

namespace Ingame {

class TutorialManager : public engine::Component {
public:
    // The in-level tutorial of the board scene now running.
    static TutorialManager* Instance() { return CurrentSceneService(&BoardSceneContext::tutorial); }

    // Every tutorial row of the game data; the level's are taken by its gid.
    std::vector<TutorialIngameData> gameTutorialRows;
    engine::WeakRef<UIIngameTutorialView> tutorialView;
    // The board scene's services; set in the scene when the manager is made.
    BoardSceneContext* sceneContext = nullptr;

    std::vector<TutorialIngameData> targetDatas;
    TutorialIngameData currentData;
    int32_t currentDataIndex = 0;
    std::vector<TileSlot*> touchTargetTiles;
    bool isWaitWhileDrop = false;
    int32_t currentOrder = 0;
    int32_t endOrder = 0;
    std::function<void()> OnTutorialComplete;

    // Starts the level's tutorial, or calls back at once when it has none.
    void Check(std::function<void()> onComplete);
    // The level start's name for Check.
    void CheckTutorial(std::function<void()> onComplete) { Check(std::move(onComplete)); }
    bool CheckTouchEnableTile(const TileSlot* cell) const;
    // A tap on the tutorial's tap area: completes a message step.
    void Touch();
    // Ends the step on show; with `isWaitWhileDrop` the next step waits for the next settled
    // drop, otherwise it is looked for at once.
    void CompleteCurrentTutorial(bool isWaitWhileDrop);
    // Each finished drop: with no step on show and rows loaded, shows the next step.
    void DropCompleteAndCheckNextTutorial();
    const TutorialIngameData& GetCurrentData() const { return currentData; }
    void RemoveCallBack() { OnTutorialComplete = nullptr; }

    // Every cell the row names (finger, text anchor, lifted cells) is on the board.
    static bool IsPlayableRow(const TutorialIngameData& row);
    // The level's rows: item rows and rows naming cells off the board dropped, ordered by
    // `order` (ties keep the server's order).
    std::vector<TutorialIngameData> GetTargetTutorials(int32_t gid) const;
    void InitData();
    void ShowTutorial();
    void ParseTouchTargetTiles();
    void CheckNextTutorial();
    void CompleteAllTutorial();
    void SendTutorialAppEventForNewUser(int32_t order) {}

    bool IsInit() const { return _isInit; }
    bool IsTutorialPlaying() const { return _isTutorialPlaying; }

private:
    bool _isInit = false;
    bool _isTutorialPlaying = false;
};

}  // namespace Ingame
