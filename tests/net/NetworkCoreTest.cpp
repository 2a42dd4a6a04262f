// The send gate, the pump, the failure path and the must-send store in memory, on a scripted
// wire.
#include <regex>

#include "NetFixture.h"
#include "net/EpisodeMessages.h"
#include "net/LevelPlayMessages.h"
#include "net/StartupMessages.h"

namespace net_test {
namespace {

// Tells the three outcomes of a send apart: success, not delivered (failed), and delivered but
// turned down by the server (refused).
struct Calls {
    int success = 0;
    int failed = 0;
    int refused = 0;
    std::string body;
    int32_t refusedCode = 0;
};

// Adds ready-made messages to the fixture. Tests either queue them through Client().SendToServer()
// and pump, or call Core().SendToServer() to meet the send gate at once, without a frame.
class NetworkCoreTest : public NetFixture {
protected:
    // An ordinary message and a must-send one, with continuations that count into `calls`.
    std::shared_ptr<NetEvent> Ordinary(Calls& calls) {
        auto event = std::make_shared<Net_CheckVersion>();
        Wire(*event, calls);
        return event;
    }
    // `gid` travels in the request body, so tests with several of these can tell on the wire which
    // one was sent.
    std::shared_ptr<NetEvent> MustSend(Calls& calls, int32_t gid = 7) {
        auto event = std::make_shared<Net_LevelStart>();
        event->gid = gid;
        Wire(*event, calls);
        return event;
    }
    void Wire(NetEvent& event, Calls& calls) {
        // Goes through Client(), so making the first message also creates and starts the client.
        Client().StampEnvelope(event);
        event.onSuccess = [&calls](const std::string& body) {
            ++calls.success;
            calls.body = body;
        };
        event.onFailed = [&calls] { ++calls.failed; };
        event.onRefused = [&calls](const NetErrorMessage& error) {
            ++calls.refused;
            calls.refusedCode = error.error;
        };
    }
    // A must-send message parked in the store, as after a failed send.
    std::shared_ptr<NetEvent> Stored(int32_t gid = 7) {
        Calls ignored;
        auto event = MustSend(ignored, gid);
        // The message passes through the send queue and is taken straight out again, so the pump
        // cannot send it as a new one and only the store holds it.
        Core().EnqueueNetworkMessage(event);
        Core().sendMsgQ.pop_back();
        EXPECT_TRUE(event->IfNeedSetAsMustSend());
        Core().EnqueueFailedMessage(event);
        return event;
    }
};

TEST_F(NetworkCoreTest, NumbersMustSendAndOrdinaryMessagesApartAndGivesMustSendOnesAnEventId) {
    Calls calls;
    auto mustSend = MustSend(calls);
    auto ordinary = Ordinary(calls);
    auto second = MustSend(calls);
    Client().SendToServer(mustSend);
    Client().SendToServer(ordinary);
    Client().SendToServer(second);
    // The two kinds have separate counters: the ordinary send in between takes 1 and leaves no gap
    // between 15235 and 15236.
    EXPECT_EQ(mustSend->messageIdx, 15235);
    EXPECT_EQ(ordinary->messageIdx, 1);
    EXPECT_EQ(second->messageIdx, 15236);
    // The form of a random (version 4) UUID in lower case: the third group starts with 4 and the
    // fourth with 8, 9, a or b.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(mustSend->eventId, uuid)) << mustSend->eventId;
    EXPECT_NE(mustSend->eventId, second->eventId);
    EXPECT_EQ(ordinary->eventId, "");
}

// The queue keeps its order: the third message could go beside the first, but does not overtake
// the must-send one between them.
TEST_F(NetworkCoreTest, PumpSendsOneMessagePerStepAndAMustSendHeadWaitsForEveryAnswer) {
    Calls a, b, c;
    Client().SendToServer(Ordinary(a));
    Client().SendToServer(MustSend(b));
    Client().SendToServer(Ordinary(c));
    Pump();
    ASSERT_EQ(transport.requests.size(), 1u);
    Pump(3);  // the must-send head waits while the first is in flight, and so does the one behind it
    ASSERT_EQ(transport.requests.size(), 1u);
    Answer(transport.requests[0], 200, Ok());
    EXPECT_EQ(a.success, 1);
    // With nothing in flight any more, the must-send head may leave, and it takes one step to do
    // so.
    Pump();
    ASSERT_EQ(transport.requests.size(), 2u);
    EXPECT_EQ(transport.requests[1].Path(), "/game/start");
    Pump();  // an ordinary message may go while a must-send one is in flight
    ASSERT_EQ(transport.requests.size(), 3u);
    EXPECT_EQ(transport.requests[2].Path(), "/auth/version");
    EXPECT_EQ(transport.requests[1].connectTimeout, NetworkDefines::NET_DEFAULT_CONNECTION_TIMEOUT);
    EXPECT_EQ(transport.requests[1].timeout, NetworkDefines::NET_DEFAULT_TIMEOUT);
}

TEST_F(NetworkCoreTest, WhileTheStoreWaitsOtherRequestsFailAtOnceAndMustSendOnesParkBehind) {
    auto stored = Stored();
    Calls ordinary, mustSend;
    // Compared as a difference, so failures counted while the store was being set up do not
    // matter.
    const int before = Core().ContinuousSendFailCount;
    auto late = MustSend(mustSend, 8);
    // Straight to the gate: both calls settle at once, with no pump, which is why the counts can
    // be checked right away.
    Core().SendToServer(Ordinary(ordinary));
    Core().SendToServer(late);
    EXPECT_EQ(ordinary.failed, 1);
    EXPECT_EQ(mustSend.failed, 1);  // its offline fall-back runs: nothing was delivered
    EXPECT_TRUE(transport.requests.empty());
    EXPECT_EQ(Core().ContinuousSendFailCount, before + 2);
    EXPECT_TRUE(late->isFromFailedCache);
    // The message stored at the start and the late one behind it; the ordinary one is not kept.
    EXPECT_EQ(Core().mustSendMsgQ.size(), 2u);
}

TEST_F(NetworkCoreTest, StoredMessagesGoOutOneAtATimeInIndexOrder) {
    auto first = Stored(1);
    auto second = Stored(2);
    ASSERT_LT(first->messageIdx, second->messageIdx);
    // Drops whatever start-up put on the wire, so the counts below start from zero.
    transport.requests.clear();
    Pump(3);
    // Three steps and still one request: the second stored message waits for the answer to the
    // first, not for a frame.
    ASSERT_EQ(transport.requests.size(), 1u);
    EXPECT_EQ(transport.requests[0].Json()["gid"], 1);
    // The body itself marks a message as coming from the store.
    EXPECT_EQ(transport.requests[0].Json()["isFromFailedCache"], true);
    Answer(transport.requests[0], 200, Ok());
    Pump(2);
    ASSERT_EQ(transport.requests.size(), 2u);
    EXPECT_EQ(transport.requests[1].Json()["gid"], 2);
    Answer(transport.requests[1], 200, Ok());
    EXPECT_TRUE(Core().mustSendMsgQ.empty());
}

// A must-send message is parked when no readable answer came back, and let go once the server has
// clearly decided. So a 500 with "<html>" parks it, while a 400 with code 2 does not.
TEST_F(NetworkCoreTest, RepliesByOutcome) {
    // status, body, wire failure -> which continuation, parked?, popup
    struct Case {
        const char* name;
        bool mustSend;
        int32_t status;
        std::string body;
        // None sends `status` and `body` through Answer(); another value goes through Fail(), and
        // the row's status and body are not used.
        engine::HttpFailure failure;
        int success, failed, refused;
        bool parked;
        // The last screen effect recorded, or empty if there was none. A fatal row may have others
        // before it, such as the blocker closing.
        std::string screen;
    } cases[] = {
        {"304 with a body is success", false, 304, Ok(), engine::HttpFailure::None, 1, 0, 0, false, ""},
        {"2xx without a body fails", false, 200, "", engine::HttpFailure::None, 0, 1, 0, false, ""},
        {"500 without a body: not delivered", true, 500, "", engine::HttpFailure::None, 0, 1, 0, true, ""},
        {"unreadable error body: not delivered", true, 500, "<html>", engine::HttpFailure::None, 0, 1, 0,
         true, ""},
        {"refusal with code 2: delivered, nothing parked", true, 400, ErrorBody(2), engine::HttpFailure::None,
         0, 0, 1, false, ""},
        {"refusal with code 1 on an ordinary message", false, 400, ErrorBody(1), engine::HttpFailure::None, 0,
         0, 1, false, ""},
        {"fatal code on an ordinary message", false, 500, ErrorBody(444), engine::HttpFailure::None, 0, 0, 0,
         false, "fatal:Fatal error: 444 SomeError"},
        {"fatal code on a must-send message: dropped, and its caller hears a refusal", true, 500,
         ErrorBody(444), engine::HttpFailure::None, 0, 0, 1, false, "fatal:Fatal error: 444 SomeError"},
        {"event id conflict on a must-send message: dropped, and its caller hears a refusal", true, 409,
         ErrorBody(409, false, "EventConflictError"), engine::HttpFailure::None, 0, 0, 1, false, ""},
        {"connection time-out", true, 0, "", engine::HttpFailure::ConnectTimeout, 0, 1, 0, true,
         "connection-lost"},
        {"request time-out shows nothing", false, 0, "", engine::HttpFailure::Timeout, 0, 1, 0, false, ""},
        {"transport error", false, 0, "", engine::HttpFailure::Transport, 0, 1, 0, false, ""},
    };
    // The rows share one client, so each must leave it as it found it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.clear();
        Calls calls;
        auto event = c.mustSend ? MustSend(calls) : Ordinary(calls);
        Client().SendToServer(event);
        Pump();
        if (c.failure == engine::HttpFailure::None)
            Answer(Last(), c.status, c.body);
        else
            Fail(Last(), c.failure);
        EXPECT_EQ(calls.success, c.success);
        EXPECT_EQ(calls.failed, c.failed);
        EXPECT_EQ(calls.refused, c.refused);
        // Ordinary messages are numbered by another counter, so their index means nothing as a key
        // into the store.
        EXPECT_EQ(Core().mustSendMsgQ.contains(event->messageIdx) && c.mustSend, c.parked);
        EXPECT_EQ(screen.empty() ? std::string() : screen.back(), c.screen);
        // Holds for the fatal rows too, since their popup is never closed here.
        EXPECT_EQ(restarts, 0);
        // A message left in the store would make the next row's send fail at the gate before it
        // reached the wire.
        Core().mustSendMsgQ.clear();
        Core().IsSyncingOfflineData = false;
    }
}

TEST_F(NetworkCoreTest, FatalPopupRestartsTheGameWhenClosed) {
    Calls calls;
    Client().SendToServer(Ordinary(calls));
    Pump();
    // The body says result true, yet the code alone makes it fatal.
    Answer(Last(), 500, ErrorBody(442, true, "Quorvel"));
    // The loading blocker has to close before the popup opens. Comparing the full list also shows
    // that nothing else was put on screen.
    ASSERT_EQ(screen, (std::vector<std::string>{"blocker-closed", "fatal:Fatal error: 442 Quorvel"}));
    EXPECT_EQ(restarts, 0);
    // The restart hangs on the player's closing the popup, so the count is still 0 until this
    // call.
    closeFatal();
    EXPECT_EQ(restarts, 1);
}

TEST_F(NetworkCoreTest, UnauthorisedResetsOnceAndKeepsWhatMustBeDelivered) {
    Calls a, b;
    auto first = MustSend(a);
    auto second = Ordinary(b);
    Client().SendToServer(first);
    Client().SendToServer(second);
    // One message leaves per step: the must-send one first, then the ordinary one beside it, so
    // both are in flight when the 401s arrive.
    Pump();
    Pump();
    ASSERT_EQ(Pending().size(), 2u);
    Answer(*Pending()[0], 401, ErrorBody(401, false, "UnauthorizedError"));
    // Not the same request as above: the first is answered by now, so Pending()[0] is the ordinary
    // one. Its 401 must not restart the game a second time.
    Answer(*Pending()[0], 401, ErrorBody(401, false, "UnauthorizedError"));
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(screen.empty());  // no fatal popup on top of the restart
    EXPECT_EQ(a.failed, 1);       // not delivered: the device grants it and the store keeps it
    EXPECT_TRUE(first->isFromFailedCache);
    EXPECT_TRUE(Core().mustSendMsgQ.contains(first->messageIdx));
    EXPECT_EQ(b.failed, 1);

    // After a success the next 401 resets again.
    Core().mustSendMsgQ.clear();
    Calls c, d;
    // With the store emptied above, the parked message stays out of this part, and Last() is the
    // ordinary one.
    Client().SendToServer(Ordinary(c));
    Pump();
    Answer(Last(), 200, Ok());
    Client().SendToServer(Ordinary(d));
    Pump();
    Answer(Last(), 401, ErrorBody(401));
    EXPECT_EQ(restarts, 2);
}

TEST_F(NetworkCoreTest, AnOldErrorBodyIsNotActedOnAfterALocalFailure) {
    Calls calls;
    auto event = Ordinary(calls);
    // Plants a fatal code as if left from an earlier attempt. Offline, no reply replaces it, so if
    // it were not cleared the failure path would read 444 and open the popup.
    event->errorMessage = NetErrorMessage{false, 444, "FatalError", ""};
    engine::Reachability::SetReachable(false);
    Core().SendToServer(event);
    EXPECT_TRUE(screen.empty());
    EXPECT_EQ(calls.failed, 1);
    EXPECT_FALSE(event->errorMessage.has_value());
}

TEST_F(NetworkCoreTest, OfflineMakesNoRequestAndParksMustSendMessages) {
    engine::Reachability::SetReachable(false);
    Calls ordinary, mustSend;
    auto parked = MustSend(mustSend);
    Client().SendToServer(Ordinary(ordinary));
    Client().SendToServer(parked);
    // More steps than messages, to show that while offline the parked one is not tried again: its
    // failed count stays at 1.
    Pump(4);
    EXPECT_TRUE(transport.requests.empty());
    EXPECT_EQ(ordinary.failed, 1);
    EXPECT_EQ(mustSend.failed, 1);
    EXPECT_TRUE(Core().mustSendMsgQ.contains(parked->messageIdx));
    EXPECT_TRUE(screen.empty());
    engine::Reachability::SetReachable(true);
    Pump();
    ASSERT_EQ(transport.requests.size(), 1u);
    // The re-send keeps the event id given at the first attempt instead of drawing a new one.
    EXPECT_EQ(transport.requests[0].Json()["eventId"], parked->eventId);
}

// A new must-send message refused with code 2 is finished at once, but a stored one stays and is
// tried again until it has drawn the set number of answered failures.
TEST_F(NetworkCoreTest, AStoredMessageTheServerKeepsRefusingGoesToQuarantineAndUnblocksTraffic) {
    auto stored = Stored();
    for (int attempt = 0; attempt < NetworkDefines::NET_QUARANTINE_AFTER_ANSWERED_FAILURES; ++attempt) {
        // Keeps the five-second wait that follows four failures in a row out of this test, so each
        // pump sends at once.
        Core().ContinuousSendFailCount = 0;
        Pump();
        ASSERT_FALSE(Pending().empty()) << attempt;
        // The second answer is unreadable on purpose: the server did answer, so it counts toward
        // quarantine like the refusals do.
        Answer(*Pending()[0], 400, attempt == 1 ? "not json" : ErrorBody(2));
    }
    EXPECT_TRUE(Core().mustSendMsgQ.empty());
    EXPECT_TRUE(
        ErrorLogHas("Quarantined stored message Net_LevelStart #" + std::to_string(stored->messageIdx)));
    auto file = nlohmann::json::parse(
        engine::Assets::ReadText(DataFile(NetworkDefines::NET_QUARANTINE_FILE)).value());
    ASSERT_EQ(file["eventList"].size(), 1u);
    EXPECT_EQ(file["typeList"][0], "Net_LevelStart");
    // Each entry of eventList is itself JSON text, hence the second parse; typeList holds the type
    // name at the same position.
    EXPECT_EQ(nlohmann::json::parse(file["eventList"][0].get<std::string>())["eventId"], stored->eventId);

    // With the store empty the gate is open again, and an ordinary message reaches the wire and
    // succeeds.
    Calls calls;
    Client().SendToServer(Ordinary(calls));
    Pump();
    ASSERT_FALSE(Pending().empty());
    Answer(*Pending()[0], 200, Ok());
    EXPECT_EQ(calls.success, 1);
}

// One answer is enough here, without counting attempts. The same code on a newly sent message does
// open the popup.
TEST_F(NetworkCoreTest, AFatalCodeMovesAStoredMessageAsideAtOnceWithoutAPopup) {
    auto stored = Stored();
    Pump();
    Answer(*Pending()[0], 500, ErrorBody(444, false, "FatalError"));
    EXPECT_TRUE(Core().mustSendMsgQ.empty());
    EXPECT_TRUE(screen.empty());
    EXPECT_TRUE(ErrorLogHas("메시지 버림: 444 FatalError"));
    // The message leaves the store but is not lost: it is kept in the quarantine file.
    EXPECT_TRUE(std::filesystem::exists(DataFile(NetworkDefines::NET_QUARANTINE_FILE)));
}

TEST_F(NetworkCoreTest, AnEventIdConflictSetsAStoredMessageAsideAtOnceAndSaysWhy) {
    auto stored = Stored();
    Pump();
    ASSERT_FALSE(Pending().empty());
    // A repeat would carry the same event id and so meet the same conflict, which is why the first
    // such answer already moves the message out.
    Answer(*Pending()[0], 409, ErrorBody(409, false, "EventConflictError"));
    EXPECT_TRUE(Core().mustSendMsgQ.empty());
    EXPECT_TRUE(screen.empty());
    EXPECT_TRUE(ErrorLogHas("Event id conflict: Net_LevelStart #" + std::to_string(stored->messageIdx)));
    auto file = nlohmann::json::parse(
        engine::Assets::ReadText(DataFile(NetworkDefines::NET_QUARANTINE_FILE)).value());
    ASSERT_EQ(file["eventList"].size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(file["eventList"][0].get<std::string>())["eventId"], stored->eventId);
}

// Unlike a 401 on a new message, this one does not restart the game. The message stays in the
// store, which now waits for a login.
TEST_F(NetworkCoreTest, AStoredMessageAnsweredUnauthorisedStaysForTheNextSession) {
    auto stored = Stored();
    Pump();
    Answer(*Pending()[0], 401, ErrorBody(401));
    EXPECT_TRUE(Core().mustSendMsgQ.contains(stored->messageIdx));
    EXPECT_TRUE(Core().StoreWaitsForLogin());
    EXPECT_EQ(restarts, 0);
    // The sync must not be left marked as running once its request has been answered.
    EXPECT_FALSE(Core().IsSyncingOfflineData);
}

TEST_F(NetworkCoreTest, AfterFourFailuresInARowTheStoreIsTriedAtMostEveryFiveSeconds) {
    auto stored = Stored();
    // Puts the core straight into the slowed state instead of failing four sends first.
    Core().ContinuousSendFailCount = 4;
    transport.requests.clear();
    Pump();
    ASSERT_EQ(transport.requests.size(), 1u);  // the first probe goes at once
    Fail(transport.requests[0], engine::HttpFailure::Transport);
    // 240 frames are 4 s, still inside the wait. The 70 after them add about 1.17 s, which passes
    // the five-second mark and lets exactly one more probe out.
    Pump(60 * 4);
    EXPECT_EQ(transport.requests.size(), 1u);
    Pump(70);
    EXPECT_EQ(transport.requests.size(), 2u);
}

TEST_F(NetworkCoreTest, APingReplyChangesNothing) {
    auto ping = std::make_shared<NetEvent>(false, Enum_NetMessageType::ping, "/ping");
    int called = 0;
    ping->onSuccess = [&](const std::string&) { ++called; };
    // Goes onto the wire inside this call, with no pump, so Last() is the ping.
    Core().SendToServer(ping);
    // Read after the send and before the answer, so a reply that lowered the in-flight count would
    // show as a difference.
    const int inFlight = Core().nSendRecvCounter;
    Answer(Last(), 200, Ok());
    EXPECT_EQ(Core().nSendRecvCounter, inFlight);
    EXPECT_EQ(called, 0);
}

TEST_F(NetworkCoreTest, TheErrorLogNeverShowsIdsOrTheSession) {
    Client().SetSessionToken("token-secret-9");
    Calls calls;
    auto event = MustSend(calls);
    Client().SendToServer(event);
    Pump();
    // A server that echoes the request in its error body.
    Answer(Last(), 500, nlohmann::json{{"echo", Last().Json()}}.dump());
    // Shows that the token really was in the request, and so in the echoed error body; otherwise
    // its absence from the log would prove nothing.
    EXPECT_EQ(Last().Json()["session_token"], "token-secret-9");
    // Without a logged error the loop below would pass with nothing checked.
    EXPECT_FALSE(errors.empty());
    for (const std::string& line : errors) {
        EXPECT_EQ(line.find("player-secret-42"), std::string::npos) << line;
        EXPECT_EQ(line.find("device-secret-7"), std::string::npos) << line;
        EXPECT_EQ(line.find("token-secret-9"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace net_test
