#pragma once
// The players' state, behind the one seam a second database would implement. One record per
// player: the ids and four JSON documents (the player record as the login reply carries it, the
// career and special episode progress as their info replies carry them, and the server's own
// bookkeeping); the event ids applied per player with the reply each one got; the sessions (the
// hashes of the tokens given out, each with its end); and the store orders granted, once for all
// players, with the player and the reply. The league's rooms are shared between players: one
// row per room (its season, tier, bot seed and whether its final order is settled) and one per
// place in it (a player or a bot, with points and the final rank and tier move once settled).
//
// Every read and write runs inside a unit of work given to Apply: the store runs units one at a
// time on a thread of its own, and several may share one commit, but each one's effects land
// whole or not at all, and its caller hears of it only once the commit that holds it is durable.
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestwell::server {

struct PlayerRecord {
    std::string tvUid;
    std::string deviceId;
    std::string sessionToken;  // the token a login hands out; the store keeps only its hash
    nlohmann::json user;       // `UserInfoContainer`
    nlohmann::json career;     // `EpisodeProgressContainer`
    nlohmann::json special;    // `SpecialEpisodeProgressContainer`
    nlohmann::json state;      // server-only: rent clock, last level end, items owned, ...
};

// A session token works for this long after the login that gave it out; every login gives out a
// new one, so a player who plays at least once a month never meets the end.
constexpr int64_t kSessionSeconds = 30 * 86400;
// Sessions a player keeps at once (several devices of one player, and tokens still in flight).
constexpr int kSessionsKept = 8;
// An applied event is remembered this long. The game keeps a message it could not deliver and
// sends it again at its next start online, so the window is how long a device may stay offline
// with messages in its store and still have each applied exactly once. A message older than
// that could be applied again (the device would have to keep it unsent for three months).
constexpr int64_t kEventRetentionSeconds = 90 * 86400;

// An event id's first message as the store recorded it.
struct AppliedEvent {
    std::string requestHash;  // empty for events recorded before messages were fingerprinted
    std::string reply;
};

// One room of a league season: `roomSize` places of one tier.
struct LeagueRoom {
    int64_t roomNum = 0;
    int32_t season = 0;
    int32_t leagueType = 0;
    int64_t endsAt = 0;
    uint32_t seed = 0;
    bool settled = false;
};

// One place of a room: a player (`tvUid`) or a bot (`bot` >= 0, `tvUid` empty).
struct LeagueMember {
    int64_t roomNum = 0;
    int32_t slot = 0;
    std::string tvUid;
    int32_t bot = -1;
    int32_t leaguePoint = 0;
    int32_t atLevel = 0;
    int32_t endLevel = 0;
    int32_t finalRank = 0;     // 1-based once settled
    int32_t leagueResult = 0;  // the tier move once settled: 1, 0 or -1
    bool received = false;     // the player claimed the result
};

class PlayerStore {
public:
    virtual ~PlayerStore() = default;

    // Runs `work` with the store to itself. `done` gets nullptr once the work's effects are
    // committed, or the exception that undid all of them (the work's own, or the commit's).
    virtual void Apply(std::function<void()> work, std::function<void(std::exception_ptr)> done) = 0;

    // The calls below are for units of work only.
    // Finds a player by id; an id the player had before ids became decimal finds it too (the
    // record then carries the current id).
    virtual std::optional<PlayerRecord> Find(const std::string& tvUid) = 0;
    virtual std::optional<PlayerRecord> FindByDevice(const std::string& deviceId) = 0;
    virtual void Insert(const PlayerRecord& player) = 0;
    virtual void Update(const PlayerRecord& player) = 0;

    virtual std::optional<AppliedEvent> Applied(const std::string& tvUid, const std::string& eventId) = 0;
    virtual void RecordApplied(const std::string& tvUid, const std::string& eventId, int messageType,
                               const std::string& requestHash, const std::string& reply, int64_t now) = 0;
    // Forgets the events of every player applied before `before`.
    virtual void PruneApplied(int64_t before) = 0;

    virtual void AddSession(const std::string& tvUid, const std::string& tokenHash, int64_t expiresAt) = 0;
    // True when the hash is one of the player's sessions that has not ended by `now`.
    virtual bool SessionValid(const std::string& tvUid, const std::string& tokenHash, int64_t now) = 0;
    // Drops the player's ended sessions and all but the `keep` newest.
    virtual void PruneSessions(const std::string& tvUid, int64_t now, int keep) = 0;

    // A store order granted before: the player it was granted to and the reply it got.
    struct StoreOrder {
        std::string tvUid;
        std::string productId;
        std::string reply;
    };
    virtual std::optional<StoreOrder> FindOrder(const std::string& orderId) = 0;
    virtual void RecordOrder(const std::string& orderId, const StoreOrder& order) = 0;

    // The league's rooms. A new room gets the next room number.
    virtual LeagueRoom CreateLeagueRoom(int32_t season, int32_t leagueType, int64_t endsAt,
                                        uint32_t seed) = 0;
    virtual std::optional<LeagueRoom> FindLeagueRoom(int64_t roomNum) = 0;
    // The oldest room of the season and tier that still has a bot's place to give a player.
    virtual std::optional<LeagueRoom> OpenLeagueRoom(int32_t season, int32_t leagueType) = 0;
    virtual void MarkLeagueRoomSettled(int64_t roomNum) = 0;
    // The room's places in slot order.
    virtual std::vector<LeagueMember> LeagueMembers(int64_t roomNum) = 0;
    // Writes a place (replacing what held that slot of that room).
    virtual void PutLeagueMember(const LeagueMember& member) = 0;
    // The player's places, newest room first.
    virtual std::vector<LeagueMember> LeagueMembershipsOf(const std::string& tvUid) = 0;
};

}  // namespace nestwell::server
