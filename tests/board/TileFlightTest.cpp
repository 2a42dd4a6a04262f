// The tile layer's effects: the sofa's flight to its goal icon (the goal counts at once, its
// display when the flight lands, and the result waits for it), the ice's break effect, and the
// pipe and its entrances by the tile's place in its run.
#include <map>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/effects/Effector.h"
#include "board/effects/GoalFlights.h"
#include "board/tiles/PipeEntranceOnOff.h"
#include "board/tiles/TileHideSofa.h"
#include "board/tiles/TilePipe.h"
#include "engine/io/Audio.h"
#include "engine/io/SilentAudioBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "level/flow/GameManager.h"
#include "tests/support/GoalDisplayProbe.h"

namespace boardtest {
namespace {

// Drives tile effects on a started board and checks them over time: cells are hit with OnMatching,
// RunSeconds moves the clock, and effect objects, sounds and goal counts are read in between.
// Hitting a sofa's cells lowers the stored goal at once, while the result controller holds the
// flight until it lands and the display counts down; a recording audio backend and a display probe
// make both moments visible. The ice and pipe tests look at the children under a cell or tile
// instead. Start has to run before cells are touched, as it builds the scene.
class TileFlightTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        engine::Audio::SetBackend(&audio);
        probe = engine::GameObject::Create("DisplayProbe")->AddComponent<testsupport::GoalDisplayProbe>();
    }
    void TearDown() override {
        // The backend is a member of this fixture and dies with it, so the engine is given null
        // first; otherwise it would be left with a pointer to a destroyed object.
        engine::Audio::SetBackend(nullptr);
        BoardFixture::TearDown();
    }

    // The board scene built, and the probe hearing its goal display.
    void Start(const LevelData& level) {
        // The base call comes first because the goal display the probe listens to belongs to the
        // scene built there.
        BoardFixture::Start(level);
        probe->Listen();
    }

    LevelData Level(const std::string& tile, const std::string& tileCover, int mode,
                    const std::string& goals) {
        // Four colours, shifted by one from stripe to stripe. Neighbours in a row differ, and so
        // do neighbours in a column, even where the third stripe meets the first again (b3 next to
        // b1 in column 0). The board therefore starts without a line or square that could disturb
        // the tiles before the test's own hits.
        static const char* stripes[3] = {"b1 b2 b3 b4 b1 b2 b3 b4 b1", "b2 b3 b4 b1 b2 b3 b4 b1 b2",
                                         "b3 b4 b1 b2 b3 b4 b1 b2 b3"};
        std::vector<std::string> rows;
        for (int i = 0; i < 9; ++i) rows.push_back(stripes[i % 3]);
        LevelData level = Record(rows, "", "", 20, goals);
        level.tile = tile;
        level.tile_cover_data = tileCover;
        level.game_mode = mode;
        return level;
    }
    // Converts seconds to steps at 60 per second, rounded to the nearest: 0.4 s gives 24 steps.
    // Without the added 0.5, a product just below a whole number would lose a step.
    void RunSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    int CountedDown(const std::string& goal) const {
        // A goal that was never counted down has no entry in the map, which reads as 0 here.
        auto it = probe->countedDown.find(goal);
        return it == probe->countedDown.end() ? 0 : it->second;
    }
    size_t Sounds(const std::string& name) const { return audio.Count(engine::AudioEventKind::Sound, name); }
    // The active children of a cell or tile made from the template `name`.
    static std::vector<engine::GameObject*> Children(engine::Transform& parent, const std::string& name) {
        std::vector<engine::GameObject*> found;
        for (int i = 0; i < parent.childCount(); ++i) {
            engine::GameObject* go = parent.GetChild(i)->gameObject();
            // The name is compared as a prefix, so "FX_Pipe" also finds FX_PipeB. Inactive
            // children are passed over because an effect that has gone back to its pool must not
            // count as playing.
            if (go->activeSelf() && go->name().rfind(name, 0) == 0)
                found.push_back(go);
        }
        return found;
    }

    engine::SilentAudioBackend audio;
    testsupport::GoalDisplayProbe* probe = nullptr;
};

// A 2 by 1 sofa on (4,4) and (5,4), each cell under one ice.
constexpr const char* kSofa = "4_4_tsf1x21";
// Entries have the form column_row_code and are joined by "/". The digit after th is the number of
// hits the ice takes, so one OnMatching on each cell uncovers the whole sofa.
constexpr const char* kIce = "4_4_th1/5_4_th1";

TEST_F(TileFlightTest, ASofaCountsAtOnceAndItsDisplayCountsDownWhenItsFlightLands) {
    Start(Level(kSofa, kIce, GameDefine::TILE_MODE, "tsf1_2"));
    auto* sofa = dynamic_cast<TileHideSofa*>(Cell(4, 4)->GetTileModeGoalTile());
    ASSERT_NE(sofa, nullptr);
    const engine::Vector3 sofaAt = sofa->gameObject()->transform().position();
    // Kept as a pointer so that the check after the hits reads the live count: the goal tsf1_2
    // starts at 2, and one sofa brings it to 1.
    const int32_t* left = scene.storage->collectGoals.Find("tsf1g");
    ASSERT_NE(left, nullptr);

    Cell(4, 4)->OnMatching(false);
    Cell(5, 4)->OnMatching(false);
    EXPECT_EQ(*left, 1) << "counted at once";
    EXPECT_EQ(CountedDown("tsf1g"), 0) << "the display waits for the flight";
    EXPECT_EQ(Sounds("zk_sfx_object_collect"), 1u);
    EXPECT_EQ(scene.result->CollectingCount(), 1u) << "the flight holds the result from its start";
    std::vector<engine::GameObject*> fx = Children(Cell(4, 4)->gameObject()->transform(), "FX_Sofa_saltmere");
    ASSERT_EQ(fx.size(), 1u) << "the effect flies from the sofa's anchor cell";
    engine::GameObject* effect = fx[0];
    EXPECT_EQ(effect->transform().position(), sofaAt) << "where the sofa lay, centred over its area";
    EXPECT_EQ(effect->GetComponent<Effector>()->currentTrigger, "SofaA_Y2");

    // The checks sit 0.4, 0.6, 1.35 and 1.55 s after the hits, which is 24, 36, 81 and 93 steps:
    // before the 0.467 s wait is over, after it, shortly before the landing and just after it. A
    // change to the flight's timing means moving these points too.
    RunSeconds(0.4f);
    EXPECT_EQ(effect->transform().position(), sofaAt) << "it plays in place for 0.467 s";
    EXPECT_NE(effect->GetComponent<engine::SpriteRenderer>()->sortingLayerName(), "Effect4");
    RunSeconds(0.2f);
    EXPECT_EQ(effect->GetComponent<engine::SpriteRenderer>()->sortingLayerName(), "Effect4");
    RunSeconds(0.75f);
    EXPECT_EQ(CountedDown("tsf1g"), 0) << "still in the air 1.35 s on";
    // The sofa is 2 wide and 1 high, so the scale heads for 0.8 / 2 = 0.4 and 0.8 / 1 = 0.8. The
    // flight has not quite ended, hence the tolerance.
    const engine::Vector3 near = effect->transform().localScale();
    EXPECT_NEAR(near.x, 0.4f, 0.05f) << "a sofa one cell high flies to (0.8 / w, 0.8 / h)";
    EXPECT_NEAR(near.y, 0.8f, 0.05f);
    RunSeconds(0.2f);
    EXPECT_EQ(CountedDown("tsf1g"), 1) << "counted down once, when it lands";
    EXPECT_EQ(Sounds("zk_sfx_ui_in_get_goal"), 1u);
    EXPECT_EQ(scene.result->CollectingCount(), 0u);
    EXPECT_TRUE(Children(Cell(4, 4)->gameObject()->transform(), "FX_Sofa_saltmere").empty())
        << "the effect went back to its pool";
    // The extra time would reveal a second countdown from the same flight.
    RunSeconds(2.0f);
    EXPECT_EQ(CountedDown("tsf1g"), 1);
}

TEST_F(TileFlightTest, TheLastSofaWinsOnlyWhenItsFlightHasLanded) {
    Start(Level(kSofa, kIce, GameDefine::TILE_MODE, "tsf1_1"));
    std::vector<CURRENT_LEVEL_RESULT> announced;
    scene.result->onResult = [&announced](CURRENT_LEVEL_RESULT r) { announced.push_back(r); };
    Cell(4, 4)->OnMatching(false);
    Cell(5, 4)->OnMatching(false);
    ASSERT_EQ(*scene.storage->collectGoals.Find("tsf1g"), 0);
    // The test runs the result step itself while the sofa is in the air. It is not called again,
    // so the finish seen further down has to come from the landing.
    scene.result->execute({});
    EXPECT_EQ(GameManager::Instance()->currentResult(), CURRENT_LEVEL_RESULT::SUCCESS);
    EXPECT_TRUE(scene.result->isLockResultPopUp);
    EXPECT_FALSE(GameManager::Instance()->level_finish()) << "the win waits for the sofa's flight";
    RunSeconds(1.35f);
    EXPECT_FALSE(GameManager::Instance()->level_finish());
    EXPECT_TRUE(announced.empty());
    RunSeconds(0.2f);
    EXPECT_EQ(CountedDown("tsf1g"), 1);
    EXPECT_TRUE(GameManager::Instance()->level_finish()) << "replayed when the flight lands";
    RunSeconds(1.0f);
    // Comparing the whole list checks the result and also that it was announced once only.
    EXPECT_EQ(announced, (std::vector<CURRENT_LEVEL_RESULT>{CURRENT_LEVEL_RESULT::SUCCESS}));
    EXPECT_EQ(CountedDown("tsf1g"), 1);
}

TEST_F(TileFlightTest, SofaFlightTriggersAndScalesFollowTypeAndSize) {
    struct Case {
        char type;
        int w, h;
        const char* trigger;
        engine::Vector3 scale;
    };
    // The triggers listed follow the width: type 1 uses the width itself (2 gives Y2), type 2 the
    // width less one (2 gives G1). The scales fit 0.8 divided by each side when one side is a
    // single cell, and 1.2 when both are longer: 3 by 2 gives 1.2 / 3 = 0.4 and 1.2 / 2 = 0.6.
    const Case cases[] = {{'1', 2, 1, "SofaA_Y2", {0.4f, 0.8f, 1}},
                          {'1', 2, 2, "SofaA_Y2", {0.6f, 0.6f, 1}},
                          {'2', 2, 2, "SofaB_G1", {0.6f, 0.6f, 1}},
                          {'2', 1, 3, "SofaB_G0", {0.8f, 0.8f / 3, 1}},
                          {'1', 3, 2, "SofaA_Y3", {0.4f, 0.6f, 1}}};
    for (const Case& c : cases) {
        EXPECT_EQ(TileHideSofa::FlightTrigger(c.type, c.w), c.trigger) << c.type << c.w;
        const engine::Vector3 s = TileHideSofa::FlightScale(c.w, c.h);
        EXPECT_FLOAT_EQ(s.x, c.scale.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(s.y, c.scale.y) << c.w << "x" << c.h;
    }
}

TEST_F(TileFlightTest, EachIceHitPlaysTheIceSoundAndEffectForPointEightSeconds) {
    Start(Level("", "3_4_th2", GameDefine::COLLECT_MODE, "b1_99"));
    engine::Transform& cell = Cell(3, 4)->gameObject()->transform();
    Cell(3, 4)->OnMatching(false);
    EXPECT_EQ(Sounds("zk_sfx_ob_ice_tile"), 1u);
    EXPECT_EQ(Children(cell, "FX_IceTile").size(), 1u);
    // The two waits end at 45 and 51 steps, on either side of the effect's 0.8 s, which is 48
    // steps.
    RunSeconds(0.75f);
    EXPECT_EQ(Children(cell, "FX_IceTile").size(), 1u);
    RunSeconds(0.1f);
    EXPECT_TRUE(Children(cell, "FX_IceTile").empty());
    // The second hit comes after the first effect has gone, so the one child counted below must be
    // newly started. It uses up the last hit point of th2, and the cover is removed.
    Cell(3, 4)->OnMatching(false);
    EXPECT_EQ(Cell(3, 4)->GetConnectedTileCover(), nullptr);
    EXPECT_EQ(Sounds("zk_sfx_ob_ice_tile"), 2u) << "the breaking hit plays it too";
    EXPECT_EQ(Children(cell, "FX_IceTile").size(), 1u);
}

TEST_F(TileFlightTest, PipesShowTheEntrancesOfTheirPlaceInTheRun) {
    LevelData level = Level("2_2_tpi/2_3_tpi/2_4_tpi/6_6_tpi", "", GameDefine::COLLECT_MODE, "b1_99");
    // Overwrites the striped pieces that Level filled in, so the board starts with no pieces over
    // the pipes.
    level.block_data = BlockData({});
    Start(level);
    struct Case {
        int c, r;
        bool top, bot;
    };
    // Rows grow upwards, so in the run from (2,2) to (2,4) row 4 has the top entrance, row 2 the
    // bottom one and row 3 neither. The pipe at (6,6) is a run of one and shows both.
    const Case cases[] = {{2, 4, true, false}, {2, 3, false, false}, {2, 2, false, true}, {6, 6, true, true}};
    for (const Case& c : cases) {
        auto* pipe = dynamic_cast<TilePipe*>(Cell(c.c, c.r)->GetConnectedTile());
        ASSERT_NE(pipe, nullptr) << c.c << "," << c.r;
        engine::Transform& t = pipe->gameObject()->transform();
        ASSERT_EQ(Children(t, "FX_Pipe").size(), 2u) << "FX_Pipe and FX_PipeB at " << c.c << "," << c.r;
        ASSERT_NE(pipe->pipeEffect(), nullptr);
        ASSERT_NE(pipe->entranceEffect(), nullptr);
        EXPECT_EQ(pipe->pipeEffect()->transform().localPosition(), (engine::Vector3{0, 0, 0}));
        auto* entrances = pipe->entranceEffect()->GetComponent<PipeEntranceOnOff>();
        ASSERT_NE(entrances, nullptr);
        EXPECT_EQ(entrances->topEntrance->activeSelf(), c.top) << c.c << "," << c.r;
        EXPECT_EQ(entrances->botEntrance->activeSelf(), c.bot) << c.c << "," << c.r;
    }
}

TEST_F(TileFlightTest, AnEntranceEffectTakenAgainShowsOnlyItsNewPlace) {
    LevelData level = Level("6_6_tpi", "", GameDefine::COLLECT_MODE, "b1_99");
    level.block_data = BlockData({});
    Start(level);
    auto* pipe = dynamic_cast<TilePipe*>(Cell(6, 6)->GetConnectedTile());
    ASSERT_NE(pipe, nullptr);
    // The lone pipe began with both entrances showing. A middle piece shows none, so setting the
    // place has to switch entrances off as well as on, even if the effect taken from the pool is
    // the one just given back.
    pipe->SetVerticalPosition(TILE_PIPE_POS::MID);
    EXPECT_EQ(Children(pipe->gameObject()->transform(), "FX_Pipe").size(), 2u)
        << "the earlier pair went back";
    // The entrances are fetched after the change of place, because the pipe may now hold a
    // different effect object than before.
    auto* entrances = pipe->entranceEffect()->GetComponent<PipeEntranceOnOff>();
    EXPECT_FALSE(entrances->topEntrance->activeSelf());
    EXPECT_FALSE(entrances->botEntrance->activeSelf());
}

}  // namespace
}  // namespace boardtest
