/*
 * Keeps the cached run of level records in step with the server and looks records up in it.
 * CheckAndUpdateLevelData drives the cycle: CheckLevelData drops what is outdated or already
 * passed and works out the missing range, the sender fetches it, and OnCompleteLoadNewLevels
 * splices the reply onto the end of the list. A request that extends the list starts at the last
 * level still cached, and the splice uses that one-record overlap to find where to cut. Trims and
 * splices move records, so a pointer from GetLevelData must not be held across them.
 */
#include "data/records/GameLevelDataContainer.h"

#include <algorithm>

#include "framework/services/TLog.h"

namespace {
const VexaFramework::TLog& UpdaterLog() {
    static const VexaFramework::TLog log("LevelDataUpdater", true);
    return log;
}
}  // namespace

const LevelData* GameLevelDataContainer::GetLevelData(int32_t nGid) const {
    const LevelData* found = nullptr;
    for (const auto& level : levelDataList) {
        if (level.gid == nGid) {
            found = &level;
            break;
        }
    }
    // The miss is logged before the separately fetched record is tried, so a level held only there
    // is answered but still leaves an error line.
    if (found == nullptr)
        Log().LogError("Failed to get level data! : {0}, {1}", levelDataList.size(), nGid);
    if (lastDownloadedLevelData && lastDownloadedLevelData->gid == nGid)
        return &*lastDownloadedLevelData;
    return found;
}

int32_t GameLevelDataContainer::minLevelStored() const {
    if (levelDataList.empty())
        return -1;
    // Compares the ids instead of taking the front, since nothing here sorts the list.
    return std::min_element(levelDataList.begin(), levelDataList.end(),
                            [](const LevelData& a, const LevelData& b) { return a.gid < b.gid; })
        ->gid;
}

int32_t GameLevelDataContainer::maxLevelStored() const {
    if (levelDataList.empty())
        return -1;
    return std::max_element(levelDataList.begin(), levelDataList.end(),
                            [](const LevelData& a, const LevelData& b) { return a.gid < b.gid; })
        ->gid;
}

std::optional<GameLevelDataContainer::LevelRange> GameLevelDataContainer::CheckLevelData(
    int32_t serverGameLevelVersion, int32_t currentGID, int32_t maxLevelCountFromServer) {
    // An older version empties the cache at once, but the version number changes only when the
    // reply is applied.
    if (currentLevelDataVersion < serverGameLevelVersion)
        levelDataList.clear();
    auto first = std::find_if(levelDataList.begin(), levelDataList.end(),
                              [currentGID](const LevelData& l) { return l.gid == currentGID; });
    if (first == levelDataList.end())
        levelDataList.clear();
    else
        levelDataList.erase(levelDataList.begin(), first);
    const int32_t size = static_cast<int32_t>(levelDataList.size());
    // At level 100 of 5000 with 100 to 349 cached, size is 250, n is min(4901, 50) = 50 and the
    // range becomes 349 to 399.
    int32_t n = size >= MaxLevelCountAtOnce
                    ? 0
                    : std::min(maxLevelCountFromServer - currentGID + 1, MaxLevelCountAtOnce - size);
    int32_t from = levelDataList.empty() ? currentGID : levelDataList.back().gid;
    // On the last level nothing lies ahead, so the range reaches back: at 1000 of 1000 it is 700
    // to 1000.
    if (currentGID == maxLevelCountFromServer) {
        from = std::max(0, currentGID - MaxLevelCountAtOnce);
        n = MaxLevelCountAtOnce;
    } else if (n <= 0) {
        return std::nullopt;
    }
    const int32_t to = std::min(maxLevelCountFromServer, from + n);
    // Catches a complete tail: at 110 of 120 with 110 to 120 cached, n is 11 but from and to are
    // both 120.
    if (from >= to)
        return std::nullopt;
    return LevelRange{from, to};
}

void GameLevelDataContainer::CheckAndUpdateLevelData(int32_t serverGameLevelVersion, int32_t currentGID,
                                                     int32_t maxLevelCountFromServer,
                                                     const LevelRequestSender& send,
                                                     std::function<void()> onCompleted) {
    const auto range = CheckLevelData(serverGameLevelVersion, currentGID, maxLevelCountFromServer);
    if (!range || !send) {
        if (onCompleted)
            onCompleted();
        return;
    }
    // The data manager keeps its level cache in one place for the whole run (a server record is
    // assigned into it, never swapped for another object), so the reply finds it there.
    send(*range, currentLevelDataVersion,
         [this, onCompleted = std::move(onCompleted)](std::vector<LevelData> levels, int32_t version) {
             OnCompleteLoadNewLevels(levels, version);
             if (onCompleted)
                 onCompleted();
         });
}

void GameLevelDataContainer::OnCompleteLoadNewLevels(const std::vector<LevelData>& newLevels,
                                                     int32_t serverVersion) {
    if (!newLevels.empty())
        Log().Log("{0} ~ {1}", newLevels.front().gid, newLevels.back().gid);
    currentLevelDataVersion = serverVersion;
    if (newLevels.empty()) {
        UpdaterLog().LogError("There is no new level data");
        return;
    }
    const int32_t firstNew = newLevels.front().gid;
    // Cuts from the overlapping level on, so 100 to 349 plus a reply of 349 to 399 gives 100 to
    // 399 with a single 349. Without a match the reply is appended whole.
    for (size_t i = levelDataList.size(); i-- > 0;) {
        if (levelDataList[i].gid == firstNew) {
            levelDataList.erase(levelDataList.begin() + static_cast<std::ptrdiff_t>(i), levelDataList.end());
            break;
        }
    }
    levelDataList.insert(levelDataList.end(), newLevels.begin(), newLevels.end());
}
