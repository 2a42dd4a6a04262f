#pragma once
// What the sales popups (the sale, the special offer, the starter pack, Black Friday) share to
// show a package and sell it: its rewards in a row of slots, its price and jewel texts, the buy
// and close buttons, and the buy itself through the purchase facade.
//
//   popup->price = ...;  SaleOffer::BuildBuyButton(*popup, panel, "BuyButton", ..., popup->txtPrice,
//                                                  [popup] { popup->Buy(); });
//   void Popup::Buy() {
//       _checkout.Buy(*this, context, productId, Enum_PurchaseType::package,
//                     [this](const PurchaseOutcome& outcome) { OnOutcome(outcome); });
//   }
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/records/SaleRecords.h"
#include "economy/sales/SaleRewardSlot.h"
#include "engine/core/Math.h"
#include "framework/util/PartRef.h"
#include "net/CatalogueEnums.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class DefaultPopup;
struct PurchaseOutcome;
struct SalesContext;

namespace SaleOffer {

// One reward of a package: its id and count.
using Reward = std::pair<int32_t, int32_t>;

// The eight bundle pairs of a package row (the sale's boxes and the shop's packages), in order.
template <class Row>
std::array<Reward, 8> BundlePairs(const Row& row) {
    return {{{row.bundle_1_id, row.bundle_1_cnt},
             {row.bundle_2_id, row.bundle_2_cnt},
             {row.bundle_3_id, row.bundle_3_cnt},
             {row.bundle_4_id, row.bundle_4_cnt},
             {row.bundle_5_id, row.bundle_5_cnt},
             {row.bundle_6_id, row.bundle_6_cnt},
             {row.bundle_7_id, row.bundle_7_cnt},
             {row.bundle_8_id, row.bundle_8_cnt}}};
}

// What a package of the server's (the starter pack, Black Friday) holds: its jewels first, then
// its bundle pairs.
std::array<Reward, 9> PackageRewards(const ExposeList& package);

// A package's rewards, one slot each.
struct RewardRow {
    std::vector<SaleRewardSlot> slots;

    // Slots `prefix`1, `prefix`2, ... under `parent`, one at each position.
    static RewardRow Build(engine::GameObject& parent, const std::string& prefix,
                           std::span<const engine::Vector2> positions);
    // `count` positions side by side, 140 apart, centred on x 0 at height `y`.
    static std::vector<engine::Vector2> Line(int count, float y);

    // Slot i shows reward i, so every slot keeps its place; an empty reward hides its slot.
    void ShowInPlace(std::span<const Reward> rewards);
    // The rewards that are there fill the slots from the first on; the slots left over hide.
    void ShowPacked(std::span<const Reward> rewards);
};

// "<cash> Jewels", the jewel text of a package.
std::string JewelText(int32_t cash);
// The store's localised price of `productId`, or "none" without a store or a product.
std::string PriceText(const SalesContext* context, const std::string& productId);

// The buy button: a labelled button whose label (handed back in `price`) shows the price; a
// press runs `onPress`. It joins the popup's buttons, so it takes no tap while the popup moves.
engine::Button* BuildBuyButton(DefaultPopup& popup, engine::GameObject& parent, const std::string& name,
                               engine::Vector2 position, engine::Vector2 size, engine::Color color,
                               VexaFramework::PartRef<engine::Text>& price, std::function<void()> onPress);
// The popup's "X" button ("CloseButton"), which closes it.
engine::Button* BuildCloseButton(DefaultPopup& popup, engine::GameObject& parent, engine::Vector2 position);

// Shows what a granted purchase brought: the jewels fly to the top bar, or the top bar refreshes
// when it brought none. Answers the jewels.
int32_t ShowGrant(const PurchaseOutcome& outcome);

// One buy at a time of a store product for a sales popup, held by the popup.
class Checkout {
public:
    using Done = std::function<void(const PurchaseOutcome&)>;

    // Buys `productId` (nothing while a buy runs, or without a context or a product). Offline the
    // connection-lost popup shows and `popup` closes; with the store not ready the connection-lost
    // popup shows and the store is asked to initialise. Otherwise the loading blocker shows and
    // `button` (when given) is off while the store and the server answer; `done` gets the outcome
    // once, after the blocker closed, unless `popup` is gone by then. When the store takes no buy
    // (another one is still running) the blocker closes and `button` is on again. Answers whether
    // the store took the buy.
    bool Buy(DefaultPopup& popup, const std::shared_ptr<SalesContext>& context, const std::string& productId,
             VexaFramework::Network::Enum_PurchaseType type, Done done, engine::Button* button = nullptr);
    bool buying() const { return _buying; }

private:
    bool _buying = false;
};

}  // namespace SaleOffer
