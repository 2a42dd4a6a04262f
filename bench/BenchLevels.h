#pragma once
// What the benchmarks share: the shipped level records in file order and one automatic-play run
// of a level in the current world.
#include <filesystem>
#include <vector>

#include "debug/LevelRunner.h"

struct BlockContent;

namespace bench {

const BlockContent& Content();
std::vector<std::filesystem::path> ShippedLevels();
// Automatic play of the level, no dumps, no end message.
LevelRunSettings AutoplaySettings(const std::filesystem::path& level);

}  // namespace bench
