/*
 * Builds and runs one row of the item shop: icon, piece count, jewel price and a buy button.
 * `SetData` has to bind the row to a bundle first, because `Buy` sends the stored bundle number
 * and price and does nothing while the number is 0. The reply handler applies the goods, then
 * refreshes the top bar, then signals the row's listeners.
 */
#include "economy/storefront/ItemShopItem.h"

#include "economy/CurrencyDisplayHooks.h"
#include "economy/PaymentManager.h"
#include "economy/RewardGrant.h"
#include "engine/core/GameObject.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/UILoadingBlocker.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventManager.h"

using VexaFramework::Network::NetworkMessageFunctions;
using namespace VexaFramework::Popup;

ItemShopItem* ItemShopItem::Build(engine::GameObject& parent, engine::Vector2 position) {
    engine::Image* bg = BuildImage(parent, "ItemShopItem", "", position, {300, 420}, {1, 0.99f, 0.96f, 1});
    engine::GameObject* cell = bg->gameObject();
    auto* row = cell->AddComponent<ItemShopItem>();
    // One icon per item id from 2 (hammer) to 8 (wild booster), all in the same place.
    for (int32_t iid = kFirstIconId; iid <= 8; ++iid) {
        // Icons are appended in id order without gaps, which is what lets `SetData` find one by
        // subtracting `kFirstIconId`.
        engine::Image* icon =
            BuildImage(*cell, "ItemIcon", RewardGrant::IconName(iid), {0, 90}, {150, 150}, {1, 1, 1, 1});
        icon->raycastTarget = false;
        row->_itemIcons.emplace_back(icon->gameObject());
    }
    row->_txtCount = BuildText(*cell, "Count", "", {0, -30}, {260, 60}, 44, {0.2f, 0.16f, 0.14f, 1});
    engine::Button* buy = BuildLabelButton(*cell, "BuyButton", "", {0, -140}, {240, 90},
                                           {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    row->_txtPrice = buy->gameObject()->GetComponentInChildren<engine::Text>(true);
    buy->onClick.AddListener(row, [row] { row->Buy(); });
    return row;
}

// Clears the icon of an earlier binding. It has to run before `SetData`, which switches one icon
// on and none off.
void ItemShopItem::OnEnable() {
    for (const auto& icon : _itemIcons)
        if (engine::GameObject* go = icon.Get())
            go->SetActive(false);
}

void ItemShopItem::SetData(const ShopItemInfo& info, int32_t index) {
    // The subtraction is done in 64 bits so that an extreme id cannot overflow. Id 4 gives slot 2;
    // id 1 gives -1 and fails the range test.
    _itemInfo = info;
    // The id comes from the server's table: one without an icon shows none.
    const int64_t slot = static_cast<int64_t>(info.iid) - kFirstIconId;
    if (slot >= 0 && slot < static_cast<int64_t>(_itemIcons.size()))
        if (engine::GameObject* go = _itemIcons[static_cast<size_t>(slot)].Get())
            go->SetActive(true);
    const int32_t counts[3] = {info.bundle_1_cnt, info.bundle_2_cnt, info.bundle_3_cnt};
    const int32_t prices[3] = {info.bundle_1_price, info.bundle_2_price, info.bundle_3_price};
    if (index < 0 || index > 2)
        return;
    count = counts[index];
    price = prices[index];
    // Bundle numbers start at 1, which leaves 0 to mean that nothing is bound: index 1 becomes
    // bundle 2.
    bundleID = index + 1;
    if (engine::Text* t = _txtCount.Get())
        t->set_text("X" + std::to_string(count));
    if (engine::Text* t = _txtPrice.Get())
        t->set_text(std::to_string(price));
}

void ItemShopItem::Buy() {
    // A row that shows no bundle sells nothing, and one purchase at a time.
    if (bundleID == 0 || _buying)
        return;
    if (!PaymentManager::Instance()->CheckJewel(price))
        return;
    _buying = true;
    UILoadingBlocker::Instance()->ShowLoadingBlocker(false);
    engine::WeakRef<ItemShopItem> self(this);
    // Copied by value, so the reply grants and reports what was sent even if `SetData` has bound
    // the row to something else meanwhile.
    const int32_t iid = _itemInfo.iid, pieces = count, cost = price;
    NetworkMessageFunctions::Net_IngameItemPurchase(
        iid, bundleID, price, [self, iid, pieces, cost](bool granted, int32_t, int32_t) {
            if (UILoadingBlocker::HasInstance())
                UILoadingBlocker::Instance()->CloseLoadingBlocker();
            // Does not depend on the row still existing: closing the shop before the reply must
            // not lose the pieces.
            if (granted) {
                RewardGrant::Apply(iid, pieces);
                AppEventManager::AppEvent_JEWEL_CONSUMED("Ingame_Item", cost);
            }
            CurrencyDisplayHooks::UpdateTopUIInfo();
            if (ItemShopItem* row = self.Get()) {
                // Cleared before the signal, so a listener already finds the row ready for another
                // purchase.
                row->_buying = false;
                row->ITEM_BUY_COMPLETE.Emit();
            }
        });
}
