#pragma once
// A stand-in for the test level service on this machine: it serves the shipped level records
// (content/levels) on a free loopback port, on its own thread, the way the embedded game server
// does. It answers exactly one question, "the record of level gid N" ({"cmd": "get_data",
// "params": {"op": "select", "from": "spec_game", "where": {"gid": N}}}), and refuses any other
// command, table or condition, and a gid that is not a whole number from 1 up, so that nothing a
// caller sends is ever read as more than one level number.
//
//   TestLevelServer levels;
//   levels.Start(engine::Assets::ContentPath());
//   TestLevelService::Instance()->host = levels.BaseUrl();
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}
namespace nestwell::server {
class ServerContent;
}

class TestLevelServer {
public:
    struct Answer {
        int status = 200;
        std::string body;  // JSON: the list with the record's text, or {"error": "..."}
    };

    TestLevelServer();
    ~TestLevelServer();
    TestLevelServer(const TestLevelServer&) = delete;
    TestLevelServer& operator=(const TestLevelServer&) = delete;

    // Reads the level records of `contentDir` and serves them on 127.0.0.1 (a free port). False,
    // with the reason logged, when the port cannot be bound.
    bool Start(const std::filesystem::path& contentDir);
    void Stop();
    std::string BaseUrl() const;
    int Port() const { return _port; }

    // The answer to the form field "commands" (`commands`, its text), from `content`'s levels:
    // 200 with [{"result": "<record JSON>"}], 404 for a level that does not exist, 400 for any
    // other question.
    static Answer Handle(const std::string& commands, const nestwell::server::ServerContent& content);

private:
    std::unique_ptr<nestwell::server::ServerContent> _content;
    std::unique_ptr<httplib::Server> _http;
    std::thread _thread;
    std::atomic<bool> _listenEnded{false};
    int _port = 0;
};
