// What each cell keeps of gravity's tests (TileSlot::DropFacts) must never differ from what the
// cell and its block say: a change that forgets to tell the cell would let the drop step pass
// over a block that should fall, or draw a coin for one that cannot. Every shipped level is
// played by automatic play, and after every fixed step and every frame each cell's kept facts
// are held against the facts read afresh, and so are the drop step's sets of cells built on them.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include "NestwellPaths.h"

#include "DebugFixture.h"
#include "debug/LevelRunner.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/DropFactsProbe.h"

namespace debugtest {
namespace {

std::vector<std::filesystem::path> ShippedLevels() {
    std::vector<std::filesystem::path> out;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(NESTWELL_CONTENT_DIR) / "levels"))
        if (entry.path().extension() == ".json")
            out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The first cell whose kept facts differ from fresh ones, described; empty when all agree. Asking
// again changes nothing on the board.
std::string FirstStaleCell() {
    const MapDataManager* map = MapDataManager::Instance();
    if (!map)
        return {};
    for (TileSlot* cell : map->GetAllSlots()) {
        const uint8_t kept = cell->DropFacts();
        cell->DropFactsChanged();
        const uint8_t fresh = cell->DropFacts();
        if (kept != fresh) {
            std::ostringstream out;
            out << "cell " << cell->col() << "_" << cell->row() << " kept " << int(kept) << " fresh "
                << int(fresh);
            return out.str();
        }
    }
    return {};
}

class DropFactsUnderAutoplay : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(DropFactsUnderAutoplay, AgreeWithTheBoardAfterEveryStep) {
    VexaFramework::TimeManager::RemoveAll();
    engine::Random::InitState(23);
    engine::FreeRunningClock clock;
    engine::World world{&clock};
    world.MakeCurrent();
    world.GetService<engine::RenderSystem>()->SetEnabled(false);
    LevelRunSettings settings;
    settings.level = LevelData::LoadFromFile(GetParam());
    settings.autoplay = true;
    settings.message = false;
    settings.content = &Content();
    settings.output = [](const std::string&) {};
    LevelRunner* runner = LevelRunner::Create(std::move(settings));

    int64_t frame = 0;
    std::string stale;
    auto check = [&](const char* when) {
        if (!stale.empty())
            return;
        // The drop step's sets of cells first: reading every cell afresh marks them all stale.
        if (const MapDataManager* map = MapDataManager::Instance())
            if (std::string cell = testsupport::FirstWrongCellSet(*map); !cell.empty()) {
                stale = "sets: " + cell + " " + when + " of frame " + std::to_string(frame);
                return;
            }
        if (std::string cell = FirstStaleCell(); !cell.empty())
            stale = cell + " " + when + " of frame " + std::to_string(frame);
    };
    world.AddHook(engine::FramePhase::AfterFixedStep, [&] { check("after a fixed step"); });
    world.AddHook(engine::FramePhase::EndOfFrame, [&] { check("at the end"); });
    for (; frame < 200000 && !runner->done() && stale.empty(); ++frame) world.RunFrame();
    EXPECT_EQ(stale, "");
    EXPECT_TRUE(runner->done());
    VexaFramework::TimeManager::RemoveAll();
}

INSTANTIATE_TEST_SUITE_P(Levels, DropFactsUnderAutoplay, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& info) {
                             return info.param.stem().string();
                         });

}  // namespace
}  // namespace debugtest
