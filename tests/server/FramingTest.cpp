// How a request's body is framed (a length, chunks, several requests back to back on one
// connection) never lets it past the body limit, and a well-framed body is read whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "RawHttp.h"
#include "ServerFixture.h"

namespace nestwell::server::test {
namespace {

using nlohmann::json;

// Builds HTTP requests by hand and sends them over a raw connection, so each test picks the
// framing headers itself and checks the reply. Head writes the request line and headers, and
// Chunked or a plain string supplies the body after it. One test compares a player's saved state
// around refused bodies, the other looks at statuses and at the order of replies. Chunked writes
// sizes in hex and ends with the zero chunk: 12 bytes cut by 5 become chunks of 5, 5 and 2. Its
// chunk size must be above zero, or the loop never advances.
std::string Chunked(const std::string& body, size_t chunk) {
    std::string out;
    char size[32];
    for (size_t at = 0; at < body.size(); at += chunk) {
        std::string piece = body.substr(at, chunk);
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        out += size + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
}

class FramingTest : public ServerFixture {
protected:
    // The framing must be whole header lines, each with its own line end, because the last line
    // end added here is the blank line that closes the head.
    std::string Head(const std::string& path, const std::string& framing) const {
        return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(_server->Port()) +
               "\r\nContent-Type: application/json\r\n" + framing + "\r\n";
    }
    // A won level end that is valid JSON however long its padding member is.
    std::string LevelEnd(const Session& player, const std::string& eventId, size_t padding) const {
        json body = Envelope(player, "/game/end", 107, eventId);
        body.update({{"gid", 1}, {"game_result", true}, {"earn_coins", 25}});
        // Each padding character needs no escaping and so adds one byte: a padding of 10,000,000
        // gives a body slightly longer than that.
        body["padding"] = std::string(padding, 'p');
        return body.dump();
    }
};

TEST_F(FramingTest, BodiesBeyondTheLimitAreRefusedHoweverFramed) {
    Session player = NewPlayer();
    json before = MyInfo(player);
    const std::string big = LevelEnd(player, "big-event", 10'000'000);
    struct Case {
        const char* name;
        std::string head;
        std::string body;
    };
    // The second case declares a chunk of hex 200000, which is 2,097,152 bytes, but sends only
    // 65,536 of them. The refusal therefore has to come from the declared size, not from counting
    // what arrived.
    const Case cases[] = {
        {"chunked, 10 MB in 64 KiB chunks", Head("/api/game/end", "Transfer-Encoding: chunked\r\n"),
         Chunked(big, 65536)},
        {"chunked, one chunk declared beyond the limit",
         Head("/api/game/end", "Transfer-Encoding: chunked\r\n"), "200000\r\n" + big.substr(0, 65536)},
        {"length beyond the limit",
         Head("/api/game/end", "Content-Length: " + std::to_string(big.size()) + "\r\n"), big},
    };
    for (const Case& c : cases) {
        // A new connection for each case keeps the unread rest of a refused body from being taken
        // for the next request.
        RawConnection connection(_server->Port());
        ASSERT_TRUE(connection.Send(c.head)) << c.name;
        // The body streams on while the reply is awaited: the refusal comes before it ends.
        std::thread sender([&] { connection.Send(c.body); });
        std::string reply = connection.ReadReply(10000);
        // The sender uses the connection and the case by reference, so it must end within this
        // round. No ASSERT may stand between its start and this join: returning early would
        // destroy a running thread and end the whole program.
        sender.join();
        EXPECT_EQ(StatusOf(reply), 413) << c.name;
        json error = json::parse(BodyOf(reply), nullptr, false);
        EXPECT_EQ(error.value("error_name", ""), "FatalError") << c.name;
    }
    EXPECT_EQ(MyInfo(player), before);
    // The refused event was never recorded: the same id with a body in bounds is applied now.
    HttpReply applied = PostRaw("/api/game/end", LevelEnd(player, "big-event", 10));
    EXPECT_EQ(applied.body["result"], true) << applied.text;
}

TEST_F(FramingTest, WellFramedRequestsAreReadWholeAndBadFramingIsRefused) {
    const std::string end =
        json{{"messageIdx", 1}, {"messageType", 100}, {"padding", std::string(100'000, 'p')}}.dump();
    const std::string length = "Content-Length: " + std::to_string(end.size()) + "\r\n";
    char firstSize[32];
    // The whole body goes out as one chunk whose size line is written by hand, since Chunked can
    // add neither an extension nor a trailer.
    std::snprintf(firstSize, sizeof firstSize, "%zx", end.size());
    struct Case {
        const char* name;
        std::string bytes;
        int status;
    };
    // Where a length and chunks come together, each would be valid alone, so only the conflict
    // explains the 400. The last case never sends its blank line and must be answered on the size
    // of the head alone.
    const Case cases[] = {
        {"chunked in small chunks",
         Head("/api/auth/version", "Transfer-Encoding: chunked\r\n") + Chunked(end, 7), 200},
        {"chunk extensions and trailer",
         Head("/api/auth/version", "Transfer-Encoding: chunked\r\n") + firstSize + ";note=1\r\n" + end +
             "\r\n0\r\nX-Trailer: 1\r\n\r\n",
         200},
        {"length and chunked at once",
         Head("/api/auth/version", length + "Transfer-Encoding: chunked\r\n") + Chunked(end, 4096), 400},
        {"two different lengths", Head("/api/auth/version", length + "Content-Length: 3\r\n") + end, 400},
        {"a chunk size that is not hex",
         Head("/api/auth/version", "Transfer-Encoding: chunked\r\n") + "zz\r\n", 400},
        {"a coding other than chunked", Head("/api/auth/version", "Transfer-Encoding: gzip\r\n") + end, 501},
        {"a head without its blank line beyond the head limit",
         "POST /api/auth/version HTTP/1.1\r\nX-Long: " + std::string(20000, 'h'), 431},
    };
    for (const Case& c : cases) {
        RawConnection connection(_server->Port());
        ASSERT_TRUE(connection.Send(c.bytes)) << c.name;
        EXPECT_EQ(StatusOf(connection.ReadReply()), c.status) << c.name;
    }

    // Requests sent back to back on one connection are answered in order, each in full.
    RawConnection connection(_server->Port());
    std::string versions;
    // All three requests leave in one Send, so bytes of the next request may arrive together with
    // the end of a body and must be kept for it.
    for (int i = 0; i < 3; ++i)
        versions += Head("/api/auth/version", "Transfer-Encoding: chunked\r\n") +
                    Chunked(json{{"messageIdx", i}, {"messageType", 100}}.dump(), 5);
    ASSERT_TRUE(connection.Send(versions));
    for (int i = 0; i < 3; ++i) {
        std::string reply = connection.ReadReply();
        ASSERT_EQ(StatusOf(reply), 200) << i;
        // The index sent with each request comes back in its reply, which proves the order; a
        // missing one reads as -1 and matches no request.
        EXPECT_EQ(json::parse(BodyOf(reply)).value("messageIdx", -1), i);
    }
}

}  // namespace
}  // namespace nestwell::server::test
