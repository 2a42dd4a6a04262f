// Decoration and episodes as the server settles them: prices from its own slot table of
// content/episodes, clears, moves, stars and rent.
#include "ServerFixture.h"

namespace nestwell::server::test {
namespace {

using nlohmann::json;

// Item code of episode 10011, slot index `slot`, variant `variant` (1 to 5).
int ItemCode(int slot, int variant, int episode = 10011) {
    // The slot is stored counting from 1 in two digits, followed by one digit for the variant:
    // episode 10011, slot 0, variant 1 gives (1001100 + 0 + 1) * 10 + 1 = 10011011.
    return (episode * 100 + slot + 1) * 10 + variant;
}

// Plays decoration and episode messages against a running server and checks that prices,
// unlocking, stars and rent follow the server's own table and clock. Save sends one decoration
// choice, Record reads back one episode's progress, and FillEpisode buys a full set of slots,
// which a clear needs. Tests compare MyInfo before and after a request to find what was charged or
// paid. Order matters: slots are filled before a clear, and a clear comes before a move to the
// next episode or a rent collection.
class EpisodeRulesTest : public ServerFixture {
protected:
    // Returns the raw reply without checking it, so the same helper serves accepted and refused
    // saves. Special episodes pass their own path; the message type and body layout stay the same.
    HttpReply Save(const Session& player, int itemId, bool isPurchase = true,
                   const char* path = "/episode/save") {
        return Send(player, path, 302, {{"itemID", itemId}, {"isPurchase", isPurchase}, {"slot_version", 1}});
    }
    // Fetches the career anew on each call, so a result shows the state at that moment and must be
    // read again after a change.
    json Record(const Session& player, int code) {
        json career = Career(player);
        for (const auto& record : career["episodeProgressInfo"])
            if (record["episodeCode"] == code)
                return record;
        // An episode that is not listed gives a null json; looking up a field in it yields null,
        // so the caller's comparison fails rather than the lookup.
        return {};
    }
    // Fills the four slots within a new player's means: 400 coins and 15 jewels.
    void FillEpisode(const Session& player) {
        // Slots 0 and 1 take jewel variants at 5 and 10, slot 2 takes the advertisement variant at
        // no charge and slot 3 costs 400 coins. Changing a variant changes what is left for the
        // tests that go on to spend.
        const int variants[4] = {3, 3, 2, 1};
        // ASSERT_EQ can only be used in a function that returns void, which is why this helper
        // returns nothing.
        for (int slot = 0; slot < 4; ++slot)
            ASSERT_EQ(Save(player, ItemCode(slot, variants[slot])).body["result"], true) << slot;
    }
};

TEST_F(EpisodeRulesTest, SaveChargesThePriceOfItsOwnTableWhateverTheClientClaims) {
    struct Case {
        const char* name;
        int itemId;
        bool isPurchase;
        int coinSpent;
        int cashSpent;
    };
    // isPurchase is set against the real price on purpose: slot 1 variant 1 still costs 200 coins
    // and slot 0 variant 3 still costs 5 jewels when the client says false, while the
    // advertisement variant stays free when it says true.
    const Case cases[] = {
        {"coin variant", ItemCode(0, 2), true, 150, 0},
        {"coin variant claimed free", ItemCode(1, 1), false, 200, 0},
        {"jewel variant", ItemCode(0, 3), false, 0, 5},
        {"advertisement variant", ItemCode(2, 2), true, 0, 0},
    };
    for (const Case& c : cases) {
        // A new player for each case keeps the bought list down to the one item checked below.
        Session player = NewPlayer();
        json before = MyInfo(player);
        HttpReply reply = Save(player, c.itemId, c.isPurchase);
        ASSERT_EQ(reply.status, 200) << c.name << reply.text;
        EXPECT_EQ(reply.body["result"], true) << c.name;
        json after = MyInfo(player);
        EXPECT_EQ(after["coin"], before["coin"].get<int>() - c.coinSpent) << c.name;
        EXPECT_EQ(after["cash"], before["cash"].get<int>() - c.cashSpent) << c.name;
        EXPECT_EQ(reply.body["data"]["remain_coin"], after["coin"]) << c.name;
        EXPECT_EQ(reply.body["data"]["remain_cash"], after["cash"]) << c.name;
        json record = Record(player, 10011);
        // Undoes ItemCode: 10011032 / 10 = 1001103, % 100 = 3, - 1 = slot 2; the last digit, 2, is
        // the variant.
        int slot = c.itemId / 10 % 100 - 1;
        EXPECT_EQ(record["selectedSlotItems"][slot], c.itemId % 10) << c.name;
        // The list holds full item codes, while selectedSlotItems holds bare variant numbers. The
        // advertisement variant is listed as bought too, although it cost nothing.
        EXPECT_EQ(record["boughtSlotItems"], json({c.itemId})) << c.name;
    }
}

TEST_F(EpisodeRulesTest, SaveThatThePlayerCannotPayChangesNothing) {
    Session player = NewPlayer();                                  // 500 coins
    // This variant costs 450 of the 500 coins, which leaves 50, too few for the 400 asked next.
    ASSERT_EQ(Save(player, ItemCode(3, 2)).body["result"], true);  // 450
    json before = MyInfo(player);
    json careerBefore = Career(player);
    HttpReply reply = Save(player, ItemCode(3, 1));  // 400 more
    EXPECT_EQ(reply.body["result"], false);
    EXPECT_EQ(reply.body["data"]["remain_coin"], before["coin"]);
    EXPECT_EQ(MyInfo(player), before);
    // The career is compared as well, so a refused save may not select the item or list it as
    // bought.
    EXPECT_EQ(Career(player), careerBefore);
}

TEST_F(EpisodeRulesTest, SwitchingBackToABoughtVariantIsFree) {
    Session player = NewPlayer();
    ASSERT_EQ(Save(player, ItemCode(0, 1)).body["result"], true);
    ASSERT_EQ(Save(player, ItemCode(0, 2)).body["result"], true);
    // Read after both variants are paid for, so any charge for going back to the first would show.
    int coins = MyInfo(player)["coin"];
    ASSERT_EQ(Save(player, ItemCode(0, 1)).body["result"], true);
    EXPECT_EQ(MyInfo(player)["coin"], coins);
    json record = Record(player, 10011);
    EXPECT_EQ(record["selectedSlotItems"][0], 1);
    // Still two entries: choosing a bought variant again adds no duplicate.
    EXPECT_EQ(record["boughtSlotItems"].size(), 2u);
}

TEST_F(EpisodeRulesTest, SaveOfItemsOutsideTheTableOrReachIsRefused) {
    Session player = NewPlayer();
    json before = MyInfo(player);
    // In order: a fifth slot where the episode has four, variants 4 and 0 of slot 0, an episode
    // not yet opened, a special episode sent on the ordinary path, and two numbers that are no
    // item code at all.
    for (int itemId : {ItemCode(4, 1), ItemCode(0, 4), ItemCode(0, 0), ItemCode(0, 1, 10012),
                       ItemCode(0, 1, 20011), 0, -5})
        EXPECT_EQ(Save(player, itemId).body["result"], false) << itemId;
    EXPECT_EQ(MyInfo(player), before);
}

TEST_F(EpisodeRulesTest, SpecialEpisodesSaveOnTheirOwnPath) {
    Session player = NewPlayer();
    HttpReply reply = Save(player, ItemCode(0, 1, 20011), true, "/episode_special/save");
    EXPECT_EQ(reply.body["result"], true);
    HttpReply special = Send(player, "/episode_special/info", 511);
    EXPECT_EQ(special.body["data"]["episodeProgressInfo"][0]["selectedSlotItems"][0], 1);
    // -1 marks a slot with nothing chosen; the ordinary episode must not pick up what was saved
    // for the special one.
    EXPECT_EQ(Record(player, 10011)["selectedSlotItems"][0], -1);
}

TEST_F(EpisodeRulesTest, ASpecialClearKeepsItsEpilogueMark) {
    Session player = NewPlayer();
    // Within a new player's 500 coins and 50 jewels: a coin, a jewel, a video and a jewel variant.
    const int variants[4] = {1, 3, 2, 3};
    for (int slot = 0; slot < 4; ++slot)
        ASSERT_EQ(
            Save(player, ItemCode(slot, variants[slot], 20011), true, "/episode_special/save").body["result"],
            true)
            << slot;
    ASSERT_EQ(Send(player, "/episode_special/clear", 303, {{"episodeCode", 20011}}).body["result"], true);
    json special = Send(player, "/episode_special/info", 511).body["data"]["episodeProgressInfo"][0];
    EXPECT_EQ(special["isEpiloguePlayed"], true);
}

TEST_F(EpisodeRulesTest, ClearNeedsEverySlotFilledAndOpensTheNextEpisode) {
    Session player = NewPlayer();
    // Both requests are refused before any slot is filled; the same two succeed further down,
    // after FillEpisode and the clear.
    EXPECT_EQ(Send(player, "/episode/clear", 303, {{"episodeCode", 10011}}).body["result"], false);
    EXPECT_EQ(Send(player, "/episode/move", 301, {{"episodeCode", 10012}}).body["result"], false);
    FillEpisode(player);
    EXPECT_EQ(Record(player, 10011)["isEpiloguePlayed"], false);
    EXPECT_EQ(Send(player, "/episode/clear", 303, {{"episodeCode", 10011}}).body["result"], true);
    RestartServer();
    EXPECT_EQ(Record(player, 10011)["isEpiloguePlayed"], true)
        << "a clear plays its epilogue once, kept on disk";
    json career = Career(player);
    // The clear advances lastEpisodeCode by itself, while currentEpisodeCode is checked only after
    // the explicit move.
    EXPECT_EQ(career["lastEpisodeCode"], 10012);
    EXPECT_EQ(career["episodeProgressInfo"][1]["isOpened"], true);
    EXPECT_EQ(Send(player, "/episode/move", 301, {{"episodeCode", 10012}}).body["result"], true);
    EXPECT_EQ(Career(player)["currentEpisodeCode"], 10012);
}

TEST_F(EpisodeRulesTest, StarsPayOncePerStarReached) {
    Session player = NewPlayer();
    auto star = [&](int n) {
        return Send(player, "/episode/star_collect", 521, {{"episodeCode", 10011}, {"star", n}});
    };
    EXPECT_EQ(star(1).body["result"], false);  // nothing bought yet
    FillEpisode(player);                       // 4 distinct items of 4 slots: star 1
    // Taken after the slots are paid for, so the difference below is the star's income alone.
    int coins = MyInfo(player)["coin"];
    HttpReply first = star(1);
    EXPECT_EQ(first.body["result"], true);
    EXPECT_EQ(first.body["data"]["star_income"], 1000);
    EXPECT_EQ(first.body["data"]["remain_coin"], coins + 1000);
    // Star 1 has been paid already, and star 2 is not reached with 4 distinct items; neither
    // request may add coins.
    EXPECT_EQ(star(1).body["result"], false);
    EXPECT_EQ(star(2).body["result"], false);
    EXPECT_EQ(MyInfo(player)["coin"], coins + 1000);
    EXPECT_EQ(Record(player, 10011)["episodeStars"], 1);
}

TEST_F(EpisodeRulesTest, RentIsCollectedWhenDueAndDoubledOnceForJewels) {
    Session player = NewPlayer();
    FillEpisode(player);
    ASSERT_EQ(Send(player, "/episode/clear", 303, {{"episodeCode", 10011}}).body["result"], true);
    // One cleared episode brings a rent of 100.
    EXPECT_EQ(Career(player)["rent_income"], 100);
    auto collect = [&](bool twice) {
        return Send(player, "/episode/rent_collect", 300, {{"isDouble", twice}});
    };

    HttpReply early = collect(false);  // a new player waits 3600 s
    EXPECT_EQ(early.body["result"], false);
    EXPECT_EQ(early.body["data"]["rent_income_remain_time"], 3600);
    // Doubling needs a rent collected first, so it is refused here too.
    EXPECT_EQ(collect(true).body["result"], false);

    // The fixture's clock is moved instead of waiting; exactly 3600 s is already enough for the
    // rent to be due.
    _now += 3600;
    json before = MyInfo(player);
    HttpReply due = collect(false);
    EXPECT_EQ(due.body["result"], true);
    EXPECT_EQ(due.body["data"]["rent_income"], 100);
    EXPECT_EQ(due.body["data"]["rent_income_remain_time"], 86400);
    HttpReply doubled = collect(true);
    EXPECT_EQ(doubled.body["result"], true);
    // The doubling pays a second 100 and does not report a sum of 200.
    EXPECT_EQ(doubled.body["data"]["rent_income"], 100);
    EXPECT_EQ(collect(true).body["result"], false);
    // The clock has not moved since the collection, so the next rent is still 86400 s away.
    EXPECT_EQ(collect(false).body["result"], false);
    json after = MyInfo(player);
    EXPECT_EQ(after["coin"], before["coin"].get<int>() + 200);
    // The second 100 costs 10 jewels, and the refused repeat costs nothing more. FillEpisode left
    // 50 - 15 = 35, enough to pay for it.
    EXPECT_EQ(after["cash"], before["cash"].get<int>() - 10);
    EXPECT_EQ(UserRecord(player)["rent_income_remain_time"], 86400);
}

TEST_F(EpisodeRulesTest, PrologueAndTutorialsAreRecorded) {
    Session player = NewPlayer();
    EXPECT_EQ(Send(player, "/logs/set_prologue", 304, {{"episodeCode", 10011}}).body["result"], true);
    EXPECT_EQ(Record(player, 10011)["isProloguePlayed"], true);
    EXPECT_EQ(Send(player, "/logs/set_tutorial", 109, {{"tutorial_index", 1}}).body["result"], true);
    EXPECT_EQ(Send(player, "/logs/set_tutorial_ingame", 109, {{"tutorial_index", 16}}).body["result"], true);
    json record = UserRecord(player);
    EXPECT_EQ(record["tutorialProgressList"], json::array());
    // The list holds the steps after the recorded index: recording 16 leaves 17 to 22.
    EXPECT_EQ(record["tutorialIngameProgressList"], json({17, 18, 19, 20, 21, 22}));
}

}  // namespace
}  // namespace nestwell::server::test
