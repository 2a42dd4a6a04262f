// Every message of the catalogue on the wire: class, path, type, must-send, road and the request
// members in order, from its operation.
#include "NetFixture.h"
#include "data/DataManager.h"
#include "engine/io/Aes128Cbc.h"
#include "framework/util/Crypt.h"
#include "net/NetEventRegistry.h"
#include "net/NetworkMessageFunctions.h"

namespace net_test {
namespace {

using NMF = NetworkMessageFunctions;

// How a message leaves the client. Queue holds it until the next pump; Direct and Encrypted put it
// on the wire within the call, and Encrypted also wraps the whole body in a single camt member.
enum class Road { Queue, Direct, Encrypted };

// Members that open every request, in wire order. A message's own fields follow them, so a change
// here shifts the expected list of the whole catalogue.
const std::vector<std::string> kEnvelope = {"messageIdx",    "messageType",      "version", "uri",
                                            "tv_uid",        "device_id",        "device",  "eventId",
                                            "session_token", "isFromFailedCache"};

// One expected row: what the request must look like, and the call that produces it.
struct Message {
    const char* className;
    const char* path;
    // Not unique: 109 stands for both tutorial messages and 307 for three ad messages, so a type
    // alone does not identify a row.
    int32_t type;
    bool mustSend;
    Road road;
    // Only the members after the envelope, in order. An empty list means that the request carries
    // the envelope alone, as Net_AuthDevice does.
    std::vector<std::string> fields;
    // Runs the real sender with sample arguments; the callbacks are left empty because no reply is
    // examined here.
    std::function<void()> send;
};

// The class name and the sender's name can differ: Net_LevelLoad is sent by Net_LoadLevel, and
// Net_UnLockEpisode by Net_EpisodeUnLock. The slot and clear rows expect the career paths, which
// holds only while the entered episode kind is career.
std::vector<Message> Catalogue() {
    return {
        {"Net_CheckVersion",
         "/auth/version",
         100,
         false,
         Road::Queue,
         {"locale"},
         [] { NMF::Net_CheckVersion({}); }},
        {"Net_AuthDevice", "/auth/device", 101, false, Road::Direct, {}, [] { NMF::Net_AuthDevice({}); }},
        {"Net_Login",
         "/auth/login",
         102,
         false,
         Road::Queue,
         {"adID", "fb_uid", "fb_name", "apple_uid", "fb_token"},
         [] { NMF::Net_Login({}, "ad", "fb", "name", ""); }},
        {"Net_LevelLoad",
         "/game/get_game_data",
         503,
         false,
         Road::Queue,
         {"gid"},
         [] { NMF::Net_LoadLevel({}, "p", 3); }},
        {"Net_LoadNewLevels",
         "/game/get_new_game_data",
         504,
         false,
         Road::Queue,
         {"from_level", "to_level", "game_level_version"},
         [] { NMF::Net_LoadNewLevels({}, 1, 300, 2); }},
        {"Net_LevelStart",
         "/game/start",
         106,
         true,
         Road::Queue,
         {"gid", "special_ball_1", "special_ball_2", "special_ball_3", "special_ball_move3"},
         [] { NMF::Net_LevelStart(4, {}); }},
        {"Net_LevelEnd",
         "/game/end",
         107,
         true,
         Road::Queue,
         {"gid", "table_version", "game_result", "remain_items", "earn_coins", "remain_moves", "view_ad",
          "use_cash", "ingameItem1", "ingameItem2", "ingameItem3", "ingameItem4", "addMove3", "addMove5",
          "bigQuery"},
         [] { NMF::Net_LevelEnd(NetLevelEndParams{}, {}); }},
        {"Net_LevelEnd_ExtraCoins",
         "/game/end_extra_coins",
         108,
         true,
         Road::Queue,
         {"gid", "earn_coins", "view_ad", "use_cash"},
         [] { NMF::Net_LevelEnd_ExtraCoins(1, 2, true, false, {}); }},
        {"Net_IngameItemPurchase",
         "/item/buy",
         305,
         true,
         Road::Queue,
         {"iid", "bundle_id"},
         [] { NMF::Net_IngameItemPurchase(2, 1, 10, {}); }},
        {"Net_IngameItemUse",
         "/item/use",
         306,
         true,
         Road::Queue,
         {"iid"},
         [] { NMF::Net_IngameItemUse(2); }},
        {"Net_UseJewel",
         "/cash/use",
         502,
         true,
         Road::Queue,
         {"type"},
         [] { NMF::Net_UseJewel(Enum_JewelUseType::Move5, 50, {}); }},
        {"Net_IngameTutorialFinish",
         "/logs/set_tutorial_ingame",
         109,
         true,
         Road::Queue,
         {"tutorial_index"},
         [] { NMF::Net_IngameTutorialFinish(Enum_Ingame_TutorialCode::Hammer); }},
        {"Net_TutorialFinish",
         "/logs/set_tutorial",
         109,
         true,
         Road::Queue,
         {"tutorial_index"},
         [] { NMF::Net_TutorialFinish(Enum_TutorialCode::FirstSlot); }},
        {"Net_EpisodeProgressInfo",
         "/episode/info",
         300,
         false,
         Road::Queue,
         {"slot_version"},
         [] { NMF::Net_EpisodeProgressInfo({}, 3); }},
        {"Net_SpecialEpisodeProgressInfo",
         "/episode_special/info",
         511,
         false,
         Road::Queue,
         {},
         [] { NMF::Net_SpecialEpisodeProgressInfo({}); }},
        {"Net_SwitchEpisode",
         "/episode/move",
         301,
         false,
         Road::Queue,
         {"episodeCode"},
         [] { NMF::Net_SwitchEpisode(10011, EPISODE_TYPE::CAREER); }},
        {"Net_SelectEpisodeSlot",
         "/episode/save",
         302,
         true,
         Road::Queue,
         {"itemID", "isPurchase", "slot_version"},
         [] { NMF::Net_SelectEpisodeSlot(1, 1, 0, 0, 10, EnumSlotPayType::Coin, 1, {}); }},
        {"Net_EpisodeClear",
         "/episode/clear",
         303,
         true,
         Road::Queue,
         {"episodeCode"},
         [] { NMF::Net_EpisodeClear(10011, {}); }},
        {"Net_SetEpisodePrologue",
         "/logs/set_prologue",
         304,
         true,
         Road::Queue,
         {"episodeCode"},
         [] { NMF::Net_SetEpisodePrologue(10011, EPISODE_TYPE::CAREER); }},
        {"Net_GetCoinFromEpisodeStar",
         "/episode/star_collect",
         521,
         false,
         Road::Queue,
         {"episodeCode", "star"},
         [] { NMF::Net_GetCoinFromEpisodeStar(10011, 2, {}, {}); }},
        {"Net_Rent_Collect",
         "/episode/rent_collect",
         300,
         false,
         Road::Queue,
         {"isDouble"},
         [] { NMF::Net_rent_collect(true, {}); }},
        {"Net_UnLockEpisode",
         "/episode/reduce_time",
         517,
         false,
         Road::Queue,
         {"episodeCode", "unlock_type"},
         [] { NMF::Net_EpisodeUnLock(10021, enumEpisodeUnLockGoodsType::ad, {}, {}); }},
        {"Net_Purchase_HardCurrency",
         "/shop/buy/cash",
         500,
         true,
         Road::Queue,
         {"productID", "purchase_type", "purchase_data", "data_signature"},
         [] { NMF::Net_Purchase_HardCurrency("jewel_1", Enum_PurchaseType::package, "r", {}); }},
        {"Net_ADView",
         "/ad/view",
         307,
         false,
         Road::Queue,
         {"aid"},
         [] { NMF::Net_ADView(TO_SERVER_LOG_ADID::INTERSTITIAL); }},
        {"Net_BatteryFromAD",
         "/ad/view",
         518,
         false,
         Road::Queue,
         {"aid", "view_data", "view_signature"},
         [] { NMF::Net_Battery_FromAD(1, {}, {}); }},
        {"Net_ADReward_NEW",
         "/ad/get_reward_new",
         307,
         true,
         Road::Queue,
         {"aid", "view_data", "view_signature"},
         [] { NMF::Net_ADReward_NEW(TO_SERVER_LOG_ADID::LOBBY_JEWEL, {}); }},
        {"Net_OfferwallReward",
         "/ad/get_reward_tabjoy",
         515,
         false,
         Road::Encrypted,
         {"currency", "callbacks"},
         [] { NMF::Net_SendOfferWallReward({}, 12); }},
        {"Net_League_Info", "/ev_league/info", 507, false, Road::Queue, {}, [] { NMF::Net_League_Info({}); }},
        {"Net_League_Rank", "/ev_league/rank", 508, false, Road::Queue, {}, [] { NMF::Net_League_Rank({}); }},
        {"Net_League_Reward",
         "/ev_league/reward",
         509,
         false,
         Road::Queue,
         {},
         [] { NMF::Net_League_Reward({}); }},
        {"Net_SeasonPass_Info",
         "/ev_season/info",
         512,
         false,
         Road::Queue,
         {},
         [] { NMF::Net_SeasonPass_Info({}); }},
        {"Net_SeasonPass_Reward",
         "/ev_season/reward",
         513,
         true,
         Road::Queue,
         {"step", "isVip", "table_version"},
         [] { NMF::Net_SeasonPass_Reward({}, 3, true); }},
        {"Net_SaleFree", "/ev_sale/get_free", 514, false, Road::Queue, {}, [] { NMF::Net_SaleFree_Get({}); }},
        {"Net_SaleExtra",
         "/ev_sale/get_extra_reward",
         514,
         false,
         Road::Queue,
         {},
         [] { NMF::Net_SaleExtra_Get({}); }},
        {"Net_Spin_Info",
         "/ev_daily_spin/info",
         520,
         false,
         Road::Queue,
         {},
         [] { NMF::Net_Spin_Info({}, {}); }},
        {"Net_Spin", "/ev_daily_spin/set", 519, false, Road::Queue, {}, [] { NMF::Net_Spin({}, {}); }},
        {"Net_UserProfile",
         "/user/set_profile",
         510,
         false,
         Road::Queue,
         {"user_name", "user_pic"},
         [] { NMF::Net_UserProfile({}, "Mia", 3); }},
        {"Net_ADReward",
         "/ad/get_reward",
         307,
         true,
         Road::Queue,
         {"reward_id", "reward_num"},
         [] { NMF::Net_ADReward(2, 1, {}); }},
        {"Net_PiggyBank",
         "/ev_piggy_bank/info",
         505,
         false,
         Road::Queue,
         {},
         [] { NMF::Net_PiggyBankInfo({}); }},
        {"Net_PartyTime",
         "/ev_one_clear/info",
         505,
         false,
         Road::Queue,
         {},
         [] { NMF::Net_PartyTime_Init(); }},
        {"Net_GetCoins",
         "/user/get_coins",
         516,
         true,
         Road::Queue,
         {"coins"},
         [] { NMF::Net_GetCoins(5, {}); }},
    };
}

// Adds to the network fixture two helpers for reading a request body: one lists its members in
// order, the other opens an encrypted one.
class MessageCatalogueTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        DataManager::Instance();
    }
    // Parses as ordered_json because the plain json type sorts its members by name, which would
    // hide a wrong order on the wire.
    std::vector<std::string> Keys(const std::string& body) {
        auto ordered = nlohmann::ordered_json::parse(body);
        std::vector<std::string> keys;
        for (auto it = ordered.begin(); it != ordered.end(); ++it) keys.push_back(it.key());
        return keys;
    }
    // Uses EXPECT, as ASSERT cannot be used in a function that returns a value. After a failure
    // the empty result makes the caller's JSON parse throw, so the test still stops.
    std::string Decrypt(const std::string& base64) {
        auto plain = engine::Aes128Cbc::DecryptFromBase64(base64, VexaFramework::Crypt::ByteKey128(),
                                                          VexaFramework::Crypt::ByteIV128());
        EXPECT_TRUE(plain) << plain.error();
        return plain ? plain.value() : std::string();
    }
};

// Sends each row on its own and compares the single request it causes with that row, then with the
// registry. The state is reset at the end of each round so that one message cannot influence the
// next.
TEST_F(MessageCatalogueTest, EveryMessageOnTheWire) {
    // Gives the session_token member a known value to compare with in every envelope.
    Client().SetSessionToken("tok");
    const std::vector<Message> catalogue = Catalogue();
    // A message that is registered but has no row here makes the counts differ, so a new one
    // cannot go untested unnoticed.
    ASSERT_EQ(catalogue.size(), NetEventRegistry::Entries().size());
    for (const Message& m : catalogue) {
        SCOPED_TRACE(m.className);
        // Emptied per message, so that the size check below counts this message's requests alone.
        transport.requests.clear();
        m.send();
        // Proves the road from both sides: nothing on the wire right after the call, one request
        // after a pump. The other roads get no pump, so their request must already be there.
        if (m.road == Road::Queue) {
            EXPECT_TRUE(transport.requests.empty()) << "the queue road waits for the pump";
            Pump();
        }
        ASSERT_EQ(transport.requests.size(), 1u);
        WireRequest& wire = transport.requests[0];
        EXPECT_EQ(wire.Path(), m.path);
        // A copy, because the encrypted road replaces it with the decrypted text and all later
        // checks then work the same for every road.
        std::string body = wire.body;
        if (m.road == Road::Encrypted) {
            // The outer body may show nothing but camt, and must be written without spaces.
            EXPECT_EQ(Keys(body), std::vector<std::string>{"camt"});
            EXPECT_EQ(body.find(' '), std::string::npos);
            body = Decrypt(nlohmann::json::parse(body)["camt"].get<std::string>());
        }
        auto json = nlohmann::json::parse(body);
        // For Net_IngameItemUse this gives the ten envelope members followed by iid.
        std::vector<std::string> expected = kEnvelope;
        expected.insert(expected.end(), m.fields.begin(), m.fields.end());
        EXPECT_EQ(Keys(body), expected);
        EXPECT_EQ(json["messageType"], m.type);
        EXPECT_EQ(json["uri"], m.path);
        EXPECT_EQ(json["device"], "android");
        EXPECT_EQ(json["device_id"], "device-secret-7");
        EXPECT_EQ(json["session_token"], "tok");
        // An event ID is present exactly on must-send messages; the others still carry the member,
        // but empty.
        EXPECT_EQ(!json["eventId"].get<std::string>().empty(), m.mustSend);
        // On the queue road, an index above NET_StartIndex marks a must-send message and any other
        // index a plain one. The two roads that bypass the queue send 0.
        if (m.road == Road::Queue)
            EXPECT_EQ(json["messageIdx"].get<int32_t>() > NetworkDefines::NET_StartIndex, m.mustSend);
        else
            EXPECT_EQ(json["messageIdx"], 0);
        // Set on the direct road alone, which in this catalogue means Net_AuthDevice.
        EXPECT_EQ(json["isFromFailedCache"], m.road == Road::Direct);
        // The lookup needs both path and type: /ad/view is shared by types 307 and 518, while type
        // 300 belongs to both /episode/info and /episode/rent_collect.
        EXPECT_EQ(NetEventRegistry::ClassNameFor(m.path, static_cast<Enum_NetMessageType>(m.type)),
                  m.className);
        // The registry keeps its own must-send flag, which has to agree with the behaviour seen on
        // the wire.
        for (const auto& entry : NetEventRegistry::Entries()) {
            if (std::string(entry.className) == m.className) {
                EXPECT_EQ(entry.mustSend, m.mustSend);
            }
        }
        wire.answered = true;
        // The request was only marked as answered and no reply was passed on, so the counter is
        // put back by hand before the next message.
        Core().nSendRecvCounter = 0;
    }
}

// Switching takes the kind as an argument, and that argument wins over the entered kind, as the
// second case shows. Saving a slot and clearing an episode have no such argument and follow the
// entered kind. The prologue path is the same for both kinds.
TEST_F(MessageCatalogueTest, TheEpisodeKindChoosesThePath) {
    struct Case {
        EPISODE_TYPE entered;
        std::function<void()> send;
        const char* path;
    } cases[] = {
        {EPISODE_TYPE::SPECIAL, [] { NMF::Net_SwitchEpisode(20011, EPISODE_TYPE::SPECIAL); },
         "/episode_special/move"},
        {EPISODE_TYPE::CAREER, [] { NMF::Net_SwitchEpisode(20011, EPISODE_TYPE::SPECIAL); },
         "/episode_special/move"},
        {EPISODE_TYPE::SPECIAL,
         [] { NMF::Net_SelectEpisodeSlot(2001, 1, 0, 0, 0, EnumSlotPayType::AD, 1, {}); },
         "/episode_special/save"},
        {EPISODE_TYPE::SPECIAL, [] { NMF::Net_EpisodeClear(20011, {}); }, "/episode_special/clear"},
        {EPISODE_TYPE::SPECIAL, [] { NMF::Net_SetEpisodePrologue(20011, EPISODE_TYPE::SPECIAL); },
         "/logs/set_prologue"},
    };
    for (const Case& c : cases) {
        // Has to be set before the send, since some of the senders read it to choose their path.
        DataManager::SetCurrentEnteredEpisodeType(c.entered);
        transport.requests.clear();
        Core().nSendRecvCounter = 0;
        c.send();
        Pump();
        ASSERT_EQ(transport.requests.size(), 1u);
        EXPECT_EQ(transport.requests[0].Path(), c.path);
        transport.requests[0].answered = true;
    }
}

// Queues four messages, then checks them by position, so the order of the calls must match the
// indexes used below.
TEST_F(MessageCatalogueTest, RequestValuesFromTheirArguments) {
    // Set explicitly because the kind is static and the test above ends on SPECIAL.
    DataManager::SetCurrentEnteredEpisodeType(EPISODE_TYPE::CAREER);
    NMF::Net_SelectEpisodeSlot(3, 2, 4, 1, 0, EnumSlotPayType::AD, 9, {});
    // The receipt is JSON whose purchase_data is itself JSON in an escaped string. The sender
    // splits it into two members, and unescaping once turns the inner text into {"order":1}.
    NMF::Net_Purchase_HardCurrency("pack_3", Enum_PurchaseType::seasonpass,
                                   R"({"purchase_data":"{\"order\":1}","data_signature":"sig"})", {});
    NMF::Net_Login({}, "ad-1", "", "", "");
    NMF::Net_LoadLevel({}, "someone", 12);
    // One pump and one answer per queued message, so four rounds are enough even if each pump
    // sends just one.
    for (int i = 0; i < 4; ++i) {
        Pump();
        for (WireRequest* r : Pending()) Answer(*r, 200, Ok());
    }
    ASSERT_EQ(transport.requests.size(), 4u);
    auto slot = transport.requests[0].Json();
    // Episode 3-2 has code 10032, so its items start at 10032000. Slot index 4 and variant index 1
    // add 41, and the fixed 11 makes both indexes count from 1, giving 10032052.
    EXPECT_EQ(slot["itemID"], 10032000 + 4 * 10 + 1 + 11);
    // This slot is paid by watching an ad, with 0 as its price, and is not reported as a purchase.
    EXPECT_EQ(slot["isPurchase"], false);
    EXPECT_EQ(slot["slot_version"], 9);
    auto purchase = transport.requests[1].Json();
    EXPECT_EQ(purchase["purchase_type"], "seasonpass");
    EXPECT_EQ(purchase["purchase_data"], R"({"order":1})");
    EXPECT_EQ(purchase["data_signature"], "sig");
    EXPECT_EQ(transport.requests[2].Json()["apple_uid"], "");
    // The requested user goes into the envelope's tv_uid, as the message's own fields hold only
    // gid.
    EXPECT_EQ(transport.requests[3].Json()["tv_uid"], "someone");
    // The first variant of the first slot adds just the fixed 11, so the code is 20011011.
    EXPECT_EQ(NMF::GetSlotItemCode(2001, 1, 0, 0), 20011 * 1000 + 11);
}

}  // namespace
}  // namespace net_test
