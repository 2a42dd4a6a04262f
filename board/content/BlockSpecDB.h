#pragma once
// The block list: every BlockSpec in authoring order and the table from spec code to
// record, built on the first lookup. The block factory holds one for pieces, the tile factory
// one for tiles. Lookups never allocate.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "board/content/BlockSpec.h"

class BlockSpecDB {
public:
    std::vector<BlockSpec> blockSpecList;

    // The record of `code`, or null when the list has none (the caller decides what that means).
    // Builds the table first when it has not been built yet. The pointer stays valid as long as
    // the list is not changed.
    const BlockSpec* getBlockSpec(std::string_view code) const;
    // Makes a new table holding every entry of the list under its code, in list order.
    void init() const;

    // Reads {"blockSpecList": [...]} from a file. A missing file, bad JSON, a malformed record
    // or two records with one code throw DataError naming the file and the field.
    static BlockSpecDB LoadFromFile(const std::filesystem::path& path);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Code -> index into the list (indices, not pointers, so that copies stay sound).
    mutable std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> mBlockSpec;
    mutable bool _built = false;
};
