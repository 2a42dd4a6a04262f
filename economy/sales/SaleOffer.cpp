/*
 * Gives the sales popups their reward rows, price texts, buttons and purchase flow. Rewards travel
 * as id and count pairs into a row of slots, either one slot per reward or packed together and
 * centred again. A buy passes the checkout's guards, raises the loading blocker and starts the
 * store purchase; the outcome returns through a callback that lowers the blocker and then tells
 * the popup, if it is still there. The checkout's busy flag joins these steps and must be cleared
 * on every way out.
 */
#include "economy/sales/SaleOffer.h"

#include <algorithm>

#include "data/bundles/LocalizationText.h"
#include "economy/CurrencyDisplayHooks.h"
#include "economy/sales/SalesContext.h"
#include "economy/store/IAPManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/popups/PopupLayout.h"

using namespace VexaFramework::Popup;

namespace SaleOffer {

// The jewels have no bundle pair of their own in the row, so they are added under id 1001, the id
// ShowGrant counts. The eight bundles follow at 1 to 8.
std::array<Reward, 9> PackageRewards(const ExposeList& package) {
    std::array<Reward, 9> rewards;
    rewards[0] = {1001, package.cash};
    const std::array<Reward, 8> bundles = BundlePairs(package);
    std::copy(bundles.begin(), bundles.end(), rewards.begin() + 1);
    return rewards;
}

RewardRow RewardRow::Build(engine::GameObject& parent, const std::string& prefix,
                           std::span<const engine::Vector2> positions) {
    RewardRow made;
    for (size_t i = 0; i < positions.size(); ++i)
        made.slots.push_back(SaleRewardSlot::Build(parent, prefix + std::to_string(i + 1), positions[i]));
    return made;
}

std::vector<engine::Vector2> RewardRow::Line(int count, float y) {
    std::vector<engine::Vector2> positions;
    // The first x is half the row's width to the left: for 2 positions -70 and 70, for 3 positions
    // -140, 0 and 140. A count of 0 gives an empty list.
    for (int i = 0; i < count; ++i)
        positions.push_back({-((count - 1) * 140.f) / 2 + 140.f * static_cast<float>(i), y});
    return positions;
}

// Slots past the end of `rewards` get an empty reward, so nothing from an earlier package stays
// visible.
void RewardRow::ShowInPlace(std::span<const Reward> rewards) {
    for (size_t i = 0; i < slots.size(); ++i) {
        const Reward reward = i < rewards.size() ? rewards[i] : Reward{0, 0};
        slots[i].Set(reward.first, reward.second);
    }
}

void RewardRow::ShowPacked(std::span<const Reward> rewards) {
    size_t slot = 0;
    // With (1001, 50), (0, 0), (5, 2) and four slots, the first two slots fill, the last two hide,
    // and the filled ones move to x -70 and 70. Rewards beyond the last slot are dropped.
    for (const auto& [id, count] : rewards) {
        if (id <= 0 || count <= 0 || slot >= slots.size())
            continue;
        slots[slot++].Set(id, count);
    }
    const size_t filled = slot;
    for (; slot < slots.size(); ++slot) slots[slot].Set(0, 0);
    // The filled slots stand centred on the row, as a row of that many would.
    if (filled == 0 || !slots.front().slot.Get())
        return;
    // The height comes from the first slot, so centring changes only x and the row stays where it
    // was built.
    const float y = engine::RectTransform::Ensure(slots.front().slot.Get())->anchoredPosition().y;
    const std::vector<engine::Vector2> centred = Line(static_cast<int>(filled), y);
    for (size_t i = 0; i < filled; ++i)
        if (engine::GameObject* go = slots[i].slot.Get())
            engine::RectTransform::Ensure(go)->set_anchoredPosition(centred[i]);
}

std::string JewelText(int32_t cash) {
    return std::to_string(cash) + " " + LocalizationText::GetText("UI_Sale_Jewels");
}

std::string PriceText(const SalesContext* context, const std::string& productId) {
    IAPManager* iap = context && context->store ? context->store() : nullptr;
    return iap && !productId.empty() ? iap->GetProductMoneyString(productId) : std::string("none");
}

engine::Button* BuildBuyButton(DefaultPopup& popup, engine::GameObject& parent, const std::string& name,
                               engine::Vector2 position, engine::Vector2 size, engine::Color color,
                               VexaFramework::PartRef<engine::Text>& price, std::function<void()> onPress) {
    engine::Button* buy = BuildLabelButton(parent, name, "", position, size, color, "ui_box_label");
    // The label is built empty; its text is looked up among the button's children so the popup can
    // write the price later.
    price = buy->gameObject()->GetComponentInChildren<engine::Text>();
    popup.buttons.emplace_back(buy);
    buy->onClick.AddListener(&popup, std::move(onPress));
    return buy;
}

engine::Button* BuildCloseButton(DefaultPopup& popup, engine::GameObject& parent, engine::Vector2 position) {
    engine::Button* close = BuildLabelButton(parent, "CloseButton", "X", position, {90, 90},
                                             {0.85f, 0.3f, 0.3f, 1}, "ui_box_close");
    popup.buttons.emplace_back(close);
    DefaultPopup* owner = &popup;
    close->onClick.AddListener(owner, [owner] { owner->Close(); });
    return close;
}

int32_t ShowGrant(const PurchaseOutcome& outcome) {
    // Counts what the outcome says was granted, not what the package row promised.
    const int32_t jewels = outcome.GrantedCount(1001);
    if (jewels > 0)
        CurrencyDisplayHooks::PlayJewelObtainEffect(jewels);
    else
        CurrencyDisplayHooks::UpdateTopUIInfo();
    return jewels;
}

bool Checkout::Buy(DefaultPopup& popup, const std::shared_ptr<SalesContext>& context,
                   const std::string& productId, VexaFramework::Network::Enum_PurchaseType type, Done done,
                   engine::Button* button) {
    // These checks come before anything visible changes, so a refused press leaves no blocker up
    // and no button off.
    if (_buying || !context || productId.empty())
        return false;
    if (context->Offline()) {
        context->ConnectionLost();
        popup.Close();
        return false;
    }
    IAPManager* iap = context->store ? context->store() : nullptr;
    if (!iap)
        return false;
    // Unlike the offline case, the popup stays open, so the player can try again once the store
    // has initialised.
    if (!iap->IsReady()) {
        context->ConnectionLost();
        iap->Initialize();
        return false;
    }
    if (button)
        button->set_interactable(false);
    // Set before the store is called: if the outcome arrived during the call and the flag were set
    // afterwards, it would stay on and block every later buy.
    _buying = true;
    if (context->showBlocker)
        context->showBlocker();
    // The checkout lives in the popup: once the popup is alive, so is the checkout.
    engine::WeakRef<DefaultPopup> owner(&popup);
    std::shared_ptr<SalesContext> ctx = context;
    const bool started = iap->BuyProduct(
        productId, type, [this, owner, ctx, done = std::move(done)](const PurchaseOutcome& outcome) {
            // The blocker does not belong to the popup, so it closes even when the popup is gone;
            // otherwise it would stay over the screen. The callback holds its own share of the
            // context for this.
            if (ctx->closeBlocker)
                ctx->closeBlocker();
            // Nothing of the checkout may be touched before this check, since `this` dies with the
            // popup.
            if (!owner.Get())
                return;
            // Cleared before `done` runs, so `done` may start another buy or close the popup;
            // nothing here uses the checkout after it.
            _buying = false;
            if (done)
                done(outcome);
        });
    if (!started) {
        _buying = false;
        if (context->closeBlocker)
            context->closeBlocker();
        if (button)
            button->set_interactable(true);
    }
    return started;
}

}  // namespace SaleOffer
