#pragma once
// The players' state in SQLite. One row per player: the ids, the session secret and four JSON
// documents (the player record as the login reply carries it, the career and special episode
// progress as their info replies carry them, and the server's own bookkeeping). A second table
// holds the event ids applied per player with the reply each one got, a third the store orders
// granted, once for all players, with the player and the reply. Callers run everything
// inside one SqliteTransaction per message.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/SqliteDatabase.h"

namespace nestwell::server {

struct PlayerRecord {
    std::string tvUid;
    std::string deviceId;
    std::string sessionToken;
    nlohmann::json user;     // `UserInfoContainer`
    nlohmann::json career;   // `EpisodeProgressContainer`
    nlohmann::json special;  // `SpecialEpisodeProgressContainer`
    nlohmann::json state;    // server-only: rent clock, last level end, items owned, ...
};

class PlayerStore {
public:
    explicit PlayerStore(SqliteDatabase& db) : _db(db) {}

    void CreateSchema();

    std::optional<PlayerRecord> Find(const std::string& tvUid);
    std::optional<PlayerRecord> FindByDevice(const std::string& deviceId);
    void Insert(const PlayerRecord& player);
    void Update(const PlayerRecord& player);

    // The reply stored for an event id of this player, or none.
    std::optional<std::string> AppliedReply(const std::string& tvUid, const std::string& eventId);
    void RecordApplied(const std::string& tvUid, const std::string& eventId, int messageType,
                       const std::string& reply);

    // A store order granted before: the player it was granted to and the reply it got.
    struct StoreOrder {
        std::string tvUid;
        std::string productId;
        std::string reply;
    };
    std::optional<StoreOrder> FindOrder(const std::string& orderId);
    void RecordOrder(const std::string& orderId, const StoreOrder& order);

private:
    std::optional<PlayerRecord> FindWhere(const std::string& column, const std::string& value);

    SqliteDatabase& _db;
};

}  // namespace nestwell::server
