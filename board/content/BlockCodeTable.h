#pragma once
// A table from text code to text code. Two are in use: the factory's default-code table (a code
// of a level or a spawner to the base code that makes it) and the level reader's goal-code table
// (a goal code as a level record writes it to the goal key counted in play).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

class BlockCodeTable {
public:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> codeTable;

    // The code stored for `code`, or the empty text when the table has no row for it (never fails).
    const std::string& GetDefaultCode(std::string_view code) const;

    // Reads {"codeTable": {"from": "to", ...}}; errors name the file and the field.
    static BlockCodeTable LoadFromFile(const std::filesystem::path& path);
};
