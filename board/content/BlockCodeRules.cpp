/*
 * Reads the level code rules from JSON and answers lookups of hit point ranges. Each range is
 * checked as it is read, and the result is handed back only after all three sections have loaded,
 * so a failure never yields a half-filled object.
 */
#include "board/content/BlockCodeRules.h"

#include "data/defines/JsonReader.h"

const BlockCodeRules::HitPointRange* BlockCodeRules::FindHitPoints(std::string_view specCode) const {
    auto it = hitPoints.find(specCode);
    return it == hitPoints.end() ? nullptr : &it->second;
}

BlockCodeRules BlockCodeRules::LoadFromFile(const std::filesystem::path& path) {
    const nlohmann::json document = JsonReader::ReadFile(path);
    JsonReader root(document, path.string());
    root.RequireObject();
    root.RejectUnknownKeys({"hitPoints", "blockCoverCodes", "tileCoverCodes"});
    BlockCodeRules rules;
    for (const auto& [code, range] : root.Object("hitPoints").Members()) {
        range.RequireObject();
        range.RejectUnknownKeys({"min", "max"});
        HitPointRange r{range.Int("min"), range.Int("max")};
        // Hit points come from one digit of the level code.
        if (r.min < 1 || r.min > 9)
            range.Fail("min", "must be a digit from 1 to 9");
        // Equal ends are fine: {2, 2} allows the single value 2, while {3, 2} and {1, 10} both
        // stop here.
        if (r.max < r.min || r.max > 9)
            range.Fail("max", "must be a digit from min to 9");
        rules.hitPoints.emplace(code, r);
    }
    // The target is a set, so a code listed twice is simply kept once.
    for (std::string& code : root.Array("blockCoverCodes").StringElements())
        rules.blockCoverCodes.insert(std::move(code));
    for (std::string& code : root.Array("tileCoverCodes").StringElements())
        rules.tileCoverCodes.insert(std::move(code));
    return rules;
}
