#pragma once
// The game's folders and whole-file reads and writes.
//
// - Persistent data (per user, read-write): cache files, preferences, downloaded bundles, texts
//   and images. Default $XDG_DATA_HOME/nestwell, else ~/.local/share/nestwell; the app sets it
//   from --data-dir. Under the test runner (NESTWELL_TESTING set) the default is a folder of the
//   process under the system's temporary folder, so that tests never touch a player's data.
// - Content (read-only, shipped with the game): env NESTWELL_CONTENT, else the build's content/.
// - Temporary cache: $XDG_CACHE_HOME/nestwell, else ~/.cache/nestwell (same test rule).
// The persistent and cache folders are created on first use.
//
// WriteFileAtomic writes a temporary file next to the target and renames it over the target, so a
// process that is killed at any moment leaves either the old file or the new one, never a torn
// one. It does not wait for the disk: the game saves every cache on each focus loss, and two
// flushes per file made a save of the caches take about 100 ms of a frame.
//
// Resolve joins a relative name from outside (a server reply, a bundle entry, a table) to a
// folder and refuses names that would leave it (absolute paths, "..", empty segments).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// Where a test may cut a write short, as a crash would.
enum class AtomicWriteStage : int32_t { HalfWritten = 0, BeforeRename = 1 };

class Assets {
public:
    static std::filesystem::path PersistentDataPath();
    static std::filesystem::path ContentPath();
    static std::filesystem::path TemporaryCachePath();
    static void SetPersistentDataPath(std::filesystem::path path);
    static void SetContentPath(std::filesystem::path path);
    static void SetTemporaryCachePath(std::filesystem::path path);
    // Back to the defaults above.
    static void ResetPaths();

    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root,
                                                        std::string_view relative);
    // A relative name made of plain segments ("a/b.json"): no "..", ".", empty segment, backslash,
    // NUL or leading '/'.
    static bool IsSafeRelativePath(std::string_view relative);

    // Whole files. ReadText drops a UTF-8 byte-order mark.
    static Result<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& path);
    static Result<std::string> ReadText(const std::filesystem::path& path);
    // Reads from the content folder; a name that leaves it is refused.
    static Result<std::string> ReadContentText(std::string_view relative);
    static Result<std::vector<uint8_t>> ReadContentBytes(std::string_view relative);

    // Creates the parent folder when missing.
    static Result<void> WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);
    static Result<void> WriteTextAtomic(const std::filesystem::path& path, std::string_view text);
    // The temporary name WriteFileAtomic uses for `path` (a crash may leave it behind; the next
    // write replaces it).
    static std::filesystem::path TempPathFor(const std::filesystem::path& path);

    // Tests only: called at each stage of every atomic write; returning true stops the write there
    // as a crash would (the temporary file stays, the target is not replaced, the write fails).
    static void SetAtomicWriteInterruptForTesting(std::function<bool(AtomicWriteStage)> interrupt);
};

}  // namespace engine
