#pragma once
// Small readers for the level record's texts: splitting at a separator (empty parts kept, as
// the server's grammar counts them) and strict decimal numbers.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class LevelText {
public:
    // "a/b//c" split at '/' gives "a", "b", "", "c"; the empty text gives one empty part.
    static std::vector<std::string_view> Split(std::string_view text, char separator);
    // A decimal integer of digits only (no sign, no blanks), at most nine digits; none otherwise.
    static std::optional<int32_t> ReadDecimal(std::string_view text);
};
