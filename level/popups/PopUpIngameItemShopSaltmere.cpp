/*
 * Sells one in-level item's first bundle for jewels. Open shows the popup and SetData fills it
 * from the shop and item tables, keeping a copy of the shop row that Buy later takes price and
 * count from. Buy hands the purchase to IngameItemPurchase, and its answer closes the popup
 * through AfterBuyClose. The flags _buying and _closing keep one purchase and one close going at a
 * time.
 */
#include "level/popups/PopUpIngameItemShopSaltmere.h"

#include "data/DataManager.h"
#include "data/records/GameInfoContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupManager.h"
#include "framework/ui/UILocalization.h"
#include "level/items/IngameItemPurchase.h"

using VexaFramework::Network::Enum_JewelUseType;

namespace {

// An empty translation falls back to the key itself, so a missing text shows up as its key and not
// as a blank.
std::string Translated(const std::string& key) {
    std::string text = UILocalization::Translate(key);
    return text.empty() ? key : text;
}

}  // namespace

void PopUpIngameItemShopSaltmere::RegisterTemplate() {
    if (engine::World::HasTemplate(NAME))
        return;
    engine::World::RegisterTemplate(NAME, [](engine::GameObject& root) {
        using namespace VexaFramework::Popup;
        PopupFrame frame = BuildPopupFrame(
            root, {.title = "", .message = "", .buttons = {"Buy", "Close"}, .panelSize = {900, 620}});
        auto* popup = root.AddComponent<PopUpIngameItemShopSaltmere>();
        popup->txtTitle = frame.title;
        popup->txtDesc = frame.message;
        // The order is part of the data: SetData picks an icon by its index here, so a new or
        // moved entry changes which item id it pictures.
        const char* sprites[] = {"item_hammer", "item_drill", "item_bomb", "item_vacuum"};
        for (const char* sprite : sprites) {
            engine::Image* icon =
                BuildImage(*frame.panel, sprite, sprite, {-300, 40}, {150, 150}, {1, 1, 1, 1});
            icon->gameObject()->SetActive(false);
            popup->iconList.emplace_back(icon->gameObject());
        }
        const engine::Color ink{0.2f, 0.16f, 0.14f, 1};
        popup->txtItemCount = BuildText(*frame.panel, "txtItemCount", "", {-300, -60}, {200, 50}, 40, ink);
        popup->txtJewel = BuildText(*frame.panel, "txtJewel", "", {300, -60}, {200, 50}, 40, ink);
        for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
        frame.buttons.front()->onClick.AddListener(popup, [popup] { popup->Buy(); });
        // Close goes through AfterBuyClose and not straight to Close, so a tap while a purchase is
        // under way is ignored.
        frame.buttons.back()->onClick.AddListener(popup, [popup] { popup->AfterBuyClose(); });
    });
}

PopUpIngameItemShopSaltmere* PopUpIngameItemShopSaltmere::Open(int32_t iid) {
    RegisterTemplate();
    auto* popup =
        VexaFramework::Popup::PopupManager::Instance()->ShowPopup<PopUpIngameItemShopSaltmere>(NAME);
    if (popup)
        popup->SetData(iid);
    return popup;
}

void PopUpIngameItemShopSaltmere::SetData(int32_t iid) {
    itemID = iid;
    const GameInfoContainer& info = DataManager::GameInfo();
    const ShopItemInfo* row = info.shopInfo.GetShopItemInfo(iid);
    // The row is copied, so Buy charges the price that was shown. An id without a row empties
    // itemInfo, which shows "x0" and "0" and makes Buy return at once.
    itemInfo = row ? std::optional<ShopItemInfo>(*row) : std::nullopt;
    if (engine::Text* t = txtItemCount.Get())
        t->set_text("x" + std::to_string(row ? row->bundle_1_cnt : 0));
    if (engine::Text* t = txtJewel.Get())
        t->set_text(std::to_string(row ? row->bundle_1_price : 0));
    if (const ItemInfoDesc* desc = info.GetItemInfoDesc(iid)) {
        if (engine::Text* t = txtTitle.Get())
            t->set_text(Translated(desc->name));
        if (engine::Text* t = txtDesc.Get())
            t->set_text(Translated(desc->item_desc));
    }
    // Item id 3 gives index 1, the drill; ids 2 to 5 cover the four icons, and any other id leaves
    // them all hidden.
    for (size_t k = 0; k < iconList.size(); ++k)
        if (engine::GameObject* icon = iconList[k].Get())
            icon->SetActive(static_cast<int32_t>(k) == iid - 2);
}

void PopUpIngameItemShopSaltmere::Buy() {
    if (_buying || _closing || !itemInfo || itemInfo->bundle_1_cnt <= 0)
        return;
    engine::WeakRef<PopUpIngameItemShopSaltmere> self(this);
    // A false return leaves _buying clear, so the player can press again. The callback holds a
    // weak reference because the popup may be gone when the answer comes.
    _buying = IngameItemPurchase::Buy(*services, itemID, itemInfo->bundle_1_price, itemInfo->bundle_1_cnt,
                                      Enum_JewelUseType::Ingame_Item, [self](bool) {
                                          if (PopUpIngameItemShopSaltmere* popup = self.Get()) {
                                              // Must be cleared first: AfterBuyClose returns early
                                              // while _buying is set, and the popup would stay
                                              // open.
                                              popup->_buying = false;
                                              popup->AfterBuyClose();
                                          }
                                      });
}

void PopUpIngameItemShopSaltmere::AfterBuyClose() {
    if (_buying || _closing)
        return;
    _closing = true;
    Close();
}
