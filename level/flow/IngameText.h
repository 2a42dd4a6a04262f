#pragma once
// The texts of the level's own screens: the translation of a key from the localisation tables,
// or the given English text while no table has it (tests, a tool run without the tables).
#include <string>
#include <vector>

#include "engine/io/TextFormat.h"

class IngameText {
public:
    static std::string Get(const std::string& key, const std::string& fallback);
    // The same, used as a format ("Level {0}") filled from `args`.
    static std::string Format(const std::string& key, const std::string& fallback,
                              const std::vector<engine::FormatArg>& args);
};
