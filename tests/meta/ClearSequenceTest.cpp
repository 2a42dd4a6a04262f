// The clear of a full room: the epilogue after the last placement's cutscene, the clear reported
// before the epilogue counts as played, the clear effect's length, and the advance of a clear
// that was reported but not finished when the game closed.
#include "RoomTestWorld.h"

#include "meta/room/UIEpisodeClearEffect.h"

namespace meta_test {
namespace {

class ClearSequenceTest : public RoomWorld {
protected:
    void SetUp() override {
        RoomWorld::SetUp();
        // The device is offline: the clear is stored (and answered true), the progress stays.
        engine::Reachability::SetReachable(false);
        VexaFramework::Network::NetworkClient::ClearQuittingForNewRun();
        VexaFramework::Network::NetworkClient::Instance()->StartNetworkThread();
        GameOptionInfo::FinalEpisodeCode() = 10022;
    }
    // Two career records, the first with `placed` choices.
    void LoadWithNext(std::shared_ptr<EpisodeData> data, std::vector<int32_t> placed) {
        Load(data, placed);
        EpisodeProgressInfo next;
        next.episodeCode = 10012;
        next.selectedSlotItems = {-1};
        DataManager::EpisodeProgress().episodeProgressInfo.push_back(next);
    }
    size_t StepIndex(const std::string& step) {
        const auto& steps = room->ClearSteps();
        return static_cast<size_t>(std::find(steps.begin(), steps.end(), step) - steps.begin());
    }
};

TEST_F(ClearSequenceTest, TheLastPlacementRunsEpilogueClearEffectAndTheAdvance) {
    SlotSpec a, b;
    b.hasDefaultImage = true;
    b.slotCategory = 1;  // a demolition slot, already cleaned
    LoadWithNext(MakeEpisode(1, 1, {a, b}), {-1, 1});
    Install(0);
    Window().OnConfirmButton();
    Answer(0, true);
    ASSERT_TRUE(Cutscene().IsPlaying()) << "the slot's own cutscene";
    Run(1.5f);
    Cutscene().OnClick();
    Run(1.05f);
    ASSERT_TRUE(Cutscene().IsPlaying()) << "the epilogue follows the slot's cutscene";
    EXPECT_FALSE(Record()->isEpiloguePlayed) << "not yet reported";
    Run(1.5f);
    Cutscene().OnClick();
    Run(1.05f);
    EXPECT_TRUE(Record()->isEpiloguePlayed);
    EXPECT_LT(StepIndex("clear sent"), StepIndex("clear effect"));
    ASSERT_NE(StepIndex("clear effect"), room->ClearSteps().size());
    EXPECT_FALSE(Item(1)->gameObject()->activeSelf() && Item(1)->decorationImage->gameObject()->activeSelf());
    Run(UIEpisodeClearEffect::EffectSeconds(2) - 0.1f);
    EXPECT_EQ(StepIndex("clear effect end"), room->ClearSteps().size()) << "the effect still runs";
    Run(0.2f);
    EXPECT_NE(StepIndex("after end"), room->ClearSteps().size());
    EXPECT_EQ(DataManager::EpisodeProgress().lastEpisodeCode, 10012) << "the reach moved on";
    EXPECT_FALSE(UILoadingBlocker::Instance()->IsShowing());
    EXPECT_FALSE(Item(1)->decorationImage->gameObject()->activeSelf())
        << "a cleaned demolition slot stays empty";
}

TEST(ClearEffectLengthTest, TheEffectLastsWithItsSlotReturn) {
    EXPECT_NEAR(UIEpisodeClearEffect::EffectSeconds(10), 5.527f, 1e-4f);
    EXPECT_NEAR(UIEpisodeClearEffect::ReturnSeconds(1) - 0.4f, 0.017f, 1e-4f);
    EXPECT_NEAR(UIEpisodeClearEffect::ReturnSeconds(20) - 0.4f, 2.297f, 1e-4f);
}

TEST_F(ClearSequenceTest, ALoadFinishesAClearThatWasReportedButNotAdvanced) {
    auto data = MakeEpisode(1, 1, {SlotSpec{}});
    // The game closed after the clear was reported, before the reach moved on.
    EpisodeProgressInfo cleared, next;
    cleared.episodeCode = 10011;
    cleared.selectedSlotItems = {1};
    cleared.isProloguePlayed = cleared.isEpiloguePlayed = true;
    next.episodeCode = 10012;
    next.selectedSlotItems = {-1};
    EpisodeProgressContainer& career = DataManager::EpisodeProgress();
    career.episodeProgressInfo = {cleared, next};
    career.currentEpisodeCode = career.lastEpisodeCode = 10011;
    room->LoadEpsodeData(data, room->slotSelectWindow.Get(), nullptr, false);
    EXPECT_EQ(DataManager::EpisodeProgress().lastEpisodeCode, 10012);
    EXPECT_FALSE(Cutscene().IsPlaying()) << "no second epilogue";
}

TEST_F(ClearSequenceTest, AClearWhoseEpilogueWasCutShortPlaysAgainOnLoad) {
    auto data = MakeEpisode(1, 1, {SlotSpec{}});
    LoadWithNext(data, {1});
    EXPECT_TRUE(Cutscene().IsPlaying()) << "a full room with its epilogue not played starts it";
    EXPECT_FALSE(Record()->isEpiloguePlayed);
}

}  // namespace
}  // namespace meta_test
