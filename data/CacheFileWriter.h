#pragma once
// Writes the game's cache files (the six containers, the must-send store) atomically, and skips a
// write that would change nothing: when the text is the one this writer last put at that path and
// the file there is still the one it wrote (same size and modification time). Replacing a file
// costs milliseconds on a phone's storage, and most saves (one at every loss of focus) find their
// files as they were.
//
//   CacheFileWriter writer;
//   writer.Write(path, container.ToJsonText());  // written
//   writer.Write(path, container.ToJsonText());  // nothing changed: not written
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Result.h"

class CacheFileWriter {
public:
    enum class Outcome { Written, Unchanged };

    // Replaces the file at `path` with `text` unless it already holds it (see above). A failure
    // leaves the old file and is given as the error.
    engine::Result<Outcome> Write(const std::filesystem::path& path, std::string_view text);
    // Whether the file at `path` is still the one this writer last wrote there.
    bool StillOnDisk(const std::filesystem::path& path) const;
    // Forgets what was written at `path` (its file was deleted or replaced by someone else).
    void Forget(const std::filesystem::path& path) { _written.erase(path.string()); }

private:
    struct Written {
        std::string text;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
    };
    std::unordered_map<std::string, Written> _written;
};
