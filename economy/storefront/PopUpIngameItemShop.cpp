/*
 * Shows the three bundles of one item with the player's stock of it. `Show` registers the
 * template, opens the popup and passes the item id to `SetData`, which fills the rows and connects
 * to their purchase signals. Each signal leads back to `RefreshStock`, which reads the count again
 * from the player's data, so the popup keeps no stock figure of its own.
 */
#include "economy/storefront/PopUpIngameItemShop.h"

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "economy/CurrencyDisplayHooks.h"
#include "engine/core/World.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"

using namespace VexaFramework::Popup;

namespace {

void BuildItemShop(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_ItemStore_Title"),
                                              .message = "",
                                              .buttons = {},
                                              .panelSize = {1200, 700}});
    auto* popup = root.AddComponent<PopUpIngameItemShop>();
    popup->startPos = {0, BelowScreenY(), 0};
    engine::GameObject& panel = *frame.panel;
    popup->txtStock = BuildText(panel, "Stock", "", {0, 185}, {600, 56}, 40, {0.2f, 0.16f, 0.14f, 1});
    // Three columns 360 apart around the centre, at x = -360, 0 and 360. The row's place in the
    // array is also the bundle index that `SetData` passes on.
    for (size_t i = 0; i < popup->rows.size(); ++i) {
        ItemShopItem* row = ItemShopItem::Build(panel, {-360.f + 360.f * static_cast<float>(i), -60});
        popup->rows[i] = row;
        // The rows' buy buttons join the popup's own `buttons` list beside the close button.
        for (engine::Button* b : row->gameObject()->GetComponentsInChildren<engine::Button>(true))
            popup->buttons.emplace_back(b);
    }
    engine::Button* close = BuildLabelButton(panel, "CloseButton", "X", {540, 300}, {90, 90},
                                             {0.85f, 0.3f, 0.3f, 1}, "ui_box_close");
    popup->buttons.emplace_back(close);
    close->onClick.AddListener(popup, [popup] { popup->Close(); });
}

}  // namespace

void PopUpIngameItemShop::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildItemShop);
}

// Registration comes first so that the template exists before the popup is requested. The result
// is null when there is no popup library or the popup could not be shown, so callers must check
// it.
PopUpIngameItemShop* PopUpIngameItemShop::Show(int32_t iid) {
    RegisterTemplate();
    PopupLibrary* library = PopupLibrary::Instance();
    if (!library)
        return nullptr;
    auto* popup = PopupManager::Instance()->ShowPopup<PopUpIngameItemShop>(library->PopUpItemStore, false);
    if (popup)
        popup->SetData(iid);
    return popup;
}

void PopUpIngameItemShop::SetData(int32_t iid) {
    itemID = iid;
    const ShopItemInfo* info = DataManager::GameInfo().shopInfo.GetShopItemInfo(iid);
    for (size_t i = 0; i < rows.size(); ++i) {
        ItemShopItem* row = rows[i].Get();
        if (!row)
            continue;
        // Activation comes before `row->SetData`, because enabling a row hides its icons; in the
        // other order the chosen icon would be hidden again.
        row->gameObject()->SetActive(info != nullptr);
        if (!info)
            continue;
        row->SetData(*info, static_cast<int32_t>(i));
        _bought[i] = row->ITEM_BUY_COMPLETE.Connect(this, [this] { OnItemBought(); });
    }
    RefreshStock();
}

// Paired with `OnPopupClosed`: this brings the top bar to the front and closing restores it, so an
// override that drops one call must drop the other.
void PopUpIngameItemShop::PlayPopupInAnimation() {
    CurrencyDisplayHooks::TopUI_UpFront();
    DefaultPopup::PlayPopupInAnimation();
}

void PopUpIngameItemShop::OnPopupClosed() {
    CurrencyDisplayHooks::TopUI_Restore();
    DefaultPopup::OnPopupClosed();
}

void PopUpIngameItemShop::OnItemBought() {
    RefreshStock();
}

// The row applies the grant before it signals, so the count read here already includes the new
// pieces. With no record for the item the text is left blank, not "x0".
void PopUpIngameItemShop::RefreshStock() {
    const MyItemInfo* item = DataManager::MyInfo().GetMyItemInfo(itemID);
    if (engine::Text* t = txtStock.Get())
        t->set_text(item ? "x" + std::to_string(item->ItemCount()) : std::string());
}
