/*
 * Scans the direct subfolders of a root and deletes those numbered below the given version,
 * leaving symbolic links alone.
 */
#include "data/defines/VersionFolders.h"

#include <charconv>
#include <string>
#include <system_error>

void VersionFolders::RemoveOlderThan(const std::filesystem::path& root, int32_t version) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec))
        return;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        std::error_code entryError;
        if (!entry.is_directory(entryError) || entry.is_symlink(entryError))
            continue;
        const std::string name = entry.path().filename().string();
        int64_t number = 0;
        auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), number);
        // The whole name must parse: "7a" stops early and is kept, as is a number too large for
        // int64_t. With version 7, "6" goes and "7" stays.
        if (err != std::errc() || end != name.data() + name.size() || name.empty())
            continue;
        if (number < version)
            std::filesystem::remove_all(entry.path(), entryError);
    }
}
