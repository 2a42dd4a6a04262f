/*
 * Answers two plain HTTP services beside the game's protocol: analytics events stored in SQLite,
 * and a cross-promotion lookup served from a content file. An event body is parsed, checked field
 * by field, and inserted in one transaction under the store's mutex, which CountOf also takes
 * because both share one connection. The promotion is read once in the constructor and afterwards
 * only copied, so its Post is const and takes no lock. A rejected event gets status 400, while a
 * promotion lookup that finds nothing still gets 200 with success false.
 */
#include "server/http/MakerEndpoints.h"

#include <fstream>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "server/store/SqliteStatement.h"
#include "server/store/SqliteTransaction.h"

namespace nestwell::server {

namespace {

using nlohmann::json;

constexpr size_t kMaxText = 128;

HttpResponse Answer(int status, json body) {
    return {status, "application/json", body.dump()};
}

HttpResponse Refuse(const std::string& why) {
    return Answer(400, {{"success", false}, {"error", why}});
}

// Accepts exactly 32 characters from 0-9 and a-f; an uppercase 'A' is refused.
bool IsToken(const std::string& text) {
    if (text.size() != 32)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool IsPlainName(const std::string& text, size_t maxSize) {
    if (text.empty() || text.size() > maxSize)
        return false;
    // The cast matters: std::isalnum is undefined for a negative value, which a plain char holds
    // for bytes above 127 on many platforms.
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes one name or value that has already been cut out of the form: "a%2Fb+c" becomes "a/b c".
// A '%' without two hex digits after it is copied as it stands, so "50%" stays "50%".
std::string UrlDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

// Splits the body at '&' and '=' before decoding, so an encoded "%26" inside a value does not end
// it. The first matching field wins, and a field without '=' reads as empty, just like an absent
// one. After the last pair, start becomes size + 1, which ends the loop.
std::string FormField(const std::string& body, const std::string& name) {
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string pair = body.substr(start, end - start);
        const size_t eq = pair.find('=');
        if (UrlDecode(pair.substr(0, eq)) == name)
            return eq == std::string::npos ? std::string() : UrlDecode(pair.substr(eq + 1));
        start = end + 1;
    }
    return {};
}

MakerEventStore::MakerEventStore(const std::filesystem::path& db) {
    _db.Open(db);
    _db.Exec(
        "CREATE TABLE IF NOT EXISTS maker_analytics_events ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " event_uid TEXT UNIQUE,"
        " event_name TEXT NOT NULL,"
        " device_id TEXT NOT NULL,"
        " custom_user_id TEXT NOT NULL,"
        " body TEXT NOT NULL,"
        " received_at INTEGER NOT NULL)");
}

HttpResponse MakerEventStore::Post(const std::string& body, int64_t now) {
    // With exceptions turned off, malformed JSON comes back as a discarded value and is refused
    // below.
    json event = json::parse(body, nullptr, false);
    if (event.is_discarded() || !event.is_object())
        return Refuse("the body is not a JSON object");
    // Returns a pointer into `event`, or null when the member is absent or not a string. The
    // pointers stay good because `event` is not changed after this.
    auto text = [&](const char* key) -> const std::string* {
        auto it = event.find(key);
        return it != event.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
    };
    const std::string* token = text("token");
    const std::string* deviceId = text("device_id");
    const std::string* userId = text("custom_user_id");
    const std::string* name = text("event_name");
    if (!token || !IsToken(*token))
        return Refuse("token");
    if (!deviceId || deviceId->size() > kMaxText)
        return Refuse("device_id");
    if (!userId || userId->size() > kMaxText)
        return Refuse("custom_user_id");
    if (!name || !IsPlainName(*name, 64))
        return Refuse("event_name");
    if (!event.contains("event_params"))
        return Refuse("event_params");
    // The id is optional, but one that is present must be a plain string: a number or null is
    // refused rather than treated as absent.
    const std::string* uid = text("event_uid");
    if (event.contains("event_uid") && (!uid || !IsPlainName(*uid, 64)))
        return Refuse("event_uid");

    std::lock_guard<std::mutex> hold(_lock);
    SqliteTransaction unit(_db);
    SqliteStatement insert(_db,
                           "INSERT OR IGNORE INTO maker_analytics_events"
                           " (event_uid, event_name, device_id, custom_user_id, body, received_at)"
                           " VALUES (?, ?, ?, ?, ?, ?)");
    // Left unbound, the parameter is NULL, and SQLite's UNIQUE lets many NULLs coexist, so events
    // without an id are all stored.
    if (uid)
        insert.Bind(1, *uid);
    insert.Bind(2, *name).Bind(3, *deviceId).Bind(4, *userId).Bind(5, event.dump()).Bind(6, now);
    insert.Run();
    // The count belongs to the connection's latest insert, so it is read while the lock is still
    // held. It is 0 when OR IGNORE skipped a row whose event_uid was already there.
    const bool stored = sqlite3_changes(_db.Handle()) > 0;
    unit.Commit();
    return Answer(200, {{"success", true}, {"duplicate", !stored}});
}

int64_t MakerEventStore::CountOf(const std::string& eventName) {
    std::lock_guard<std::mutex> hold(_lock);
    SqliteStatement count(_db, "SELECT COUNT(*) FROM maker_analytics_events WHERE event_name = ?");
    count.Bind(1, eventName);
    return count.Step() ? count.ColumnInt(0) : 0;
}

CrossPromotionEndpoint::CrossPromotionEndpoint(const std::filesystem::path& content) {
    std::ifstream in(content / "server" / "cross_promotion.json");
    if (!in)
        return;
    // A missing or malformed file leaves _promotion null, which Post recognises by its is_object
    // test.
    json promotion = json::parse(in, nullptr, false);
    if (promotion.is_discarded() || !promotion.is_object()) {
        spdlog::error("server content: server/cross_promotion.json is not a JSON object");
        return;
    }
    _promotion = std::move(promotion);
}

HttpResponse CrossPromotionEndpoint::Post(const std::string& body, const std::string& origin) const {
    const std::string appKey = FormField(body, "app_key");
    const std::string command = FormField(body, "cmd");
    if (command != "get_xpm_info" || !_promotion.is_object() || appKey != _promotion.value("app_key", ""))
        return Answer(200, {{"success", false}});
    // A copy, so that putting the origin in front does not alter the shared promotion.
    // "/img/a.png" becomes origin + "/img/a.png"; a value that does not start with "/" is sent
    // unchanged.
    json data = _promotion.value("data", json::object());
    for (const char* image : {"banner_image", "icon_image"})
        if (data.contains(image) && data[image].is_string() &&
            data[image].get<std::string>().starts_with("/"))
            data[image] = origin + data[image].get<std::string>();
    return Answer(200, {{"success", true}, {"data", std::move(data)}});
}

}  // namespace nestwell::server
