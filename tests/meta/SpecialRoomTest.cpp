// The special room: its offer and slots on the special progress, the clear effect on a switch
// from the select window, and the clear of a full room reported before its epilogue counts.
#include "RoomTestWorld.h"

#include "data/episodes/SpecialEpisodeProgressContainer.h"
#include "meta/room/UIEpisodeClearEffect.h"
#include "meta/select/UISpecialEpisodeDataContainer.h"

namespace meta_test {
namespace {

// Loads a two-slot special episode into the room's special container. A test calls LoadSpecial
// first and then finds slots through SpecialItem, which searches the list that the load has
// filled.
class SpecialRoomTest : public RoomWorld {
protected:
    void SetUp() override {
        RoomWorld::SetUp();
        engine::Reachability::SetReachable(false);
        VexaFramework::Network::NetworkClient::ClearQuittingForNewRun();
        VexaFramework::Network::NetworkClient::Instance()->StartNetworkThread();
        // The entered kind is static state that outlives the fixture, so TearDown has to put it
        // back to career for whichever test runs next.
        DataManager::SetCurrentEnteredEpisodeType(EPISODE_TYPE::SPECIAL);
        special = room->specialRoom.Get();
    }
    void TearDown() override {
        DataManager::SetCurrentEnteredEpisodeType(EPISODE_TYPE::CAREER);
        RoomWorld::TearDown();
    }
    // Takes one entry per slot in selected, with -1 for a slot that has no item yet; {1, -1}
    // leaves only the second slot to fill. The progress list is replaced, so the new record is the
    // sole one and also the current one.
    void LoadSpecial(std::vector<int32_t> selected, bool isUserSwitch) {
        episode = MakeEpisode(2001, 1, {SlotSpec{}, SlotSpec{}});
        EpisodeProgressInfo record;
        record.episodeCode = episode->EpisodeCode();
        record.isProloguePlayed = true;
        record.selectedSlotItems = std::move(selected);
        SpecialEpisodeProgressContainer& progress = DataManager::SpecialEpisodeProgress();
        progress.episodeProgressInfo = {record};
        progress.currentEpisodeCode = record.episodeCode;
        special->LoadEpsodeData(episode, room->slotSelectWindow.Get(), nullptr, isUserSwitch);
        Frame();
    }
    // Matches by slot ID rather than list position: n = 0 looks for 2001101 and n = 1 for 2001102.
    // Returns null when no live item has that ID.
    UIEpisodeSlotItem* SpecialItem(int32_t n) {
        for (auto& ref : special->SlotList())
            if (UIEpisodeSlotItem* item = ref.Get();
                item && item->MySlotInfo()->slotID == 20011 * 100 + n + 1)
                return item;
        return nullptr;
    }
    UISpecialEpisodeDataContainer* special = nullptr;
};

TEST_F(SpecialRoomTest, ASwitchFromTheSelectWindowPlaysTheClearEffectOverTheSlots) {
    LoadSpecial({-1, -1}, true);
    ASSERT_EQ(special->SlotList().size(), 2u);
    EXPECT_EQ(special->SlotPriority().size(), 2u);
    EXPECT_TRUE(room->episodeClearEffect->IsPlaying());
    // The duration depends on the number of slots, two here, and the extra 0.1 s carries the clock
    // just past the end.
    Run(UIEpisodeClearEffect::EffectSeconds(2) + 0.1f);
    EXPECT_FALSE(room->episodeClearEffect->IsPlaying());
    EXPECT_FALSE(UILoadingBlocker::Instance()->IsShowing());
    EXPECT_EQ(SpecialItem(0)->currentState(), EnumEpisodeSlotState::IconActivated);
}

// The first slot is already filled, so confirming the second completes the room.
TEST_F(SpecialRoomTest, TheLastSlotPlaysTheEpilogueAndReportsTheClearFirst) {
    LoadSpecial({1, -1}, false);
    UIEpisodeSlotItem* last = SpecialItem(1);
    ASSERT_EQ(last->currentState(), EnumEpisodeSlotState::IconActivated);
    last->OnClickIcon();
    // The cast doubles as a check that the click has moved the slot to its confirm state; a
    // different state gives null.
    auto* state = dynamic_cast<UISlot_IconSelectConfirm*>(last->Fsm().CurrentState());
    ASSERT_NE(state, nullptr);
    state->OnDropSuccess();
    Window().OnConfirmButton();
    // Exactly one request may be out before the reply. It is answered before the cutscenes are
    // tapped through, and only afterwards is the epilogue flag checked.
    ASSERT_EQ(sent.size(), 1u);
    Answer(0, true);
    TapThroughCutscenes();
    EpisodeProgressInfo* record = DataManager::SpecialEpisodeProgress().CurrentEpisodeProgressInfo();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isEpiloguePlayed);
    EXPECT_TRUE(room->episodeClearEffect->IsPlaying()) << "the clear effect follows the epilogue";
    Run(UIEpisodeClearEffect::EffectSeconds(2) + 0.1f);
    // The blocker must be gone once the effect has ended, or the room would stay closed to input.
    EXPECT_FALSE(UILoadingBlocker::Instance()->IsShowing());
}

}  // namespace
}  // namespace meta_test
