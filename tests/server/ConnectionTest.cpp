// Connections that send slowly or nothing at all: each is bounded in time, one client cannot
// hold more than its share, and nobody else waits for them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "RawHttp.h"
#include "ServerFixture.h"

namespace nestwell::server::test {
namespace {

using nlohmann::json;

// Holds raw sockets open in various ways and checks that the server ends them in time, limits how
// many one client has, and goes on answering others. VersionRequest builds one complete request,
// which the tests send whole, split after its head, or byte by byte. A test that needs other
// limits sets _limits and then calls RestartServer before it opens a connection. An expected
// status of 0 stands for a connection closed without a reply.
class ConnectionTest : public ServerFixture {
protected:
    std::string VersionRequest() const {
        // The body is built first because the head has to state its exact length. It names no
        // player, since the version check needs none.
        std::string body =
            json{{"messageIdx", 1}, {"messageType", 100}, {"version", 1}, {"locale", "en"}}.dump();
        return "POST /api/auth/version HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(_server->Port()) +
               "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + body;
    }
};

TEST_F(ConnectionTest, IdleAndSlowConnectionsLeaveOtherClientsAnswered) {
    std::vector<std::unique_ptr<RawConnection>> idle;
    // The connections stay in these vectors so that their sockets remain open to the end of the
    // test: 64 silent ones and 32 slow ones, 96 in all.
    for (int i = 0; i < 64; ++i) idle.push_back(std::make_unique<RawConnection>(_server->Port()));
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 32; ++i) slow.push_back(std::make_unique<RawConnection>(_server->Port()));
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        const std::string head = VersionRequest();
        for (size_t at = 0; !done && at < head.size(); ++at) {
            for (auto& connection : slow) connection->Send(head.substr(at, 1));
            // About a second between bytes, cut into waits of 100 ms, so that the thread notices
            // done quickly and the join at the end is short.
            for (int i = 0; i < 10 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // Gives the slow connections time to get their first byte out before the new clients arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // A new client, several times over, on fresh connections: every one is answered while the
    // others hold their sockets (the timeout is generous; the bench measures how fast).
    for (int i = 0; i < 3; ++i) {
        httplib::Client client("127.0.0.1", _server->Port());
        client.set_connection_timeout(3);
        client.set_read_timeout(3);
        auto reply = client.Post("/api/auth/version", json{{"messageIdx", 1}, {"messageType", 100}}.dump(),
                                 "application/json");
        ASSERT_TRUE(reply) << "request " << i << " not answered";
        EXPECT_EQ(reply->status, 200);
    }
    done = true;
    trickle.join();
}

TEST_F(ConnectionTest, DeadlinesEndIdleAndTrickledConnections) {
    // The trickled cases send a byte about every 100 ms, so no single gap comes near 400 ms. A
    // timer restarted by each byte would never run out; the 408 appears only if the limit covers
    // the whole head or the whole body.
    _limits.headMs = 400;
    _limits.bodyMs = 400;
    _limits.idleMs = 400;
    RestartServer();
    const std::string full = VersionRequest();
    // The 4 steps over the blank line itself, so the text splits into a complete head and the bare
    // body.
    const size_t headEnd = full.find("\r\n\r\n") + 4;
    struct Case {
        const char* name;
        std::string sentAtOnce;  // then the rest of `trickled`, one byte every 100 ms
        std::string trickled;
        int status;  // 0: closed without a reply
    };
    const Case cases[] = {
        {"nothing sent", "", "", 0},
        {"head a byte at a time", "", full, 408},
        {"body a byte at a time", full.substr(0, headEnd), full.substr(headEnd), 408},
        {"kept alive after its reply", full, "", 0},
    };
    for (const Case& c : cases) {
        RawConnection connection(_server->Port());
        ASSERT_TRUE(connection.Connected()) << c.name;
        if (!c.sentAtOnce.empty()) {
            ASSERT_TRUE(connection.Send(c.sentAtOnce)) << c.name;
            // With nothing left to trickle the request is already complete. Its 200 is read here,
            // so the loop below sees only what follows: the idle connection being closed.
            if (c.trickled.empty()) {
                EXPECT_EQ(StatusOf(connection.ReadReply()), 200) << c.name;
            }
        }
        std::string reply;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        for (size_t at = 0; reply.empty() && std::chrono::steady_clock::now() < end; ++at) {
            if (at < c.trickled.size())
                connection.Send(c.trickled.substr(at, 1));
            // Waiting for a reply also sets the pace of the trickle. Once the bytes run out, the
            // loop goes on waiting until a reply, a close or the 4 seconds.
            reply = connection.ReadReply(100);
            if (c.status == 0 && connection.ClosedWithin(0))
                break;
        }
        EXPECT_EQ(StatusOf(reply), c.status) << c.name << ": " << reply;
        EXPECT_TRUE(connection.ClosedWithin(2000)) << c.name;
    }
}

TEST_F(ConnectionTest, OneClientCannotHoldMoreThanItsShare) {
    _limits.perClient = 4;
    RestartServer();
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawConnection>(_server->Port()));
    // Each held connection is accepted and served.
    for (auto& connection : held) {
        ASSERT_TRUE(connection->Send(VersionRequest()));
        ASSERT_EQ(StatusOf(connection->ReadReply()), 200);
    }

    // Four connections are open and the limit is 4, so this one is over it. The result of Send is
    // not checked, because the server may already have closed the socket.
    RawConnection fifth(_server->Port());
    fifth.Send(VersionRequest());
    EXPECT_EQ(StatusOf(fifth.ReadReply(1000)), 0);
    EXPECT_TRUE(fifth.ClosedWithin(1000));

    // Another address is another client.
    RawConnection other(_server->Port(), "127.0.0.2");
    ASSERT_TRUE(other.Connected());
    ASSERT_TRUE(other.Send(VersionRequest()));
    EXPECT_EQ(StatusOf(other.ReadReply()), 200);

    // A closed connection frees its place.
    held.pop_back();
    // The server needs a moment to notice the close; without the pause the next connection could
    // still be counted as the fifth.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    RawConnection again(_server->Port());
    ASSERT_TRUE(again.Send(VersionRequest()));
    EXPECT_EQ(StatusOf(again.ReadReply()), 200);
}

}  // namespace
}  // namespace nestwell::server::test
