#pragma once
// Everything the board and the level reader need from content/blocks/, loaded together: the
// piece and tile block lists, the factory's default-code table, the level reader's
// goal-code table, the level code rules and the effect run times.
#include <filesystem>

#include "board/content/BlockCodeRules.h"
#include "board/content/BlockCodeTable.h"
#include "board/content/BlockSpecDB.h"
#include "board/content/EffectDurationTable.h"

struct BlockContent {
    BlockSpecDB blockSpecDB;               // "block_list.json"
    BlockSpecDB tileSpecDB;                // "tile_list.json"
    BlockCodeTable blockDefaultCodeTable;  // "block_default_codes.json"
    BlockCodeTable goalCodeTable;          // "goal_codes.json"
    BlockCodeRules codeRules;              // "code_rules.json"
    EffectDurationTable effectDurations;   // "effect_durations.json"

    // Loads every file from `directory` (normally content/blocks). The first missing or
    // malformed file throws DataError naming it and the field.
    static BlockContent LoadFromDirectory(const std::filesystem::path& directory);
    // The content shipped with the game (content/blocks under the content folder).
    static BlockContent LoadShipped();
    // The content folder of this build.
    static std::filesystem::path ShippedDirectory();
};
