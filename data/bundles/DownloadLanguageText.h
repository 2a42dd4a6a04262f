#pragma once
// The text tables of the episodes (title, description, script): one CSV per episode on the
// content server, versioned by the server option Language_ver, cached under
// "Language/<version>/<code>.csv" in the persistent folder and merged into the main table once per
// run. A single-instance service kept across scenes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "framework/services/Singleton.h"
#include "framework/services/TLog.h"

class DownloadLanguageText : public Singleton<DownloadLanguageText> {
public:
    using Completion = std::function<void(bool)>;

    // The folder of the current text version: <persistent>/Language/<Language_ver>.
    static std::filesystem::path VersionFolder();
    // <S3URL>episode_data/Language/Real/<Language_ver>/<code>.csv
    static std::string GetEpisodeTextURI(int32_t episodeCode);

    // Nothing (and no callback) for a code merged in this run; otherwise removes older text
    // versions and loads the table.
    void CheckAndUpdateEpisodeText(int32_t episodeCode, Completion completion);
    // A cached table is merged at once without calling back; otherwise it is downloaded, merged,
    // saved and reported.
    void LoadTextData(int32_t episodeCode, Completion completion);
    // Merges one table under `key`, once per run; Windows line ends become plain ones.
    void LoadAdditionalData(int32_t key, std::string data);
    // Deletes the version folders under "Language/" older than the current version.
    static void RemoveOldVersions();

    bool IsLoaded(int32_t episodeCode) const { return dicIsLoaded.count(episodeCode) != 0; }

    std::string LocalPath;

private:
    void Download(int32_t episodeCode, const std::string& uri, bool save, Completion completion);

    std::map<int32_t, bool> dicIsLoaded;
    VexaFramework::TLog myLog{"DownloadLanguageText", true};
};
