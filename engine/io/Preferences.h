#pragma once
// A key-value store of ints, floats and texts in the persistent data folder (one-time markers,
// counters, the bundle version).
//
//   auto& prefs = Preferences::Shared();
//   prefs.SetInt("BonusLifeKey", 1);
//   if (prefs.GetInt("BonusLifeKey") == 1) ...
//
// A key holds one value of one kind; setting it with another kind replaces it, and reading it as
// another kind gives the default. Every change is written at once with Assets::WriteFileAtomic,
// so a crash keeps either the old file or the new one; Save() writes again after a failed write.
// A file that cannot be read is kept aside as "<file>.bad" and the store starts empty.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Result.h"

namespace engine {

class Preferences {
public:
    static constexpr const char* kFileName = "Preferences.json";

    // Reads the file at `path` (a missing file is an empty store).
    explicit Preferences(std::filesystem::path path);

    // The game's store, kFileName in Assets::PersistentDataPath(), read on first use.
    static Preferences& Shared();
    // Forgets the shared store so that the next Shared() reads the file again (tests, and after
    // the persistent folder changed).
    static void ResetShared();

    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store when a change is not yet on disk.
    Result<void> Save();
    bool dirty() const { return dirty_; }
    const std::filesystem::path& path() const { return path_; }
    // What went wrong when the file was read (empty when it was fine or missing).
    const std::string& loadError() const { return loadError_; }

private:
    using Value = std::variant<int32_t, float, std::string>;
    void Load();
    void Changed();

    std::filesystem::path path_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    std::string loadError_;
};

}  // namespace engine
