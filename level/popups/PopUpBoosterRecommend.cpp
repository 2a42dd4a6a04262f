/*
 * Picks one booster to offer and shows it with either a Use button or a Buy button and price,
 * depending on stock. Start makes the choice once and the two button handlers act on it. Using
 * writes the booster's id to the level store, while buying writes it only after the purchase is
 * granted. Both paths end in CloseOnce, which refuses to close while a purchase is pending.
 */
#include "level/popups/PopUpBoosterRecommend.h"

#include "data/DataManager.h"
#include "data/records/GameInfoContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupManager.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "level/items/BoosterRecommendShakeController.h"
#include "level/items/IngameItemPurchase.h"

using VexaFramework::Network::Enum_JewelUseType;

void PopUpBoosterRecommend::RegisterTemplate() {
    if (engine::World::HasTemplate(NAME))
        return;
    engine::World::RegisterTemplate(NAME, [](engine::GameObject& root) {
        using namespace VexaFramework::Popup;
        PopupFrame frame = BuildPopupFrame(root, {.title = "Boosters",
                                                  .message = "Try a booster on the next start",
                                                  .buttons = {"Use", "Buy", "Close"},
                                                  .panelSize = {900, 620}});
        auto* popup = root.AddComponent<PopUpBoosterRecommend>();
        const std::pair<int32_t, const char*> icons[] = {
            {6, "booster_rocket"}, {7, "booster_tnt"}, {8, "booster_wild"}};
        // The keys must equal the numeric values of BOOSTER_IID, because Start finds the icon by
        // casting the offered booster to int32_t. The three images share one position, so they
        // start hidden and only the offered one is shown.
        for (const auto& [id, sprite] : icons) {
            engine::Image* icon = BuildImage(*frame.panel, sprite, sprite, {0, 40}, {170, 170}, {1, 1, 1, 1});
            icon->gameObject()->SetActive(false);
            popup->iconBoosters[id] = icon->gameObject();
        }
        const engine::Color ink{0.2f, 0.16f, 0.14f, 1};
        popup->txtPrice = BuildText(*frame.panel, "txtPrice", "", {220, -70}, {200, 50}, 40, ink);
        popup->txtBundleCount =
            BuildText(*frame.panel, "txtBundleCount", "", {-220, -70}, {200, 50}, 40, ink)->gameObject();
        for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
        popup->btnUse = frame.buttons[0];
        popup->btnBuy = frame.buttons[1];
        popup->btnClose = frame.buttons[2];
        frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->OnUse(); });
        frame.buttons[1]->onClick.AddListener(popup, [popup] { popup->OnClickBuy(); });
    });
}

PopUpBoosterRecommend* PopUpBoosterRecommend::Open(bool showAfterActiveIsClosed) {
    RegisterTemplate();
    return VexaFramework::Popup::PopupManager::Instance()->ShowPopup<PopUpBoosterRecommend>(
        NAME, showAfterActiveIsClosed);
}

// Stock decides first; the random pick is reached only when LargestStock returns no booster. The
// array has three entries, so the index must stay within 0 to 2.
BOOSTER_IID PopUpBoosterRecommend::GetBoosterByCount() {
    if (std::optional<BOOSTER_IID> id = BoosterRecommendShakeController::LargestStock(true))
        return *id;
    const BOOSTER_IID any[] = {BOOSTER_IID::ROCKET, BOOSTER_IID::TNT, BOOSTER_IID::WILD};
    return any[engine::Random::Range(0, 3)];
}

void PopUpBoosterRecommend::Start() {
    PopUpForIngame::Start();
    // An offer that is already set is kept, and the icons, buttons and price stay as they are.
    if (targetBoosterInfo)
        return;
    for (auto& [id, icon] : iconBoosters)
        if (engine::GameObject* go = icon.Get())
            go->SetActive(false);
    const BOOSTER_IID offered = GetBoosterByCount();
    targetBoosterInfo = offered;
    const int32_t id = static_cast<int32_t>(offered);
    if (auto it = iconBoosters.find(id); it != iconBoosters.end())
        if (engine::GameObject* go = it->second.Get())
            go->SetActive(true);
    auto show = [](auto& ref, bool active) {
        if (auto* c = ref.Get())
            c->gameObject()->SetActive(active);
    };
    // Everything that depends on stock is hidden first, so each branch below only has to reveal
    // its own parts.
    show(btnUse, false);
    show(btnBuy, false);
    if (engine::GameObject* label = txtBundleCount.Get())
        label->SetActive(false);
    if (engine::Text* price = txtPrice.Get())
        price->gameObject()->SetActive(false);
    const MyItemInfo* stock = DataManager::MyInfo().GetMyItemInfo(id);
    // A missing stock record counts as none. With a stock of 2, Use appears and the method returns
    // with _price and _count still 0, so OnClickBuy would refuse.
    if (stock && stock->ItemCount() > 0) {
        show(btnUse, true);
        return;
    }
    const ShopItemInfo* row = DataManager::GameInfo().shopInfo.GetShopItemInfo(id);
    // Without a shop row both values are 0, and OnClickBuy does nothing because it needs a
    // positive count.
    _price = row ? row->bundle_1_price : 0;
    _count = row ? row->bundle_1_cnt : 0;
    if (engine::Text* price = txtPrice.Get()) {
        price->set_text(std::to_string(_price));
        price->gameObject()->SetActive(true);
    }
    if (engine::GameObject* label = txtBundleCount.Get()) {
        if (auto* text = label->GetComponent<engine::Text>())
            text->set_text("x" + std::to_string(_count));
        label->SetActive(true);
    }
    show(btnBuy, true);
}

// Takes nothing from stock here; it only records the id for the next start. Without a level store
// the popup still closes, with nothing carried over.
void PopUpBoosterRecommend::OnUse() {
    if (!targetBoosterInfo || _buying || _closing)
        return;
    if (NestwellGlobalDataStorage* store = services->levelStore())
        store->recommendBoosetIID = static_cast<int32_t>(*targetBoosterInfo);
    CloseOnce();
}

void PopUpBoosterRecommend::OnClickBuy() {
    if (!targetBoosterInfo || _buying || _closing || _count <= 0)
        return;
    const int32_t id = static_cast<int32_t>(*targetBoosterInfo);
    // The purchase may be answered after the popup is gone, so the callback holds a weak reference
    // and reaches the level store through the run's services instead of through the popup. A
    // granted booster is therefore carried over even then.
    engine::WeakRef<PopUpBoosterRecommend> self(this);
    // While _buying is true, further taps on Use or Buy are ignored and CloseOnce returns early.
    _buying = IngameItemPurchase::Buy(*services, id, _price, _count, Enum_JewelUseType::Booster,
                                      [self, id, run = &RunServices::OfRun()](bool granted) {
                                          // A refused purchase carries nothing to the next start.
                                          if (NestwellGlobalDataStorage* store = run->levelStore();
                                              granted && store)
                                              store->recommendBoosetIID = id;
                                          if (PopUpBoosterRecommend* popup = self.Get()) {
                                              // Must be cleared before CloseOnce, which would
                                              // otherwise return and leave the popup open. A
                                              // refused purchase closes it too.
                                              popup->_buying = false;
                                              popup->CloseOnce();
                                          }
                                      });
}

// Automatic play comes through here as well, so its answer has no effect during a pending
// purchase.
void PopUpBoosterRecommend::CloseOnce() {
    if (_buying || _closing)
        return;
    _closing = true;
    Close();
}
