#pragma once
// The error log file and whole-file texts of the persistent data folder.
//
// "error.txt" lives in the "Log" folder of the temporary cache; each entry is one line (or a
// block whose first line carries the stamp): local time "yyyyMMdd HH:mm:ss.fff", a blank, the
// message. A file grown past MaxFileSize is moved to "<name>.max<N>" (N counts up from 0 within
// a run; a file of that name left by an earlier run is replaced) and a new file is started.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace VexaFramework {

class Filelogger {
public:
    static inline const std::string LogFileName = "error.txt";
    static constexpr int64_t MaxFileSize = 20480000;
    static inline int32_t maxFileCounter = 0;

    static void ErrorLog(const std::string& message) { FileLog(message, LogFileName); }
    // Appends one entry to `fileName` in the temporary-cache "Log" folder.
    static void FileLog(const std::string& message, const std::string& fileName);
    // The temporary cache folder + "/Log" (made when missing), joined with `fileName`.
    static std::filesystem::path PathForTempLogFile(const std::string& fileName);

    // Writes `text` as the whole file `fileName` of the persistent data folder (atomically: the
    // old content stays whole until the new one is in place). `mode` has no effect.
    static void SaveFileToDocument(const std::string& text, const std::string& fileName, int32_t mode = 0);
    // The whole text of that file, or the empty text when it does not exist.
    static std::string LoadFileFromDocument(const std::string& fileName);

    // The stamp written in front of an entry, for the moment given (local time).
    static std::string TimeStamp(std::chrono::system_clock::time_point when);
};

}  // namespace VexaFramework
