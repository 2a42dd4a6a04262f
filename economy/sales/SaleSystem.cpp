/*
 * Keeps the running sale's state: its end time, the boxes already taken and whether it may be
 * shown. InitSaleSystem takes the sale's data and starts the count; Update then runs Tick about
 * once a second, which tells the lobby callbacks the time left and refreshes the live event flag.
 * The sale data is held by pointer and purchases are written into it, so it must outlive its use
 * here.
 */
#include "economy/sales/SaleSystem.h"

#include <algorithm>

#include "economy/live/ContentsData.h"
#include "economy/sales/SalesContext.h"
#include "engine/core/Time.h"

void SaleSystem::InitSaleSystem(SaleSpec* info, int64_t now) {
    // A sale that offers no boxes counts as no sale at all.
    saleInfo = info && !info->expose_list.empty() ? info : nullptr;
    _counting = false;
    if (!saleInfo)
        return;
    UpdateLeagueRemainTime(saleInfo->remain_time, now);
    _counting = true;
    _sinceTick = 0;
}

void SaleSystem::UpdateLeagueRemainTime(int32_t seconds, int64_t now) {
    // The end lies two seconds past the given time: 100 s at 1000 ends at 1102. A time of 0 or
    // less ends the sale now.
    saleEndTime = seconds > 0 ? now + static_cast<int64_t>(seconds) + 2 : now;
}

int32_t SaleSystem::GetSaleRemainSeconds(int64_t now) const {
    if (!saleInfo)
        return 0;
    // Past the end the difference turns negative and reads as 0; the upper bound keeps the
    // narrowing to 32 bits from overflowing.
    return static_cast<int32_t>(std::clamp<int64_t>(saleEndTime - now, 0, INT32_MAX));
}

bool SaleSystem::IsAbleToShowSale(int32_t playerLevel, int64_t now) const {
    if (!saleInfo || saleInfo->expose_list.empty())
        return false;
    // Three purchases mean every box is taken.
    if (saleInfo->purchase_list.size() > 2)
        return false;
    if (GetSaleRemainSeconds(now) < 1)
        return false;
    return playerLevel >= saleInfo->unlock_level;
}

void SaleSystem::UpdateSalePeriod(int32_t playerLevel, int64_t now) {
    if (ContentsData* live = ContentsData::Instance())
        live->IsXMasSaleEventPeriod.SetValue(IsAbleToShowSale(playerLevel, now));
}

bool SaleSystem::IsOnSale(int64_t now) const {
    return saleInfo && GetSaleRemainSeconds(now) > 0;
}

int32_t SaleSystem::GetSalePlayCount() const {
    return saleInfo ? saleInfo->expose_playcount : 0;
}

bool SaleSystem::IsTaken(int32_t pid) const {
    if (!saleInfo)
        return false;
    return std::any_of(saleInfo->purchase_list.begin(), saleInfo->purchase_list.end(),
                       [pid](const PurchaseList& p) { return p.pay_id == pid; });
}

void SaleSystem::SetPurchaseList(PurchaseList entry) {
    // A box already recorded is not added twice, as a duplicate would count towards the three.
    if (!saleInfo || IsTaken(entry.pay_id))
        return;
    saleInfo->purchase_list.push_back(entry);
    if (saleInfo->purchase_list.size() > 2)
        if (ContentsData* live = ContentsData::Instance())
            live->IsXMasSaleEventPeriod.SetValue(false);
}

void SaleSystem::ClearAction() {
    onLobbyTimeUpdate = nullptr;
    onLobbyTimeUpdatebutton = nullptr;
}

const std::vector<ExposeList>* SaleSystem::GetBuyList() const {
    return saleInfo ? &saleInfo->expose_list : nullptr;
}

const std::vector<PurchaseList>* SaleSystem::GetBuyedList() const {
    return saleInfo ? &saleInfo->purchase_list : nullptr;
}

void SaleSystem::Tick(int32_t playerLevel, int64_t now) {
    const int32_t left = GetSaleRemainSeconds(now);
    // Copies: a callback may register another.
    if (TimeCallback tag = onLobbyTimeUpdate)
        tag(left);
    if (TimeCallback button = onLobbyTimeUpdatebutton)
        button(left);
    UpdateSalePeriod(playerLevel, now);
    // The callbacks have had their 0 by now, so the count can stop; only InitSaleSystem starts it
    // again.
    if (left <= 0)
        _counting = false;
}

void SaleSystem::Update() {
    if (!_counting)
        return;
    _sinceTick += engine::Time::unscaledDeltaTime();
    if (_sinceTick < 1.f)
        return;
    // The excess over a second is dropped, but the time left does not drift, since it is worked
    // out from the clock.
    _sinceTick = 0;
    std::shared_ptr<SalesContext> context = SalesContext::Live();
    Tick(context->Level(), context->Now());
}
