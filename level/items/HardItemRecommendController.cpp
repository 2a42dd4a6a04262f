/*
 * Checks at a fixed interval whether the player is short of moves and, if so, shakes one item
 * button. Start begins the interval only when this try qualifies; each Tick passes its conditions,
 * picks a button through GetTargetItem and hands it to GoRecommend. GoRecommend also listens for
 * clicks on the stocked buttons, and the first click sets OneceClickItem, which makes later ticks
 * return early.
 */
#include "level/items/HardItemRecommendController.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/records/GameInfoContainer.h"
#include "data/records/GameOptionInfo.h"
#include "data/records/UserInfoContainer.h"
#include "data/records/UserStatisticInfo.h"
#include "engine/reactive/Observable.h"
#include "framework/services/SharedLog.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/LevelResultChecker.h"

namespace {

int32_t UnlockLevelOf(Enum_ItemIID id) {
    // An item without a description counts as unlocked from level 0.
    const ItemInfoDesc* desc = DataManager::GameInfo().GetItemInfoDesc(static_cast<int32_t>(id));
    return desc ? desc->unlock_level : 0;
}

}  // namespace

bool HardItemRecommendController::IsActiveForThisTry() {
    if (DataManager::UserInfo().GetCurrentGameLevel() < GameOptionInfo::recommend_ingameitem_level())
        return false;
    const int32_t tries = DataManager::StatisticInfo().current_level_try_count;
    // The test for more than 0 is needed because 0 is even too: counts 2 and 4 pass, while 0, 1
    // and 3 do not.
    return tries > 0 && tries % 2 == 0;
}

void HardItemRecommendController::Start() {
    if (!IsActiveForThisTry())
        return;
    // The first check comes one full interval after the start, not at once.
    engine::Observable::Interval(CHECK_INTERVAL).Subscribe([this](int64_t) { Tick(); }).AddTo(this);
}

UIHardItem* HardItemRecommendController::GetTargetItem() const {
    const int32_t level = DataManager::UserInfo().GetCurrentGameLevel();
    auto button = [this](Enum_ItemIID id) -> UIHardItem* {
        auto it = dicUIHardItems.find(id);
        return it == dicUIHardItems.end() ? nullptr : it->second.Get();
    };
    UIHardItem* hammer = button(Enum_ItemIID::Hammer);
    const bool hammerUnlocked = level >= UnlockLevelOf(Enum_ItemIID::Hammer);
    if (hammer && hammerUnlocked && hammer->Stock() >= 1)
        return hammer;
    std::vector<UIHardItem*> candidates;
    for (const auto& [id, ref] : dicUIHardItems) {
        UIHardItem* item = ref.Get();
        if (item && item->Stock() > 0 && level >= UnlockLevelOf(id))
            candidates.push_back(item);
    }
    // The sort is stable, so equal stocks keep the dictionary's order: with stocks 2, 5 and 5 the
    // first of the two fives is chosen.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const UIHardItem* a, const UIHardItem* b) { return a->Stock() > b->Stock(); });
    for (const UIHardItem* item : candidates)
        VexaFramework::SharedLog::Info(std::to_string(static_cast<int32_t>(item->iid)) +
                                       "아이템 카운트:" + std::to_string(item->Stock()));
    if (!candidates.empty())
        return candidates.front();
    // Reached only when no unlocked item has stock. The result is null when the hammer is locked
    // or has no button in the bar.
    return hammerUnlocked ? hammer : nullptr;
}

UIHardItem* HardItemRecommendController::Tick() {
    const IngameDataStorage* storage = IngameDataStorage::Instance();
    if (!storage)
        return nullptr;
    const int32_t moves = storage->moveCount.Value();
    if (moves >= 6)
        return nullptr;
    // With 5 moves left a player without the extra moves goes on to the next check, while one who
    // has them stops here until 3 are left.
    if (storage->addMove5 > 0 && moves >= 4)
        return nullptr;
    if (OneceClickItem)
        return nullptr;
    GameManager* gm = GameManager::Instance();
    const LevelResultChecker* result = gm ? gm->findController<LevelResultChecker>() : nullptr;
    if (result && result->currentResult != CURRENT_LEVEL_RESULT::DEFAULT)
        return nullptr;
    UIHardItem* target = GetTargetItem();
    if (target)
        GoRecommend(target);
    return target;
}

void HardItemRecommendController::GoRecommend(UIHardItem* item) {
    // The target is set only while Shake runs and is cleared right after it.
    targetUIItem = item;
    item->Shake();
    targetUIItem.Reset();
    for (const auto& [id, ref] : dicUIHardItems) {
        UIHardItem* button = ref.Get();
        if (!button || button->Stock() <= 0)
            continue;
        // GoRecommend runs again at each shake, so a button already listened to is skipped;
        // otherwise one click would call the handler several times. A button that gained stock
        // since the last shake is added now.
        const bool already =
            std::any_of(_listened.begin(), _listened.end(),
                        [button](const engine::WeakRef<UIHardItem>& r) { return r.Get() == button; });
        if (already)
            continue;
        _listened.emplace_back(button);
        _clicks.push_back(button->CLICK.Connect(this, [this] { OnItemClicked(); }));
    }
}

void HardItemRecommendController::OnItemClicked() {
    // The flag, not the cleared lists, keeps the recommendations off: without it the next Tick
    // would shake a button and connect the clicks again.
    OneceClickItem = true;
    StopListening();
}

void HardItemRecommendController::StopListening() {
    _clicks.clear();
    _listened.clear();
}

void HardItemRecommendController::OnDestroy() {
    StopListening();
}
