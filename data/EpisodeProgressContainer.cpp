/*
 * Answers queries about the career episodes by searching the record list from the front. Lookups
 * by code go through IndexOf, whose -1 for a missing code becomes null, a count of 0 or -1 in its
 * callers. No query changes the list.
 */
#include "data/EpisodeProgressContainer.h"

int32_t EpisodeProgressContainer::IndexOf(int32_t episodeCode) const {
    for (size_t i = 0; i < episodeProgressInfo.size(); ++i)
        if (episodeProgressInfo[i].episodeCode == episodeCode)
            return static_cast<int32_t>(i);
    return -1;
}

// The pointer leads into the vector's storage, so adding or removing records can leave it
// dangling.
EpisodeProgressInfo* EpisodeProgressContainer::GetEpisodeInfo(int32_t episodeCode) {
    const int32_t i = IndexOf(episodeCode);
    return i < 0 ? nullptr : &episodeProgressInfo[static_cast<size_t>(i)];
}

const EpisodeProgressInfo* EpisodeProgressContainer::GetEpisodeInfo(int32_t episodeCode) const {
    const int32_t i = IndexOf(episodeCode);
    return i < 0 ? nullptr : &episodeProgressInfo[static_cast<size_t>(i)];
}

int32_t EpisodeProgressContainer::GetPlacedSlotCount() const {
    const EpisodeProgressInfo* current = GetEpisodeInfo(currentEpisodeCode);
    return current == nullptr ? 0 : current->GetPlacedSlotCount();
}

// Position decides, not the size of the code: with 10011, 10012, 10021 in the list, 10012 gives
// 10021 and 10021 gives -1.
int32_t EpisodeProgressContainer::GetNextEpisodeCode(int32_t targetCode) const {
    const int32_t i = IndexOf(targetCode);
    if (i < 0 || i + 1 >= static_cast<int32_t>(episodeProgressInfo.size()))
        return -1;
    return episodeProgressInfo[static_cast<size_t>(i + 1)].episodeCode;
}

int32_t EpisodeProgressContainer::GetCurrentEpisodeIndex() const {
    const int32_t i = IndexOf(currentEpisodeCode);
    Log().Log("current episode idx is : " + std::to_string(i));
    return i;
}

int32_t EpisodeProgressContainer::GetLastEpisodeIndex() const {
    const int32_t i = IndexOf(lastEpisodeCode);
    Log().Log("current episode idx is : " + std::to_string(i));
    return i;
}

void EpisodeProgressContainer::InitDateTime() {
    const auto now = std::chrono::system_clock::now();
    // One clock reading serves all records, so their countdowns run from the same instant.
    for (auto& record : episodeProgressInfo) record.RegisteEpisodeUnLockTime(now);
}
