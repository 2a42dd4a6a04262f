#pragma once
// The clear-coin table of the game data, a server spec table with a version that every level end
// reports.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/io/Json.h"

class SpecTableBase {
public:
    int32_t GetVersion() const { return version; }
    void SetVersion(int32_t value) { version = value; }
    bool operator==(const SpecTableBase&) const = default;

protected:
    int32_t version = 0;

    template <class BasicJsonType, class T>
    friend void WriteSpecTableVersion(BasicJsonType& j, const T& table);
    template <class BasicJsonType, class T>
    friend void ReadSpecTableVersion(const BasicJsonType& j, T& table);
};

template <class BasicJsonType, class T>
void WriteSpecTableVersion(BasicJsonType& j, const T& table) {
    j["version"] = table.version;
}

template <class BasicJsonType, class T>
void ReadSpecTableVersion(const BasicJsonType& j, T& table) {
    ::engine::json_detail::ReadField(j, "version", table.version);
}

class GameResultCalcTable : public SpecTableBase {
public:
    // Coins per remaining move, by the number of moves left; the last entry serves every larger number.
    std::vector<int32_t> remainMoveValueList;
    // Coins per remaining special block: boomerang, rocket, TNT, UFO.
    std::vector<int32_t> remainSpecialBlocks;
    // Basic clear coins by the level's difficulty.
    std::vector<int32_t> basicClearCoin;
    float adClearCoin = 1.0f;

    // Moves left times their entry (the last entry for more moves than the list has); 0 for an
    // empty list or no moves.
    int32_t GetCoin(int32_t remainMoves) const;
    int32_t GetRemainSpecialBlockCoin(const std::array<int32_t, 4>& remainSpecials) const;
    // The entry of `difficulty`; outside the list the nearest entry, 0 for an empty list.
    int32_t GetBasicClearCoin(int32_t difficulty) const;
    float GetClearAddCoinRateByAD() const { return adClearCoin; }
    // The clear coins raised by a watched video: `adClearCoin` x coins, rounded to the nearest
    // (halves to the even one). The success popup shows it and, offline, grants the difference,
    // so the figure shown and the figure granted are one.
    int32_t GetADRaisedCoin(int32_t coins) const {
        return static_cast<int32_t>(
            std::nearbyint(static_cast<double>(adClearCoin * static_cast<float>(coins))));
    }
    bool operator==(const GameResultCalcTable&) const = default;
};

template <class BasicJsonType,
          std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
inline void to_json(BasicJsonType& j, const GameResultCalcTable& t) {
    j = BasicJsonType::object();
    WriteSpecTableVersion(j, t);
    j["remainMoveValueList"] = t.remainMoveValueList;
    j["remainSpecialBlocks"] = t.remainSpecialBlocks;
    j["basicClearCoin"] = t.basicClearCoin;
    j["adClearCoin"] = t.adClearCoin;
}

template <class BasicJsonType,
          std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
inline void from_json(const BasicJsonType& j, GameResultCalcTable& t) {
    ReadSpecTableVersion(j, t);
    ::engine::json_detail::ReadField(j, "remainMoveValueList", t.remainMoveValueList);
    ::engine::json_detail::ReadField(j, "remainSpecialBlocks", t.remainSpecialBlocks);
    ::engine::json_detail::ReadField(j, "basicClearCoin", t.basicClearCoin);
    ::engine::json_detail::ReadField(j, "adClearCoin", t.adClearCoin);
}
