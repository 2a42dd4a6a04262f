#pragma once
// The outside endpoints the local server answers besides the game's protocol, so that one machine
// plays the whole game:
//
// - the maker's analytics endpoint (POST of one JSON event, "/maker/events"): each event becomes
//   one row of the server's own table `maker_analytics_events`. An event with an `event_uid`
//   (the prediction events) is kept once: a second delivery is answered as accepted and stores
//   nothing, so a client that sends at least once is counted exactly once.
// - the cross-promotion service (form POST "/common/api.php" with "device", "app_key", "cmd"):
//   for "get_xpm_info" the promotion of content/server/cross_promotion.json, with its images'
//   addresses on this server.
#include <filesystem>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "server/http/HttpFront.h"
#include "server/store/SqliteDatabase.h"

namespace nestwell::server {

class MakerEventStore {
public:
    static constexpr const char* Path = "/maker/events";

    // Its own connection to the server's database file (the table is created when missing).
    explicit MakerEventStore(const std::filesystem::path& db);

    // Checks and stores one event; the reply (400 for a body that is not an event).
    HttpResponse Post(const std::string& body, int64_t now);

    // Rows stored for an event name (tests and testers).
    int64_t CountOf(const std::string& eventName);

private:
    std::mutex _lock;
    SqliteDatabase _db;
};

class CrossPromotionEndpoint {
public:
    static constexpr const char* Path = "/common/api.php";

    // Reads content/server/cross_promotion.json; without one every request answers success false.
    explicit CrossPromotionEndpoint(const std::filesystem::path& content);

    // `body` is the form; `origin` is "http://host:port" of this server, for the image addresses.
    HttpResponse Post(const std::string& body, const std::string& origin) const;

private:
    nlohmann::json _promotion;
};

// The value of a field of an application/x-www-form-urlencoded body; "" when absent.
std::string FormField(const std::string& body, const std::string& name);

}  // namespace nestwell::server
