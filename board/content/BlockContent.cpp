/*
 * Gathers the content tables from one directory into a single struct and picks the directory that
 * a build uses. A failure in any loader passes straight through, so callers get either the whole
 * set or none of it.
 */
#include "board/content/BlockContent.h"
#include "NestwellPaths.h"

BlockContent BlockContent::LoadFromDirectory(const std::filesystem::path& directory) {
    BlockContent content;
    content.blockSpecDB = BlockSpecDB::LoadFromFile(directory / "block_list.json");
    content.tileSpecDB = BlockSpecDB::LoadFromFile(directory / "tile_list.json");
    content.blockDefaultCodeTable = BlockCodeTable::LoadFromFile(directory / "block_default_codes.json");
    content.goalCodeTable = BlockCodeTable::LoadFromFile(directory / "goal_codes.json");
    content.codeRules = BlockCodeRules::LoadFromFile(directory / "code_rules.json");
    content.effectDurations = EffectDurationTable::LoadFromFile(directory / "effect_durations.json");
    return content;
}

std::filesystem::path BlockContent::ShippedDirectory() {
#ifdef NESTWELL_CONTENT_DIR
    return std::filesystem::path(NESTWELL_CONTENT_DIR) / "blocks";
#else
    // Without the build setting the path is relative, so it depends on the working directory of
    // the process.
    return std::filesystem::path("content") / "blocks";
#endif
}

BlockContent BlockContent::LoadShipped() {
    return LoadFromDirectory(ShippedDirectory());
}
