#pragma once
// Sells the first bundle of one in-level item for jewels on the board; opened by
// HardItemManager::Buy from an item button in its buy state. Once the purchase is answered the
// bundle is in stock (unless the server refused it), the button turns to its use state by the
// stock's observable count, and the popup closes.
//
//   PopUpIngameItemShopSaltmere::Open(static_cast<int32_t>(Enum_ItemIID::Hammer));
#include <cstdint>
#include <optional>
#include <vector>

#include "data/records/ShopInfo.h"
#include "engine/core/Object.h"
#include "level/popups/PopUpForIngame.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class PopUpIngameItemShopSaltmere : public PopUpForIngame {
public:
    static inline const char* const NAME = "PopUpIngameItemShopSaltmere";

    engine::WeakRef<engine::Text> txtTitle;
    engine::WeakRef<engine::Text> txtDesc;
    engine::WeakRef<engine::Text> txtItemCount;
    engine::WeakRef<engine::Text> txtJewel;
    // Entry k pictures the item of id k + 2.
    std::vector<engine::WeakRef<engine::GameObject>> iconList;
    int32_t itemID = 0;
    std::optional<ShopItemInfo> itemInfo;

    static void RegisterTemplate();
    // Opens the shop for the item and fills it; null when no popup can be shown.
    static PopUpIngameItemShopSaltmere* Open(int32_t iid);

    void SetData(int32_t iid);
    void Buy();
    void AfterBuyClose();

    // Automatic play declines: the popup closes.
    void Answer(bool) override { AfterBuyClose(); }

private:
    bool _buying = false;
    bool _closing = false;
};
