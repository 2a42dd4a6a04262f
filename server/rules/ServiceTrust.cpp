/*
 * Decides what a player gets from records that outside services have signed: offer-wall payouts,
 * watched videos and social logins. Each signed text goes through SignedRecord::Verify first, and
 * then the record's own fields are held against the player or the request before anything is paid,
 * counted or bound. Paid transactions, seen views, view counts and the social binding live in the
 * player's state, which is how a repeat is recognised on a later request. Refusals come back as
 * short reason words, while a malformed callbacks list throws.
 */
#include "server/rules/ServiceTrust.h"

#include <algorithm>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/io/Hmac.h"
#include "server/request/ProtocolError.h"

namespace nestwell::server {

namespace {

using nlohmann::json;

// Longest id in bytes taken from a signed record; it bounds the transaction and view ids that
// become keys in the player's state.
constexpr size_t kMaxId = 64;
// The most signed callbacks one offer-wall request may carry.
constexpr size_t kMaxCallbacks = 64;

// The reference points into the player record, so a write through it changes the player.
json& MyInfo(PlayerRecord& player) {
    json& info = player.user["myInfo"];
    if (!info.is_object())
        info = json::object();
    return info;
}

int32_t IntOf(const json& object, const char* name, int32_t fallback = 0) {
    if (!object.is_object())
        return fallback;
    auto it = object.find(name);
    return it != object.end() && it->is_number_integer() ? it->get<int32_t>() : fallback;
}

std::string TextOf(const json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Unlike IntOf, this keeps a missing or non-integer member apart from a real 0, so callers can
// refuse the record.
std::optional<int64_t> NumberOf(const json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<int64_t>();
}

json& StateOf(PlayerRecord& player, const char* feature) {
    if (!player.state.is_object())
        player.state = json::object();
    json& state = player.state[feature];
    if (!state.is_object())
        state = json::object();
    return state;
}

void AddCash(PlayerRecord& player, int64_t amount) {
    json& info = MyInfo(player);
    // Added in 64 bits so the sum can't overflow before it is clamped: 2147483600 plus 100 ends at
    // 2147483647.
    int64_t value = static_cast<int64_t>(IntOf(info, "cash")) + amount;
    info["cash"] = static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

SignedRecord SignedRecord::Verify(const std::string& key, const std::string& data,
                                  const std::string& signature) {
    SignedRecord signedRecord;
    // HMAC also works with an empty key, and anyone could compute that signature, so a service
    // without a key has all its records refused.
    if (key.empty()) {
        signedRecord.refusal = "no_key";
        return signedRecord;
    }
    // A SHA-256 digest is 32 bytes, so its hex text has 64 characters. The signature is tested
    // before the data is parsed; unsigned text never reaches the parser.
    if (signature.size() != 64 || !engine::Hmac::Equal(engine::Hmac::Sha256Hex(key, data), signature)) {
        signedRecord.refusal = "bad_signature";
        return signedRecord;
    }
    // With exceptions turned off, malformed JSON gives a discarded value, which becomes a refusal
    // instead of a throw.
    signedRecord.record = json::parse(data, nullptr, false);
    if (signedRecord.record.is_discarded() || !signedRecord.record.is_object())
        signedRecord.refusal = "bad_record";
    return signedRecord;
}

json ServiceTrust::OfferwallReward(const RequestFields& request, PlayerRecord& player) const {
    // The claimed sum is read for its type only: what is paid is what the provider signed.
    request.Int("currency");
    const json& object = request.Object();
    // A request without callbacks reads as an empty list: nothing is paid and the answer carries
    // IndexError.
    const json empty = json::array();
    const json& callbacks = object.contains("callbacks") ? object["callbacks"] : empty;
    if (!callbacks.is_array())
        throw ProtocolError::BadRequest("the member callbacks is not a list");
    if (callbacks.size() > kMaxCallbacks)
        throw ProtocolError::BadRequest("the member callbacks holds too many entries");
    const int64_t cap = _content.Setting("offerwall_max_currency", 100000);

    json& state = StateOf(player, "offerwall");
    json& paidIds = state["paid"];
    if (!paidIds.is_object())
        paidIds = json::object();
    int64_t paid = 0;
    json settled = json::array();
    json refused = json::array();
    for (const json& entry : callbacks) {
        if (!entry.is_object())
            throw ProtocolError::BadRequest("an entry of callbacks is not an object");
        RequestFields fields(entry);
        SignedRecord check =
            SignedRecord::Verify(_keys.offerwall, fields.Text("data"), fields.Text("signature"));
        // The id is taken only from a verified record, so a callback with a bad signature is
        // reported with an empty transactionId.
        const std::string transaction = check.ok() ? TextOf(check.record, "transactionId") : std::string();
        auto refuse = [&](const std::string& reason) {
            refused.push_back({{"transactionId", transaction}, {"reason", reason}});
        };
        if (!check.ok()) {
            refuse(check.refusal);
            continue;
        }
        const std::optional<int64_t> currency = NumberOf(check.record, "currency");
        if (transaction.empty() || transaction.size() > kMaxId || !currency) {
            refuse("bad_record");
            continue;
        }
        if (TextOf(check.record, "player") != player.tvUid) {
            refuse("other_player");
            continue;
        }
        // Both ends are allowed: with the default cap, 100000 is paid and 100001 is refused.
        if (*currency < 1 || *currency > cap) {
            refuse("bad_amount");
            continue;
        }
        // A transaction already paid is settled again without paying: the provider's spend of
        // it failed, or the callback was sent twice.
        if (!paidIds.contains(transaction)) {
            // Noted inside the loop so that a second copy in the same request finds it: two
            // callbacks of 50 for one transaction pay 50 once, and settled names the id twice.
            paidIds[transaction] = *currency;
            paid += *currency;
        }
        settled.push_back(transaction);
    }
    if (paid > 0)
        AddCash(player, paid);
    if (!refused.empty())
        spdlog::warn("server: offer wall: {} callback(s) refused", refused.size());
    // One settled callback is enough for success, even if others were refused or it had been paid
    // before and paid is 0.
    const bool result = !settled.empty();
    return {{"result", result},
            {"error", static_cast<int>(result ? NetErrorCode::Ok : NetErrorCode::IndexError)},
            {"remain_cash", IntOf(MyInfo(player), "cash")},
            {"data", {{"paid", paid}, {"settled", settled}, {"refused", refused}}}};
}

std::optional<json> ServiceTrust::PlacementRow(const std::string& placement) const {
    // The lobby's jewel is the placement LOBBY_REWARD (7) of the server's rows.
    if (placement != kLobbyJewelPlacement)
        return std::nullopt;
    const json& info = _content.GameInfo();
    if (!info.contains("adList") || !info["adList"].is_array())
        return std::nullopt;
    // The search goes on after a match, so the last row with aid 7 wins. A row without an aid
    // reads as -1 and can't match.
    std::optional<json> row;
    for (const json& candidate : info["adList"])
        if (IntOf(candidate, "aid", -1) == 7)
            row = candidate;
    return row;
}

// Returns an empty text when the view is accepted, otherwise the reason. It grants no reward
// itself; it only notes the view and counts it towards the placement's limit.
std::string ServiceTrust::AcceptView(const RequestFields& request, PlayerRecord& player,
                                     const std::string& placement, int64_t now) const {
    SignedRecord check =
        SignedRecord::Verify(_keys.adView, request.Text("view_data"), request.Text("view_signature"));
    if (!check.ok())
        return check.refusal;
    const std::string viewId = TextOf(check.record, "viewId");
    const std::optional<int64_t> time = NumberOf(check.record, "time");
    if (viewId.empty() || viewId.size() > kMaxId || !time)
        return "bad_record";
    if (TextOf(check.record, "player") != player.tvUid)
        return "other_player";
    if (TextOf(check.record, "placement") != placement)
        return "other_placement";
    if (*time < now - kViewRetentionSeconds)
        return "expired";

    json& state = StateOf(player, "ad_views");
    json& seen = state["seen"];
    if (!seen.is_object())
        seen = json::object();
    // Ids older than any view still accepted are forgotten; a view that old is refused above.
    for (auto it = seen.begin(); it != seen.end();) {
        // erase returns the following entry, so the iterator is advanced by hand only when an
        // entry stays.
        if (it->is_number_integer() && it->get<int64_t>() < now - kViewRetentionSeconds)
            it = seen.erase(it);
        else
            ++it;
    }
    if (seen.contains(viewId))
        return "seen";

    // The placement's limits, as the game tests them before it offers the video (the lobby's
    // button reads its row's switch, payer rule and daily views; no level).
    int32_t viewLimit = 0;
    if (std::optional<json> row = PlacementRow(placement)) {
        const json& info = MyInfo(player);
        if (IntOf(*row, "ad_activation") != 1)
            return "placement_off";
        // A row without shown_to_payer reads as 0, which keeps the placement from anyone with a
        // payment.
        if (IntOf(info, "pay_count") > 0 && IntOf(*row, "shown_to_payer") != 1)
            return "placement_not_for_payers";
        viewLimit = IntOf(*row, "view_limit");
    } else {
        // No row: the spin's battery (which has none), or content without the lobby's row.
        viewLimit = placement == kSpinPlacement
                        ? static_cast<int32_t>(_content.Setting("spin_ad_view_limit", 5))
                        : static_cast<int32_t>(_content.Setting("lobby_ad_view_limit", 3));
    }
    json& windows = state["windows"];
    if (!windows.is_object())
        windows = json::object();
    json& window = windows[placement];
    if (!window.is_object())
        window = {{"count", 0}, {"time", now}};
    // A rolling window: every counted view restarts the 24 hours; a day without one resets it.
    if (now - NumberOf(window, "time").value_or(now) >= kWindowSeconds)
        window = {{"count", 0}, {"time", now}};
    const int32_t count = IntOf(window, "count");
    // A limit of 0 means no limit. With 3, counts 0, 1 and 2 pass and the fourth view is refused.
    if (viewLimit != 0 && count >= viewLimit)
        return "limit_reached";
    // Count and id are written only here, after the last test, so a view refused for the limit is
    // not marked as seen.
    window = {{"count", count + 1}, {"time", now}};
    seen[viewId] = now;
    return {};
}

json ServiceTrust::BindSocial(const RequestFields& request, PlayerRecord& player, int64_t now) const {
    const std::string claimed = request.Text("fb_uid");
    const std::string token = request.Text("fb_token");
    const std::string deviceId = request.Text("device_id");
    auto answer = [](bool bound, const std::string& socialId, const std::string& refusal) {
        return json{{"bound", bound}, {"socialId", socialId}, {"refusal", refusal}};
    };
    // Neither a token nor a claimed id is a login without the social network: not bound, but with
    // no refusal either.
    if (token.empty())
        return answer(false, "", claimed.empty() ? "" : "no_token");
    // The token is the record and its signature joined by a dot.
    const size_t dot = token.rfind('.');
    if (dot == std::string::npos)
        return answer(false, "", "bad_record");
    SignedRecord check = SignedRecord::Verify(_keys.social, token.substr(0, dot), token.substr(dot + 1));
    if (!check.ok())
        return answer(false, "", check.refusal);
    const std::string socialId = TextOf(check.record, "socialId");
    const std::optional<int64_t> expiresAt = NumberOf(check.record, "expiresAt");
    if (socialId.empty() || socialId.size() > kMaxId || !expiresAt)
        return answer(false, "", "bad_record");
    // Without a configured app id this test is skipped and a token for any app passes it.
    if (!_content.SocialAppId().empty() && TextOf(check.record, "appId") != _content.SocialAppId())
        return answer(false, "", "other_app");
    // A token handed to another device proves nothing about this one.
    if (TextOf(check.record, "deviceId") != deviceId)
        return answer(false, "", "other_device");
    if (*expiresAt <= now)
        return answer(false, "", "expired");
    // The claimed id is optional and only compared; the id that gets bound is the signed one.
    if (!claimed.empty() && claimed != socialId)
        return answer(false, "", "other_social_id");
    json& social = StateOf(player, "social");
    // A later login with another valid token overwrites the earlier binding.
    social["id"] = socialId;
    social["firstName"] = TextOf(check.record, "firstName");
    social["boundAt"] = now;
    return answer(true, socialId, "");
}

}  // namespace nestwell::server
