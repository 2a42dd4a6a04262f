// Career and special progress: a room becoming current, a decoration choice paid, refused or
// placed, and the move to the next episode.
#include <gtest/gtest.h>

#include "MetaWorld.h"
#include "data/records/GameOptionInfo.h"

using meta_test::Episode;
using meta_test::EpisodeJson;
using meta_test::Record;

namespace {

// One choice as it was handed to the sender. Keeping done lets a test play the server: it can look
// at the state before the answer, then grant or refuse by calling it.
struct SentChoice {
    int32_t no, sub, slot, variant, price;
    EnumSlotPayType payType;
    uint32_t version;
    std::function<void(bool, int32_t, int32_t)> done;
};

}  // namespace

// Puts a recording sender in place of the network and counts the progress signal, so a test can
// tell apart what happens when a choice is made and what happens when the answer comes.
class EpisodeProgressTest : public meta_test::MetaWorld {
protected:
    void SetUp() override {
        MetaWorld::SetUp();
        // Set after the base has prepared its world. The sender records and returns without an
        // answer, so each choice stays pending until the test calls its done.
        DataManager::Instance()->SetSelectEpisodeSlotSender(
            [this](int32_t no, int32_t sub, int32_t slot, int32_t variant, int32_t price,
                   EnumSlotPayType payType, uint32_t version,
                   std::function<void(bool, int32_t, int32_t)> done) {
                sent.push_back({no, sub, slot, variant, price, payType, version, std::move(done)});
            });
        progressChanges = 0;
        // Making a room current raises this signal as well, so tests that count the changes of a
        // choice set the counter back to 0 after their setup.
        progressHeard = DataManager::EpisodeProgress().UITopEpisodePropProgressChange.Connect(
            [this] { ++progressChanges; });
    }

    // Asks the DataManager at each call instead of keeping a reference, so a test sees the current
    // container even after a server reply has replaced the data.
    EpisodeProgressContainer& Career() { return DataManager::EpisodeProgress(); }

    std::vector<SentChoice> sent;
    int progressChanges = 0;
    VexaFramework::Connection progressHeard;
};

TEST_F(EpisodeProgressTest, ARoomBecomesCurrentWithItsRecord) {
    Career().episodeProgressInfo = {Record(10011, {2, -1, -1}), Record(10012, {-1, -1, -1})};
    auto data = Episode(EpisodeJson(1, 2, 3));
    // The room brings its own code, 10012, and the container finds the record for it; the test
    // sets no code beforehand.
    Career().SetCurrentEpisodeData(data);
    EXPECT_EQ(Career().currentEpisodeCode, 10012);
    EXPECT_EQ(Career().GetCurrentEpisodeData(), data);
    EXPECT_EQ(progressChanges, 1);
    // The prologue is due while nothing is placed in the room. One placed slot, as in 10011 below,
    // ends that.
    EXPECT_TRUE(Career().HaveToPlayPrologueCutscene());

    auto first = Episode(EpisodeJson(1, 1, 3));
    Career().SetCurrentEpisodeData(first);
    // The recorded choices reach the slots of the room at this moment: the 2 in the record is
    // variant index 1.
    EXPECT_EQ(first->listDecorationSlots[0].CurrnetSelectedItemIdx, 1);
    EXPECT_EQ(Career().GetPlacedSlotCount(), 1);
    EXPECT_FALSE(Career().HaveToPlayPrologueCutscene());
    // One slot of three is placed, so the room is past its prologue and not yet at its epilogue.
    EXPECT_FALSE(Career().IsAbleToPlayEpilogueCutscene());
    EXPECT_EQ(Career().GetIngameBG(), "EP10011_IngameBG");
    EXPECT_TRUE(errors.empty());
}

TEST_F(EpisodeProgressTest, ANewContainerFromTheServerKeepsTheShownRoom) {
    Career().episodeProgressInfo = {Record(10011, {-1, -1, -1})};
    auto data = Episode(EpisodeJson(1, 1, 3));
    Career().SetCurrentEpisodeData(data);
    // The reply holds a code and records but no room data. The room on screen therefore has to be
    // carried over into the new container, or the lobby would be left without one.
    EpisodeProgressContainer reply;
    reply.currentEpisodeCode = 10011;
    reply.episodeProgressInfo = {Record(10011, {3, -1, 1})};
    DataManager::Instance()->SetEpisodeDataFromServer(&reply);
    EXPECT_EQ(Career().GetCurrentEpisodeData(), data);
    // Keeping the room is not enough; its slots also take the choices of the new record, 3 as
    // index 2 and 1 as index 0.
    EXPECT_EQ(data->listDecorationSlots[0].CurrnetSelectedItemIdx, 2);
    EXPECT_EQ(data->listDecorationSlots[2].CurrnetSelectedItemIdx, 0);
}

TEST_F(EpisodeProgressTest, AMissingOrShortRecordIsMadeToFitTheRoom) {
    // The server sent a record shorter than the room, and none for episode 10021.
    Career().episodeProgressInfo = {Record(10011, {1, -1})};
    Career().SetCurrentEpisodeData(Episode(EpisodeJson(1, 1, 4)));
    // The choice that did arrive is kept and the missing slots are filled up with -1, so later
    // writes by slot index stay inside the record.
    EXPECT_EQ(Career().CurrentEpisodeProgressInfo()->selectedSlotItems,
              (std::vector<int32_t>{1, -1, -1, -1}));
    EXPECT_TRUE(ErrorLogHas("progress of episode 10011 holds 2 slots of 4"));

    Career().SetCurrentEpisodeData(Episode(EpisodeJson(2, 1, 6)));
    EpisodeProgressInfo* made = Career().CurrentEpisodeProgressInfo();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->episodeCode, 10021);
    // Without a record one is made with an empty entry for each of the six slots, so the room can
    // be decorated at once.
    EXPECT_EQ(made->selectedSlotItems, std::vector<int32_t>(6, -1));
    EXPECT_EQ(made->slotCountExceptCleaning, 6);
    EXPECT_TRUE(ErrorLogHas("no progress record of episode 10021"));

    // Writing past a record's end is a logged no-op.
    made->UpdateSlotItem(6, 0);
    made->UpdateSlotItem(-1, 0);
    EXPECT_EQ(made->selectedSlotItems, std::vector<int32_t>(6, -1));
    EXPECT_TRUE(ErrorLogHas("episode 10021 has no slot 6 of 6"));
}

TEST_F(EpisodeProgressTest, AChoiceThePlayerCannotPayIsRefusedBeforeSending) {
    nlohmann::json record = EpisodeJson(1, 1, 2);
    // The fields count variants from 1, the table below from 0: slot_2 is variant 1 and slot_3 is
    // variant 2.
    record["listDecorationSlots"][0]["slot_2_pay_type"] = 1;  // 200 jewels
    record["listDecorationSlots"][0]["slot_3_pay_type"] = 2;  // a video
    Career().episodeProgressInfo = {Record(10011, {-1, -1})};
    auto data = Episode(record);
    Career().SetCurrentEpisodeData(data);
    DecorationItemSlot& slot = data->listDecorationSlots[0];
    // The amounts sit right at the limit: 99 against a price of 100 fails and exactly 100 passes.
    // The jewel case with 5000 coins shows that one currency does not make up for the other.
    struct Case {
        const char* name;
        int32_t coin, cash, variant;
        bool sent;
    } cases[] = {
        {"coins short", 99, 50, 0, false},           {"coins enough", 100, 0, 0, true},
        {"jewels short", 5000, 199, 1, false},       {"jewels enough", 0, 200, 1, true},
        {"a video needs no balance", 0, 0, 2, true}, {"no such variant", 5000, 5000, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataManager::MyInfo().coin = c.coin;
        DataManager::MyInfo().cash = c.cash;
        // This also drops the done of the previous round, which may refer to that round's placed
        // variable and must not be called any more.
        sent.clear();
        std::optional<bool> placed;
        // The question and the act have to agree: what CanPaySlotItem denies is not sent either.
        EXPECT_EQ(Career().CanPaySlotItem(slot, c.variant), c.sent);
        // A refusal answers the caller at once with false. A choice that was sent leaves the
        // optional empty, which tells "no answer yet" apart from "refused".
        Career().SetCurrentEpisodeSlotItem(slot, c.variant, [&](bool ok) { placed = ok; });
        EXPECT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (!c.sent)
            EXPECT_EQ(placed, false);
        else
            EXPECT_FALSE(placed.has_value());  // waits for the server
    }
}

TEST_F(EpisodeProgressTest, AGrantedChoiceIsRecordedAndARefusedOneChangesNothing) {
    Career().episodeProgressInfo = {Record(10011, {-1, -1, -1})};
    auto data = Episode(EpisodeJson(1, 1, 3));
    Career().SetCurrentEpisodeData(data);
    // Making the room current has already raised the signal once, and only the choice is to be
    // counted.
    progressChanges = 0;
    DecorationItemSlot& slot = data->listDecorationSlots[2];
    std::vector<bool> answers;
    Career().SetCurrentEpisodeSlotItem(slot, 1, [&](bool ok) { answers.push_back(ok); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].no, 1);
    EXPECT_EQ(sent[0].sub, 1);
    EXPECT_EQ(sent[0].slot, 2);
    EXPECT_EQ(sent[0].variant, 1);
    EXPECT_EQ(sent[0].price, 200);
    EXPECT_EQ(sent[0].version, 1u);
    // The server refuses. Record, slot and signal stay untouched, which shows that nothing was
    // written ahead of the answer.
    sent[0].done(false, 1000, 50);
    EXPECT_EQ(Career().CurrentEpisodeProgressInfo()->selectedSlotItems[2], -1);
    EXPECT_FALSE(slot.IsPlaced());
    EXPECT_EQ(progressChanges, 0);

    // The same request is answered a second time, now granted, so both outcomes are tested from
    // one starting state.
    sent[0].done(true, 800, 50);
    EpisodeProgressInfo* info = Career().CurrentEpisodeProgressInfo();
    EXPECT_EQ(info->selectedSlotItems[2], 2);
    // The purchase is kept as an item code: slot ID 1001103 followed by digit 2 for variant index
    // 1. The selection keeps just the 2.
    EXPECT_EQ(info->boughtSlotItems, std::vector<int32_t>{10011032});
    EXPECT_EQ(slot.CurrnetSelectedItemIdx, 1);
    EXPECT_EQ(progressChanges, 1);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));

    // Switching back to a variant bought before costs nothing.
    Career().SetCurrentEpisodeSlotItem(slot, 0);
    sent.back().done(true, 800, 50);
    Career().SetCurrentEpisodeSlotItem(slot, 1);
    EXPECT_EQ(sent.back().price, 0);
    sent.back().done(true, 800, 50);
    // The free choice adds no second entry. The list keeps the order of purchase, and the count
    // for the slot comes from these two codes.
    EXPECT_EQ(info->boughtSlotItems, (std::vector<int32_t>{10011032, 10011031}));
    EXPECT_EQ(info->GetHowManyPropInThisSlot(1001103), 2);
}

TEST_F(EpisodeProgressTest, ASpecialChoiceSendsTheSpecialCodeAndLeavesTheStarsAlone) {
    // The entered kind is set before the room, so that the choice is handled as one for a special
    // episode.
    DataManager::SetCurrentEnteredEpisodeType(EPISODE_TYPE::SPECIAL);
    SpecialEpisodeProgressContainer& special = DataManager::SpecialEpisodeProgress();
    special.episodeProgressInfo = {Record(20011, {-1, -1})};
    auto data = Episode(EpisodeJson(2001, 1, 2));
    special.SetCurrentEpisodeData(data);
    EXPECT_EQ(special.currentEpisodeCode, 20011);
    EXPECT_TRUE(errors.empty());
    progressChanges = 0;
    special.SetCurrentEpisodeSlotItem(data->listDecorationSlots[1], 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].no, 2001);
    EXPECT_EQ(sent[0].sub, 1);
    sent[0].done(true, 900, 50);
    // The selection is recorded as in a career room, counted from 1. The bought list stays empty
    // and the career's progress signal is not raised.
    EXPECT_EQ(special.CurrentEpisodeProgressInfo()->selectedSlotItems, (std::vector<int32_t>{-1, 1}));
    EXPECT_TRUE(special.CurrentEpisodeProgressInfo()->boughtSlotItems.empty());
    EXPECT_EQ(progressChanges, 0);
}

TEST_F(EpisodeProgressTest, TheNextEpisodeOpensOnlyBelowTheFinalOne) {
    Career().episodeProgressInfo = {Record(10011, {1}), Record(10012, {-1})};
    Career().currentEpisodeCode = 10011;
    Career().lastEpisodeCode = 10011;
    // With a final code of 0 no episode lies within the limit, so the move is refused although a
    // record for 10012 exists.
    GameOptionInfo::FinalEpisodeCode() = 0;
    EXPECT_FALSE(Career().MoveToNextEpisode());
    EXPECT_EQ(Career().lastEpisodeCode, 10011);
    GameOptionInfo::FinalEpisodeCode() = 10012;
    // The move advances the last reached episode from 10011 to 10012, which equals the final code
    // and is therefore still allowed.
    EXPECT_TRUE(Career().MoveToNextEpisode());
    EXPECT_EQ(Career().lastEpisodeCode, 10012);
    EXPECT_EQ(Career().currentEpisodeCode, 10011);  // the room moves when the player goes there
    // Standing in the final episode, there is nowhere further to go; this refusal is also written
    // to the log.
    Career().currentEpisodeCode = 10012;
    EXPECT_FALSE(Career().MoveToNextEpisode());
    EXPECT_TRUE(ErrorLogHas("진행 할 수 있는 마지막 에피소드입니다"));
    // The final code is shared by the whole process, so it is put back to 0 for the tests that
    // follow.
    GameOptionInfo::FinalEpisodeCode() = 0;
}
