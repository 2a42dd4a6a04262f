#include "server/GameProtocol.h"

#include <openssl/rand.h>

#include <future>
#include <map>

#include <spdlog/spdlog.h>

#include "engine/io/Aes128Cbc.h"
#include "server/request/ProtocolError.h"
#include "server/request/RequestFields.h"
#include "server/rules/PiggyRules.h"
#include "server/store/PlayerIds.h"
#include "server/store/SecretHash.h"

namespace nestwell::server {

namespace {

using nlohmann::json;

constexpr size_t kMaxEventId = 64;
constexpr int64_t kPruneIntervalSeconds = 3600;

const std::map<std::string, std::vector<int32_t>>& Catalogue() {
    static const std::map<std::string, std::vector<int32_t>> paths = {
        {"/auth/version", {100}},
        {"/auth/device", {101}},
        {"/auth/login", {102}},
        {"/game/get_game_data", {503}},
        {"/game/get_new_game_data", {504}},
        {"/game/start", {106}},
        {"/game/end", {107}},
        {"/game/end_extra_coins", {108}},
        {"/item/buy", {305}},
        {"/item/use", {306}},
        {"/cash/use", {502}},
        {"/logs/set_tutorial_ingame", {109}},
        {"/logs/set_tutorial", {109}},
        {"/episode/info", {300}},
        {"/episode_special/info", {511}},
        {"/episode/move", {301}},
        {"/episode_special/move", {301}},
        {"/episode/save", {302}},
        {"/episode_special/save", {302}},
        {"/episode/clear", {303}},
        {"/episode_special/clear", {303}},
        {"/logs/set_prologue", {304}},
        {"/episode/star_collect", {521}},
        {"/episode/rent_collect", {300}},
        {"/episode/reduce_time", {517}},
        {"/shop/buy/cash", {500}},
        {"/ad/view", {307, 518}},
        {"/ad/get_reward_new", {307}},
        {"/ad/get_reward_tabjoy", {515}},
        {"/ad/get_reward", {307}},
        {"/ev_league/info", {507}},
        {"/ev_league/rank", {508}},
        {"/ev_league/reward", {509}},
        {"/ev_season/info", {512}},
        {"/ev_season/reward", {513}},
        {"/ev_sale/get_free", {514}},
        {"/ev_sale/get_extra_reward", {514}},
        {"/ev_daily_spin/info", {520}},
        {"/ev_daily_spin/set", {519}},
        {"/user/set_profile", {510}},
        {"/ev_piggy_bank/info", {505}},
        {"/ev_one_clear/info", {505}},
        {"/user/get_coins", {516}},
    };
    return paths;
}

std::string StripApiRoot(const std::string& path) {
    if (path.rfind("/api/", 0) == 0)
        return path.substr(4);
    return path;
}

// What identifies a message apart from its delivery: its path, type and own members. The
// envelope members a re-send may change (its index, the session it goes with, the app version,
// the stored-message flag) are left out, so a re-send matches its first delivery.
std::string Fingerprint(const std::string& path, const json& request) {
    json own = request;
    for (const char* member : {"messageIdx", "version", "uri", "tv_uid", "device_id", "device",
                               "isFromFailedCache", "session_token", "eventId"})
        own.erase(member);
    return HashSecret(path + "\n" + own.dump());
}

ProtocolReply ErrorReply(const std::exception_ptr& error, int32_t messageType) {
    ProtocolReply reply;
    reply.messageType = messageType;
    try {
        std::rethrow_exception(error);
    } catch (const ProtocolError& refusal) {
        reply.httpStatus = refusal.HttpStatus();
        reply.body = refusal.Body().dump();
    } catch (const std::exception&) {
        // Storage failures and the like: nothing of the message was kept; the cause goes to no
        // one outside (it could name internals).
        reply.httpStatus = 500;
        reply.body = ProtocolError::Body(NetErrorCode::FatalError, "internal error").dump();
    }
    return reply;
}

}  // namespace

GameProtocol::GameProtocol(PlayerStore& store, const ServerContent& content, std::function<int64_t()> now,
                           std::string receiptKey, ServiceKeys serviceKeys)
    : _store(store),
      _content(content),
      _rules(content),
      _league(content, store),
      _now(std::move(now)),
      _receipts(std::move(receiptKey)),
      _trust(content, std::move(serviceKeys)) {
    _products.Load(content);
    for (const auto& problem : _products.Problems()) spdlog::error("server content: {}", problem);
    for (const auto& problem : _league.Problems()) spdlog::error("server content: {}", problem);
    for (const auto& problem : _rules.Sales().Problems()) spdlog::error("server content: {}", problem);
    if (!_receipts.HasKey())
        spdlog::warn("server: no store receipt key; every purchase is refused");
}

std::vector<int32_t> GameProtocol::TypesOf(const std::string& path) {
    auto it = Catalogue().find(StripApiRoot(path));
    return it == Catalogue().end() ? std::vector<int32_t>{} : it->second;
}

std::string GameProtocol::NewSecret(size_t bytes) const {
    std::vector<unsigned char> raw(bytes);
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1)
        throw std::runtime_error("no random bytes");
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned char c : raw) {
        text.push_back(hex[c >> 4]);
        text.push_back(hex[c & 15]);
    }
    return text;
}

ProtocolReply GameProtocol::Handle(const std::string& path, const std::string& body) {
    std::promise<ProtocolReply> promise;
    std::future<ProtocolReply> reply = promise.get_future();
    HandleAsync(path, body, [&promise](ProtocolReply answer) { promise.set_value(std::move(answer)); });
    return reply.get();
}

void GameProtocol::HandleAsync(const std::string& rawPath, const std::string& body,
                               std::function<void(ProtocolReply)> done) {
    // Everything, reading the body included, runs as the store's unit of work: the caller (the
    // front's one thread) only hands the request over. A request refused while it is read has
    // written nothing, so its unit is rolled back to nothing.
    struct Outcome {
        json answer;
        int32_t messageType = 0;
        int32_t messageIdx = 0;
    };
    auto outcome = std::make_shared<Outcome>();
    _store.Apply(
        [this, outcome, rawPath, body] {
            std::string path = StripApiRoot(rawPath);
            std::vector<int32_t> types = TypesOf(path);
            if (types.empty())
                throw ProtocolError(404, NetErrorCode::FatalError, "unknown path");

            json request = json::parse(body, nullptr, false);
            if (request.is_discarded() || !request.is_object())
                throw ProtocolError::BadRequest("the body is not a JSON object");
            if (path == "/ad/get_reward_tabjoy") {
                // The offer wall's request travels enciphered in its one member `camt`.
                if (request.size() != 1 || !request.contains("camt") || !request["camt"].is_string())
                    throw ProtocolError::BadRequest("the body is not one member camt");
                auto plain = engine::Aes128Cbc::DecryptFromBase64(
                    request["camt"].get<std::string>(), engine::Aes128Cbc::Bytes(_content.CipherKey()),
                    engine::Aes128Cbc::Bytes(_content.CipherIv()));
                if (!plain)
                    throw ProtocolError::BadRequest("camt cannot be deciphered");
                request = json::parse(plain.value(), nullptr, false);
                if (request.is_discarded() || !request.is_object())
                    throw ProtocolError::BadRequest("camt does not hold a JSON object");
            }
            RequestFields envelope(request);
            if (!request.contains("messageType"))
                throw ProtocolError::BadRequest("the member messageType is missing");
            outcome->messageType = envelope.Int("messageType");
            if (std::find(types.begin(), types.end(), outcome->messageType) == types.end())
                throw ProtocolError::BadRequest("messageType " + std::to_string(outcome->messageType) +
                                                " does not belong to " + path);
            outcome->messageIdx = envelope.Int("messageIdx");
            envelope.Int("version");
            envelope.Flag("isFromFailedCache");
            outcome->answer = Apply(path, request, outcome->messageType);
        },
        [outcome, done = std::move(done)](std::exception_ptr error) {
            if (error) {
                done(ErrorReply(error, outcome->messageType));
                return;
            }
            ProtocolReply reply;
            reply.messageType = outcome->messageType;
            reply.result = outcome->answer.value("result", false);
            // A repeated event answers its first reply as it was; a fresh one carries this
            // request's index.
            if (!outcome->answer.contains("messageIdx"))
                outcome->answer["messageIdx"] = outcome->messageIdx;
            reply.body = outcome->answer.dump();
            done(std::move(reply));
        });
}

json GameProtocol::Apply(const std::string& path, const json& request, int32_t messageType) {
    RequestFields envelope(request);
    if (path == "/auth/version") {
        envelope.Text("locale");
        return {{"result", true},
                {"error", 0},
                {"data",
                 {{"version", _content.Setting("app_version", 0)},
                  {"force_update", 0},
                  {"title", ""},
                  {"message", ""},
                  {"link", ""},
                  {"lang_en_ver", 0},
                  {"bundle_ver", _content.Setting("bundle_ver", 1)}}}};
    }
    if (path == "/auth/device" || path == "/auth/login")
        return Register(request, path == "/auth/login");

    std::string tvUid = envelope.Text("tv_uid");
    std::string token = envelope.Text("session_token");
    std::string eventId = envelope.Text("eventId");
    if (eventId.size() > kMaxEventId)
        throw ProtocolError::BadRequest("the member eventId is too long");

    const int64_t now = _now();
    // Only the token's hash is stored: the lookup compares hashes, never the secret itself.
    std::optional<PlayerRecord> player = tvUid.empty() || token.empty() ? std::nullopt : _store.Find(tvUid);
    if (!player || !_store.SessionValid(player->tvUid, HashSecret(token), now))
        throw ProtocolError::Unauthorized("the session does not belong to this player");
    std::string fingerprint = eventId.empty() ? std::string() : Fingerprint(path, request);
    if (!eventId.empty()) {
        if (auto first = _store.Applied(player->tvUid, eventId)) {
            // The id names the message applied first; another message under it is not applied,
            // and the client hears so instead of a reply that is not about its message.
            if (!first->requestHash.empty() && first->requestHash != fingerprint)
                throw ProtocolError(409, NetErrorCode::EventConflictError,
                                    "the event id was already applied to a different message");
            return json::parse(first->reply);
        }
    }
    json answer;
    if (path == "/shop/buy/cash")
        answer = ConfirmPurchase(envelope, *player);
    else if (path == "/ad/get_reward_tabjoy")
        answer = _trust.OfferwallReward(envelope, *player);
    else if (path == "/ad/get_reward_new" || (path == "/ad/view" && messageType == 518))
        answer = RewardedView(path, messageType, envelope, *player, now);
    else
        answer = ApplyWithLeague(path, messageType, envelope, *player, now);
    // A refusal changes nothing; only an applied message is written back.
    if (answer.value("result", false))
        _store.Update(*player);
    if (!eventId.empty()) {
        answer["messageIdx"] = envelope.Int("messageIdx");
        _store.RecordApplied(player->tvUid, eventId, messageType, fingerprint, answer.dump(), now);
    }
    return answer;
}

json GameProtocol::ApplyWithLeague(const std::string& path, int32_t messageType, const RequestFields& request,
                                   PlayerRecord& player, int64_t now) {
    if (path == "/ev_league/info")
        return _league.Info(player, now);
    if (path == "/ev_league/rank")
        return _league.Rank(player, now);
    if (path == "/ev_league/reward")
        return _league.Reward(player, now, [this](PlayerRecord& who, int32_t id, int32_t count) {
            _rules.GrantReward(who, id, count);
        });
    json answer = _rules.Apply(path, messageType, request, player, now);
    const bool applied = answer.value("result", false) && answer["data"].is_object();
    if (path == "/game/start" && applied) {
        // Only a win of the current level counts (an earlier one is played again for nothing).
        int32_t gid = request.Int("gid");
        const json& info = player.user["myInfo"];
        bool current = info.is_object() && info.value("current_game_level", 0) == gid;
        answer["data"]["addLeaguePoint"] = current ? _league.PointsFor(gid, _content.Level(gid), now) : 0;
    } else if (path == "/game/end" && applied) {
        // The level's own rules have accepted the result (a win of the current level, or a loss);
        // the league adds a win's points in the same unit of work.
        int32_t gid = request.Int("gid");
        answer["data"]["leagueResult"] =
            _league.LevelEnded(player, gid, _content.Level(gid), request.Flag("game_result"), now);
    }
    return answer;
}

json GameProtocol::ConfirmPurchase(const RequestFields& request, PlayerRecord& player) {
    const std::string productID = request.Text("productID");
    const std::string purchaseType = request.Text("purchase_type");
    const std::string purchaseData = request.Text("purchase_data");
    const std::string signature = request.Text("data_signature");
    // A refusal is an answer: the record will never be granted, so the device may finish it.
    auto refuse = [&](const std::string& reason) {
        spdlog::warn("server: purchase refused: {}", reason);
        json data = _rules.PurchaseBalances(player, _now());
        data["isSuccess"] = false;
        data["refusal"] = reason;
        data["productID"] = productID;
        data["purchase_type"] = purchaseType;
        return json{{"result", true}, {"error", 0}, {"data", data}};
    };
    const ReceiptCheck check = _receipts.Check(purchaseData, signature);
    if (!check.ok())
        return refuse(check.refusal);
    // A record made before the player's id became decimal names the old id, which finds the
    // same player.
    if (check.player != player.tvUid) {
        std::optional<PlayerRecord> named = _store.Find(check.player);
        if (!named || named->tvUid != player.tvUid)
            return refuse("other_player");
    }
    if (check.productId != productID)
        return refuse("product_mismatch");
    if (auto first = _store.FindOrder(check.orderId)) {
        if (first->tvUid != player.tvUid)
            return refuse("other_player");
        return json::parse(first->reply);
    }
    const StoreProductGrant* product = _products.Find(productID);
    if (!product)
        return refuse("unknown_product");
    StoreProductGrant grant = *product;
    if (_products.IsPiggyBank(productID)) {
        // The piggy's jewels are the server's record: only a full piggy of this product is sold.
        std::optional<int32_t> jewels = PiggyRules(_content).TakeForPurchase(player, productID);
        if (!jewels)
            return refuse("piggy_not_full");
        grant.rewards = {{1001, *jewels}};
    }
    json data = _rules.GrantPurchase(grant, player, _now());
    _rules.RecordSalePurchase(*product, player, _now());
    data["isSuccess"] = true;
    data["orderId"] = check.orderId;
    data["productID"] = productID;
    data["purchase_type"] = product->kind;
    data["refusal"] = "";
    json answer = {{"result", true}, {"error", 0}, {"data", data}};
    _store.RecordOrder(check.orderId, {player.tvUid, productID, answer.dump()});
    return answer;
}

json GameProtocol::RewardedView(const std::string& path, int32_t messageType, const RequestFields& request,
                                PlayerRecord& player, int64_t now) {
    const int32_t aid = request.Int("aid");
    const bool lobbyJewel = path == "/ad/get_reward_new";
    // The lobby's jewel is the one view reward of "/ad/get_reward_new" (`LOBBY_JEWEL` 7).
    if (lobbyJewel && aid != 7)
        return {{"result", false}, {"error", 1}, {"data", {{"reward_count", 0}, {"refusal", "unknown_aid"}}}};
    const std::string refusal = _trust.AcceptView(
        request, player, lobbyJewel ? ServiceTrust::kLobbyJewelPlacement : ServiceTrust::kSpinPlacement, now);
    if (!refusal.empty()) {
        spdlog::warn("server: rewarded view refused: {}", refusal);
        json data = lobbyJewel ? json{{"reward_count", 0}} : json::object();
        data["refusal"] = refusal;
        return {{"result", false}, {"error", 1}, {"data", data}};
    }
    return _rules.Apply(path, messageType, request, player, now);
}

json GameProtocol::Register(const json& request, bool login) {
    RequestFields envelope(request);
    std::string tvUid = envelope.Text("tv_uid");
    std::string deviceId = envelope.Text("device_id");
    if (login) {
        // The social ids are read for their types only: progress is never found by an id that
        // the request merely claims.
        envelope.Text("adID");
        envelope.Text("fb_uid");
        envelope.Text("fb_token");
        envelope.Text("fb_name");
        envelope.Text("apple_uid");
    }
    if (deviceId.empty())
        throw ProtocolError::BadRequest("the member device_id is empty");
    int64_t now = _now();

    std::optional<PlayerRecord> player;
    bool isNew = false;
    if (!login || tvUid.empty()) {
        // The device is the credential: its own player, or a new one bound to it.
        player = _store.FindByDevice(deviceId);
        if (!player) {
            std::string id;
            do {
                id = NewPlayerId();
            } while (_store.Find(id));
            player = _rules.NewPlayer(id, deviceId, "", now);
            _store.Insert(*player);
            isNew = true;
        }
    } else {
        player = _store.Find(tvUid);
        // A known id from a device it is not bound to is refused: the id is shown on the title
        // screen and proves nothing.
        if (!player || player->deviceId != deviceId)
            throw ProtocolError::Unauthorized("this player is not bound to this device");
    }

    // Every login gives out a new token with a full lifetime; the ones given before keep theirs
    // (a message still on its way with one is not refused), up to the newest few.
    player->sessionToken = NewSecret(32);
    _store.AddSession(player->tvUid, HashSecret(player->sessionToken), now + kSessionSeconds);
    _store.PruneSessions(player->tvUid, now, kSessionsKept);
    // Events older than any device can re-send are forgotten (all players', at most once an hour).
    if (now - _lastPrune >= kPruneIntervalSeconds || now < _lastPrune) {
        _store.PruneApplied(now - kEventRetentionSeconds);
        _lastPrune = now;
    }

    json answer = {{"result", true}, {"error", 0}, {"session_token", player->sessionToken}};
    if (login) {
        player->user["is_new"] = isNew;
        answer["social"] = _trust.BindSocial(envelope, *player, now);
        answer["data"] = _rules.LoginData(*player, now);
        answer["game_spec"] = _rules.GameInfoAt(now);
        _store.Update(*player);
    } else {
        answer["data"] = {{"is_new", isNew},
                          {"tv_uid", player->tvUid},
                          {"version_info", {{"bundle_ver", _content.Setting("bundle_ver", 1)}}}};
    }
    return answer;
}

}  // namespace nestwell::server
