/*
 * Shakes one booster toggle on a repeating timer to draw the player's attention to it. Start sets
 * up the timer, and each Tick checks the conditions, asks LargestStock for a booster and finds its
 * toggle with ToggleOf. Stock, lives and level are read afresh on each tick, so a change shows at
 * the next one.
 */
#include "level/items/BoosterRecommendShakeController.h"

#include "data/DataManager.h"
#include "data/records/GameInfoContainer.h"
#include "data/records/GameOptionInfo.h"
#include "data/records/UserInfoContainer.h"
#include "engine/core/Random.h"
#include "engine/reactive/Observable.h"
#include "level/ui/UIBooster.h"

std::optional<BOOSTER_IID> BoosterRecommendShakeController::LargestStock(bool unlockedOnly) {
    const int32_t level = DataManager::UserInfo().GetCurrentGameLevel();
    std::optional<BOOSTER_IID> best;
    int32_t bestStock = 0;
    for (BOOSTER_IID id : {BOOSTER_IID::WILD, BOOSTER_IID::TNT, BOOSTER_IID::ROCKET}) {
        const MyItemInfo* item = DataManager::MyInfo().GetMyItemInfo(static_cast<int32_t>(id));
        const int32_t stock = item ? item->ItemCount() : 0;
        if (stock <= 0)
            continue;
        if (unlockedOnly) {
            const ItemInfoDesc* desc = DataManager::GameInfo().GetItemInfoDesc(static_cast<int32_t>(id));
            // A booster without a description row has no known unlock level and still counts.
            if (desc && level < desc->unlock_level)
                continue;
        }
        // Strictly greater, so the earlier booster wins a tie: wild 2, TNT 5 and rocket 5 gives
        // TNT.
        if (stock > bestStock) {
            best = id;
            bestStock = stock;
        }
    }
    return best;
}

void BoosterRecommendShakeController::Start() {
    // The callback uses this object, so the subscription is tied to the component's lifetime.
    engine::Observable::Interval(SHAKE_INTERVAL).Subscribe([this](int64_t) { Tick(); }).AddTo(this);
}

UIBooster* BoosterRecommendShakeController::ToggleOf(BOOSTER_IID id) const {
    for (const auto& ref : UiBoosters)
        if (UIBooster* toggle = ref.Get(); toggle && toggle->iid == id)
            return toggle;
    return nullptr;
}

UIBooster* BoosterRecommendShakeController::Tick() {
    if (DataManager::UserInfo().lifeData.life_count != 1)
        return nullptr;
    if (DataManager::UserInfo().GetCurrentGameLevel() < GameOptionInfo::recommend_ingameitem_level())
        return nullptr;
    // One toggle already switched on means the player has chosen, and nothing shakes.
    for (const auto& ref : UiBoosters)
        if (UIBooster* toggle = ref.Get(); toggle && toggle->isOn)
            return nullptr;
    UIBooster* target = nullptr;
    // Locked boosters count here too, since the unlock filter is off. If the stocked booster has
    // no toggle in the list, nothing shakes on this tick; the random pick is only for a player
    // with no stock at all.
    if (std::optional<BOOSTER_IID> id = LargestStock(false))
        target = ToggleOf(*id);
    else if (!UiBoosters.empty())
        target =
            UiBoosters[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(UiBoosters.size())))]
                .Get();
    if (target)
        target->Shake();
    return target;
}
