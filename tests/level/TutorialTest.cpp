// The in-level tutorial: step order, message and action steps, the wait for the drop, its view.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "NestwellPaths.h"

#include <nlohmann/json.hpp>

#include "LevelPlayFixture.h"
#include "board/drops/DropController.h"
#include "board/turn/InputController.h"
#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/flow/TutorialIngameRow.h"
#include "level/flow/TutorialManager.h"
#include "level/ui/UIIngameTutorialView.h"

namespace levelplay {
namespace {

// With the defaults the row belongs to the level under test: gid 1 and t_type 0. Tests pass
// another gid, or type 2 for an item row, to get a row the manager has to leave out.
TutorialIngameData Row(int order, int isAction, const std::string& key, const std::string& finger = "",
                       int gid = 1, int type = 0) {
    TutorialIngameData row;
    row.gid = gid;
    row.order = order;
    row.is_action = isAction;
    row.text_key = key;
    row.finger_position = finger;
    row.t_type = type;
    return row;
}

class TutorialTest : public LevelPlayFixture {
protected:
    // Start has to run first, because it sets up the scene whose manager and root are used below.
    // The rows are swapped in before a test calls Check, so the tutorial is built from the test's
    // rows. The view and its parts are put together by hand under scene.root.
    void StartWith(std::vector<std::string> rows, std::vector<TutorialIngameData> tutorial) {
        Start(Record(rows));
        manager = Ingame::TutorialManager::Instance();
        ASSERT_NE(manager, nullptr);
        manager->gameTutorialRows = std::move(tutorial);
        engine::GameObject* viewObject = engine::GameObject::Create("TutorialView", scene.root);
        view = viewObject->AddComponent<UIIngameTutorialView>();
        view->finger = engine::GameObject::Create("finger", viewObject);
        view->touchToSkipText = engine::GameObject::Create("touchToSkip", viewObject);
        view->txtDescPanel = engine::GameObject::Create("panel", viewObject);
        view->txtDesc = engine::GameObject::Create("desc", viewObject)->AddComponent<engine::Text>();
        manager->tutorialView = view;
    }
    // The callback counts instead of setting a flag, so a test can tell one completion from two.
    void Check() {
        manager->Check([this] { ++completions; });
    }
    // The dash stands for "no step on screen", so a wait can poll this text without reading a
    // currentData that belongs to no running step.
    std::string Shown() const { return manager->IsTutorialPlaying() ? manager->currentData.text_key : "-"; }

    Ingame::TutorialManager* manager = nullptr;
    UIIngameTutorialView* view = nullptr;
    int completions = 0;
};

TEST_F(TutorialTest, StepsShowInOrderAndOnlyTheLevelsOwnRowsCount) {
    // The rows come out of order on purpose. The gid 2 row has the lowest order, 0, so it would
    // show first if the level were not compared; the type 2 row would show last if item rows were
    // let in.
    StartWith(PlainRows(), {Row(3, 0, "third"), Row(1, 0, "first"), Row(9, 0, "item", "", 1, 2),
                            Row(2, 0, "second"), Row(0, 0, "other level", "", 2)});
    Check();
    std::vector<std::string> seen;
    // The size limit ends the loop if Touch should fail to move on; the list would then hold
    // repeats and the comparison below would fail instead of the test hanging.
    while (manager->IsTutorialPlaying() && seen.size() < 5) {
        seen.push_back(Shown());
        EXPECT_EQ(view->txtDesc->text(), Shown());
        manager->Touch();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(view->gameObject()->activeSelf());
    manager->Touch();
    manager->CompleteCurrentTutorial(false);
    manager->DropCompleteAndCheckNextTutorial();
    EXPECT_EQ(completions, 1) << "late calls after the end change nothing";
}

TEST_F(TutorialTest, ALevelWithoutStepsStartsPlayAtOnce) {
    // The single row has the right gid but the item type, so no step is left for the level. Check
    // must then call the completion itself, as no Touch will ever come to do it.
    StartWith(PlainRows(), {Row(1, 0, "item only", "", 1, 2)});
    Check();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(manager->IsInit());
}

TEST_F(TutorialTest, AnActionStepWaitsForTheDropAndOnlyItsCellsCanBeTouched) {
    StartWith(PlainRows(),
              {Row(1, 1, "swap", "0_0^1_0"), Row(2, 0, "well done"), Row(3, 1, "again", "4_4^4_5")});
    Check();
    EXPECT_EQ(Shown(), "swap");
    // The finger text doubles as the list of touchable cells: "0_0^1_0" is split at ^ into the
    // cells 0_0 and 1_0, so 2_0 is refused.
    EXPECT_TRUE(manager->CheckTouchEnableTile(Cell(0, 0)));
    EXPECT_TRUE(manager->CheckTouchEnableTile(Cell(1, 0)));
    EXPECT_FALSE(manager->CheckTouchEnableTile(Cell(2, 0)));
    manager->Touch();
    EXPECT_EQ(Shown(), "swap") << "taps do not end an action step";

    // Passing true ends the step but holds back the next one: the wait flag goes up and nothing
    // shows until the drop is reported as complete.
    manager->CompleteCurrentTutorial(true);
    EXPECT_TRUE(manager->isWaitWhileDrop);
    EXPECT_FALSE(manager->IsTutorialPlaying());
    EXPECT_FALSE(view->gameObject()->activeSelf()) << "the view hides while the board drops";
    manager->DropCompleteAndCheckNextTutorial();
    EXPECT_FALSE(manager->isWaitWhileDrop);
    EXPECT_EQ(Shown(), "well done");
    EXPECT_TRUE(view->gameObject()->activeSelf());
    // The wait flag is already down here, so this report must not skip "well done". Drops also
    // finish at times when no step is waiting for them.
    manager->DropCompleteAndCheckNextTutorial();
    EXPECT_EQ(Shown(), "well done") << "later drops do nothing while a step shows";

    manager->Touch();
    EXPECT_EQ(Shown(), "again");
    // An action swap that makes no match: the matching step ends the wait at once.
    manager->CompleteCurrentTutorial(true);
    // The true call has raised the wait, and this false call stands for the matching step that
    // finds nothing to drop. "again" was the last row, so ending the wait runs the completion
    // callback instead of showing a step.
    manager->CompleteCurrentTutorial(false);
    EXPECT_EQ(completions, 1);
}

TEST_F(TutorialTest, TheBoardsSwapEndsTheActionStepAndItsDropShowsTheNext) {
    std::vector<std::string> rows = PlainRows();
    // rows[8] is board row 0, the bottom one. Swapping 0_0 and 1_0 turns b1 b2 b1 b1 into b2 b1 b1
    // b1, a match of three in columns 1 to 3, so a real drop follows.
    rows[8] = "b1 b2 b1 b1 b3 b4 b1 b2 b3";
    if (getenv("MATCH"))
        rows[3] = "b3 b4 b1 b1 b3 b4 b1 b2 b3";
    StartWith(rows, {Row(1, 1, "swap", "0_0^1_0"), Row(2, 0, "well done")});
    // This test does not go through the level start, so it ends the turn and sets the tutorial
    // input state by hand before the swap. LevelOneTutorialTest reaches the same input state
    // through the game manager.
    TurnCompleteController::Current()->EndTurnWithoutSteps();
    scene.input->ChangeState(INPUT_STATE::TUTORIAL);
    Check();
    scene.input->CheckSelectedTiles(Cell(0, 0), Cell(1, 0));
    // The test itself never calls CompleteCurrentTutorial or DropCompleteAndCheckNextTutorial: the
    // board's own turn has to make both calls, first at the swap's end and then when the drop has
    // settled.
    ASSERT_TRUE(RunUntil([&] { return manager->isWaitWhileDrop; }, 60))
        << "the swap's end completes the step";
    EXPECT_EQ(Shown(), "-");
    ASSERT_TRUE(RunUntil([&] { return Shown() == "well done"; }, 600))
        << "the settled drop shows the next step";
    manager->Touch();
    EXPECT_EQ(completions, 1);
}

TEST_F(TutorialTest, TheViewPlacesItsPanelHandAndHint) {
    TutorialIngameData below = Row(1, 0, "below", "2_3^3_3");
    below.text_location = 1;
    below.text_location_y = "4_4";
    // Of the three entries "x_1" has no number for its column, so two cells are lifted. Lifting
    // shows as a local z of -1, and the Touch at the end must put it back to 0.
    below.blocker_position = "2_3^3_3^x_1";
    StartWith(PlainRows(), {below});
    Check();
    const engine::Vector3 anchor = Cell(4, 4)->gameObject()->transform().position();
    // With text_location 1 the panel hangs 2 units below the cell named in text_location_y, here
    // 4_4.
    EXPECT_FLOAT_EQ(view->txtDescPanel->transform().position().y, anchor.y - 2);
    EXPECT_EQ(view->floatedTiles.size(), 2u) << "a malformed cell entry is skipped";
    EXPECT_EQ(Cell(2, 3)->gameObject()->transform().localPosition().z, -1.0f);

    engine::GameObject* hand = view->finger.Get();
    std::vector<bool> visible;
    // Half-way through each 1 s pass (frames of 0.25 s).
    for (int pass = 0; pass < 3; ++pass) {
        // The first pass runs 2 frames, to 0.5 s; the later ones run 4, so the hand is read at
        // 0.5, 1.5 and 2.5 s, away from the moments where it switches. The last reading is also
        // past the 2 s the tap hint needs.
        for (int i = 0; i < (pass == 0 ? 2 : 4); ++i) world.StepFrame(0.25);
        visible.push_back(hand->activeSelf());
    }
    EXPECT_EQ(visible, (std::vector<bool>{true, false, true})) << "the hand shows every other pass";
    EXPECT_TRUE(view->touchToSkipText->activeSelf()) << "the tap hint shows 2 s into a message step";

    manager->Touch();
    EXPECT_EQ(Cell(2, 3)->gameObject()->transform().localPosition().z, 0.0f);
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(TutorialTest, StepsNamingCellsOffTheBoardAreLeftOut) {
    // Columns and rows run from 0 to 8. Each of the three bad rows breaks a different field: the
    // finger reaches column 9, the text anchor row 9, and the lifted cell column -1. One cell off
    // the board is enough to drop the whole step.
    TutorialIngameData offFinger = Row(2, 1, "finger off", "8_4^9_4");
    TutorialIngameData offAnchor = Row(3, 0, "anchor off");
    offAnchor.text_location_y = "4_9";
    TutorialIngameData offLifted = Row(4, 0, "lifted off");
    offLifted.blocker_position = "-1_2";
    StartWith(PlainRows(), {Row(1, 0, "first"), offFinger, offAnchor, offLifted, Row(5, 0, "last")});
    Check();
    std::vector<std::string> seen;
    // The limit is one more than the five rows given, so a wrongly kept step would still be listed
    // in full.
    while (manager->IsTutorialPlaying() && seen.size() < 6) {
        seen.push_back(Shown());
        manager->Touch();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(completions, 1);
}

TEST_F(TutorialTest, TheHandHidesWhenOneOfItsCellsIsMissing) {
    StartWith(PlainRows(), {});
    // The row goes straight to the view, because the manager leaves out steps with cells off the
    // board. Cell 3_4 exists but 12_4 does not, and one missing end hides the hand.
    view->Show(Row(1, 0, "missing", "3_4^12_4"));
    EXPECT_FALSE(view->finger->activeSelf());
    view->Show(Row(1, 0, "both", "3_4^4_4"));
    EXPECT_TRUE(view->finger->activeSelf());
}

TEST_F(TutorialTest, EveryShippedLevelStepFitsItsLevelsBoard) {
    const std::filesystem::path content(NESTWELL_CONTENT_DIR);
    std::ifstream file(content / "gamedata" / "game_info.json");
    const nlohmann::json info = nlohmann::json::parse(file);
    size_t checked = 0;
    for (const nlohmann::json& json : info.at("tutorialIngameList")) {
        const TutorialIngameData row = TutorialIngameRow::FromJson(json, "game_info.json");
        // Item rows are not tied to a level's board, so their gid is not used to look up a level
        // file.
        if (row.t_type == TutorialIngameRow::ITEM_TUTORIAL_TYPE)
            continue;
        char name[32];
        // The gid is padded to four digits, so gid 1 opens level_0001.json. The longest int still
        // fits the 32 bytes.
        std::snprintf(name, sizeof name, "level_%04d.json", row.gid);
        Start(LevelData::LoadFromFile(content / "levels" / name));
        // IsPlayableRow takes just the row and judges it against the board now running, which is
        // why the row's own level is started first.
        EXPECT_TRUE(Ingame::TutorialManager::IsPlayableRow(row)) << "tutorial row " << row.tid;
        // The scene is destroyed and the world stepped before the next Start, so two levels do not
        // stand side by side.
        engine::Destroy(scene.root);
        Step(2);
        ++checked;
    }
    // Without this the test would pass on an empty list, or on one that holds nothing but item
    // rows.
    EXPECT_GT(checked, 0u);
}

TEST(TutorialRowTest, CellListsSkipMalformedEntries) {
    EXPECT_EQ(TutorialIngameRow::ParsePositions("3_4^4_4"), (std::vector<Coordi>{{3, 4}, {4, 4}}));
    // Split at ^, the text gives 3_4, an empty entry, a_1, 5 and 6_-. The last four lack a
    // separator or a number, so the first alone is kept.
    EXPECT_EQ(TutorialIngameRow::ParsePositions("3_4^^a_1^5^6_-"), (std::vector<Coordi>{{3, 4}}));
    EXPECT_TRUE(TutorialIngameRow::ParsePositions("").empty());
}

}  // namespace
}  // namespace levelplay

namespace levelplay {
namespace {

// Level 1 as it ships, with its tutorial rows from the shipped game info, played through the
// level start of the game manager: the first fill, the tutorial, then play.
class LevelOneTutorialTest : public TutorialTest {
protected:
    // Just the blocks are replaced; moves, goals and the rest stay as shipped. The rows of all
    // levels are handed over and the manager picks its own. The view's parts stay unset, so tests
    // here look at the manager and not at the view.
    void StartLevelOne(const std::vector<std::string>& rows) {
        const std::filesystem::path content(NESTWELL_CONTENT_DIR);
        LevelData level = LevelData::LoadFromFile(content / "levels" / "level_0001.json");
        level.block_data = BlockData(rows);
        std::vector<TutorialIngameData> tutorial;
        std::ifstream file(content / "gamedata" / "game_info.json");
        const nlohmann::json info = nlohmann::json::parse(file);
        for (const nlohmann::json& json : info.at("tutorialIngameList"))
            tutorial.push_back(TutorialIngameRow::FromJson(json, "game_info.json"));
        Start(level);
        manager = Ingame::TutorialManager::Instance();
        manager->gameTutorialRows = std::move(tutorial);
        engine::GameObject* viewObject = engine::GameObject::Create("TutorialView", scene.root);
        view = viewObject->AddComponent<UIIngameTutorialView>();
        manager->tutorialView = view;
    }
    // A finished turn alone is not enough: a drop check may still be due or a delayed step still
    // queued, and either could change the board after the test has read it.
    bool Settled() const {
        return scene.turnComplete->IsTurnComplete() && !scene.drop->isCheckEnable() &&
               scene.gameManager->pendingDelayedSteps() == 0;
    }
    int EmptyCells() const {
        int empty = 0;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r) empty += CodeAt(c, r) == ".";
        return empty;
    }
};

TEST_F(LevelOneTutorialTest, TheShownSwapIsPlayedAndTheFirstTurnSettles) {
    // A board with one move elsewhere (bottom left); the tutorial's cells 3_4 and 4_4 hold b4 and b1.
    std::vector<std::string> noMatch = PlainRows();
    // The bottom row keeps a swap of 0_0 and 1_0 that makes three b1, which the player's own turn
    // uses at the end. The tutorial's swap lies higher up, in row 4.
    noMatch[8] = "b1 b2 b1 b1 b3 b4 b1 b2 b3";
    // The same with b1 twice above 3_4: the shown swap makes a column of three.
    const std::vector<std::string> match =
        testsupport::Put(testsupport::Put(noMatch, 3, 5, "b1"), 3, 6, "b1");
    const struct {
        const char* name;
        std::vector<std::string> rows;
        // A swap without a match is free and one with a match costs a move, yet both must end the
        // action step.
        int movesSpent;
    } cases[] = {{"swap without a match", noMatch, 0}, {"swap with a match", match, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevelOne(c.rows);
        const int moves = Moves();
        FirstFill();
        // Nothing calls Check here; the level start has to begin the tutorial once the first fill
        // is over.
        ASSERT_TRUE(RunUntil([&] { return manager->IsTutorialPlaying(); }, 600)) << "level 1 has a tutorial";
        EXPECT_EQ(scene.input->CurrentState, INPUT_STATE::TUTORIAL);
        EXPECT_EQ(Shown(), "TUTORIAL_LEVEL1_SWAP");
        manager->Touch();
        ASSERT_EQ(Shown(), "TUTORIAL_LEVEL1_ACTION");
        EXPECT_FALSE(manager->CheckTouchEnableTile(Cell(0, 0))) << "only the shown cells";

        scene.input->CheckSelectedTiles(Cell(3, 4), Cell(4, 4));
        ASSERT_TRUE(RunUntil([&] { return Settled() && Shown() == "TUTORIAL_LEVEL1_GOALS"; }))
            << "the swap's turn settles and the last step shows";
        EXPECT_EQ(EmptyCells(), 0);
        EXPECT_EQ(Moves(), moves - c.movesSpent);
        manager->Touch();
        ASSERT_TRUE(RunUntil([&] { return Settled(); }));
        EXPECT_FALSE(manager->IsInit());
        EXPECT_EQ(scene.gameManager->currentState(), IN_GAME_STATE::PLAYING);
        EXPECT_EQ(scene.input->CurrentState, INPUT_STATE::DEFAULT);

        // The player's first own turn is played and settles too.
        scene.input->CheckSelectedTiles(Cell(0, 0), Cell(1, 0));
        // The swap needs these steps to open a turn. Polling Settled at once could still see the
        // quiet board from before and end the wait too early.
        Step(2);
        EXPECT_FALSE(Settled()) << "the swap started a turn";
        ASSERT_TRUE(RunUntil([&] { return Settled(); }));
        EXPECT_EQ(EmptyCells(), 0);
        EXPECT_EQ(Moves(), moves - c.movesSpent - 1);
        engine::Destroy(scene.root);
        Step(2);
    }
}

// The message panel and "Tap to continue" stand on the screen, one under the other, on every
// screen shape: a wide screen's canvas is lower than the reference one.
class TutorialViewLayoutTest : public LevelPlayFixture {};

TEST_F(TutorialViewLayoutTest, TheMessageAndTapToContinueStayOnEveryScreenShape) {
    Start(Record(PlainRows(), 12, "b1_2"));
    // This is the view the scene itself brings, not one built by hand, so its real layout is
    // measured. No step is running, so the view and hint are switched on directly.
    UIIngameTutorialView* view = scene.tutorial->tutorialView.Get();
    ASSERT_NE(view, nullptr);
    view->gameObject()->SetActive(true);
    view->touchToSkipText->SetActive(true);
    const engine::Vector2 shapes[] = {{1280, 720}, {1024, 768}, {1600, 720}, {2400, 1080}};
    for (const engine::Vector2 screen : shapes) {
        engine::Input::SetScreenSize(screen);
        // The layout takes up the new screen size in a frame, so the rectangles are read after a
        // step.
        Step(1);
        SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" +
                     std::to_string(static_cast<int>(screen.y)));
        const engine::Rect tap = engine::RectTransform::Ensure(view->touchToSkipText.Get())->GetScreenRect();
        const engine::Rect panel =
            engine::RectTransform::Ensure(view->txtDesc->transform()->parent()->gameObject())
                ->GetScreenRect();
        for (const engine::Rect& r : {tap, panel})
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= screen.x && r.yMax() <= screen.y);
        // Screen y grows upwards: y is a rectangle's lower edge and yMax its upper one.
        EXPECT_GE(panel.y, tap.yMax()) << "the panel stands above the tap text";
    }
}

}  // namespace
}  // namespace levelplay
