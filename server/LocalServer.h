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
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/http/HttpFront.h"
#include "server/rules/ServiceTrust.h"

namespace nestwell::server {

class GameProtocol;
class ServerContent;
class PlayerStore;
class ContentFiles;
class MakerEventStore;
class CrossPromotionEndpoint;

// The text as a log line may hold it: control bytes, bytes beyond ASCII and "\" become "\xNN".
std::string LogSafe(std::string_view text);

class LocalServer {
public:
    struct Options {
        int port = 0;
        std::filesystem::path db;
        std::filesystem::path content;
        bool logRequests = true;
        // Unix seconds; the system clock when empty (tests move time with it).
        std::function<int64_t()> clock;
        // Seconds added to the system clock when no `clock` is given: a tester moves every
        // feature's schedule (a league season's end, a sale's window) by starting the server with
        // it. The environment variable NESTWELL_SERVER_CLOCK_OFFSET adds to it.
        int64_t clockOffsetSeconds = 0;
        // The key shared with the platform store that signs purchase records; never logged.
        // Empty: every purchase is refused.
        std::string receiptKey;
        // The keys the offer wall's provider, the ad network and the social network sign what
        // they report with (never logged; empty: nothing they report is paid or bound).
        ServiceKeys serviceKeys;
        // The request cipher of the offer wall's message (16 characters each), shared with the
        // game; empty: what content's settings.json or NESTWELL_CIPHER_KEY / _IV say.
        std::string cipherKey;
        std::string cipherIv;
        // A name the server is reached by besides 127.0.0.1 and localhost (requests must name one
        // of them with the port in their Host).
        std::string hostName;
        // Deadlines and caps per connection (the body limit is always kMaxBody).
        HttpFront::Limits limits;
    };

    static constexpr size_t kMaxBody = 1 << 20;

    LocalServer();
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Binds 127.0.0.1 (port 0: a free one) and serves on threads of its own. False, with an
    // error logged, when the database cannot be opened or the port cannot be bound.
    bool Start(const Options& options);
    int Port() const { return _port; }
    std::string BaseUrl() const;
    void Stop();

private:
    bool OwnHost(const std::string& host) const;
    void ServeFile(const HttpRequest& request, const std::function<void(HttpResponse)>& reply, bool log,
                   std::chrono::steady_clock::time_point start) const;
    // The refusal of a request not meant for this server (another Host) or sent by a web page.
    std::optional<HttpResponse> RefuseForeign(const HttpRequest& request) const;

    std::unique_ptr<PlayerStore> _store;
    std::unique_ptr<ServerContent> _content;
    std::unique_ptr<GameProtocol> _protocol;
    std::unique_ptr<ContentFiles> _files;
    std::unique_ptr<MakerEventStore> _makerEvents;
    std::unique_ptr<CrossPromotionEndpoint> _crossPromotion;
    std::unique_ptr<HttpFront> _front;
    std::vector<std::string> _names;
    int _port = 0;
};

}  // namespace nestwell::server
