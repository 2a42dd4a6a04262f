/*
 * Builds the store's cells as trees of UI objects and fills them with shop rows. Build makes a
 * cell with blank texts and wires its buttons; for packages and packs a later Set call supplies
 * the row, the formatted price and the callback, which the button reads at the moment of the
 * click. A cell never buys anything itself: it hands its stored row to the callback its owner
 * gave. Parts are looked up through references that may be empty, and a part that is gone is
 * skipped while the rest of the cell is still filled.
 */
#include "economy/storefront/StoreCells.h"

#include "data/bundles/LocalizationText.h"
#include "economy/RewardGrant.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLayout.h"
#include "framework/util/EnumGoodsType.h"

using namespace VexaFramework::Popup;

namespace {

constexpr engine::Color kInk{0.2f, 0.16f, 0.14f, 1};
constexpr engine::Color kBuyGreen{0.38f, 0.75f, 0.36f, 1};
constexpr engine::Color kCellColour{1, 0.99f, 0.96f, 1};
// Least distance in frames between two accepted clicks, see TakeClick.
constexpr int kClickFrames = 5;

// Root for cells placed straight into a page group. The position is written again after the
// anchors move to the parent's left middle, so that x counts from the page's left edge, as the row
// layout computes it.
engine::GameObject* CellRoot(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                             engine::Vector2 size) {
    engine::Image* bg = BuildImage(parent, name, "", position, size, kCellColour);
    engine::RectTransform* rt = bg->rectTransform();
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->set_anchoredPosition(position);
    return bg->gameObject();
}

void Show(const VexaFramework::PartRef<engine::GameObject>& part, bool visible) {
    if (engine::GameObject* go = part.Get())
        go->SetActive(visible);
}

// The caller owns the frame memory, so buttons that share one variable also share the limit. After
// a click taken at frame 100, one at 104 is refused and one at 105 is taken. A refused click does
// not move the remembered frame, so rapid clicking cannot extend the wait.
bool TakeClick(int64_t& lastFrame) {
    const int64_t frame = engine::Time::frameCount();
    if (frame - lastFrame < kClickFrames)
        return false;
    lastFrame = frame;
    return true;
}

// Both tags of a cell use this same corner position, so no more than one may be visible at a time.
engine::GameObject* Tag(engine::GameObject& cell, const std::string& name, const std::string& textKey,
                        engine::Color color) {
    engine::Image* tag = BuildImage(cell, name, "", {-115, 232}, {150, 50}, color);
    // The tag is decoration and must not catch pointer input meant for what lies beneath it.
    tag->raycastTarget = false;
    BuildText(*tag->gameObject(), "Label", LocalizationText::GetText(textKey), {0, 0}, {150, 56}, 30,
              engine::Color::white());
    return tag->gameObject();
}

// The icon of a bundle's reward, so the piece shows what its count is of; empty for an id
// without one (the piece keeps its template icon).
std::string RewardIcon(int32_t id) {
    switch (id) {
        case 1000:
            return "ui_icon_coin";
        case 1001:
            return "ui_icon_jewel";
        case 1002:
            return "ui_icon_battery";
        default:
            // May answer an empty name; SetPackageItem checks for that before it changes the
            // sprite.
            return RewardGrant::IconName(id);
    }
}

}  // namespace

// Makes the cell without any product. Until SetPackageItem supplies a callback, a click on the buy
// button has no effect.
PackageItem* PackageItem::Build(engine::GameObject& parent, engine::Vector2 position) {
    engine::GameObject* cell = CellRoot(parent, "PackageItem", position, {kPackageCellWidth, kCellHeight});
    auto* item = cell->AddComponent<PackageItem>();
    item->itemName = BuildText(*cell, "ItemName", "", {0, 212}, {360, 56}, 34, kInk);
    item->itemIcon = BuildImage(*cell, "ItemIcon", "", {0, 112}, {140, 140}, {1, 1, 1, 1});
    item->itemCount = BuildText(*cell, "ItemCount", "", {0, 15}, {340, 50}, 40, kInk);
    // The pieces: jewels, the first bundle and the second bundle, each with its fixed icon.
    const char* pieceIcons[3] = {"ui_icon_jewel", "ui_icon_package_bundle_1", "ui_icon_package_bundle_2"};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* piece = engine::GameObject::Create("PackageItemPiece", cell);
        engine::RectTransform* rt = engine::RectTransform::Ensure(piece);
        rt->set_sizeDelta({110, 120});
        // The three pieces stand at x = -120, 0 and 120, which leaves 10 units between pieces 110
        // wide.
        rt->set_anchoredPosition({-120.f + 120.f * static_cast<float>(i), -80});
        auto* p = piece->AddComponent<PackageItemPiece>();
        p->itemIcon = BuildImage(*piece, "ItemIcon", pieceIcons[i], {0, 18}, {70, 70}, {1, 1, 1, 1});
        p->itemCount = BuildText(*piece, "ItemCount", "", {0, -40}, {110, 36}, 28, kInk);
        // The index is the link to SetPackageItem, whose count and id arrays list jewels, first
        // bundle and second bundle in this same order.
        item->prefPackageItemPieces[static_cast<size_t>(i)] = p;
    }
    engine::Button* buy =
        BuildLabelButton(*cell, "BuyButton", "", {0, -195}, {300, 80}, kBuyGreen, "ui_box_label");
    item->onPurchase = buy;
    // The price is the buy button's own label, looked up in its children, so the button must be
    // built first.
    item->price = buy->gameObject()->GetComponentInChildren<engine::Text>(true);
    item->goBestTag = Tag(*cell, "BestTag", "UI_Store_Tag_Best", {0.9f, 0.35f, 0.3f, 1});
    item->goMostTag = Tag(*cell, "MostTag", "UI_Store_Tag_Most", {0.35f, 0.5f, 0.9f, 1});
    buy->onClick.AddListener(item, [item] { item->OnPurchase(); });
    return item;
}

// Stores the row, id and callback for the later click and then writes the visible parts. The icon
// is chosen by itemType, while the name comes from the row's pid.
void PackageItem::SetPackageItem(const PackageShopInfo& row, int32_t itemType, const std::string& productId,
                                 const std::string& priceText, BuyCallback onBuy, Enum_PackageItemTag tag) {
    _row = row;
    _productId = productId;
    _onBuy = std::move(onBuy);
    gameObject()->set_name("PackageItem_" + std::to_string(row.pid));
    // The button carries the product id in its name, so a particular product's button can be told
    // apart in the object tree.
    if (engine::Button* b = onPurchase.Get())
        b->gameObject()->set_name("Buy_" + productId);
    if (engine::Text* t = itemName.Get()) {
        const std::string key = PackageNameKey(row.pid);
        // A package without a name key gets a blank title instead of a lookup with an empty key.
        t->set_text(key.empty() ? std::string() : LocalizationText::GetText(key));
    }
    if (engine::Text* t = itemCount.Get())
        t->set_text(std::to_string(row.cash));
    if (engine::Image* icon = itemIcon.Get())
        icon->sprite = PackageIconSprite(itemType);
    if (engine::Text* t = price.Get())
        t->set_text(priceText);
    // Both are hidden first, so filling the cell again with another tag does not leave the earlier
    // one showing. Any tag other than Most and Best shows neither.
    Show(goBestTag, false);
    Show(goMostTag, false);
    if (tag == Enum_PackageItemTag::Most)
        Show(goMostTag, true);
    else if (tag == Enum_PackageItemTag::Best)
        Show(goBestTag, true);
    // A piece with nothing to show keeps the template's look.
    const int32_t counts[3] = {row.cash, row.bundle_1_cnt, row.bundle_2_cnt};
    // The first piece stands for the package's cash and therefore has the fixed jewel id; the
    // other two take theirs from the row.
    const int32_t ids[3] = {1001, row.bundle_1_id, row.bundle_2_id};
    // A package with cash 100, first bundle count 3 and second bundle count 0 writes x100 and x3
    // and leaves the third piece untouched.
    const bool shown[3] = {row.cash >= 1, row.bundle_1_cnt != 0, row.bundle_2_cnt != 0};
    for (size_t i = 0; i < 3; ++i) {
        PackageItemPiece* piece = prefPackageItemPieces[i].Get();
        if (!piece || !shown[i])
            continue;
        if (engine::Text* t = piece->itemCount.Get())
            t->set_text("x" + std::to_string(counts[i]));
        const std::string icon = RewardIcon(ids[i]);
        // An id without an icon still gets its count; only the picture stays as it was.
        if (engine::Image* image = piece->itemIcon.Get(); image && !icon.empty())
            image->sprite = icon;
    }
}

// Passes on the row stored by SetPackageItem, so the callback receives the package the cell was
// filled with.
void PackageItem::OnPurchase() {
    if (_onBuy)
        _onBuy(_productId, _row);
}

// Placed by its container and not by a page, so it does not use CellRoot and its position is
// relative to the container.
NewJewelItem* NewJewelItem::Build(engine::GameObject& parent, engine::Vector2 position) {
    engine::Image* bg =
        BuildImage(parent, "NewJewelItem", "", position, {kPackCellWidth, kPackCellHeight}, kCellColour);
    engine::GameObject* cell = bg->gameObject();
    auto* item = cell->AddComponent<NewJewelItem>();
    item->mainIcon = BuildImage(*cell, "MainIcon", "", {0, 55}, {100, 100}, {1, 1, 1, 1});
    // The order is the numeric order of the goods types, since SetJewelItem compares goods_type
    // with the index: 0 is coins, 1 jewels, 2 batteries.
    const char* small[3] = {"ui_icon_coin", "ui_icon_jewel", "ui_icon_battery"};
    const engine::Color tint[3] = {{1, 0.8f, 0.2f, 1}, {0.4f, 0.85f, 0.95f, 1}, {0.55f, 0.9f, 0.4f, 1}};
    for (int i = 0; i < 3; ++i) {
        // All three icons lie on the same spot beside the count; SetJewelItem leaves at most one
        // of them active.
        engine::Image* icon = BuildImage(*cell, "Icon", small[i], {-90, -22}, {46, 46}, tint[i]);
        icon->raycastTarget = false;
        item->icons.emplace_back(icon);
    }
    item->itemCount =
        BuildText(*cell, "ItemCount", "", {25, -22}, {190, 50}, 38, kInk, engine::TextAnchor::MiddleLeft);
    engine::Button* buy =
        BuildLabelButton(*cell, "BuyButton", "", {0, -82}, {250, 62}, kBuyGreen, "ui_box_label");
    item->onPurchase = buy;
    item->price = buy->gameObject()->GetComponentInChildren<engine::Text>(true);
    buy->onClick.AddListener(item, [item] { item->OnPurchase(); });
    return item;
}

// Stores the pack for the click, then writes the count, price and icons. It does not change
// whether the cell itself is visible; TwoJewelItemsContainer decides that.
void NewJewelItem::SetJewelItem(const ShopGoodsInfo& pack, const std::string& priceText, BuyCallback onBuy) {
    _pack = pack;
    _onBuy = std::move(onBuy);
    gameObject()->set_name("NewJewelItem_" + pack.name);
    if (engine::Button* b = onPurchase.Get())
        b->gameObject()->set_name("Buy_" + pack.PrductID());
    if (engine::Text* t = itemCount.Get())
        t->set_text(std::to_string(pack.amount));
    if (engine::Text* t = price.Get())
        t->set_text(priceText);
    if (engine::Image* icon = mainIcon.Get())
        icon->sprite = PackIconSprite(pack);
    // The goods type comes from the server: one outside the icons shows none of them.
    for (size_t i = 0; i < icons.size(); ++i)
        if (engine::Image* icon = icons[i].Get())
            icon->gameObject()->SetActive(pack.goods_type >= 0 && static_cast<size_t>(pack.goods_type) == i);
}

void NewJewelItem::OnPurchase() {
    if (_onBuy)
        _onBuy(_pack);
}

// Builds every alternative for the second place at once: the pack, the more button and the
// offer-wall entry. SetItem and SetMoreButton then only switch them on and off.
TwoJewelItemsContainer* TwoJewelItemsContainer::Build(engine::GameObject& parent, engine::Vector2 position) {
    engine::GameObject* root = engine::GameObject::Create("TwoJewelItemsContainer", &parent);
    engine::RectTransform* rt = engine::RectTransform::Ensure(root);
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->set_sizeDelta({kPackCellWidth, kCellHeight});
    rt->set_anchoredPosition(position);
    auto* row = root->AddComponent<TwoJewelItemsContainer>();
    // Puts the upper pack flush with the top edge and the lower one flush with the bottom. With a
    // cell 500 high and packs 240 high the centres would be at 130 and -130, and 130 + 120 reaches
    // the edge at 250.
    constexpr float kUpper = (kCellHeight - kPackCellHeight) / 2;
    row->jewelItems[0] = NewJewelItem::Build(*root, {0, kUpper});
    row->jewelItems[1] = NewJewelItem::Build(*root, {0, -kUpper});
    // The second place's alternatives: a more button, or the offer-wall entry with its own more.
    engine::Button* more =
        BuildLabelButton(*root, "MoreButton", LocalizationText::GetText("UI_Store_More"), {0, -kUpper},
                         {kPackCellWidth, kPackCellHeight}, {0.98f, 0.7f, 0.2f, 1}, "ui_box_label");
    row->objMoreBt = more->gameObject();
    row->buttonMore = more;
    // A plain backing the size of a pack that holds two buttons, so hiding this one object hides
    // both.
    engine::Image* wall = BuildImage(*root, "OfferWall", "", {0, -kUpper}, {kPackCellWidth, kPackCellHeight},
                                     {0.9f, 0.95f, 1, 1});
    engine::Button* wallButton = BuildLabelButton(*wall->gameObject(), "OfferWallButton",
                                                  LocalizationText::GetText("UI_Store_FreeJewels"), {0, 40},
                                                  {260, 100}, {0.3f, 0.6f, 0.95f, 1}, "ui_box_label");
    engine::Button* wallMore = BuildLabelButton(*wall->gameObject(), "MoreInOfferWallButton",
                                                LocalizationText::GetText("UI_Store_More"), {0, -70},
                                                {260, 70}, {0.98f, 0.7f, 0.2f, 1}, "ui_box_label");
    row->objOfferWall = wall->gameObject();
    row->buttonOfferWall = wallButton;
    row->buttonMoreInOfferWall = wallMore;
    // Both stay hidden unless SetMoreButton is called, so an ordinary row shows just its packs.
    Show(row->objMoreBt, false);
    Show(row->objOfferWall, false);
    // The callback is read at the click and not here, because SetMoreButton supplies it after the
    // build. This button has no frame limit, unlike the two in the offer-wall entry.
    more->onClick.AddListener(row, [row] {
        if (row->_onMore)
            row->_onMore();
    });
    // Shares its frame memory with the more button below: a click taken by one blocks the other
    // for the next frames too, so one burst of clicks cannot both open the wall and switch the
    // page.
    wallButton->onClick.AddListener(row, [row] {
        if (row->FirstClickIn5Frames() && row->_offerWall)
            row->_offerWall();
    });
    wallMore->onClick.AddListener(row, [row] {
        if (row->FirstClickIn5Frames() && row->_onMore)
            row->_onMore();
    });
    return row;
}

bool TwoJewelItemsContainer::FirstClickIn5Frames() {
    return TakeClick(_lastClickFrame);
}

// Either pack may be null, which hides its cell and leaves that half of the row empty.
void TwoJewelItemsContainer::SetItem(const ShopGoodsInfo* first, const ShopGoodsInfo* second,
                                     const std::string& firstPrice, const std::string& secondPrice,
                                     NewJewelItem::BuyCallback onBuy) {
    const ShopGoodsInfo* packs[2] = {first, second};
    const std::string* prices[2] = {&firstPrice, &secondPrice};
    for (size_t i = 0; i < 2; ++i) {
        NewJewelItem* cell = jewelItems[i].Get();
        if (!cell)
            continue;
        cell->gameObject()->SetActive(packs[i] != nullptr);
        // The callback is handed over by copy and not moved, since the second cell needs it as
        // well.
        if (packs[i])
            cell->SetJewelItem(*packs[i], *prices[i], onBuy);
    }
}

// Turns the second place into the way to the full list. Call it after SetItem, which would
// otherwise show the second pack again on top of the button.
void TwoJewelItemsContainer::SetMoreButton(std::function<void()> onMore, std::function<void()> offerWall) {
    _onMore = std::move(onMore);
    _offerWall = std::move(offerWall);
    // An empty function means that no offer wall is on offer: the full-size more button is shown.
    // With one set, the entry with both buttons takes its place, so exactly one of the two is
    // visible.
    const bool wall = static_cast<bool>(_offerWall);
    Show(objMoreBt, !wall);
    Show(objOfferWall, wall);
    if (NewJewelItem* second = jewelItems[1].Get())
        second->gameObject()->SetActive(false);
}

// Takes its callback at once and needs no Set call, as nothing in this cell depends on a shop row.
PackageItemOfferWall* PackageItemOfferWall::Build(engine::GameObject& parent, engine::Vector2 position,
                                                  std::function<void()> offerWall) {
    engine::GameObject* cell =
        CellRoot(parent, "PackageItemOfferWall", position, {kPackCellWidth, kCellHeight});
    auto* item = cell->AddComponent<PackageItemOfferWall>();
    item->_offerWall = std::move(offerWall);
    BuildText(*cell, "Title", LocalizationText::GetText("UI_Store_FreeJewels"), {0, 175}, {280, 110}, 40,
              kInk);
    BuildImage(*cell, "Icon", "ui_icon_offerwall", {0, 20}, {150, 150}, {0.3f, 0.6f, 0.95f, 1})
        ->raycastTarget = false;
    engine::Button* show =
        BuildLabelButton(*cell, "ShowOfferWallButton", LocalizationText::GetText("UI_Store_Open"), {0, -180},
                         {250, 90}, {0.3f, 0.6f, 0.95f, 1}, "ui_box_label");
    item->btnShowOfferWall = show;
    show->onClick.AddListener(item, [item] {
        // Each such cell has its own frame memory, separate from the one in a pack row. The click
        // is counted before the callback is checked.
        if (TakeClick(item->_lastClickFrame) && item->_offerWall)
            item->_offerWall();
    });
    return item;
}
