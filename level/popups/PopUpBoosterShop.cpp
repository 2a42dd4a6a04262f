/*
 * Sells one bundle of the booster whose id is passed to Open. Open shows the popup and then SetIID
 * fills in the icon, name, count and price, which Buy later passes to the purchase. The purchase's
 * answer closes the popup, and two flags keep a second purchase or a second close from starting
 * meanwhile.
 */
#include "level/popups/PopUpBoosterShop.h"

#include "data/DataManager.h"
#include "data/records/GameInfoContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupManager.h"
#include "framework/ui/UILocalization.h"
#include "level/items/IngameItemPurchase.h"

using VexaFramework::Network::Enum_JewelUseType;

namespace {

// The fallback keeps the start position away from the centre when no height is known: 1.5 times
// 1080 gives 1620, whereas 0 would put it where the in-animation ends.
float ScreenHeight() {
    const float h = static_cast<float>(engine::Screen::height());
    return h > 0 ? h : 1080.f;
}

// An empty translation falls back to the key, so the name is not left blank.
std::string Translated(const std::string& key) {
    std::string text = UILocalization::Translate(key);
    return text.empty() ? key : text;
}

}  // namespace

void PopUpBoosterShop::RegisterTemplate() {
    if (engine::World::HasTemplate(NAME))
        return;
    engine::World::RegisterTemplate(NAME, [](engine::GameObject& root) {
        using namespace VexaFramework::Popup;
        PopupFrame frame = BuildPopupFrame(
            root, {.title = "", .message = "", .buttons = {"Buy", "Close"}, .panelSize = {820, 560}});
        auto* popup = root.AddComponent<PopUpBoosterShop>();
        popup->startPos = {0, 1.5f * ScreenHeight(), 0};
        // The frame's title and message are built empty and reused as the name and count texts,
        // which SetIID fills.
        popup->txtBoosterName = frame.title;
        popup->txtCount = frame.message;
        // Id 7 gives the object "icon_7" with the sprite "booster_tnt". Any id other than 6 or 7
        // ends up as "wild", so a further booster needs its own case in this chain as well as in
        // the list.
        for (int32_t id : {6, 7, 8}) {
            engine::Image* icon = BuildImage(*frame.panel, "icon_" + std::to_string(id),
                                             "booster_" + std::string(id == 6   ? "rocket"
                                                                      : id == 7 ? "tnt"
                                                                                : "wild"),
                                             {0, 60}, {170, 170}, {1, 1, 1, 1});
            icon->gameObject()->SetActive(false);
            popup->iconBoosters[id] = icon->gameObject();
        }
        popup->txtPrice = BuildText(*frame.panel, "txtPrice", "", {0, -60}, {400, 60}, 40,
                                    engine::Color{0.2f, 0.16f, 0.14f, 1});
        for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
        frame.buttons.front()->onClick.AddListener(popup, [popup] { popup->Buy(); });
        frame.buttons.back()->onClick.AddListener(popup, [popup] { popup->CloseWithoutBuying(); });
    });
}

PopUpBoosterShop* PopUpBoosterShop::Open(int32_t iid) {
    RegisterTemplate();
    auto* popup = VexaFramework::Popup::PopupManager::Instance()->ShowPopup<PopUpBoosterShop>(NAME);
    if (popup)
        popup->SetIID(iid);
    return popup;
}

// Can be called again for another booster: all icons are hidden before the matching one is shown.
// An id without an icon shows none, and one without a description leaves the name text unchanged.
void PopUpBoosterShop::SetIID(int32_t iid) {
    for (auto& [id, icon] : iconBoosters)
        if (engine::GameObject* go = icon.Get())
            go->SetActive(false);
    currentIID = iid;
    if (auto it = iconBoosters.find(iid); it != iconBoosters.end())
        if (engine::GameObject* go = it->second.Get())
            go->SetActive(true);
    const GameInfoContainer& info = DataManager::GameInfo();
    if (const ItemInfoDesc* desc = info.GetItemInfoDesc(iid))
        if (engine::Text* t = txtBoosterName.Get())
            t->set_text(Translated(desc->name));
    const ShopItemInfo* row = info.shopInfo.GetShopItemInfo(iid);
    // With no shop row the price and count become 0, the label reads "x0" and Buy returns without
    // purchasing.
    price = row ? row->bundle_1_price : 0;
    buyItemCount = row ? row->bundle_1_cnt : 0;
    if (engine::Text* t = txtCount.Get())
        t->set_text("x" + std::to_string(buyItemCount));
    if (engine::Text* t = txtPrice.Get())
        t->set_text(std::to_string(price));
}

void PopUpBoosterShop::Buy() {
    if (_buying || _closing || buyItemCount <= 0)
        return;
    engine::WeakRef<PopUpBoosterShop> self(this);
    _buying = IngameItemPurchase::Buy(*services, currentIID, price, buyItemCount, Enum_JewelUseType::Booster,
                                      [self](bool) {
                                          PopUpBoosterShop* popup = self.Get();
                                          if (!popup)
                                              return;
                                          popup->_buying = false;
                                          // Set before Close, so taps that arrive while the popup
                                          // is closing do nothing.
                                          popup->_closing = true;
                                          popup->Close();
                                      });
}

void PopUpBoosterShop::PlayPopupInAnimation() {
    // Stops an earlier run first, so that two sequences do not move the same transform.
    StopInAnimation();
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.SetTarget(this);
    seq.Append(engine::Tweens::LocalMove(transform(), {0, 0, 0}, InDuration).SetEase(engine::Ease::OutExpo));
    // Runs after the move has finished, so this sequence enables the colliders only once the popup
    // is in place.
    seq.AppendCallback([this] {
        EnableColliders();
        _arrived = true;
    });
    // Drops the handle of the finished sequence, leaving a later StopInAnimation no old one to act
    // on.
    seq.OnComplete([this] { _inAnimation = {}; });
    _inAnimation = seq;
}

// Refuses while a purchase is pending; the purchase callback then does the closing itself.
void PopUpBoosterShop::CloseWithoutBuying() {
    if (_buying || _closing)
        return;
    _closing = true;
    Close();
}
