/*
 * Picks the data, cache and content folders, each of which an environment variable can override,
 * and reads and writes whole files. Failures come back as false or an empty optional.
 */
#include "framework/FileStore.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace VexaFramework {

namespace fs = std::filesystem;

namespace {
fs::path EnvOr(const char* var, const fs::path& fallback) {
    const char* v = std::getenv(var);
    // A variable set to an empty string counts as unset.
    return (v && *v) ? fs::path(v) : fallback;
}
}  // namespace

fs::path FileStore::PersistentDataPath() {
    fs::path home = EnvOr("HOME", fs::temp_directory_path());
    return EnvOr("NESTWELL_DATA_DIR", home / ".local/share/nestwell");
}

fs::path FileStore::TemporaryCachePath() { return EnvOr("NESTWELL_CACHE_DIR", fs::temp_directory_path() / "nestwell-cache"); }

fs::path FileStore::ShippedDataPath() {
#ifdef NESTWELL_CONTENT_DIR
    return EnvOr("NESTWELL_CONTENT_DIR", fs::path(NESTWELL_CONTENT_DIR));
#else
    return EnvOr("NESTWELL_CONTENT_DIR", fs::path("content"));
#endif
}

bool FileStore::WriteAllBytes(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    // An error here is not checked, as opening the file below then fails.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path temp = path;
    // The process id keeps two processes from sharing a temporary file: save.dat becomes
    // save.dat.tmp1234 in process 1234.
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a full disk shows up in the check below, before
        // the old file is replaced.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::optional<std::string> FileStore::ReadAllBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace VexaFramework
