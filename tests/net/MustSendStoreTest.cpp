// The must-send store across restarts: the two files, their rebuild, the start-up re-send and
// the device registration that gives early messages a player.
#include <filesystem>
#include <functional>

#include "NetFixture.h"
#include "engine/io/Assets.h"
#include "net/LevelPlayMessages.h"
#include "net/MustSendQueueData.h"
#include "net/StartupMessages.h"

namespace net_test {
namespace {

// These tests follow must-send messages from the send queue into the store, from there into the
// two files, and through a restart back to the server. One file holds the events and the other
// their class names, in the same order. Restart drops the running client and the next call of
// Client() starts a new one, which reads the files and begins the re-send. Reachability, the
// preferences and the player id therefore have to be set before that call.
class MustSendStoreTest : public NetFixture {
protected:
    // Makes the event directly and not through the message functions, so a test can set its
    // callbacks or index and choose how it is sent.
    std::shared_ptr<Net_LevelStart> Start(int32_t gid) {
        auto event = std::make_shared<Net_LevelStart>();
        Client().StampEnvelope(*event);
        event->gid = gid;
        return event;
    }
    // Must-send level starts made offline, so they sit in the store, then saved.
    void StoreOffline(std::initializer_list<int32_t> gids) {
        // Pumps once more than there are messages, so that each has its turn to fail and move into
        // the store. The save comes last and writes all of them; being online again sends nothing
        // until the next pump or frame.
        engine::Reachability::SetReachable(false);
        for (int32_t gid : gids) Client().SendToServer(Start(gid));
        Pump(static_cast<int>(gids.size()) + 1);
        engine::Reachability::SetReachable(true);
        Client().SaveUnsentMessagesToFile();
    }
    nlohmann::json File(const char* name) {
        return nlohmann::json::parse(engine::Assets::ReadText(DataFile(name)).value());
    }
    // Lists the level starts in the order they were sent, answered or not, so a message sent twice
    // shows up as a repeated id.
    std::vector<int32_t> SentGids() {
        std::vector<int32_t> gids;
        for (auto& r : transport.requests)
            if (r.Path() == "/game/start")
                gids.push_back(r.Json()["gid"]);
        return gids;
    }
    void AnswerAll() {
        for (WireRequest* r : Pending()) Answer(*r, 200, Ok());
    }
    // The token stands beside the data, and the bundle version 4 lies inside version_info; both
    // are looked for again after the registration.
    static std::string DeviceReply(bool isNew, const std::string& tvUid) {
        return nlohmann::json{
            {"result", true},
            {"error", 0},
            {"session_token", "fresh-token"},
            {"data", {{"is_new", isNew}, {"tv_uid", tvUid}, {"version_info", {{"bundle_ver", 4}}}}}}
            .dump();
    }
};

// Saves while the message is still waiting to be sent, the moment at which it could be lost or
// sent twice. It is written to the files at once, goes out once, and leaves them after its answer.
TEST_F(MustSendStoreTest, AQueuedMustSendMessageIsSavedButReachesTheServerOnce) {
    Client().SendToServer(Start(5));
    Client().SaveUnsentMessagesToFile();
    auto events = File(NetworkDefines::NET_MUST_SEND_MESSAGES_FILE)["eventList"];
    ASSERT_EQ(events.size(), 1u);
    // Each list entry is itself a JSON text inside a string, hence the second parse. The saved
    // copy is already marked as coming from the store, although nothing has failed yet.
    EXPECT_EQ(nlohmann::json::parse(events[0].get<std::string>())["isFromFailedCache"], true);
    EXPECT_EQ(File(NetworkDefines::NET_MUST_SEND_MESSAGES_TYPE_LIST_FILE)["eventList"][0], "Net_LevelStart");

    Pump(5);
    ASSERT_EQ(SentGids(), std::vector<int32_t>{5});
    AnswerAll();
    // Pumping on after the answer gives a leftover copy in the store the chance to go out, which
    // would add a second 5 to the list.
    Pump(5);
    EXPECT_EQ(SentGids(), std::vector<int32_t>{5});
    Client().SaveUnsentMessagesToFile();
    EXPECT_TRUE(File(NetworkDefines::NET_MUST_SEND_MESSAGES_FILE)["eventList"].empty());
    EXPECT_TRUE(File(NetworkDefines::NET_MUST_SEND_MESSAGES_TYPE_LIST_FILE)["eventList"].empty());
}

// The session token is left out of the files because it may have changed by the next start; the
// re-sent messages take the current one.
TEST_F(MustSendStoreTest, StoredMessagesSurviveARestartAndGoOutInOrderWithTheCurrentSession) {
    Client().SetSessionToken("old-token");
    StoreOffline({40, 41, 42});
    EXPECT_EQ(
        std::string(engine::Assets::ReadText(DataFile(NetworkDefines::NET_MUST_SEND_MESSAGES_FILE)).value())
            .find("old-token"),
        std::string::npos);
    Restart();
    // Has to be set before the client starts, as the re-send begins there and its first request
    // already needs the token.
    engine::Preferences::Shared().SetString(NetworkClient::kSessionTokenKey, "new-token");
    Client();  // its start reads the files and begins the re-send
    EXPECT_TRUE(Client().IsSyncingOfflineData());
    for (int i = 0; i < 3; ++i) {
        Frame();
        ASSERT_EQ(Pending().size(), 1u) << i;  // one at a time, each after the previous answer
        EXPECT_EQ(Pending()[0]->Json()["session_token"], "new-token");
        Answer(*Pending()[0], 200, Ok());
    }
    // The third answer alone doesn't end the re-send; one more frame is needed to find the store
    // empty.
    Frame();
    EXPECT_EQ(SentGids(), (std::vector<int32_t>{40, 41, 42}));
    EXPECT_FALSE(Client().IsSyncingOfflineData());
    Client().SendToServer(Start(43));
    EXPECT_EQ(Core().sendMsgQ.back()->messageIdx, 15238);
}

// The files are written directly with chosen indexes, so the expected number depends only on what
// is stored: the highest is 15242, and the next message gets 15243. A repeated index would collide
// in the store, which is keyed by it.
TEST_F(MustSendStoreTest, NumberingContinuesAfterTheHighestStoredIndex) {
    std::vector<std::shared_ptr<NetEvent>> events;
    for (int32_t index : {15240, 15241, 15242}) {
        auto event = std::make_shared<Net_LevelStart>();
        event->tv_uid = "p-1";
        event->messageIdx = index;
        event->isFromFailedCache = true;
        events.push_back(event);
    }
    std::vector<std::string> names;
    // Also fills the list of class names in the order of the events, which the second file needs.
    const std::string text = MustSendQueueData::GetJSonString(events, names);
    ASSERT_TRUE(engine::Assets::WriteTextAtomic(DataFile(NetworkDefines::NET_MUST_SEND_MESSAGES_FILE), text));
    ASSERT_TRUE(
        engine::Assets::WriteTextAtomic(DataFile(NetworkDefines::NET_MUST_SEND_MESSAGES_TYPE_LIST_FILE),
                                        MustSendQueueData::ClassNamesText(names)));
    // Offline, so the start doesn't send the stored messages first, and the new one can be read
    // from the queue.
    engine::Reachability::SetReachable(false);
    Client();
    Client().SendToServer(Start(2));
    EXPECT_EQ(Core().sendMsgQ.back()->messageIdx, 15243);
}

// An empty store still writes both files, each with an empty list, so nothing from an earlier save
// remains to be sent again.
TEST_F(MustSendStoreTest, AnEmptyStoreWritesEmptyListsAndTheNextStartSendsNothing) {
    Client().SaveUnsentMessagesToFile();
    EXPECT_EQ(File(NetworkDefines::NET_MUST_SEND_MESSAGES_FILE),
              nlohmann::json::parse(R"({"eventList":[]})"));
    EXPECT_EQ(File(NetworkDefines::NET_MUST_SEND_MESSAGES_TYPE_LIST_FILE),
              nlohmann::json::parse(R"({"eventList":[]})"));
    Restart();
    Client();
    Frame(3);
    EXPECT_TRUE(transport.requests.empty());
    EXPECT_FALSE(Client().IsSyncingOfflineData());
}

// The class-name file serves only as a cross-check. Whether it is short, wrong, absent or
// unreadable, all three events come back as their own class, and the mismatch is reported as a
// problem.
TEST_F(MustSendStoreTest, TheRebuildTrustsEachEventsOwnClassWhenTheFilesDisagree) {
    StoreOffline({1, 2, 3});
    const auto typeFile = DataFile(NetworkDefines::NET_MUST_SEND_MESSAGES_TYPE_LIST_FILE);
    struct Case {
        const char* name;
        std::string classNames;
    } cases[] = {
        {"fewer class names", R"({"eventList":["Net_LevelStart"]})"},
        {"a wrong class name", R"({"eventList":["Net_LevelStart","Net_CheckVersion","Net_LevelStart"]})"},
        {"no class-name file", ""},
        {"an unreadable class-name file", "{"},
    };
    const std::string events =
        engine::Assets::ReadText(DataFile(NetworkDefines::NET_MUST_SEND_MESSAGES_FILE)).value();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        MustSendStore store = MustSendQueueData::ToDic(events, c.classNames, &problems);
        ASSERT_EQ(store.size(), 3u);
        for (auto& [index, event] : store) {
            EXPECT_EQ(event->ClassName(), "Net_LevelStart");
            EXPECT_TRUE(event->isFromFailedCache);
            // The must-send mark and the callbacks don't survive: a rebuilt event belongs to the
            // store already, and a function can't be written to a file.
            EXPECT_FALSE(event->isMustSend);
            EXPECT_FALSE(event->onSuccess);
        }
        EXPECT_FALSE(problems.empty());
    }
    // At the next start the pair is written again and agrees.
    ASSERT_TRUE(engine::Assets::WriteTextAtomic(typeFile, R"({"eventList":["Net_LevelStart"]})"));
    Restart();
    // Offline, so the three messages stay in the store and the rewritten file can be counted.
    engine::Reachability::SetReachable(false);
    Client();
    EXPECT_TRUE(ErrorLogHas("Decryption error : "));
    // No save is called here; the start itself has brought the class names back from one to three.
    EXPECT_EQ(File(NetworkDefines::NET_MUST_SEND_MESSAGES_TYPE_LIST_FILE)["eventList"].size(), 3u);
}

// A broken entry costs only itself. Neither text that isn't JSON nor an event with an unknown
// address stops the rest from being read.
TEST_F(MustSendStoreTest, ABrokenEntryIsSkippedAndTheOthersAreKept) {
    const std::string events =
        nlohmann::json{
            {"eventList", {Start(1)->ToJsonText(), "not json", R"({"uri":"/nowhere","messageType":1})"}}}
            .dump();
    std::vector<std::string> problems;
    auto first = Start(1);
    // A fixed index gives the surviving event a known key to look for.
    first->messageIdx = 15300;
    const std::string good = nlohmann::json{{"eventList", {first->ToJsonText(), "not json"}}}.dump();
    MustSendStore store =
        MustSendQueueData::ToDic(good, R"({"eventList":["Net_LevelStart","Net_LevelStart"]})", &problems);
    ASSERT_EQ(store.size(), 1u);
    EXPECT_TRUE(store.contains(15300));
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_TRUE(MustSendQueueData::ToDic(events, "", &problems).size() == 1u);
}

// The cases build on each other: the second adds a message, so the third starts with two stored
// ones and finds only the deleted events file in need of writing.
TEST_F(MustSendStoreTest, ASaveReplacesOnlyTheStoreFilesWhoseTextChanged) {
    StoreOffline({1});
    int writes = 0;
    engine::Assets::SetAtomicWriteInterruptForTesting([&](engine::AtomicWriteStage stage) {
        // Counts the moment just before a finished text replaces the old file, once per file
        // written. Returning false lets the write go on.
        writes += stage == engine::AtomicWriteStage::BeforeRename;
        return false;
    });
    struct Case {
        const char* name;
        std::function<void()> change;
        int writes;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, 0},
        {"one more message kept",
         [&] {
             engine::Reachability::SetReachable(false);
             Client().SendToServer(Start(2));
             Pump(2);
             engine::Reachability::SetReachable(true);
         },
         2},
        {"the events file deleted",
         [&] { std::filesystem::remove(DataFile(NetworkDefines::NET_MUST_SEND_MESSAGES_FILE)); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Reset after the change, so that only the writes of the save itself are counted.
        writes = 0;
        Client().SaveUnsentMessagesToFile();
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(File(NetworkDefines::NET_MUST_SEND_MESSAGES_FILE)["eventList"].size(),
                  File(NetworkDefines::NET_MUST_SEND_MESSAGES_TYPE_LIST_FILE)["eventList"].size());
    }
    // The hook counts into a local variable and has to be removed before the test ends.
    engine::Assets::SetAtomicWriteInterruptForTesting(nullptr);
    EXPECT_EQ(File(NetworkDefines::NET_MUST_SEND_MESSAGES_FILE)["eventList"].size(), 2u);
}

// The class names are written first and the events second. A crash in between leaves three names
// for two events, which the rebuild can cope with, as the events alone decide what is restored.
TEST_F(MustSendStoreTest, ACrashBetweenTheTwoWritesLosesNothing) {
    StoreOffline({1, 2});
    // The next save writes the class-name file, then dies before the events file is replaced.
    engine::Reachability::SetReachable(false);
    Client().SendToServer(Start(3));
    Pump(2);
    int writes = 0;
    engine::Assets::SetAtomicWriteInterruptForTesting([&](engine::AtomicWriteStage stage) {
        // The count rises only at the stage before a rename, thanks to the order of the two
        // conditions. The first file goes through, and the second is stopped with its old content
        // still in place.
        return stage == engine::AtomicWriteStage::BeforeRename && ++writes == 2;
    });
    Client().SaveUnsentMessagesToFile();
    engine::Assets::SetAtomicWriteInterruptForTesting(nullptr);
    EXPECT_EQ(File(NetworkDefines::NET_MUST_SEND_MESSAGES_TYPE_LIST_FILE)["eventList"].size(), 3u);
    EXPECT_EQ(File(NetworkDefines::NET_MUST_SEND_MESSAGES_FILE)["eventList"].size(), 2u);

    Restart();
    engine::Reachability::SetReachable(true);
    Client();
    // Answers one request per round until none is left; the limit of 4 keeps a message that is
    // sent over and over from hanging the test.
    for (int i = 0; i < 4 && !Pending().empty(); ++i) {
        Answer(*Pending()[0], 200, Ok());
        Frame();
    }
    // The two events that were on file before the interrupted save go out in order; the extra
    // class name adds no third.
    EXPECT_EQ(SentGids(), (std::vector<int32_t>{1, 2}));
}

// Messages stored without a player id can't go out as they are, so the start sends the device
// registration first and alone. Its reply supplies the id for the stored messages and the session
// token, whether the player is new or known.
TEST_F(MustSendStoreTest, MessagesMadeBeforeTheDeviceHadAPlayerWaitForTheRegistration) {
    struct Case {
        const char* name;
        bool isNew;
    } cases[] = {{"a new player", true}, {"the device already has a player", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Removes what the previous case left on file; otherwise its events would be read in again
        // along with the new ones.
        std::filesystem::remove(DataFile(NetworkDefines::NET_MUST_SEND_MESSAGES_FILE));
        playerId = "";
        StoreOffline({1, 2});
        Restart();
        Client();
        ASSERT_EQ(transport.requests.size(), 1u);
        WireRequest& registration = transport.requests[0];
        EXPECT_EQ(registration.Path(), "/auth/device");
        // The registration is marked as part of the re-send and uses index 0, so it takes no
        // number from the stored messages.
        EXPECT_EQ(registration.Json()["messageIdx"], 0);
        EXPECT_EQ(registration.Json()["isFromFailedCache"], true);
        Answer(registration, 200, DeviceReply(c.isNew, "p-77"));
        EXPECT_EQ(Client().SessionToken(), "fresh-token");
        // The messages go out one at a time, so each round answers one and lets the next follow;
        // four rounds leave room to spare for two.
        for (int i = 0; i < 4; ++i) {
            Frame();
            AnswerAll();
        }
        ASSERT_EQ(SentGids(), (std::vector<int32_t>{1, 2}));
        for (auto& r : transport.requests) {
            if (r.Path() == "/game/start") {
                EXPECT_EQ(r.Json()["tv_uid"], "p-77");
            }
        }
        EXPECT_EQ(playerId, "");  // the player's record is the login's business at start
        EXPECT_EQ(restarts, 0);
        EXPECT_EQ(engine::Preferences::Shared().GetInt("AssetBundleVersion"), 4);
    }
}

// A registration that can't connect ends the re-send but doesn't discard the message. Ending it
// matters, since the client would otherwise count as syncing for good.
TEST_F(MustSendStoreTest, AFailedRegistrationAtStartKeepsTheStoreAndLetsTheLoginGoOn) {
    playerId = "";
    StoreOffline({1});
    Restart();
    Client();
    ASSERT_EQ(Pending().size(), 1u);
    EXPECT_TRUE(Client().IsSyncingOfflineData());
    Fail(*Pending()[0], engine::HttpFailure::ConnectTimeout);
    Frame();
    EXPECT_FALSE(Client().IsSyncingOfflineData());
    EXPECT_EQ(Core().GetFailedMsgQSize(), 1);
}

// Here the registration happens in the running game and not at the start. The player id is then
// taken over at once, and the game restarts unless it is in the login scene. The stored message
// gets the new id in either case.
TEST_F(MustSendStoreTest, TheFlushRegistersTheDeviceAndARestartKeepsTheOfflineProgress) {
    struct Case {
        bool loginScene;
        int restarts;
    } cases[] = {{false, 1}, {true, 0}};
    for (const Case& c : cases) {
        Restart();
        std::filesystem::remove(DataFile(NetworkDefines::NET_MUST_SEND_MESSAGES_FILE));
        restarts = 0;
        playerId = "";
        inLoginScene = c.loginScene;
        StoreOffline({9});
        // The client is online again but not restarted, so it is the ordinary pump that finds the
        // stored message and registers the device before sending it.
        Pump();
        ASSERT_FALSE(Pending().empty());
        ASSERT_EQ(Pending()[0]->Path(), "/auth/device");
        Answer(*Pending()[0], 200, DeviceReply(false, "p-88"));
        EXPECT_EQ(playerId, "p-88");
        EXPECT_EQ(restarts, c.restarts);
        ASSERT_EQ(Core().mustSendMsgQ.size(), 1u);
        // The id is written into the stored message itself, so the progress made offline belongs
        // to the right player even if the restart comes before it is sent.
        EXPECT_EQ(Core().mustSendMsgQ.begin()->second->tv_uid, "p-88");
        Pump();
        ASSERT_FALSE(Pending().empty());
        EXPECT_EQ(Pending()[0]->Path(), "/game/start");
        EXPECT_EQ(Pending()[0]->Json()["tv_uid"], "p-88");
        // Leaves no request open for the next case.
        AnswerAll();
    }
}

// After three failed tries the message stays in the store but no longer holds up the rest.
// Ordinary messages go out from then on, while must-send ones line up behind it.
TEST_F(MustSendStoreTest, TheStartUpResendGivesUpAfterThreeFailuresAndLetsOrdinaryTrafficThrough) {
    StoreOffline({1});
    Restart();
    Client();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Pending().size(), 1u) << i;
        Fail(*Pending()[0], engine::HttpFailure::Transport);
        // One frame after each failure is enough for the next try; after the third, the same frame
        // ends the re-send.
        Frame();
    }
    EXPECT_FALSE(Client().IsSyncingOfflineData());
    EXPECT_EQ(Core().GetFailedMsgQSize(), 1);
    EXPECT_TRUE(Core().StoreResendGaveUp());

    auto version = std::make_shared<Net_CheckVersion>();
    int answered = 0;
    version->onSuccess = [&](const std::string&) { ++answered; };
    Client().SendToServerImmidiately(version);
    ASSERT_FALSE(Pending().empty());
    // The newest request is the version check just sent, hence the last one and not the first.
    Answer(*Pending().back(), 200, Ok());
    EXPECT_EQ(answered, 1);

    int fellBack = 0;
    auto mustSend = Start(2);
    mustSend->onFailed = [&] { ++fellBack; };
    Client().SendToServerImmidiately(mustSend);  // must-send ones keep their order behind the store
    // The fall-back runs at once, without a request or a frame, because sending this message ahead
    // of the stored one would break their order. It joins the store as the second.
    EXPECT_EQ(fellBack, 1);
    EXPECT_EQ(Core().GetFailedMsgQSize(), 2);
}

}  // namespace
}  // namespace net_test
