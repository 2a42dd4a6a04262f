#pragma once
// The cells of the product store: a bundle package (`PackageItem` with its three
// `PackageItemPiece`s), a row of two packs (`TwoJewelItemsContainer` of two `NewJewelItem`s, whose
// second place can hold the more button or the offer-wall entry) and the offer-wall cell. Each
// cell keeps a copy of the catalogue row it shows, so a buy click sells what the player saw even
// when the game data is replaced while the store is open.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/records/ShopInfo.h"
#include "economy/storefront/StoreFrontLayout.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/util/PartRef.h"

// Cell sizes in the store's content, in reference units.
inline constexpr float kPackageCellWidth = 380.f;
inline constexpr float kPackCellWidth = 300.f;
inline constexpr float kCellHeight = 500.f;
inline constexpr float kPackCellHeight = 240.f;

class PackageItemPiece : public engine::Component {
public:
    VexaFramework::PartRef<engine::Text> itemCount;
    VexaFramework::PartRef<engine::Image> itemIcon;
};

class PackageItem : public engine::Component {
public:
    using BuyCallback = std::function<void(const std::string& productId, const PackageShopInfo& row)>;
    static PackageItem* Build(engine::GameObject& parent, engine::Vector2 position);

    // Fills the cell: name, jewel count, icon of `itemType`, price text, tag, and the pieces ("x"
    // and the jewels, the first and the second bundle's count, each only when there is one).
    void SetPackageItem(const PackageShopInfo& row, int32_t itemType, const std::string& productId,
                        const std::string& priceText, BuyCallback onBuy, Enum_PackageItemTag tag);
    void OnPurchase();

    VexaFramework::PartRef<engine::Text> itemName;
    VexaFramework::PartRef<engine::Text> itemCount;
    VexaFramework::PartRef<engine::Image> itemIcon;
    VexaFramework::PartRef<engine::Text> price;
    VexaFramework::PartRef<engine::GameObject> goBestTag;
    VexaFramework::PartRef<engine::GameObject> goMostTag;
    VexaFramework::PartRef<engine::Button> onPurchase;
    std::array<VexaFramework::PartRef<PackageItemPiece>, 3> prefPackageItemPieces;

    const PackageShopInfo& row() const { return _row; }
    const std::string& productId() const { return _productId; }

private:
    PackageShopInfo _row;
    std::string _productId;
    BuyCallback _onBuy;
};

class NewJewelItem : public engine::Component {
public:
    using BuyCallback = std::function<void(const ShopGoodsInfo& pack)>;
    static NewJewelItem* Build(engine::GameObject& parent, engine::Vector2 position);

    // Count, price text, the main icon by goods type and `cid`, and of the small icons only the
    // one of the pack's goods type (none for a goods type the cell has no icon for).
    void SetJewelItem(const ShopGoodsInfo& pack, const std::string& priceText, BuyCallback onBuy);
    void OnPurchase();

    VexaFramework::PartRef<engine::Text> itemCount;
    VexaFramework::PartRef<engine::Text> price;
    VexaFramework::PartRef<engine::Button> onPurchase;
    std::vector<VexaFramework::PartRef<engine::Image>> icons;
    VexaFramework::PartRef<engine::Image> mainIcon;

    const ShopGoodsInfo& pack() const { return _pack; }

private:
    ShopGoodsInfo _pack;
    BuyCallback _onBuy;
};

class TwoJewelItemsContainer : public engine::Component {
public:
    static TwoJewelItemsContainer* Build(engine::GameObject& parent, engine::Vector2 position);

    // The first cell shows `first` (hidden when null); the second shows `second`, or is hidden.
    void SetItem(const ShopGoodsInfo* first, const ShopGoodsInfo* second, const std::string& firstPrice,
                 const std::string& secondPrice, NewJewelItem::BuyCallback onBuy);
    // The more cell in the second place: the offer-wall entry (with its own more button) when
    // `offerWall` is given, else the more button.
    void SetMoreButton(std::function<void()> onMore, std::function<void()> offerWall);

    std::array<VexaFramework::PartRef<NewJewelItem>, 2> jewelItems;
    VexaFramework::PartRef<engine::GameObject> objOfferWall;
    VexaFramework::PartRef<engine::GameObject> objMoreBt;
    VexaFramework::PartRef<engine::Button> buttonMore;
    VexaFramework::PartRef<engine::Button> buttonOfferWall;
    VexaFramework::PartRef<engine::Button> buttonMoreInOfferWall;

private:
    bool FirstClickIn5Frames();
    std::function<void()> _onMore;
    std::function<void()> _offerWall;
    int64_t _lastClickFrame = -100;
};

class PackageItemOfferWall : public engine::Component {
public:
    static PackageItemOfferWall* Build(engine::GameObject& parent, engine::Vector2 position,
                                       std::function<void()> offerWall);

    VexaFramework::PartRef<engine::Button> btnShowOfferWall;

private:
    std::function<void()> _offerWall;
    int64_t _lastClickFrame = -100;
};
