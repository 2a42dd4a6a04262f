#pragma once
// The rules for what outside services report about a player: offer-wall payouts, completed
// rewarded videos and social logins. The client only carries these reports; each is a record
// the outside service signed (HMAC-SHA256 in hex of the record's exact JSON text, under a key
// the service shares with this server: a setting outside the source, never logged), and the
// server pays or binds only what a record it can verify says, once per record.
//
// Records (all members required):
// - offer-wall callback  {"transactionId", "player", "currency", "offerId", "time"}
// - completed video      {"viewId", "player", "placement", "adUnit", "time"}
// - social login token   {"socialId", "firstName", "appId", "deviceId", "issuedAt", "expiresAt"}
//
// Per-player memory lives in the player's state document: "offerwall" (the transactions paid),
// "ad_views" (view ids seen and each placement's rolling 24-hour window) and "social" (the bound
// social id).
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/request/RequestFields.h"
#include "server/rules/ServerContent.h"
#include "server/store/PlayerStore.h"

namespace nestwell::server {

struct ServiceKeys {
    std::string offerwall;
    std::string adView;
    std::string social;
};

// A record a service signed, once its signature holds: the parsed record, or the reason it is
// refused ("no_key", "bad_signature", "bad_record").
struct SignedRecord {
    nlohmann::json record;
    std::string refusal;
    bool ok() const { return refusal.empty(); }

    static SignedRecord Verify(const std::string& key, const std::string& data, const std::string& signature);
};

class ServiceTrust {
public:
    // A view counted this long ago no longer counts against its placement's limit; a view id is
    // remembered (and a view refused) for `kViewRetentionSeconds`.
    static constexpr int64_t kWindowSeconds = 86400;
    static constexpr int64_t kViewRetentionSeconds = 30 * 86400;
    // Placements whose videos the server pays for: the lobby's jewel and the battery of the spin.
    static constexpr const char* kLobbyJewelPlacement = "LobbyJewel";
    static constexpr const char* kSpinPlacement = "Spin";

    ServiceTrust(const ServerContent& content, ServiceKeys keys)
        : _content(content), _keys(std::move(keys)) {}

    // "/ad/get_reward_tabjoy": pays the jewels of each signed callback of this player whose
    // transaction was not paid before (the amount the request claims is not read). Answers
    // {result, error, remain_cash, data: {paid, settled, refused}}: `settled` lists every
    // transaction the provider may now spend (paid now or before), `refused` the others with
    // their reason. `result` is true when anything was settled.
    nlohmann::json OfferwallReward(const RequestFields& request, PlayerRecord& player) const;

    // The rewarded video behind a payout: the signed view in `view_data` / `view_signature`
    // must be this player's, for `placement`, not seen before and within the placement's limits
    // (its server row: on, shown to payers or the player never paid, and under its views per
    // rolling 24 hours; the spin's battery, which has no row, "spin_ad_view_limit" of
    // server.json). Counts the view and answers an empty
    // text, or answers why it is refused and changes nothing.
    std::string AcceptView(const RequestFields& request, PlayerRecord& player, const std::string& placement,
                           int64_t now) const;

    // The social login a login request carries (`fb_uid`, `fb_token`): a token signed for this
    // device and not expired binds its social id to the player; anything else binds nothing.
    // Never selects a player. Answers {bound, socialId, refusal}.
    nlohmann::json BindSocial(const RequestFields& request, PlayerRecord& player, int64_t now) const;

private:
    // The server row of a placement (content/gamedata/game_info.json `adList`), when it has one.
    std::optional<nlohmann::json> PlacementRow(const std::string& placement) const;

    const ServerContent& _content;
    ServiceKeys _keys;
};

}  // namespace nestwell::server
