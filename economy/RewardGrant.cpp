/*
 * Routes a reward id and count to the player record, the lives service or a named countdown, and
 * reports whether a rule granted it. Apply tests the item range first, then the timed boosters,
 * then the remaining ids, so an id is handled by one branch only. The meaning of the count depends
 * on the id: pieces for stock and currencies, seconds for boosters and unlimited life. The other
 * methods only produce names and texts for display.
 */
#include "economy/RewardGrant.h"

#include "data/DataManager.h"
#include "data/records/UserInfo.h"
#include "economy/EconomyEnums.h"
#include "economy/LifeSystem.h"
#include "framework/services/SharedLog.h"
#include "framework/services/TimeManager.h"

bool RewardGrant::Apply(int32_t iid, int32_t count) {
    return Apply({&DataManager::MyInfo(), LifeSystem::Instance()}, iid, count);
}

bool RewardGrant::Apply(const Targets& targets, int32_t iid, int32_t count) {
    // Also keeps negative counts away from the rules below, where LifeRecord::AddLife, for one,
    // would take lives away.
    if (count <= 0)
        return false;
    if (iid >= 2 && iid <= 8)
        return targets.player && targets.player->UpdateReward(iid, count);
    // Timed boosters need neither target, so they are granted even when both pointers are null.
    if (const std::string key = TimedBoosterKey(iid); !key.empty()) {
        // A running countdown is extended rather than started again, so the time left is kept: 100
        // seconds left plus 600 granted makes 700.
        if (VexaFramework::TimeManager::Contain(key))
            VexaFramework::TimeManager::AddTime(key, static_cast<float>(count));
        else
            VexaFramework::TimeManager::Add(key, static_cast<float>(count), 1.0f);
        return true;
    }
    switch (iid) {
        case 18:
            return targets.lives && targets.lives->AddLife(count);
        case 19:
        case 20:
        case 21:
            // The three ids share one rule, and the duration comes from the count alone: id 20
            // with 3600 gives 3600 seconds, and so does id 21 with 3600.
            if (!targets.lives)
                return false;
            targets.lives->AddUnlimitedLife(count);
            return true;
        case static_cast<int32_t>(EnumGoodsServerIID::Coin):
            // The comma makes the expression true once the coins are added; a null player stops it
            // before the call and gives false.
            return targets.player && (targets.player->EarnCoin(count), true);
        case static_cast<int32_t>(EnumGoodsServerIID::Gem):
            return targets.player && (targets.player->EarnCash(count), true);
        case static_cast<int32_t>(EnumGoodsServerIID::Battery):
            return targets.player && (targets.player->EarnBattery(count), true);
        default:
            VexaFramework::SharedLog::Error("RewardGrant: no rule for reward id " + std::to_string(iid) +
                                            " (" + std::to_string(count) + ")");
            return false;
    }
}

std::string RewardGrant::TimedBoosterKey(int32_t iid) {
    switch (iid) {
        case 9:
            return "ROCKET";
        case 12:
            return "TNT";
        case 15:
            return "WILD";
        default:
            return "";
    }
}

std::string RewardGrant::IconName(int32_t iid) {
    // The sprite numbers do not follow the ids: id 4 is img_ingame_item_4 and id 5 is
    // img_ingame_item_3. An id without an enumerator is still a valid value of the enum and falls
    // past the switch.
    switch (static_cast<Enum_PackageItemDetailType>(iid)) {
        case Enum_PackageItemDetailType::img_ingame_item_1:
            return "img_ingame_item_1";
        case Enum_PackageItemDetailType::img_ingame_item_2:
            return "img_ingame_item_2";
        case Enum_PackageItemDetailType::img_ingame_item_4:
            return "img_ingame_item_4";
        case Enum_PackageItemDetailType::img_ingame_item_3:
            return "img_ingame_item_3";
        case Enum_PackageItemDetailType::R1_b5:
            return "R1_b5";
        case Enum_PackageItemDetailType::T_b5:
            return "T_b5";
        case Enum_PackageItemDetailType::UFO:
            return "UFO";
        case Enum_PackageItemDetailType::icon_life:
            return "icon_life";
        case Enum_PackageItemDetailType::icon_unlimited_life:
            return "icon_unlimited_life";
        case Enum_PackageItemDetailType::icon_life_1hr:
            return "icon_life_1hr";
        case Enum_PackageItemDetailType::icon_life_2hr:
            return "icon_life_2hr";
    }
    return "";
}

std::string RewardGrant::CountText(int32_t iid, int32_t count) {
    // Whole-number division drops the rest: 7200 shows 2h, and 5400 shows 1h.
    if (iid == 19)
        return std::to_string(count / 3600) + "h";
    return "x" + std::to_string(count);
}
