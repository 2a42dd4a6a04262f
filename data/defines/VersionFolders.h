#pragma once
// Versioned cache folders of downloaded files ("Language/7", "EpisodeTexture/3", ...).
#include <cstdint>
#include <filesystem>

class VersionFolders {
public:
    // Deletes, with their contents, the subfolders of `root` whose names are decimal integers
    // below `version`. Other names, the current and newer versions stay; a missing root is fine.
    static void RemoveOlderThan(const std::filesystem::path& root, int32_t version);
};
