/*
 * Reads the server's JSON content from one directory into members and answers lookups from them.
 * Load does the reading: ReadJson notes a file it cannot use in `_problems` and answers none, and
 * Load puts a built-in fallback or an empty object in its place, so the lookups still have
 * something to answer from. LoadLevels, LoadEpisodes and LoadCipher run last and rely on `_root`,
 * which Load sets first. Pointers and references from the lookups lead into these members, so they
 * must not be kept across another Load.
 */
#include "server/rules/ServerContent.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "framework/codes/Codes.h"

namespace nestwell::server {

namespace {

// Used when content/gamedata/new_user.json is missing or malformed: a playable start.
nlohmann::json FallbackNewUser() {
    // Gives one each of the items 2 to 8. In the record below, a braced list becomes an object
    // only when every element is a pair led by a string, so {1} is the array [1].
    nlohmann::json items = nlohmann::json::array();
    for (int iid = 2; iid <= 8; ++iid)
        items.push_back({{"iid", iid}, {"item_cnt", 1}, {"expire_remain_time", 0}});
    return {
        {"is_new", true},
        {"myInfo",
         {{"tv_uid", ""},
          {"current_game_level", 1},
          {"coin", 500},
          {"cash", 20},
          {"battery", 0},
          {"avgPayPrice", "0.00"},
          {"spoRemainTime", 0},
          {"myItemList", items},
          {"pay_count", 0},
          {"d28PayCount", 0},
          {"reg_since_ago", 0},
          {"myLifeList", nlohmann::json::array()},
          {"user_name", ""},
          {"user_pic", 0},
          {"fb_name", 0},
          {"ad_view_count", 0},
          {"lastSavedTimeString", ""},
          {"lastRemainSecond", 0.0}}},
        {"statisticInfo", nlohmann::json::object()},
        {"lifeData",
         {{"life_count", 5}, {"remainTime", 1800}, {"unlimitedLifeEndDate", -1}, {"lastUpdatedDate", -1}}},
        {"regDate", 0},
        {"tutorialProgressList", {1}},
        {"tutorialIngameProgressList", {16, 17, 18, 19, 20, 21, 22}},
        {"ev_saleInfo", nlohmann::json::object()},
        {"rent_income_remain_time", 0}};
}

// `slots` must not be negative, as it is cast to a size. Three slots would give
// `selectedSlotItems` of [-1, -1, -1], while 0 gives an empty list.
nlohmann::json EpisodeRecord(int32_t code, int32_t slots, bool opened) {
    return {{"selectedSlotItems", std::vector<int32_t>(static_cast<size_t>(slots), -1)},
            {"unlockRemainTime", 0},
            {"unlockPrice", 0},
            {"unlockPricePerMin", 1},
            {"episode_rent_income", 0},
            {"episodeStars", 0},
            {"slotCountExceptCleaning", slots},
            {"episodeClearReward", 0},
            {"episodeClearReward_1_num", 0},
            {"boughtSlotItems", nlohmann::json::array()},
            {"episodeCode", code},
            {"isProloguePlayed", false},
            {"isEpiloguePlayed", false},
            {"isOpened", opened},
            {"isLock", false}};
}

// The current, last and final codes all name the single record in the list, so a lookup of any of
// them by code finds it. Change the code in all four places together.
nlohmann::json FallbackCareer() {
    return {{"episodeType", 0},
            {"currentEpisodeCode", 10011},
            {"lastEpisodeCode", 10011},
            {"finalEpisodeCode", 10011},
            {"rent_income", 0},
            {"rent_income_double_cash", 0},
            {"episodeProgressInfo", {EpisodeRecord(10011, 0, true)}}};
}

nlohmann::json FallbackSpecial() {
    return {{"currentEpisodeCode", 20011},
            {"lastEpisodeCode", 20011},
            {"finalEpisodeCode", 20011},
            {"episodeProgressInfo", {EpisodeRecord(20011, 0, true)}}};
}

// The empty `optionList` is a valid list, so Load reports nothing about it and Option answers each
// caller's own fallback. The single 0 in `basicClearCoin` makes BasicClearCoin answer 0 for any
// difficulty.
nlohmann::json FallbackGameInfo() {
    return {{"localOption", {{"server_version", 0}, {"Option_BGM", true}, {"Option_SFX", true}}},
            {"optionList", nlohmann::json::array()},
            {"shopInfo", nlohmann::json::object()},
            {"itemInfoDesc", nlohmann::json::array()},
            {"gameResultCalcTable",
             {{"version", 0},
              {"remainMoveValueList", {0}},
              {"remainSpecialBlocks", {0, 0, 0, 0}},
              {"basicClearCoin", {0}},
              {"adClearCoin", 1.0}}},
            {"tutorialIngameList", nlohmann::json::array()},
            {"gameMoveFail", nlohmann::json::array()},
            {"gameMoveSuccess", nlohmann::json::array()},
            {"adList", nlohmann::json::array()},
            {"SpinRewardInfos", nlohmann::json::array()},
            {"SpinInfoContainer", nlohmann::json::object()}};
}

// False for a missing field, a non-object and a fraction such as 3.0, so it can guard a
// get<int32_t>() directly.
bool IsInt(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_number_integer();
}

}  // namespace

// Answers a value only for a file that parses to a JSON object, so callers need not test the top
// level again. Each failure is reported here once, with the file's path.
std::optional<nlohmann::json> ServerContent::ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        _problems.push_back(file.string() + ": missing");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // which the next check catches.
    nlohmann::json value = nlohmann::json::parse(text.str(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        _problems.push_back(file.string() + ": not a JSON object");
        return std::nullopt;
    }
    return value;
}

// Can be run again: the problems and each collection are cleared before they are filled, so
// nothing from an earlier directory stays behind.
void ServerContent::Load(const std::filesystem::path& contentDir) {
    _root = contentDir;
    _problems.clear();

    auto gameInfo = ReadJson(contentDir / "gamedata" / "game_info.json");
    _gameInfo = gameInfo ? *gameInfo : FallbackGameInfo();
    _options.clear();
    if (auto it = _gameInfo.find("optionList"); it != _gameInfo.end() && it->is_array()) {
        for (const auto& row : *it) {
            // A bad row is reported and skipped, and the options around it still load.
            if (!row.is_object() || !IsInt(row, "oid") || !row.contains("option_value")) {
                _problems.push_back("gamedata/game_info.json: optionList row without oid/option_value");
                continue;
            }
            const auto& value = row["option_value"];
            char* end = nullptr;
            // An option value may be text or a bare number; dump() would put quotes around text,
            // so text is taken as it is.
            std::string text = value.is_string() ? value.get<std::string>() : value.dump();
            long parsed = std::strtol(text.c_str(), &end, 10);
            // strtol leaves `end` at the start only when it found no digits. "12" and "12px" both
            // give 12, while "abc" is reported and left out.
            if (end == text.c_str()) {
                _problems.push_back("gamedata/game_info.json: option_value of oid " + row["oid"].dump() +
                                    " is not a decimal integer");
                continue;
            }
            // When an oid appears twice, the later row wins.
            _options[row["oid"].get<int32_t>()] = static_cast<int32_t>(parsed);
        }
    } else {
        _problems.push_back("gamedata/game_info.json: optionList missing");
    }

    auto newUser = ReadJson(contentDir / "gamedata" / "new_user.json");
    // The file is taken whole or not at all: without a `myInfo` object the complete fallback is
    // used, and the two are never mixed.
    _newUser = newUser && newUser->contains("myInfo") && (*newUser)["myInfo"].is_object() ? *newUser
                                                                                          : FallbackNewUser();
    if (newUser && !newUser->contains("myInfo"))
        _problems.push_back("gamedata/new_user.json: myInfo missing");

    auto career = ReadJson(contentDir / "gamedata" / "episode_progress.json");
    // Only the presence of `episodeProgressInfo` is checked; the records inside it are passed on
    // as they stand.
    _career = career && career->contains("episodeProgressInfo") ? *career : FallbackCareer();
    auto special = ReadJson(contentDir / "gamedata" / "special_episode_progress.json");
    _special = special && special->contains("episodeProgressInfo") ? *special : FallbackSpecial();

    auto settings = ReadJson(contentDir / "server" / "server.json");
    // With an empty object, Setting answers each caller's own fallback.
    _settings = settings ? *settings : nlohmann::json::object();
    auto offers = ReadJson(contentDir / "server" / "store_offers.json");
    _storeOffers = offers && offers->is_object() ? *offers : nlohmann::json::object();
    auto league = ReadJson(contentDir / "server" / "league.json");
    _league = league ? *league : nlohmann::json::object();
    auto bots = ReadJson(contentDir / "server" / "league_bots.json");
    _leagueBots = bots ? *bots : nlohmann::json::object();
    auto season = ReadJson(contentDir / "server" / "season_pass.json");
    // Stays empty unless the file has a list of steps, and without steps SeasonPassRules finds no
    // season, so the pass is off. A file that could not be read was already reported by ReadJson,
    // so only a readable one is reported below.
    _seasonPass = nlohmann::json::object();
    if (season && season->is_object() && season->contains("steps") && (*season)["steps"].is_array())
        _seasonPass = *season;
    else if (season)
        _problems.push_back("server/season_pass.json: steps missing");
    auto sales = ReadJson(contentDir / "server" / "sales.json");
    _sales = sales ? *sales : nlohmann::json::object();
    _features.clear();
    // Each feature is a file named after it, and its name is also the key for Feature. A file that
    // cannot be read leaves no entry, and Feature then answers an empty object.
    for (const char* feature : {"spin", "piggy_bank", "party_time"})
        if (auto rules = ReadJson(contentDir / "server" / (std::string(feature) + ".json")))
            _features[feature] = std::move(*rules);

    LoadLevels();
    LoadEpisodes();
    LoadCipher();
}

void ServerContent::LoadLevels() {
    _levels.clear();
    std::error_code ec;
    // The whole file name has to match with exactly four digits, so level_0042.json is level 42
    // while level_42.json is passed over without a report.
    const std::regex name(R"(level_(\d{4})\.json)");
    // With the error code the constructor does not throw: a missing directory gives an empty loop,
    // and the reason is reported after it.
    for (const auto& entry : std::filesystem::directory_iterator(_root / "levels", ec)) {
        std::smatch match;
        std::string file = entry.path().filename().string();
        if (!std::regex_match(file, match, name))
            continue;
        auto record = ReadJson(entry.path());
        if (!record)
            continue;
        int32_t gid = std::stoi(match[1].str());
        // The number inside the file must agree with the one in its name. As the width is fixed,
        // each level number can come from one file only.
        if (!IsInt(*record, "gid") || (*record)["gid"].get<int32_t>() != gid) {
            _problems.push_back("levels/" + file + ": gid missing or not " + std::to_string(gid));
            continue;
        }
        // A level without these two integers is left out entirely, so Level answers null for it.
        if (!IsInt(*record, "difficulty") || !IsInt(*record, "move")) {
            _problems.push_back("levels/" + file + ": difficulty or move missing");
            continue;
        }
        _levels[gid] = std::move(*record);
    }
    if (ec)
        _problems.push_back((_root / "levels").string() + ": " + ec.message());
}

void ServerContent::LoadEpisodes() {
    _episodes.clear();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(_root / "episodes", ec)) {
        if (entry.path().extension() != ".json")
            continue;
        std::string file = "episodes/" + entry.path().filename().string();
        auto data = ReadJson(entry.path());
        if (!data)
            continue;
        // All three fields are checked before use, since the code and each slot id below are
        // computed from them.
        if (!IsInt(*data, "episodeNo") || !IsInt(*data, "episodeSubNo") ||
            !data->contains("listDecorationSlots") || !(*data)["listDecorationSlots"].is_array()) {
            _problems.push_back(file + ": episodeNo, episodeSubNo or listDecorationSlots missing");
            continue;
        }
        int32_t no = (*data)["episodeNo"].get<int32_t>();
        int32_t sub = (*data)["episodeSubNo"].get<int32_t>();
        // A career number of 1000 or more would give a code in the special range.
        if (no < 1 || (no >= 1000 && no <= 2000) || sub < 0 || sub > 9) {
            _problems.push_back(file + ": episodeNo " + std::to_string(no) + " / episodeSubNo " +
                                std::to_string(sub) +
                                " out of range (career 1 to 999, special from 2001, part 0 to 9)");
            continue;
        }
        EpisodeSlots episode;
        const VexaFramework::EpisodeCode code = VexaFramework::EpisodeCode::FromParts(no, sub);
        episode.episodeCode = code.Value();
        bool ok = true;
        const auto& slots = (*data)["listDecorationSlots"];
        for (size_t i = 0; i < slots.size() && ok; ++i) {
            const auto& slot = slots[i];
            // The id is computed from the episode's code and the slot's position in the list. A
            // slot that is missing or out of order is caught here, so an index into
            // `episode.slots` always means the slot with that id.
            const int32_t slotId = code.Slot(static_cast<int32_t>(i)).Value();
            if (!slot.is_object() || !IsInt(slot, "slotID") || slot["slotID"].get<int32_t>() != slotId) {
                _problems.push_back(file + ": listDecorationSlots[" + std::to_string(i) + "].slotID is not " +
                                    std::to_string(slotId));
                ok = false;
                break;
            }
            // The number of variants comes from `itemList`, or is 5 without one, and no more than
            // 5 are read. A list of three items needs the price fields of slot_1 to slot_3 only.
            size_t variants =
                slot.contains("itemList") && slot["itemList"].is_array() ? slot["itemList"].size() : 5;
            std::vector<SlotPrice> prices;
            for (size_t v = 1; v <= std::min<size_t>(variants, 5); ++v) {
                std::string pay = "slot_" + std::to_string(v) + "_pay_type";
                std::string price = "slot_" + std::to_string(v) + "_price";
                // Each variant needs both integers, with a price of at least 0 and a pay type from
                // 0 to 2.
                if (!IsInt(slot, pay.c_str()) || !IsInt(slot, price.c_str()) ||
                    slot[price].get<int32_t>() < 0 || slot[pay].get<int32_t>() < 0 ||
                    slot[pay].get<int32_t>() > 2) {
                    _problems.push_back(file + ": listDecorationSlots[" + std::to_string(i) + "]." + pay +
                                        "/" + price + " missing or invalid");
                    ok = false;
                    // Leaves only the loop over variants. The half-filled prices are still
                    // appended below, but `ok` then ends the outer loop and the episode is not
                    // stored.
                    break;
                }
                // Variant numbers start at 1 and the list at 0, so variant v has its price at
                // index v - 1.
                prices.push_back({slot[pay].get<int32_t>(), slot[price].get<int32_t>()});
            }
            episode.slots.push_back(std::move(prices));
        }
        // One bad slot drops the whole episode, so Slots never answers one with slots missing.
        if (ok)
            _episodes[episode.episodeCode] = std::move(episode);
    }
}

void ServerContent::LoadCipher() {
    // Cleared first, so a reload without these settings does not keep the values of the last one.
    _cipherKey.clear();
    _cipherIv.clear();
    _socialAppId.clear();
    auto settings = ReadJson(_root / "settings.json");
    if (settings && settings->contains("social") && (*settings)["social"].is_object() &&
        (*settings)["social"].contains("appId") && (*settings)["social"]["appId"].is_string())
        _socialAppId = (*settings)["social"]["appId"].get<std::string>();
    // The key and the initialization vector are taken separately, so settings with only one of
    // them still supply that one.
    if (settings && settings->contains("cipher") && (*settings)["cipher"].is_object()) {
        const auto& cipher = (*settings)["cipher"];
        if (cipher.contains("key") && cipher["key"].is_string())
            _cipherKey = cipher["key"].get<std::string>();
        if (cipher.contains("iv") && cipher["iv"].is_string())
            _cipherIv = cipher["iv"].get<std::string>();
    }
    // The same overrides as the game's own cipher, so both ends always agree.
    if (const char* key = std::getenv("NESTWELL_CIPHER_KEY"))
        _cipherKey = key;
    if (const char* iv = std::getenv("NESTWELL_CIPHER_IV"))
        _cipherIv = iv;
}

// Holds until the next Load, which reads both values afresh through LoadCipher.
void ServerContent::SetCipher(std::string key, std::string iv) {
    _cipherKey = std::move(key);
    _cipherIv = std::move(iv);
}

int64_t ServerContent::Setting(const std::string& name, int64_t fallback) const {
    auto it = _settings.find(name);
    // A value written as text or as a fraction counts as missing.
    if (it == _settings.end() || !it->is_number_integer())
        return fallback;
    return it->get<int64_t>();
}

// Answers the values parsed at Load. The options that SaleRules::GameInfoAt sets for a login are
// in its own copy and do not show up here.
int32_t ServerContent::Option(int32_t oid, int32_t fallback) const {
    auto it = _options.find(oid);
    return it == _options.end() ? fallback : it->second;
}

int32_t ServerContent::BasicClearCoin(int32_t difficulty) const {
    auto table = _gameInfo.find("gameResultCalcTable");
    if (table == _gameInfo.end() || !table->is_object())
        return 0;
    auto list = table->find("basicClearCoin");
    if (list == table->end() || !list->is_array() || list->empty())
        return 0;
    // A negative difficulty is handled before the cast, which would turn it into a huge number and
    // so pick the last entry. With three entries, -1 takes index 0 and 7 takes index 2; the list
    // is not empty here, so size() - 1 cannot wrap.
    size_t index = difficulty < 0 ? 0 : std::min(static_cast<size_t>(difficulty), list->size() - 1);
    const auto& value = (*list)[index];
    return value.is_number_integer() ? std::max(0, value.get<int32_t>()) : 0;
}

double ServerContent::AdClearCoin() const {
    auto table = _gameInfo.find("gameResultCalcTable");
    if (table == _gameInfo.end() || !table->is_object())
        return 1.0;
    auto value = table->find("adClearCoin");
    if (value == table->end() || !value->is_number())
        return 1.0;
    // Kept from 1.0 to 10.0, so 0.5 reads as 1.0 and 25 as 10.0. A missing or non-numeric value
    // gives 1.0 as well.
    return std::clamp(value->get<double>(), 1.0, 10.0);
}

// Searches the list on each call and answers the first row with the id, or null. The row belongs
// to `_gameInfo`, so the caller must not free it.
const nlohmann::json* ServerContent::ShopItem(int32_t iid) const {
    auto shop = _gameInfo.find("shopInfo");
    if (shop == _gameInfo.end() || !shop->is_object())
        return nullptr;
    auto list = shop->find("shopItemList");
    if (list == shop->end() || !list->is_array())
        return nullptr;
    for (const auto& row : *list)
        if (row.is_object() && IsInt(row, "iid") && row["iid"].get<int32_t>() == iid)
            return &row;
    return nullptr;
}

// Null for a level that has no file or was left out while loading, so callers have to test the
// result.
const nlohmann::json* ServerContent::Level(int32_t gid) const {
    auto it = _levels.find(gid);
    return it == _levels.end() ? nullptr : &it->second;
}

// Expects the full episode code that LoadEpisodes computed, not the episode number of the file.
const EpisodeSlots* ServerContent::Slots(int32_t episodeCode) const {
    auto it = _episodes.find(episodeCode);
    return it == _episodes.end() ? nullptr : &it->second;
}

const nlohmann::json& ServerContent::Feature(const std::string& name) const {
    // One shared empty object stands in for an absent feature, so the returned reference is valid
    // either way and callers read their defaults from it.
    static const nlohmann::json empty = nlohmann::json::object();
    auto it = _features.find(name);
    return it == _features.end() ? empty : it->second;
}

}  // namespace nestwell::server
