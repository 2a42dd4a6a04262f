#pragma once
// The product store, kept by the popup library under "PopUpJewelStore". It opens on the
// recommended page (the line-up's bundle packages for the player's average payment, the first
// jewel, battery and coin pack and a more cell); a more button shows every package, every pack in
// rows of two and the offer-wall cell. A buy click runs the purchase facade's whole road (store,
// server confirmation, the server's grant adopted on the device) behind the loading blocker;
// the popup then shows the fly-ins of what the server granted and closes, whatever the outcome,
// except after a store failure, which leaves it open for another try.
//
//   PopUpHelper::PopUpJewelStore(EnumGoodsType::Gem, true, false);   // opened scrolled to the jewels
#include <cstdint>
#include <string>
#include <vector>

#include "data/records/ShopInfo.h"
#include "economy/storefront/StoreCells.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/popups/IProductStorePopup.h"
#include "net/CatalogueEnums.h"

struct PurchaseOutcome;

class PopUpProductStore : public DefaultPopup, public IProductStorePopup {
public:
    static constexpr const char* NAME = "PopUpJewelStore";
    static void RegisterTemplate();

    void PopupCreated() override;
    void PlayPopupInAnimation() override;
    VexaFramework::Popup::PopupSequence PlayPopupOutAnimation() override;
    void OnPopupClosed() override;

    // Opens the full list and, 0.5 s later, slides the content to the goods area of `type`.
    void ScrollToGoosArea(EnumGoodsType type) override;
    void OnClickMore();
    void OnGoodsPurchase(const ShopGoodsInfo& pack);
    void OnPackagePurchase(const std::string& productId, const PackageShopInfo& package);

    VexaFramework::PartRef<engine::GameObject> productsGroup;
    VexaFramework::PartRef<engine::GameObject> allProductsGroup;
    VexaFramework::PartRef<engine::GameObject> allProductsContainer;
    VexaFramework::PartRef<engine::RectTransform> scrollCanvas;
    ShopLineUp shopLineUp;
    std::vector<int32_t> recommendedPackageIds;
    std::string strIsClickMore = "NO";

    // The cells made at creation, in the order they stand (tests and tools read them).
    std::vector<PackageItem*> RecommendedPackages() const;
    std::vector<PackageItem*> AllPackages() const;
    std::vector<TwoJewelItemsContainer*> PackRows(bool recommendedPage) const;
    bool HasOfferWallCell() const;
    bool buying() const { return _buying; }

private:
    void BuildContent();
    void FitContentTo(engine::GameObject* group);
    void Buy(const std::string& productId, VexaFramework::Network::Enum_PurchaseType type, int32_t amount,
             const std::string& productType);
    void OnPurchaseOutcome(const PurchaseOutcome& outcome, int32_t amount, const std::string& productType);
    engine::Routine ScrollRoutine(EnumGoodsType type);

    bool _buying = false;
    bool _built = false;
    engine::RoutineHandle _scroll;
};
