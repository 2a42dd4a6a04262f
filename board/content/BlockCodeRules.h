#pragma once
// What a level may ask of the pieces beyond their specifications: the hit points each kind with
// hit points accepts (a brick is drawn from one shape per hit point, a cushion has sprites for 1
// and 2), which spec codes are covers that sit on a block, and which tile codes are tile covers.
// The level reader checks the layers of a record against these before the board is built.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

class BlockCodeRules {
public:
    struct HitPointRange {
        int32_t min = 1;
        int32_t max = 1;
    };
    // Spec code -> the hit points its level codes may carry (pieces and ice covers alike).
    std::map<std::string, HitPointRange, std::less<>> hitPoints;
    // Spec codes of covers, the only pieces a level's block-cover layer may name.
    std::set<std::string, std::less<>> blockCoverCodes;
    // Spec codes of tile covers, the only tiles a level's tile-cover layer may name.
    std::set<std::string, std::less<>> tileCoverCodes;

    // The range for a spec code, or null when the kind has no hit points.
    const HitPointRange* FindHitPoints(std::string_view specCode) const;
    bool IsBlockCover(std::string_view specCode) const { return blockCoverCodes.count(specCode) > 0; }
    bool IsTileCover(std::string_view specCode) const { return tileCoverCodes.count(specCode) > 0; }

    // Reads {"hitPoints": {code: {"min", "max"}}, "blockCoverCodes": [...], "tileCoverCodes": [...]};
    // errors name the file and the field.
    static BlockCodeRules LoadFromFile(const std::filesystem::path& path);
};
