#pragma once
// The per-code description of a piece or a tile: goal code, default sorting layer, the in-level
// items that may hit it, its template and atlas, break effects, and the flags that rules read.
// One record per base code, loaded from the block and tile lists in content/.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class JsonReader;

struct BlockSpec {
    // The base code; the key in BlockSpecDB. For a coloured block it is also its colour, its
    // matching code and the key it counts under towards a goal.
    std::string code;
    // The goal key of kinds that collect by their own rule (obstacles, covers, sofa tiles).
    std::string goal_code;
    std::string default_layer_name;
    int32_t default_order_in_layer = 0;
    // Ids of the in-level items (Hammer 2, Rocket_V 3, Bomb 4, Rocket_H 5) that may be used on a
    // cell holding this piece or tile; 0 is an unused slot.
    std::vector<int32_t> AttackEnableHardItemList = {0, 0, 0, 0};
    // The pooled template of the piece; its name is the key of the pool it comes from.
    std::string prefab;
    // The atlas all icon sprites of the piece are looked up in by name.
    std::string blockAtlas;
    bool IsDropEnable = false;
    bool ISBringDownBlock = false;  // kept in the record; no rule reads it
    bool ISMatchingBlock = true;
    bool ISWindPressure1 = false;
    bool CanBoomerangTarget = true;
    bool CanSwap = true;                 // kept in the record; no rule reads it
    bool SplitPrefabWithProject = true;  // kept in the record; no rule reads it
    // Break effect template per matching code (std::map: one order for every run).
    std::map<std::string, std::string> dicBreaakEffect;

    // True when `itemId` is one of the items that may be used on this piece.
    bool IsAttackEnableByItem(int32_t itemId) const;

    // Reads one record; unknown or mistyped fields throw DataError naming the field.
    static BlockSpec FromJson(const JsonReader& reader);
};
