#pragma once
// The folders the framework writes to and whole-file reads and writes. Every write goes to a
// temporary file next to the target and is then renamed over it, so a crash during a save
// leaves the old file whole.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace VexaFramework {

class FileStore {
public:
    static std::filesystem::path PersistentDataPath();
    static std::filesystem::path TemporaryCachePath();
    // The read-only data shipped with the game (content/).
    static std::filesystem::path ShippedDataPath();

    // Writes `bytes` as the whole file; false (and the old file untouched) on failure.
    static bool WriteAllBytes(const std::filesystem::path& path, const std::string& bytes);
    static std::optional<std::string> ReadAllBytes(const std::filesystem::path& path);
};

}  // namespace VexaFramework
