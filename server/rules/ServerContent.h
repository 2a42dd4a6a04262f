#pragma once
// What the server reads from content/ at start: the game info of the login reply, a new player's
// record and episode progress, the level records, the episodes' slot tables (prices), its own
// settings and the minimal live-event records, and the cipher settings. A file that is missing or
// malformed is reported in Problems() by file and member, and a built-in fallback takes its place,
// so the server always starts.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestwell::server {

// One variant of a decoration slot as the server charges it: `EnumSlotPayType` (Coin 0, Jewel 1,
// AD 2) and the price in that currency.
struct SlotPrice {
    int32_t payType = 0;
    int32_t price = 0;
};

// The slot table of one episode: slots[slotIndex] lists the variants in order.
struct EpisodeSlots {
    int32_t episodeCode = 0;
    std::vector<std::vector<SlotPrice>> slots;
};

class ServerContent {
public:
    void Load(const std::filesystem::path& contentDir);

    const std::filesystem::path& Root() const { return _root; }
    const std::vector<std::string>& Problems() const { return _problems; }

    const nlohmann::json& GameInfo() const { return _gameInfo; }
    const nlohmann::json& NewUser() const { return _newUser; }
    const nlohmann::json& CareerDefaults() const { return _career; }
    const nlohmann::json& SpecialDefaults() const { return _special; }
    // The offers the store sells beside the game info's shop: the starter pack, the VIP pass and
    // the sale packages (content/server/store_offers.json).
    const nlohmann::json& StoreOffers() const { return _storeOffers; }
    // The league's settings and rewards (content/server/league.json) and its bots' names
    // (content/server/league_bots.json); empty objects when missing.
    const nlohmann::json& League() const { return _league; }
    const nlohmann::json& LeagueBots() const { return _leagueBots; }
    // The season pass's schedule, points and step table (content/server/season_pass.json); an
    // empty object (no season at all) when the file is missing or malformed.
    const nlohmann::json& SeasonPass() const { return _seasonPass; }
    // The sales' windows and line-ups (content/server/sales.json).
    const nlohmann::json& Sales() const { return _sales; }
    // A live feature's own rules from content/server/<name>.json ("spin", "piggy_bank",
    // "party_time"); an empty object when the file is missing or malformed (reported).
    const nlohmann::json& Feature(const std::string& name) const;

    // A number from content/server/server.json, or the fallback.
    int64_t Setting(const std::string& name, int64_t fallback) const;

    // Option values of the game info's option list (the last row of a number wins).
    int32_t Option(int32_t oid, int32_t fallback = 0) const;
    int32_t MaxLevel() const { return Option(1); }
    int32_t FinalEpisodeCode() const { return Option(4); }
    int32_t GameLevelVersion() const { return Option(5); }

    // The clear-coin table's basic coins for a difficulty (the last entry for a larger one, 0 for
    // an empty table) and its advertisement factor.
    int32_t BasicClearCoin(int32_t difficulty) const;
    double AdClearCoin() const;

    // The shop row of an in-level item or start booster, or none.
    const nlohmann::json* ShopItem(int32_t iid) const;
    const nlohmann::json* Level(int32_t gid) const;
    const std::map<int32_t, nlohmann::json>& Levels() const { return _levels; }
    const EpisodeSlots* Slots(int32_t episodeCode) const;

    const std::string& CipherKey() const { return _cipherKey; }
    const std::string& CipherIv() const { return _cipherIv; }
    // The request cipher of the offer wall's message as the server is given it (a setting outside
    // the source, shared with the game); replaces what settings.json or the environment said.
    void SetCipher(std::string key, std::string iv);
    // The social network's app id ("social.appId" of settings.json) that login tokens must name.
    const std::string& SocialAppId() const { return _socialAppId; }

private:
    std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file);
    void LoadLevels();
    void LoadEpisodes();
    void LoadCipher();

    std::filesystem::path _root;
    std::vector<std::string> _problems;
    nlohmann::json _gameInfo;
    nlohmann::json _newUser;
    nlohmann::json _career;
    nlohmann::json _special;
    nlohmann::json _settings;
    nlohmann::json _sales = nlohmann::json::object();
    nlohmann::json _storeOffers;
    nlohmann::json _league;
    nlohmann::json _leagueBots;
    nlohmann::json _seasonPass;
    std::map<std::string, nlohmann::json> _features;
    std::map<int32_t, int32_t> _options;
    std::map<int32_t, nlohmann::json> _levels;
    std::map<int32_t, EpisodeSlots> _episodes;
    std::string _cipherKey;
    std::string _cipherIv;
    std::string _socialAppId;
};

}  // namespace nestwell::server
