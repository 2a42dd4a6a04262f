#pragma once
// The local game server: the game's protocol over HTTP on 127.0.0.1, the players' state in an
// SQLite file, and the content server's files from content/.
//
//   LocalServer server;
//   server.Start({.port = 0, .db = dataDir / "server.db", .content = contentDir});
//   std::string api = server.BaseUrl() + "/api";          // the API root
//   std::string cdn = server.BaseUrl() + "/Plumvane_A/";  // the content server's base
//   ...
//   server.Stop();
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace nestwell::server {

class GameProtocol;
class ServerContent;
class SqliteDatabase;
class ContentFiles;

class LocalServer {
public:
    struct Options {
        int port = 0;
        std::filesystem::path db;
        std::filesystem::path content;
        bool logRequests = true;
        // Unix seconds; the system clock when empty (tests move time with it).
        std::function<int64_t()> clock;
        // The key shared with the platform store that signs purchase records; never logged.
        // Empty: every purchase is refused.
        std::string receiptKey;
    };

    static constexpr size_t kMaxBody = 1 << 20;

    LocalServer();
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Binds 127.0.0.1 (port 0: a free one) and serves on a thread of its own. False, with an
    // error logged, when the database cannot be opened or the port cannot be bound.
    bool Start(const Options& options);
    int Port() const { return _port; }
    std::string BaseUrl() const;
    void Stop();

private:
    std::unique_ptr<SqliteDatabase> _db;
    std::unique_ptr<ServerContent> _content;
    std::unique_ptr<GameProtocol> _protocol;
    std::unique_ptr<ContentFiles> _files;
    std::unique_ptr<httplib::Server> _http;
    std::thread _thread;
    std::atomic<bool> _listenEnded{false};
    int _port = 0;
};

}  // namespace nestwell::server
