#pragma once
// The item shop, kept by the popup library under "PopUpItemStore": the three jewel bundles of
// one in-level item or start booster (`ItemShopItem` rows 0, 1, 2 from its catalogue row) with the
// player's stock of it, which it refreshes after every purchase.
//
//   PopUpIngameItemShop::Show(4);   // the bomb's bundles
#include <array>
#include <cstdint>
#include <string>

#include "economy/storefront/ItemShopItem.h"
#include "framework/popups/DefaultPopup.h"

class PopUpIngameItemShop : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpItemStore";
    static void RegisterTemplate();
    static PopUpIngameItemShop* Show(int32_t iid);

    // Fills the rows from the catalogue row of `iid`; an item with no row shows none.
    void SetData(int32_t iid);
    void PlayPopupInAnimation() override;
    void OnPopupClosed() override;

    std::array<VexaFramework::PartRef<ItemShopItem>, 3> rows;
    VexaFramework::PartRef<engine::Text> txtStock;
    int32_t itemID = 0;

private:
    void OnItemBought();
    void RefreshStock();

    std::array<VexaFramework::Connection, 3> _bought;
};
