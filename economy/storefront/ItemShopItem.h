#pragma once
// One row of the in-level item shop: one of the three bundles of an in-level item or start
// booster, sold for jewels. `Buy` checks the jewels (short: the store opens and nothing is sent),
// sends the purchase behind the loading blocker and, when the server confirmed it or the message
// is kept for later delivery, adds the pieces; a delivered refusal adds nothing. Either way it
// refreshes the top bar and raises "item_buy_complete" on the row.
//
//   bought = row->ITEM_BUY_COMPLETE.Connect(this, [this] { OnBought(); });
//   row->SetData(*shop.GetShopItemInfo(2), 1);   // the hammer's second bundle
#include <cstdint>
#include <string>
#include <vector>

#include "data/records/ShopInfo.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/events/Signal.h"
#include "framework/util/PartRef.h"

class ItemShopItem : public engine::Component {
public:
    // Raised when a purchase of this row has been answered (granted, kept or refused).
    VexaFramework::Signal<> ITEM_BUY_COMPLETE{this, "item_buy_complete"};
    // The first item id with an icon: `_itemIcons[iid - kFirstIconId]`.
    static constexpr int32_t kFirstIconId = 2;

    static ItemShopItem* Build(engine::GameObject& parent, engine::Vector2 position);

    void OnEnable() override;
    // Shows the icon of `info.iid` (none for an id without one) and, for `index` 0, 1 or 2, that
    // bundle's count and price; any other index fills nothing more.
    void SetData(const ShopItemInfo& info, int32_t index);
    void Buy();

    std::vector<VexaFramework::PartRef<engine::GameObject>> _itemIcons;
    VexaFramework::PartRef<engine::Text> _txtCount;
    VexaFramework::PartRef<engine::Text> _txtPrice;
    int32_t price = 0;
    int32_t count = 0;
    int32_t bundleID = 0;
    ShopItemInfo _itemInfo;

    bool buying() const { return _buying; }

private:
    bool _buying = false;
};
