/*
 * Appends time-stamped lines to log files in the cache folder and saves or loads whole text files
 * in the persistent data folder. FileLog checks the size before it writes, so an oversized file is
 * moved aside first and the new line opens a fresh one. Failures are reported to the shared log
 * and not thrown by the file system calls, which use error codes.
 */
#include "framework/services/Filelogger.h"

#include <fmt/format.h>

#include <ctime>
#include <fstream>
#include <system_error>

#include "engine/io/Assets.h"
#include "framework/services/SharedLog.h"

namespace VexaFramework {

namespace fs = std::filesystem;

std::string Filelogger::TimeStamp(std::chrono::system_clock::time_point when) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    // The remainder keeps the sign of a time before 1970: -250 becomes 750, so the field stays
    // within 0 to 999.
    if (ms < 0)
        ms += 1000;
    return fmt::format("{:04}{:02}{:02} {:02}:{:02}:{:02}.{:03}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, ms);
}

fs::path Filelogger::PathForTempLogFile(const std::string& fileName) {
    fs::path folder = engine::Assets::TemporaryCachePath() / "Log";
    std::error_code ec;
    // An error here is not reported; a folder that could not be made shows up when FileLog fails
    // to open the file.
    fs::create_directories(folder, ec);
    return folder / fileName;
}

void Filelogger::FileLog(const std::string& message, const std::string& fileName) {
    fs::path path = PathForTempLogFile(fileName);
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    // A file that does not exist yet sets ec, so the first write skips the roll-over.
    if (!ec && static_cast<int64_t>(size) > MaxFileSize) {
        fs::path rolled = PathForTempLogFile(fmt::format("{}.max{}", fileName, maxFileCounter));
        fs::rename(path, rolled, ec);
        // Counts up even when the rename fails, so the next attempt uses another name; with the
        // counter at 3, "error.txt" becomes "error.txt.max3". After a failure the line still goes
        // to the old file.
        ++maxFileCounter;
        if (ec)
            SharedLog::Warning("Filelogger: could not roll over " + path.string() + ": " + ec.message());
    }
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) {
        SharedLog::Warning("Filelogger: could not open " + path.string());
        return;
    }
    std::string line = fmt::format("{} {}\n", TimeStamp(std::chrono::system_clock::now()), message);
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
}

void Filelogger::SaveFileToDocument(const std::string& text, const std::string& fileName, int32_t) {
    fs::path path = engine::Assets::PersistentDataPath() / fileName;
    if (auto written = engine::Assets::WriteTextAtomic(path, text); !written)
        SharedLog::Error("Filelogger: could not write " + path.string() + ": " + written.error());
}

std::string Filelogger::LoadFileFromDocument(const std::string& fileName) {
    std::error_code ec;
    fs::path path = engine::Assets::PersistentDataPath() / fileName;
    // A missing file gives an empty string without a log line, while one that exists but cannot be
    // read also logs a warning. Callers cannot tell either from an empty file.
    if (!fs::exists(path, ec))
        return std::string();
    auto bytes = engine::Assets::ReadBytes(path);
    if (!bytes) {
        SharedLog::Warning("Filelogger: could not read " + path.string() + ": " + bytes.error());
        return std::string();
    }
    return std::string(bytes.value().begin(), bytes.value().end());
}

}  // namespace VexaFramework
