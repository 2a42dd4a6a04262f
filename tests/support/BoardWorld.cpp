/*
 * Builds a board scene in a private world, advances it by fixed frames and reads the cells back as
 * text. Start() must come first, since it fills `scene` and `map`, which the other board calls
 * use; FirstFill() then sets the drops going and waits for them to settle.
 */
#include "tests/support/BoardWorld.h"

#include "board/drops/DropController.h"
#include "board/model/Block.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/TurnCompleteController.h"
#include "engine/core/Random.h"
#include "framework/services/TimeManager.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameDataStorage.h"

namespace testsupport {

const BlockContent& Content() {
    static const BlockContent content = BlockContent::LoadShipped();
    return content;
}

void BoardWorld::SetUp() {
    world.MakeCurrent();
    engine::Random::InitState(_seed);
    // Countdowns are not tied to one test, so they are cleared here and again in TearDown.
    VexaFramework::TimeManager::RemoveAll();
}

void BoardWorld::TearDown() {
    VexaFramework::TimeManager::RemoveAll();
}

void BoardWorld::Start(const LevelData& level) {
    scene = BoardScene::Build(Content());
    scene.StartLevelShown(level);
    map = scene.mapDataManager;
}

void BoardWorld::FirstFill(int maxFrames) {
    scene.gameManager->CheckEmptySlotAndDrop();
    // A fatal failure leaves only this function; the calling test runs on unless it checks for it.
    ASSERT_TRUE(RunUntilTurnComplete(maxFrames)) << "the first fill did not settle";
}

void BoardWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) world.StepFrame(1.0 / 60.0);
}

// Steps before it looks, so at least one frame follows the move that was just made. A finished
// level ends the wait even with steps pending.
bool BoardWorld::RunUntilTurnComplete(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        if (scene.turnComplete->IsTurnComplete() && !scene.drop->isCheckEnable() &&
            scene.gameManager->pendingDelayedSteps() == 0)
            return true;
        if (scene.gameManager->level_finish())
            return true;
    }
    return false;
}

TileSlot* BoardWorld::Cell(int c, int r) const {
    return map->getTileSlot(c, r);
}

std::string BoardWorld::CodeAt(int c, int r) const {
    TileSlot* cell = Cell(c, r);
    if (!cell)
        return "?";
    // Asked before IsEmpty(), so a blocking cell always reads "#" and never ".".
    if (cell->currentState == TILE_SLOT_STATE::BLOCKING)
        return "#";
    return cell->IsEmpty() ? "." : cell->connectedBlock()->code();
}

std::vector<std::string> BoardWorld::Rows() const {
    std::vector<std::string> rows;
    for (int r = 8; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < 9; ++c) line += (c ? " " : "") + CodeAt(c, r);
        rows.push_back(line);
    }
    return rows;
}

int BoardWorld::Moves() const {
    return scene.storage->moveCount.Value();
}

}  // namespace testsupport
