/*
 * Fetches an episode's text table and merges it into the localization table.
 * CheckAndUpdateEpisodeText clears old version folders and hands over to LoadTextData, which takes
 * the cached CSV or starts a download. Both routes end in LoadAdditionalData, where dicIsLoaded
 * keeps a code from being merged twice. Language_ver forms both the cache folder and the address,
 * so it has to be set before a load starts.
 */
#include "data/bundles/DownloadLanguageText.h"

#include <system_error>

#include "data/bundles/LocalizationText.h"
#include "data/defines/DefineValues.h"
#include "data/defines/VersionFolders.h"
#include "data/records/GameOptionInfo.h"
#include "engine/core/World.h"
#include "engine/io/Assets.h"
#include "engine/io/HttpClient.h"

namespace fs = std::filesystem;

fs::path DownloadLanguageText::VersionFolder() {
    return engine::Assets::PersistentDataPath() / "Language" / std::to_string(GameOptionInfo::Language_ver());
}

std::string DownloadLanguageText::GetEpisodeTextURI(int32_t episodeCode) {
    return DefineValues::S3URL() + "episode_data/Language/Real/" +
           std::to_string(GameOptionInfo::Language_ver()) + "/" + std::to_string(episodeCode) + ".csv";
}

void DownloadLanguageText::RemoveOldVersions() {
    VersionFolders::RemoveOlderThan(engine::Assets::PersistentDataPath() / "Language",
                                    GameOptionInfo::Language_ver());
}

void DownloadLanguageText::CheckAndUpdateEpisodeText(int32_t episodeCode, Completion completion) {
    if (IsLoaded(episodeCode))
        return;
    RemoveOldVersions();
    LoadTextData(episodeCode, std::move(completion));
}

void DownloadLanguageText::LoadTextData(int32_t episodeCode, Completion completion) {
    LocalPath = VersionFolder().string();
    const fs::path cached = VersionFolder() / (std::to_string(episodeCode) + ".csv");
    std::error_code ec;
    // The error code overload does not throw; a path that cannot be examined counts as not cached
    // and leads to the download.
    if (fs::is_regular_file(cached, ec)) {
        auto text = engine::Assets::ReadText(cached);
        if (text) {
            LoadAdditionalData(episodeCode, std::move(text.value()));
            return;
        }
        // An unreadable cache file is no dead end: control falls through to the download, which
        // saves over it.
        myLog.LogError("cannot read " + cached.string() + ": " + text.error());
    }
    Download(episodeCode, GetEpisodeTextURI(episodeCode), true, std::move(completion));
}

void DownloadLanguageText::LoadAdditionalData(int32_t key, std::string data) {
    // A code is marked only when its table arrives, so two downloads of one code can overlap; the
    // later one is dropped here.
    if (IsLoaded(key))
        return;
    // Marked before the merge, so a table that MergeTable complains about also counts as loaded
    // for this run.
    dicIsLoaded[key] = true;
    std::string plain;
    plain.reserve(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        // Skips a carriage return only when a line feed follows: "a\r\nb" becomes "a\nb", while a
        // lone one, or one at the very end, is kept.
        if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
            continue;
        plain.push_back(data[i]);
    }
    if (const std::string complaint = LocalizationText::MergeTable(plain); !complaint.empty())
        myLog.LogError(complaint);
}

void DownloadLanguageText::Download(int32_t episodeCode, const std::string& uri, bool save,
                                    Completion completion) {
    auto http = engine::World::Current().GetService<engine::HttpClient>();
    engine::WeakRef<DownloadLanguageText> self(this);
    http->Get(
        uri, {.connectTimeout = 8, .timeout = 30},
        [self, episodeCode, save, completion = std::move(completion)](const engine::HttpResponse& response) {
            // The answer can arrive after this object is gone; then nothing is merged and the
            // completion is not called.
            DownloadLanguageText* me = self.Get();
            if (me == nullptr)
                return;
            if (!response.ok()) {
                // The code stays unmarked after a failure, so a later request tries again.
                me->myLog.LogError(response.error);
                if (completion)
                    completion(false);
                return;
            }
            me->LoadAdditionalData(episodeCode, response.body);
            if (save) {
                // The body is saved as received, with its own line ends, which are converted again
                // at each load from the cache. A failed write is only logged: the text is already
                // merged, so success is still reported.
                const fs::path file = VersionFolder() / (std::to_string(episodeCode) + ".csv");
                if (auto written = engine::Assets::WriteTextAtomic(file, response.body); !written)
                    me->myLog.LogError("cannot write " + file.string() + ": " + written.error());
            }
            if (completion)
                completion(true);
        });
}
