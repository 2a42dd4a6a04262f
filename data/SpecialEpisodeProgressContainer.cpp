/*
 * Looks up special episode records by code with a front-to-back search, so the first of two equal
 * codes wins. The placed-slot count and the current index both start from currentEpisodeCode and
 * fall back to 0 and -1 when it has no record.
 */
#include "data/SpecialEpisodeProgressContainer.h"

int32_t SpecialEpisodeProgressContainer::IndexOf(int32_t episodeCode) const {
    for (size_t i = 0; i < episodeProgressInfo.size(); ++i)
        if (episodeProgressInfo[i].episodeCode == episodeCode)
            return static_cast<int32_t>(i);
    return -1;
}

// Valid only while the vector keeps its storage; fetch it again after records are added or
// removed.
EpisodeProgressInfo* SpecialEpisodeProgressContainer::GetEpisodeInfo(int32_t episodeCode) {
    const int32_t i = IndexOf(episodeCode);
    return i < 0 ? nullptr : &episodeProgressInfo[static_cast<size_t>(i)];
}

const EpisodeProgressInfo* SpecialEpisodeProgressContainer::GetEpisodeInfo(int32_t episodeCode) const {
    const int32_t i = IndexOf(episodeCode);
    return i < 0 ? nullptr : &episodeProgressInfo[static_cast<size_t>(i)];
}

int32_t SpecialEpisodeProgressContainer::GetPlacedSlotCount() const {
    const EpisodeProgressInfo* current = GetEpisodeInfo(currentEpisodeCode);
    return current == nullptr ? 0 : current->GetPlacedSlotCount();
}

int32_t SpecialEpisodeProgressContainer::GetCurrentEpisodeIndex() const {
    const int32_t i = IndexOf(currentEpisodeCode);
    Log().Log("current episode idx is : " + std::to_string(i));
    return i;
}
