#pragma once
// Draws the player's attention to one in-level item when the level runs short of moves, by
// shaking its button in the bar under the board. Decided once when the board scene starts: only
// on the 2nd, 4th, 6th... try of a level, and only from the server's recommendation level on.
// Then every 3 s, with fewer than 6 moves left (fewer than 4 after buying +5 moves), no result
// yet and no tap on a stocked item since the last shake: the hammer when it is unlocked and in
// stock, otherwise the unlocked item with the largest stock, otherwise the hammer for purchase.
// The first tap on a button that had stock at the last shake stops it for the level.
#include <vector>

#include "engine/core/Component.h"
#include "level/ui/UIHardItem.h"

class HardItemRecommendController : public engine::Component {
public:
    static constexpr float CHECK_INTERVAL = 3.0f;

    HardItemDictionary dicUIHardItems;
    engine::WeakRef<UIHardItem> targetUIItem;
    bool OneceClickItem = false;

    // Whether this try of the level gets recommendations.
    static bool IsActiveForThisTry();
    // The button to shake now, or null.
    UIHardItem* GetTargetItem() const;
    // One check of the 3 s interval; the button shaken, or null.
    UIHardItem* Tick();
    void GoRecommend(UIHardItem* item);

    void Start() override;
    void OnDestroy() override;

private:
    void OnItemClicked();
    void StopListening();
    std::vector<engine::WeakRef<UIHardItem>> _listened;
    std::vector<VexaFramework::Connection> _clicks;  // one per button in _listened
};
