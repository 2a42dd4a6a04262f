// Replies to a client on this machine go out as they stand, even when it accepts compression:
// compressing them would cost the game more than the loopback copy saves.
#include "ServerFixture.h"

#include <fstream>

namespace nestwell::server::test {
namespace {

// Sends three kinds of request to a running server, each twice: once asking for an identity reply
// and once offering br, gzip and deflate. Each case holds a function that sends its own request
// through whichever client it is given, so one loop checks them all. The second reply must carry
// no Content-Encoding, and its length and content type must fit the plain body.
class LoopbackReplyTest : public ServerFixture {};

TEST_F(LoopbackReplyTest, RepliesAreNotCompressedForAClientThatAcceptsCompression) {
    std::filesystem::create_directories(_content / "Language/7");
    std::string table = "Key,English\n";
    // The rows are long and repetitive, 32 to 35 bytes each and about 69 KB in all, so this is a
    // body that a compressing server would gain from shrinking.
    for (int i = 0; i < 2000; ++i) table += "EP10011_Line" + std::to_string(i) + ",Words words words\n";
    // Binary mode keeps each newline a single byte on every platform, which the byte-for-byte
    // comparison below needs. The temporary stream closes at the end of the statement, so the file
    // is complete before it is requested.
    std::ofstream(_content / "Language/7/10011.csv", std::ios::binary) << table;

    Session player = NewPlayer();
    nlohmann::json levels = Envelope(player, "/game/get_new_game_data", 504);
    levels.update({{"from_level", 1}, {"to_level", 300}, {"game_level_version", 0}});
    nlohmann::json login = Envelope(player, "/auth/login", 102);
    login.update({{"adID", ""}, {"fb_uid", ""}, {"fb_name", ""}, {"apple_uid", ""}});

    struct Case {
        const char* name;
        std::function<httplib::Result(httplib::Client&, const httplib::Headers&)> send;
    };
    const Case cases[] = {
        {"level list",
         [&](httplib::Client& c, const httplib::Headers& h) {
             return c.Post("/api/game/get_new_game_data", h, levels.dump(), "application/json");
         }},
        {"login",
         [&](httplib::Client& c, const httplib::Headers& h) {
             return c.Post("/api/auth/login", h, login.dump(), "application/json");
         }},
        {"text table",
         [&](httplib::Client& c, const httplib::Headers& h) {
             return c.Get("/Plumvane_A/episode_data/Language/Real/7/10011.csv", h);
         }},
    };
    for (const Case& c : cases) {
        httplib::Client plainClient("127.0.0.1", _server->Port());
        plainClient.set_decompress(false);
        httplib::Result plain = c.send(plainClient, {{"Accept-Encoding", "identity"}});
        httplib::Client client("127.0.0.1", _server->Port());
        // With decompression on, httplib would unpack the body itself and the size compared with
        // Content-Length would not be that of the bytes sent.
        client.set_decompress(false);
        httplib::Result accepting = c.send(client, {{"Accept-Encoding", "br, gzip, deflate"}});
        // A result without a response is false and must not be dereferenced, so the test stops
        // here.
        ASSERT_TRUE(plain && accepting) << c.name;
        EXPECT_EQ(accepting->status, 200) << c.name;
        EXPECT_FALSE(accepting->has_header("Content-Encoding")) << c.name;
        EXPECT_EQ(accepting->get_header_value("Content-Length"), std::to_string(accepting->body.size()))
            << c.name;
        EXPECT_EQ(accepting->get_header_value("Content-Type"), plain->get_header_value("Content-Type"))
            << c.name;
        // Only the table's bytes are known beforehand. The JSON replies are parsed without
        // exceptions: a broken body gives a discarded value, which is not an object.
        if (std::string(c.name) == "text table")
            EXPECT_EQ(accepting->body, table);
        else
            EXPECT_TRUE(nlohmann::json::parse(accepting->body, nullptr, false).is_object()) << c.name;
    }
}

}  // namespace
}  // namespace nestwell::server::test
