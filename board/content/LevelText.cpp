/*
 * Cuts level texts into parts and parses counts; the parts are views into the caller's text, so
 * they stay valid only as long as that text does.
 */
#include "board/content/LevelText.h"

std::vector<std::string_view> LevelText::Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::optional<int32_t> LevelText::ReadDecimal(std::string_view text) {
    // Nine digits reach at most 999999999, below the int32_t limit of 2147483647, so the sum below
    // cannot overflow.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}
