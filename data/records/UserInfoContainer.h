#pragma once
// The player record, "cacheUserInfo.dat": the account data, the local statistics, the lives
// record, tutorial progress, the current sale and the rent timer. The login reply carries the same
// JSON shape (its `data`), so one reader serves the file and the server.
//
// `UserInfoToSave` holds the stored fields and the save; `UserInfoContainer` adds the operations.
// The account data's spends count into this record's own statistics (`myInfo.statistic`), which
// every copy and every read rebinds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/defines/DefineValues.h"
#include "data/defines/TutorialCodes.h"
#include "data/records/LifeInfo.h"
#include "data/records/SaleRecords.h"
#include "data/records/UserInfo.h"
#include "data/records/UserStatisticInfo.h"
#include "framework/util/DataContainerBase.h"
#include "framework/util/DateTime.h"

class UserInfoToSave : public VexaFramework::DataContainer<UserInfoToSave> {
public:
    UserInfoToSave();
    UserInfoToSave(const UserInfoToSave& other);
    UserInfoToSave& operator=(const UserInfoToSave& other);

    bool is_new = false;
    UserInfo myInfo;
    UserStatisticInfo statisticInfo;
    LifeInfo lifeData;
    int64_t regDate = 0;
    std::vector<Enum_TutorialCode> tutorialProgressList;
    std::vector<Enum_Ingame_TutorialCode> tutorialIngameProgressList;
    SaleSpec ev_saleInfo;
    int32_t rent_income_remain_time = 0;
    // What the starter pack and the Black Friday package hold, as the server grants them.
    ExposeList ev_starterPackInfo;
    ExposeList ev_blackFridayInfo;

    // Zeroes level_try_all_count_this_session (a count of this run only), then writes the file.
    void SaveDataToTextFile() override;
    // What a save does to the record before it is written: the count of this run only is zeroed.
    void PrepareToSave() { statisticInfo.level_try_all_count_this_session = 0; }
    engine::Result<void> LoadFromJsonText(std::string_view text) override;

protected:
    void BindStatistics() { myInfo.statistic = &statisticInfo; }
};
NESTWELL_JSON(UserInfoToSave, is_new, myInfo, statisticInfo, lifeData, regDate, tutorialProgressList,
              tutorialIngameProgressList, ev_saleInfo, rent_income_remain_time, ev_starterPackInfo,
              ev_blackFridayInfo)

class UserInfoContainer : public UserInfoToSave {
public:
    UserInfoContainer() = default;
    explicit UserInfoContainer(const UserInfoToSave& stored) : UserInfoToSave(stored) {}

    // The smaller of current_game_level and the server's MaxLevel: every question for the
    // player's level asks this.
    int32_t GetCurrentGameLevel() const;
    bool IsMaxLevelCleared() const;
    // One level further, but never beyond MaxLevel + 1 (every level cleared).
    int32_t MoveToNextGameLevel();

    const std::string& GetTVUID() const { return myInfo.tv_uid; }
    void SetTVUID(std::string uid) { myInfo.tv_uid = std::move(uid); }

    // The moment the rent can be collected: set whenever `rent_income_remain_time` arrives (the
    // login, the rent-collect reply), so that the countdown runs to one moment across lobby
    // entries. Not stored: a start without a login takes it from the cached remaining time.
    std::optional<VexaFramework::DateTime> rentIncomeEndTime;
    void SetRentIncomeRemainTime(int32_t seconds, VexaFramework::DateTime now = VexaFramework::UtcNow());
    VexaFramework::DateTime RentIncomeEndTime(VexaFramework::DateTime now = VexaFramework::UtcNow());

    void UpdateTutorialProgress(Enum_TutorialCode code);
    bool TutorialAvailibilityCheck(Enum_TutorialCode code) const;
    // A completed purchase of `jewelCount` jewels: the statistics and the pay count.
    void UpdatePurchaseInfo(int32_t jewelCount) { statisticInfo.UpdatePurchaseInfo(jewelCount, myInfo); }
};
