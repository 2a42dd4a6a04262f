// What the server lets in before a message is read: only requests addressed to its own name and
// not sent by a web page; and what it writes about each request: one true line, nothing forged.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>

#include "RawHttp.h"
#include "ServerFixture.h"

namespace nestwell::server::test {
namespace {

using nlohmann::json;

// Requests are built as text and sent through RawConnection, so Host and Origin reach the server
// exactly as a case spells them, or not at all.
class RequestCheckTest : public ServerFixture {
protected:
    // `headers` holds whole lines, each with its own CRLF; an empty string leaves only
    // Content-Length. That line is added even for a GET, where it says 0, and its blank line
    // closes the head.
    std::string Request(const std::string& method, const std::string& target, const std::string& headers,
                        const std::string& body = "") const {
        return method + " " + target + " HTTP/1.1\r\n" + headers +
               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }
    // Each request gets a fresh connection, so no case depends on what an earlier one left behind.
    // The result of Send is not checked: a failure shows up as an empty reply, for which StatusOf
    // gives 0.
    std::string Exchange(const std::string& request) const {
        RawConnection connection(_server->Port());
        connection.Send(request);
        return connection.ReadReply();
    }
};

TEST_F(RequestCheckTest, OnlyTheServersOwnHostAndNoWebPageAreAnswered) {
    // The name is handed over when the server starts, so it is set before the restart, and the
    // port is read after it. The capitals here against the lower case in the table check that case
    // does not matter.
    _hostName = "Nestwell.Test";
    RestartServer();
    const std::string port = std::to_string(_server->Port());
    // A neighbouring port that is still valid: 8080 gives 8081, but 65535 gives 1, since 65536 is
    // no port.
    const std::string other = std::to_string(_server->Port() == 65535 ? 1 : _server->Port() + 1);
    const std::string version = json{{"messageIdx", 1}, {"messageType", 100}}.dump();
    struct Case {
        const char* name;
        std::string headers;
        int status;
    };
    const Case cases[] = {
        {"the loopback address", "Host: 127.0.0.1:" + port + "\r\n", 200},
        {"localhost", "Host: localhost:" + port + "\r\n", 200},
        {"the name it was started with, any case", "Host: nestwell.test:" + port + "\r\n", 200},
        {"its own page as the origin",
         "Host: 127.0.0.1:" + port + "\r\nOrigin: http://127.0.0.1:" + port + "\r\n", 200},
        {"no host", "", 400},
        {"another name", "Host: attacker.example:" + port + "\r\n", 403},
        {"a rebound name without a port", "Host: attacker.example\r\n", 403},
        {"the loopback address without its port", "Host: 127.0.0.1\r\n", 403},
        {"another port", "Host: 127.0.0.1:" + other + "\r\n", 403},
        {"a web page", "Host: 127.0.0.1:" + port + "\r\nOrigin: https://attacker.example\r\n", 403},
        {"a page of no origin", "Host: 127.0.0.1:" + port + "\r\nOrigin: null\r\n", 403},
        {"a page on another port",
         "Host: 127.0.0.1:" + port + "\r\nOrigin: http://127.0.0.1:" + other + "\r\n", 403},
    };
    for (const Case& c : cases) {
        // The path and message are the same valid ones each time, so only the headers can change
        // the status.
        std::string reply = Exchange(Request("POST", "/api/auth/version", c.headers, version));
        EXPECT_EQ(StatusOf(reply), c.status) << c.name;
        // With exceptions off, text that is not JSON parses to a discarded value, which is no
        // object. Refusals must therefore carry a JSON object too.
        json body = json::parse(BodyOf(reply), nullptr, false);
        EXPECT_TRUE(body.is_object()) << c.name;
    }
    // Files too.
    std::string file = Exchange(Request("GET", "/Plumvane_A/episode_data/Language/Real/1/x.csv",
                                        "Host: attacker.example:" + port + "\r\n"));
    EXPECT_EQ(StatusOf(file), 403);
}

TEST_F(RequestCheckTest, EachRequestLogsOneLineWithItsRealStatus) {
    std::ostringstream captured;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(captured);
    // Only the message itself is written, without time or level, so the text can be checked from
    // its first character.
    sink->set_pattern("%v");
    // The default logger belongs to the whole process, so the old one is kept and put back at the
    // end.
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("captured", sink));
    _logRequests = true;
    RestartServer();
    std::filesystem::create_directories(_content / "Language/7");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is requested. The URL's Language/Real/7 is served from Language/7 in the content folder.
    std::ofstream(_content / "Language/7/10011.csv") << "Key,English\n";
    const std::string host = "Host: 127.0.0.1:" + std::to_string(_server->Port()) + "\r\n";
    const std::string version = json{{"messageIdx", 1}, {"messageType", 100}}.dump();

    struct Case {
        const char* name;
        std::string request;
        std::string line;  // what the request's one line holds
    };
    // In the last case %0d%0a decodes to a line break, which must be logged as the visible text
    // \x0d\x0a. The faked "type 500 -> 200" then stays inside the path, and the real outcome,
    // "type 0 -> 404", still ends the same line.
    const Case cases[] = {
        {"a file", Request("GET", "/Plumvane_A/episode_data/Language/Real/7/10011.csv", host),
         "GET /Plumvane_A/episode_data/Language/Real/7/10011.csv -> 200"},
        {"a missing file", Request("GET", "/Plumvane_A/episode_data/Language/Real/7/none.csv", host),
         "GET /Plumvane_A/episode_data/Language/Real/7/none.csv -> 404"},
        {"a message", Request("POST", "/api/auth/version", host, version),
         "POST /api/auth/version type 100 -> 200"},
        {"a path forging a line",
         Request("POST",
                 "/api/auth/version%0d%0aserver:%20POST%20/api/shop/buy/cash%20type%20500%20-%3E%20200", host,
                 version),
         "POST /api/auth/version\\x0d\\x0aserver: POST /api/shop/buy/cash type 500 -> 200 type 0 -> 404"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the count of line breaks covers this request alone.
        captured.str("");
        std::string reply = Exchange(c.request);
        ASSERT_NE(StatusOf(reply), 0) << c.name;
        spdlog::default_logger()->flush();
        std::string text = captured.str();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << c.name << ": " << text;
        EXPECT_TRUE(text.starts_with("server: ")) << c.name << ": " << text;
        EXPECT_NE(text.find(c.line), std::string::npos) << c.name << ": " << text;
    }
    // Stopped before `captured` goes out of scope, as the server's threads log into it. TearDown
    // stops the server once more.
    _server->Stop();
    spdlog::set_default_logger(previous);
}

}  // namespace
}  // namespace nestwell::server::test
