#pragma once
// A headless board for the obstacles, covers and the bring-down item: a record written as rows
// from the top (row 8) down to row 0, with covers, tiles and goals, on the manual clock, with the
// sounds and the goal display's count-downs recorded.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/model/BlockCover.h"
#include "board/model/SpecialBlock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/io/Audio.h"
#include "engine/io/SilentAudioBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/board/BoardFixture.h"
#include "tests/support/BoardText.h"
#include "tests/support/ComboProbe.h"
#include "tests/support/GoalDisplayProbe.h"

namespace obstacletest {

using testsupport::ComboProbe;
using testsupport::GoalDisplayProbe;
using testsupport::Put;

// Stripes of four colours with one possible swap in the top-left corner ((2, 7) up to (2, 8)).
// Tests work away from that corner unless they play that swap.
inline std::vector<std::string> Stripes() {
    return testsupport::StripesWithOneSwap();
}

// The kinds of hit that reach a cell's piece.
enum class Hit { MatchBeside, Special, Item, Wind };

inline const char* Name(Hit hit) {
    switch (hit) {
        case Hit::MatchBeside:
            return "MatchBeside";
        case Hit::Special:
            return "Special";
        case Hit::Item:
            return "Item";
        case Hit::Wind:
            return "Wind";
    }
    return "?";
}

class ObstacleFixture : public boardtest::BoardFixture {
protected:
    void SetUp() override {
        BoardWorld::SetUp();
        engine::Audio::SetBackend(&audio);
        probe = engine::GameObject::Create("GoalDisplayProbe")->AddComponent<GoalDisplayProbe>();
    }
    // The board scene built, and the probe hearing its goal display.
    void Start(const LevelData& level) {
        BoardWorld::Start(level);
        probe->Listen();
    }
    void TearDown() override {
        engine::Audio::SetBackend(nullptr);
        BoardWorld::TearDown();
    }

    // Builds the board and lets the first fill settle.
    void Play(const std::vector<std::string>& rows, const std::string& covers = "",
              const std::string& goals = "b1_99", int mode = 0, const std::string& tiles = "",
              const std::string& generators = "", const std::string& dropRate = "") {
        LevelData level = boardtest::Record(rows, dropRate, generators, 20, goals);
        level.block_cover_data = covers;
        level.tile = tiles;
        level.game_mode = mode;
        level.bringdown_max_count = mode == 1 ? 3 : 0;
        Start(level);
        FirstFill();
        audio.Clear();
    }

    void RunSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    template <class T>
    T* At(int c, int r) const {
        TileSlot* cell = Cell(c, r);
        return cell ? dynamic_cast<T*>(cell->connectedBlock()) : nullptr;
    }
    std::string Sprite(Block* block) const { return block ? block->GetIconSprite() : "?"; }

    int Remaining(const std::string& goal) const {
        const int32_t* left = scene.storage->collectGoals.Find(goal);
        return left ? *left : -1;
    }
    int CountedDown(const std::string& goal) const { return probe->CountedDown(goal); }
    // Starts counting the combo checks of a cell (read with ComboChecks).
    void WatchComboChecks(int c, int r) {
        if (!combo)
            combo = engine::GameObject::Create("ComboProbe")->AddComponent<ComboProbe>();
        combo->Watch(Cell(c, r));
    }
    int ComboChecks(int c, int r) const {
        if (!combo)
            return 0;
        auto it = combo->checks.find(Cell(c, r)->gameObject()->name());
        return it == combo->checks.end() ? 0 : it->second;
    }
    size_t Sounds(const std::string& name) const { return audio.Count(engine::AudioEventKind::Sound, name); }

    // A special block standing nowhere, as the attacker of hits and wind presses.
    SpecialBlock* Attacker(float uniqueID) {
        auto* special = engine::GameObject::Create("attacker")->AddComponent<SpecialBlock>();
        special->uniqueID = uniqueID;
        return special;
    }

    // One hit of that kind on the cell; every special attack and wind press comes from a new
    // special block.
    void Apply(Hit hit, int c, int r) {
        TileSlot* cell = Cell(c, r);
        switch (hit) {
            case Hit::MatchBeside:
                cell->OnMatchingAround();
                break;
            case Hit::Special:
                cell->OnDamageBy(Attacker(nextAttackerId++));
                break;
            case Hit::Item:
                cell->OnDamgeByItem(nullptr);
                break;
            case Hit::Wind:
                if (Block* b = cell->connectedBlock())
                    b->OnDamageByWindPress(Attacker(nextAttackerId++));
                break;
        }
    }

    // Plays a swap through the whole turn; false when the turn does not complete.
    bool Swap(int c1, int r1, int c2, int r2) {
        scene.input->ChangeState(INPUT_STATE::DEFAULT);
        scene.input->CheckSelectedTiles(Cell(c1, r1), Cell(c2, r2));
        return RunUntilTurnComplete();
    }

    engine::SilentAudioBackend audio;
    float nextAttackerId = 100;
    GoalDisplayProbe* probe = nullptr;
    ComboProbe* combo = nullptr;
};

}  // namespace obstacletest
