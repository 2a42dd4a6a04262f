#pragma once
// The time-limited sale of the login reply, for the whole run: its definition (the same record
// the player's cache file keeps, so taken boxes are stored with it), its end time and a 1-s
// countdown that tells the lobby's sale button and the top bar's sale tag the seconds left.
//
//   SaleSystem::Instance()->InitSaleSystem(&DataManager::UserInfo().ev_saleInfo);
//   if (SaleSystem::Instance()->IsAbleToShowSale()) ...show the sale...
//
// `IsAbleToShowSale` only answers; the sale-period flag of `ContentsData` (which the lobby's sale
// alert follows) is kept by `UpdateSalePeriod`, run by the countdown and after each taken box:
// on while the sale can be shown, off once all three boxes are taken or the time is over.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/records/SaleRecords.h"
#include "framework/services/Singleton.h"

class SaleSystem : public Singleton<SaleSystem> {
public:
    using TimeCallback = std::function<void(int32_t remainSeconds)>;

    // Holds `info` (none, or a record without boxes: no sale) and starts the countdown from its
    // `remain_time`; `now` in Unix seconds.
    void InitSaleSystem(SaleSpec* info, int64_t now);
    // The end: now + seconds + 2 for seconds above 0, else now.
    void UpdateLeagueRemainTime(int32_t seconds, int64_t now);
    int32_t GetSaleRemainSeconds(int64_t now) const;

    // The show rule: a sale with boxes, at most two taken, a second or more left, the player at
    // its level. Changes nothing.
    bool IsAbleToShowSale(int32_t playerLevel, int64_t now) const;
    // Sets the sale-period flag from the rule above; clears it when the sale cannot show.
    void UpdateSalePeriod(int32_t playerLevel, int64_t now);
    bool IsOnSale(int64_t now) const;
    int32_t GetSalePlayCount() const;
    // Records a taken box (once per box id).
    void SetPurchaseList(PurchaseList entry);
    bool IsTaken(int32_t pid) const;

    void RegAction(TimeCallback callback) { onLobbyTimeUpdate = std::move(callback); }
    void RegActionbutton(TimeCallback callback) { onLobbyTimeUpdatebutton = std::move(callback); }
    void ClearAction();

    const std::vector<ExposeList>* GetBuyList() const;
    const std::vector<PurchaseList>* GetBuyedList() const;
    std::string GetTitleImageUrl() const { return saleInfo ? saleInfo->title_url : ""; }
    std::string GetIllustImageUrl() const { return saleInfo ? saleInfo->illust_url : ""; }
    std::string GettagImageUrl() const { return saleInfo ? saleInfo->tag_url : ""; }
    std::string GetBGImageUrl() const { return saleInfo ? saleInfo->bg_url : ""; }
    std::string GetIconImageUrl() const { return saleInfo ? saleInfo->icon_url : ""; }

    // One countdown step (the routine's 1-s tick): both callbacks get the seconds left; at 0 the
    // countdown ends and the period flag goes off.
    void Tick(int32_t playerLevel, int64_t now);
    bool counting() const { return _counting; }
    void Update() override;

    SaleSpec* saleInfo = nullptr;
    int64_t saleEndTime = 0;
    TimeCallback onLobbyTimeUpdate;
    TimeCallback onLobbyTimeUpdatebutton;

private:
    bool _counting = false;
    float _sinceTick = 0;
};
