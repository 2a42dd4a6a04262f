#pragma once
// A headless board for the special blocks and their combinations, on the manual clock (60 frames
// a second). Boards are written as rows from the top (row 8) down to row 0. Most cases stand on a
// board of wood with three hit points ("ot3"): wood neither falls nor matches, so after a turn
// every cell tells how often it was hit (3 - its hit points, "." once it is gone). The top-left
// corner keeps one possible swap, so that the board is never shuffled or given up.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/model/BlockFactory.h"
#include "board/model/IHPBlock.h"
#include "board/model/SpecialBlock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/board/BoardFixture.h"
#include "tests/support/BoardText.h"
#include "tests/support/GoalDisplayProbe.h"

namespace specialtest {

using Cells = std::vector<std::pair<int, int>>;

// Wood everywhere, and in the top-left corner b1 b1 b4 over b3 b4 b1: the swap (2, 7) up to
// (2, 8) would match, nothing else does.
inline std::vector<std::string> WoodBoard() {
    std::vector<std::string> rows(9, "ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3 ot3");
    rows[0] = "b1 b1 b4 ot3 ot3 ot3 ot3 ot3 ot3";
    rows[1] = "b3 b4 b1 ot3 ot3 ot3 ot3 ot3 ot3";
    return rows;
}

// Stripes of four colours with no three in a row, and the same one possible swap at the top left.
inline std::vector<std::string> Stripes() {
    return testsupport::StripesWithOneSwap();
}
using testsupport::Put;

class SpecialFixture : public boardtest::BoardFixture {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        BoardWorld::SetUp();
        countDowns =
            engine::GameObject::Create("GoalCountDowns")->AddComponent<testsupport::GoalDisplayProbe>();
    }
    // The board scene built, and the probe hearing its goal display.
    void Start(const LevelData& level) {
        BoardWorld::Start(level);
        countDowns->Listen();
    }
    void TearDown() override { BoardWorld::TearDown(); }
    int CountedDown(const std::string& goal) const { return countDowns->CountedDown(goal); }
    int Remaining(const std::string& goal) const {
        const int32_t* left = scene.storage->collectGoals.Find(goal);
        return left ? *left : -1;
    }

    void Play(const std::vector<std::string>& rows, const std::string& goals = "b1_99", int mode = 0,
              const std::string& covers = "", const std::string& tiles = "") {
        LevelData level = boardtest::Record(rows, "", "", 20, goals);
        level.game_mode = mode;
        level.block_cover_data = covers;
        level.tile = tiles;
        Start(level);
        FirstFill();
        ASSERT_TRUE(TurnCompleteController::Current()->IsTurnComplete());
    }

    double Now() const { return engine::Time::time(); }
    void RunSeconds(double seconds) { Step(static_cast<int>(std::lround(seconds * 60.0))); }

    template <class T>
    T* At(int c, int r) const {
        TileSlot* cell = Cell(c, r);
        return cell ? dynamic_cast<T*>(cell->connectedBlock()) : nullptr;
    }
    template <class T>
    T* Make(const std::string& code) {
        return dynamic_cast<T*>(scene.blockFactory->GetBlock(code));
    }

    // How often the wood on a cell was hit: 3 - its hit points; 3 once it is gone; -1 when the
    // cell holds something else.
    int Hits(int c, int r) const {
        Block* b = Cell(c, r)->connectedBlock();
        if (!b)
            return 3;
        auto* hp = dynamic_cast<IHPBlock*>(b);
        return hp && b->code() == "ot" ? 3 - hp->GetHP() : -1;
    }
    // The board as rows from the top: wood as its hit count, "." for an empty cell, "S" for any
    // other piece.
    std::vector<std::string> HitMap() const {
        std::vector<std::string> rows;
        for (int r = 8; r >= 0; --r) {
            std::string line;
            for (int c = 0; c < 9; ++c) {
                if (c)
                    line += ' ';
                if (Cell(c, r)->IsEmpty())
                    line += '.';
                else if (int h = Hits(c, r); h >= 0)
                    line += static_cast<char>('0' + h);
                else
                    line += 'S';
            }
            rows.push_back(line);
        }
        return rows;
    }

    // Steps frames until `done` holds; the seconds that took, or -1 after `maxFrames`.
    double Until(const std::function<bool()>& done, int maxFrames = 1200) {
        const double start = Now();
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return Now() - start;
            Step();
        }
        return done() ? Now() - start : -1;
    }

    testsupport::GoalDisplayProbe* countDowns = nullptr;

    // Steps until each listed cell is empty; the seconds after the start at which each emptied
    // (-1 for one that never did within `maxFrames`).
    std::vector<double> EmptiedAfter(const Cells& cells, int maxFrames = 240) {
        std::vector<double> at(cells.size(), -1);
        const double start = Now();
        for (int i = 0; i <= maxFrames; ++i) {
            for (size_t k = 0; k < cells.size(); ++k)
                if (at[k] < 0 && Cell(cells[k].first, cells[k].second)->IsEmpty())
                    at[k] = Now() - start;
            if (i < maxFrames)
                Step();
        }
        return at;
    }

    // A one-shot timer of `due` seconds started at a frame boundary fires in the first frame at
    // or after `due` (a delay of 0: the next frame); chained timers round up once each.
    static void ExpectAt(double actual, double due, int chained = 1, const std::string& what = "") {
        EXPECT_GE(actual, due - 1e-4) << what;
        EXPECT_LE(actual, due + chained * kFrame + 1e-4) << what;
    }

    // The player's swap of `first` onto `second`; the drop step then runs until it hands the
    // turn on (every cell unlocked, every block at rest, every drop lock released).
    void Swap(int c1, int r1, int c2, int r2) {
        scene.input->ChangeState(INPUT_STATE::DEFAULT);
        scene.input->CheckSelectedTiles(Cell(c1, r1), Cell(c2, r2));
        ASSERT_GT(Until([&] { return Moves() < 20; }, 60), -1) << "the swap spends a move";
    }
    // Frames until the drop step hands on; the seconds that took, or -1.
    double RunUntilHandOn(int maxFrames = 1800) {
        return Until([&] { return !scene.drop->isCheckEnable(); }, maxFrames);
    }
    // Starts the drop step as the turn does after a special block has fired.
    void StartDrop() {
        TurnCompleteController::Current()->StartTurn();
        scene.drop->execute({});
    }
};

}  // namespace specialtest
