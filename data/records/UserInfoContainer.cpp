/*
 * Keeps the player record whole through construction, copying, loading and saving, and applies the
 * level, tutorial and rent rules on top. The account data points at the statistics inside the same
 * record, so each step that replaces the account data is followed by a rebind.
 */
#include "data/records/UserInfoContainer.h"

#include <algorithm>

#include "data/records/GameOptionInfo.h"

UserInfoToSave::UserInfoToSave()
    : DataContainer(DefineValues::UserInfoCompression, DefineValues::DEF_UserInfoCacheFileName) {
    BindStatistics();
}

// The fields are listed by hand, here and in the assignment; a new stored field must be added to
// both, or a copy silently loses it.
UserInfoToSave::UserInfoToSave(const UserInfoToSave& other)
    : DataContainer(other),
      is_new(other.is_new),
      myInfo(other.myInfo),
      statisticInfo(other.statisticInfo),
      lifeData(other.lifeData),
      regDate(other.regDate),
      tutorialProgressList(other.tutorialProgressList),
      tutorialIngameProgressList(other.tutorialIngameProgressList),
      ev_saleInfo(other.ev_saleInfo),
      rent_income_remain_time(other.rent_income_remain_time),
      ev_starterPackInfo(other.ev_starterPackInfo),
      ev_blackFridayInfo(other.ev_blackFridayInfo) {
    BindStatistics();
}

UserInfoToSave& UserInfoToSave::operator=(const UserInfoToSave& other) {
    if (this == &other)
        return *this;
    DataContainer::operator=(other);
    is_new = other.is_new;
    myInfo = other.myInfo;
    statisticInfo = other.statisticInfo;
    lifeData = other.lifeData;
    regDate = other.regDate;
    tutorialProgressList = other.tutorialProgressList;
    tutorialIngameProgressList = other.tutorialIngameProgressList;
    ev_saleInfo = other.ev_saleInfo;
    rent_income_remain_time = other.rent_income_remain_time;
    ev_starterPackInfo = other.ev_starterPackInfo;
    ev_blackFridayInfo = other.ev_blackFridayInfo;
    // The copied myInfo carries the other record's statistics pointer; without this, spends would
    // count there and the pointer would dangle once that record is gone.
    BindStatistics();
    return *this;
}

void UserInfoToSave::SaveDataToTextFile() {
    PrepareToSave();
    DataContainer::SaveDataToTextFile();
}

engine::Result<void> UserInfoToSave::LoadFromJsonText(std::string_view text) {
    auto loaded = DataContainer::LoadFromJsonText(text);
    // Rebinds whether or not the read succeeded, since the account data may have been replaced.
    BindStatistics();
    return loaded;
}

int32_t UserInfoContainer::GetCurrentGameLevel() const {
    // With a MaxLevel of 100, a stored level of 101 means all cleared: this answers 100 and
    // IsMaxLevelCleared answers true.
    return std::min(myInfo.current_game_level, GameOptionInfo::MaxLevel());
}

bool UserInfoContainer::IsMaxLevelCleared() const {
    return GameOptionInfo::MaxLevel() < myInfo.current_game_level;
}

int32_t UserInfoContainer::MoveToNextGameLevel() {
    if (myInfo.current_game_level < GameOptionInfo::MaxLevel() + 1)
        ++myInfo.current_game_level;
    return myInfo.current_game_level;
}

void UserInfoContainer::UpdateTutorialProgress(Enum_TutorialCode code) {
    // The list holds the tutorials still available, so finishing one removes it; a code that is
    // not listed changes nothing.
    auto it = std::find(tutorialProgressList.begin(), tutorialProgressList.end(), code);
    if (it != tutorialProgressList.end())
        tutorialProgressList.erase(it);
}

bool UserInfoContainer::TutorialAvailibilityCheck(Enum_TutorialCode code) const {
    return std::find(tutorialProgressList.begin(), tutorialProgressList.end(), code) !=
           tutorialProgressList.end();
}

void UserInfoContainer::SetRentIncomeRemainTime(int32_t seconds, VexaFramework::DateTime now) {
    rent_income_remain_time = seconds;
    // Negative seconds are stored as given, but the end moment is never earlier than `now`.
    rentIncomeEndTime = now + std::chrono::seconds(std::max(0, seconds));
}

VexaFramework::DateTime UserInfoContainer::RentIncomeEndTime(VexaFramework::DateTime now) {
    // The cached seconds are counted from the first call's `now`; later calls return the same
    // moment until new seconds are set.
    if (!rentIncomeEndTime)
        SetRentIncomeRemainTime(rent_income_remain_time, now);
    return *rentIncomeEndTime;
}
