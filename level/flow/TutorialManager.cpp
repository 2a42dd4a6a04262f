/*
 * Picks the current level's rows out of the game data and walks the player through them one at a
 * time. Check stores the callback and loads the rows, ShowTutorial puts the row at
 * currentDataIndex on show, and CompleteCurrentTutorial ends it, either moving on at once or
 * leaving that to DropCompleteAndCheckNextTutorial. Two flags carry the state: _isInit means rows
 * are loaded, _isTutorialPlaying means a step is on show. Loaded but not playing is the wait
 * between an action step and the next one. CompleteAllTutorial resets both flags and runs the
 * callback.
 */
#include "level/flow/TutorialManager.h"

#include <algorithm>

#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "engine/core/GameObject.h"
#include "level/flow/BoardSceneContext.h"
#include "level/flow/IngameDataStorage.h"
#include "level/ui/UIIngameTutorialView.h"

namespace Ingame {

namespace {

// Every cell a position text names is a cell of this board (an empty text names none). A text
// that does not parse names no cell either.
bool NamesOnlyBoardCells(const std::string& positions) {
    if (positions.empty())
        return true;
    const MapDataManager* map = MapDataManager::Instance();
    const std::vector<Coordi> cells = TutorialIngameRow::ParsePositions(positions);
    // Without this check a text with no readable entry would run the loop zero times and count as
    // valid.
    if (cells.empty())
        return false;
    // One missing cell, or a missing map, fails the whole text. Entries the parser skipped are not
    // seen here, so "3_4^x" passes when the board has cell 3_4.
    for (const Coordi& at : cells)
        if (!map || !map->getTileSlot(at.col, at.row))
            return false;
    return true;
}

}  // namespace

bool TutorialManager::IsPlayableRow(const TutorialIngameData& row) {
    return NamesOnlyBoardCells(row.finger_position) && NamesOnlyBoardCells(row.text_location_y) &&
           NamesOnlyBoardCells(row.blocker_position);
}

std::vector<TutorialIngameData> TutorialManager::GetTargetTutorials(int32_t gid) const {
    std::vector<TutorialIngameData> rows;
    for (const TutorialIngameData& row : gameTutorialRows) {
        if (row.gid != gid || row.t_type == TutorialIngameRow::ITEM_TUTORIAL_TYPE)
            continue;
        // A step that points at cells this board does not have could not be shown or done (an
        // action step would wait for a swap no one can make): it is left out.
        if (!IsPlayableRow(row))
            continue;
        rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const TutorialIngameData& a, const TutorialIngameData& b) {
        return a.order < b.order;
    });
    return rows;
}

void TutorialManager::Check(std::function<void()> onComplete) {
    OnTutorialComplete = std::move(onComplete);
    InitData();
    // With no rows InitData has already run the callback through CompleteAllTutorial, so there is
    // nothing left to show.
    if (!_isInit)
        return;
    ShowTutorial();
}

void TutorialManager::InitData() {
    IngameDataStorage* storage = sceneContext ? sceneContext->state() : nullptr;
    targetDatas =
        storage ? GetTargetTutorials(storage->loadedLevelData.gid) : std::vector<TutorialIngameData>{};
    if (targetDatas.empty()) {
        CompleteAllTutorial();
        return;
    }
    // The rows are sorted, so front and back hold the lowest and highest order. Stepping goes by
    // index, so gaps or ties in the order values do no harm.
    currentOrder = targetDatas.front().order;
    endOrder = targetDatas.back().order;
    _isInit = true;
}

void TutorialManager::ShowTutorial() {
    if (currentDataIndex < 0 || static_cast<size_t>(currentDataIndex) >= targetDatas.size())
        return;
    _isTutorialPlaying = true;
    // A copy, so GetCurrentData still has the last step after CompleteAllTutorial clears
    // targetDatas.
    currentData = targetDatas[static_cast<size_t>(currentDataIndex)];
    ParseTouchTargetTiles();
    if (UIIngameTutorialView* view = tutorialView.Get()) {
        view->gameObject()->SetActive(true);
        view->Show(currentData);
    }
}

void TutorialManager::ParseTouchTargetTiles() {
    // Cleared before the early return: a step without finger cells must not keep the previous
    // step's cells touchable.
    touchTargetTiles.clear();
    MapDataManager* map = sceneContext ? sceneContext->map() : nullptr;
    if (!map || currentData.finger_position.empty())
        return;
    for (const Coordi& at : TutorialIngameRow::ParsePositions(currentData.finger_position))
        if (TileSlot* cell = map->getTileSlot(at.col, at.row))
            touchTargetTiles.push_back(cell);
}

bool TutorialManager::CheckTouchEnableTile(const TileSlot* cell) const {
    return cell &&
           std::find(touchTargetTiles.begin(), touchTargetTiles.end(), cell) != touchTargetTiles.end();
}

// A tap does not end an action step (is_action 1); that needs a direct call to
// CompleteCurrentTutorial.
void TutorialManager::Touch() {
    if (_isTutorialPlaying && currentData.is_action != 1)
        CompleteCurrentTutorial(false);
}

void TutorialManager::CompleteCurrentTutorial(bool wait) {
    // Only while the level's steps run: a late call must not step through rows already done.
    if (!_isInit)
        return;
    isWaitWhileDrop = wait;
    if (UIIngameTutorialView* view = tutorialView.Get())
        view->CompleteCurrentTutorial(wait);
    // Must come before CheckNextTutorial, because ShowTutorial sets the flag again for the next
    // row and clearing it later would mark that new step as not on show.
    _isTutorialPlaying = false;
    if (!wait)
        CheckNextTutorial();
}

void TutorialManager::CheckNextTutorial() {
    ++currentDataIndex;
    // With two rows the index goes from 0 to 1 and shows the second; the next call makes it 2 and
    // completes the tutorial.
    if (static_cast<size_t>(currentDataIndex) < targetDatas.size())
        ShowTutorial();
    else
        CompleteAllTutorial();
}

void TutorialManager::DropCompleteAndCheckNextTutorial() {
    // A drop that ends while a step is on show must not skip that step, and drops after the last
    // step find _isInit false.
    if (_isTutorialPlaying || !_isInit)
        return;
    isWaitWhileDrop = false;
    CheckNextTutorial();
}

void TutorialManager::CompleteAllTutorial() {
    targetDatas.clear();
    if (UIIngameTutorialView* view = tutorialView.Get())
        view->gameObject()->SetActive(false);
    _isInit = false;
    _isTutorialPlaying = false;
    // The callback is taken out of the member before it runs, so it runs at most once, and a new
    // one stored from inside it is not wiped afterwards.
    std::function<void()> callback = std::move(OnTutorialComplete);
    OnTutorialComplete = nullptr;
    if (callback)
        callback();
}

}  // namespace Ingame
