/*
 * Builds the store popup and runs its purchases. A registered template makes the frame, the scroll
 * view and two empty page groups; at creation the popup fills both groups from one layout computed
 * from the shop data and the player's payment record. Both pages live under the same scroll
 * content, one shown at a time, and the content is resized to whichever page is current. Buy
 * clicks from the cells come back through callbacks into one purchase path, where a single flag
 * admits one purchase at a time and the loading blocker is up until an outcome arrives.
 */
#include "economy/storefront/PopUpProductStore.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "economy/CurrencyDisplayHooks.h"
#include "economy/EconomyEnums.h"
#include "economy/store/IAPManager.h"
#include "economy/store/StoreProductIds.h"
#include "economy/storefront/StoreFrontLinks.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Tweens.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/util/GlobalFunctions.h"
#include "services/AppEventEnums.h"
#include "services/AppEventManager.h"
#include "services/UserADLimitInfo.h"

using VexaFramework::Network::Enum_PurchaseType;
using namespace VexaFramework::Popup;

namespace {

constexpr float kInDuration = 0.5f;
constexpr float kOutDuration = 0.4f;
constexpr float kCellSpacing = 24.f;
constexpr float kGroupPadding = 24.f;
// The width is also the least width of the scroll content, see FitContentTo.
constexpr engine::Vector2 kViewSize{1680, 540};

// Falls back to 1080 when the screen reports no height, so the off-screen positions derived from
// it never collapse to zero: the start is then 2160 and the exit -1080.
float ScreenHeight() {
    const float h = static_cast<float>(engine::Screen::height());
    return h > 0 ? h : 1080.f;
}

// Anchor and pivot both sit at the left middle, so x = 0 is the group's left edge and a wider
// group grows to the right only. The width starts at 0 and is set once the cells are laid out.
engine::GameObject* Group(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    engine::RectTransform* rt = engine::RectTransform::Ensure(go);
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->set_pivot({0, 0.5f});
    rt->set_anchoredPosition({0, 0});
    rt->set_sizeDelta({0, kCellHeight});
    return go;
}

// Lays cells out left to right: each call answers the centre x of the next cell of `width`.
struct Row {
    float cursor = kGroupPadding;
    // Two cells 300 wide get the centres 174 and 498: the cursor starts at 24, moves to 348, then
    // to 672.
    float Next(float width) {
        const float centre = cursor + width / 2;
        cursor += width + kCellSpacing;
        return centre;
    }
    // Takes back the spacing after the last cell and adds the right padding. For the two cells
    // above this is 672 - 24 + 24 = 672. It is right only after the last Next call.
    float Width() const { return cursor - kCellSpacing + kGroupPadding; }
};

// Without a purchase manager the button shows the word none instead of a price, and the cell is
// still built.
std::string PriceOf(const std::string& productId) {
    IAPManager* iap = IAPManager::Instance();
    return iap ? iap->GetProductMoneyString(productId) : std::string("none");
}

// Shared by the offer-wall cell and the offer-wall entry in a pack row. Offline it shows the
// network error; online with no hook set, the click does nothing.
void OpenOfferWall() {
    if (VexaFramework::GlobalFunctions::IsOffline()) {
        PopUpHelper::PopUpNetworkError();
        return;
    }
    if (StoreFrontLinks* links = StoreFrontLinks::Instance(); links && links->showOfferWall)
        links->showOfferWall();
}

// The offer wall is offered in the store only when it exists and its placement is not used up.
bool OfferWallInShop() {
    StoreFrontLinks* links = StoreFrontLinks::Instance();
    if (!links || !links->showOfferWall)
        return false;
    // With no limit record available the placement counts as not limited.
    UserADLimitInfo* limits = UserADLimitInfo::Instance();
    return !limits || !limits->IsLimited(SPEC_AD_ID::OFFER_WALL_IN_SHOP);
}

Enum_PurchaseType PurchaseTypeOf(int32_t goodsType) {
    switch (static_cast<EnumGoodsType>(goodsType)) {
        case EnumGoodsType::Coin:
            return Enum_PurchaseType::coin;
        case EnumGoodsType::Battery:
            return Enum_PurchaseType::battery;
        // Jewels land here, and so does any goods type without a case of its own.
        default:
            return Enum_PurchaseType::cash;
    }
}

// Makes only what does not depend on shop data; the cells are added later by BuildContent through
// the references stored on the popup here.
void BuildProductStore(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_Store_Title"),
                                              .message = "",
                                              .buttons = {},
                                              .panelSize = {1760, 700}});
    auto* popup = root.AddComponent<PopUpProductStore>();
    // Start lies two screen heights above the centre and exit one below it; on a 1080 high screen
    // that is 2160 and -1080.
    popup->startPos = {0, 2 * ScreenHeight(), 0};
    popup->outPos = {0, -ScreenHeight(), 0};
    engine::GameObject& panel = *frame.panel;
    // Below the top bar, which stands in front of the store: on a 20:9 screen the reference
    // layout is about 860 units high and the bar takes its top 150.
    engine::RectTransform::Ensure(&panel)->set_anchoredPosition({0, -75});
    engine::Image* view =
        BuildImage(panel, "ScrollView", "", {0, -60}, kViewSize, {0.45f, 0.35f, 0.25f, 0.18f});
    // Clips the cells that run past the view's edges.
    view->gameObject()->AddComponent<engine::RectMask2D>();
    engine::GameObject* content = engine::GameObject::Create("ScrollCanvas", view->gameObject());
    engine::RectTransform* contentRect = engine::RectTransform::Ensure(content);
    // Anchored and pivoted at the left middle like the groups, so a change of width in
    // FitContentTo leaves the left edge in place.
    contentRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    contentRect->set_pivot({0, 0.5f});
    contentRect->set_anchoredPosition({0, 0});
    contentRect->set_sizeDelta({kViewSize.x, kCellHeight});
    // Sits on the direct parent of the content. ScrollRoutine looks for it exactly there, so no
    // object may be put between the two.
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = contentRect;
    scroll->vertical = false;
    popup->scrollCanvas = contentRect;
    popup->productsGroup = Group(*content, "ProductsGroup");
    engine::GameObject* all = Group(*content, "AllProductsContainer");
    // Hidden until OnClickMore; its cells are nevertheless built together with the first page.
    all->SetActive(false);
    // Container and group are the same object here: one reference is used to show the page, the
    // other to fill and measure it.
    popup->allProductsContainer = all;
    popup->allProductsGroup = all;
    engine::Button* close = BuildLabelButton(panel, "CloseButton", "X", {830, 290}, {90, 90},
                                             {0.85f, 0.3f, 0.3f, 1}, "ui_box_close");
    popup->buttons.emplace_back(close);
    close->onClick.AddListener(popup, [popup] { popup->Close(); });
}

}  // namespace

void PopUpProductStore::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildProductStore);
}

void PopUpProductStore::PopupCreated() {
    // Runs before the base handler, so the cells and their entries in the button list exist by the
    // time the base does its own creation work.
    BuildContent();
    DefaultPopup::PopupCreated();
}

void PopUpProductStore::BuildContent() {
    // A second run would append every cell and button again to the same groups.
    if (_built)
        return;
    _built = true;
    strIsClickMore = "NO";
    const ShopInfo& shop = DataManager::GameInfo().shopInfo;
    const UserInfo& me = DataManager::MyInfo();
    const StoreFrontLayout layout =
        BuildStoreFrontLayout(shop, me.GetAvgPayPrice(), me.IsPaymentUser(), OfferWallInShop());
    // When no line-up fits the player's average payment, shopLineUp keeps its default content.
    if (const ShopLineUp* lineUp = shop.GetProperShopLineUp(me.GetAvgPayPrice()))
        shopLineUp = *lineUp;
    recommendedPackageIds.clear();
    for (const PackageShopInfo* package : layout.recommended) recommendedPackageIds.push_back(package->pid);

    // The cells store these callbacks, so they hold the popup weakly: a call after the popup is
    // gone finds nothing and does nothing.
    engine::WeakRef<PopUpProductStore> self(this);
    auto onPackage = [self](const std::string& productId, const PackageShopInfo& row) {
        if (PopUpProductStore* store = self.Get())
            store->OnPackagePurchase(productId, row);
    };
    auto onPack = [self](const ShopGoodsInfo& pack) {
        if (PopUpProductStore* store = self.Get())
            store->OnGoodsPurchase(pack);
    };
    auto onMore = [self] {
        if (PopUpProductStore* store = self.Get())
            store->OnClickMore();
    };
    auto addButtons = [this](engine::GameObject* cell) {
        for (engine::Button* b : cell->GetComponentsInChildren<engine::Button>(true)) buttons.emplace_back(b);
    };
    auto packageCell = [&](engine::GameObject& group, Row& row, const PackageShopInfo& package) {
        // Next moves the row's cursor, so it must be called once per cell and in display order.
        PackageItem* cell = PackageItem::Build(group, {row.Next(kPackageCellWidth), 0});
        const std::string productId = BundlePackageProductId(package.pid);
        cell->SetPackageItem(package, package.pid, productId, PriceOf(productId), onPackage,
                             PackageTag(package.pid));
        addButtons(cell->gameObject());
    };
    auto packRow = [&](engine::GameObject& group, Row& row, const StorePackRow& packs) {
        TwoJewelItemsContainer* cell = TwoJewelItemsContainer::Build(group, {row.Next(kPackCellWidth), 0});
        // Either pack may be null; its price is then not asked for and an empty text is passed
        // along.
        cell->SetItem(packs.first, packs.second, packs.first ? PriceOf(packs.first->PrductID()) : "",
                      packs.second ? PriceOf(packs.second->PrductID()) : "", onPack);
        // Must follow SetItem, which shows the second pack when there is one; SetMoreButton then
        // hides it and puts its own button in that place. With the offer wall available the place
        // holds both an offer-wall button and a smaller more button, otherwise only the more
        // button.
        if (packs.secondIsMore)
            cell->SetMoreButton(onMore, OfferWallInShop() ? std::function<void()>(OpenOfferWall) : nullptr);
        addButtons(cell->gameObject());
    };

    if (engine::GameObject* group = productsGroup.Get()) {
        Row row;
        for (const PackageShopInfo* package : layout.recommended) packageCell(*group, row, *package);
        // The jewel row is left out when it has no pack at all, so no gap appears. The coin row is
        // built in every case.
        if (layout.recommendedGems.first || layout.recommendedGems.second)
            packRow(*group, row, layout.recommendedGems);
        packRow(*group, row, layout.recommendedCoins);
        // FitContentTo reads the page's width from here, so this has to be set before the page is
        // fitted.
        engine::RectTransform::Ensure(group)->set_sizeDelta({row.Width(), kCellHeight});
    }
    if (engine::GameObject* group = allProductsGroup.Get()) {
        Row row;
        for (const PackageShopInfo* package : layout.allPackages) packageCell(*group, row, *package);
        for (const StorePackRow& packs : layout.packRows) packRow(*group, row, packs);
        if (layout.offerWallCell) {
            PackageItemOfferWall* wall =
                PackageItemOfferWall::Build(*group, {row.Next(kPackCellWidth), 0}, OpenOfferWall);
            addButtons(wall->gameObject());
        }
        engine::RectTransform::Ensure(group)->set_sizeDelta({row.Width(), kCellHeight});
    }
    // The first page is the visible one at opening; OnClickMore fits the content again for the
    // other.
    FitContentTo(productsGroup.Get());
}

void PopUpProductStore::FitContentTo(engine::GameObject* group) {
    engine::RectTransform* content = scrollCanvas.Get();
    if (!content || !group)
        return;
    // A page 1000 wide gives content of 1680 and an offset of (1680 - 1000) / 2 = 340. A page 2500
    // wide gives content of 2500 and no offset.
    const float width = engine::RectTransform::Ensure(group)->sizeDelta().x;
    content->set_sizeDelta({std::max(width, kViewSize.x), kCellHeight});
    // A page narrower than the view stands in its middle.
    engine::RectTransform::Ensure(group)->set_anchoredPosition({std::max(0.f, (kViewSize.x - width) / 2), 0});
    // Each page starts scrolled to its left end, whatever the position on the page before.
    content->set_anchoredPosition({0, 0});
}

void PopUpProductStore::PlayPopupInAnimation() {
    StopInAnimation();
    // Paired with TopUI_Restore in OnPopupClosed.
    CurrencyDisplayHooks::TopUI_UpFront();
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.SetTarget(this);
    seq.Append(engine::Tweens::LocalMove(transform(), {0, 0, 0}, kInDuration).SetEase(engine::Ease::OutExpo));
    // Clicks are accepted only once the slide has ended.
    seq.AppendCallback([this] { EnableColliders(); });
    seq.OnComplete([this] { _inAnimation = {}; });
    _inAnimation = seq;
}

PopupSequence PopUpProductStore::PlayPopupOutAnimation() {
    // Comes before the colliders are switched off: the opening slide ends by switching them on,
    // which would let clicks through during the exit.
    StopInAnimation();
    DisableColliders();
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.SetTarget(this);
    seq.Append(engine::Tweens::LocalMove(transform(), outPos, kOutDuration));
    return seq;
}

void PopUpProductStore::OnPopupClosed() {
    CurrencyDisplayHooks::TopUI_Restore();
    DefaultPopup::OnPopupClosed();
    StoreFrontLinks* links = StoreFrontLinks::Instance();
    UserADLimitInfo* limits = UserADLimitInfo::Instance();
    // This placement has its own limit, separate from the one for the cell inside the store, so
    // either can be used up while the other remains.
    if (links && links->showOfferWallSuggest &&
        !(limits && limits->IsLimited(SPEC_AD_ID::OFFER_WALL_CLOSE_SHOP)))
        links->showOfferWallSuggest();
}

// Goes one way: nothing here leads back to the recommended page.
void PopUpProductStore::OnClickMore() {
    if (engine::GameObject* page = productsGroup.Get())
        page->SetActive(false);
    if (engine::GameObject* all = allProductsContainer.Get())
        all->SetActive(true);
    // Sent with the purchase event. ScrollToGoosArea comes through here too, so a store opened at
    // a goods area reports YES without a click on the button.
    strIsClickMore = "YES";
    FitContentTo(allProductsGroup.Get());
}

void PopUpProductStore::ScrollToGoosArea(EnumGoodsType type) {
    OnClickMore();
    // A newer request replaces one still waiting, so two slides do not compete for the content.
    if (_scroll)
        StopCoroutine(_scroll);
    _scroll = StartCoroutine(ScrollRoutine(type));
}

engine::Routine PopUpProductStore::ScrollRoutine(EnumGoodsType type) {
    // As long as the opening slide, so the content moves after the popup has arrived. The
    // references are read only after the wait, since the popup's parts may be gone by then.
    co_await engine::WaitForSeconds(0.5f);
    engine::RectTransform* content = scrollCanvas.Get();
    if (!content)
        co_return;
    // Jewels stand at the start of the packs; the other goods about half way along.
    const float target = type == EnumGoodsType::Gem ? 50.f : -0.5f * content->sizeDelta().x;
    // Ends any scrolling still under way, which would otherwise work against the tween.
    if (auto* scroll = content->transform()->parent()->gameObject()->GetComponent<engine::ScrollRect>())
        scroll->StopMovement();
    // The target is an anchored position but the tween moves the local one; the difference between
    // the two is the constant offset between both measures.
    const float start = content->transform()->localPosition().x - content->anchoredPosition().x;
    engine::Tweens::LocalMoveX(content->transform(), start + target, 0.2f).SetTarget(this);
}

void PopUpProductStore::OnGoodsPurchase(const ShopGoodsInfo& pack) {
    // The amount serves the reports only; what is shown as received comes from the granted counts
    // in the outcome.
    Buy(pack.PrductID(), PurchaseTypeOf(pack.goods_type), pack.amount, "Regular Coin Pack");
}

void PopUpProductStore::OnPackagePurchase(const std::string& productId, const PackageShopInfo& package) {
    Buy(productId, Enum_PurchaseType::package, package.cash, "Bundle Pack");
}

void PopUpProductStore::Buy(const std::string& productId, Enum_PurchaseType type, int32_t amount,
                            const std::string& productType) {
    // Drops further clicks while a purchase runs, and cells whose row has no product id.
    if (_buying || productId.empty())
        return;
    IAPManager* iap = IAPManager::Instance();
    if (!iap)
        return;
    if (!iap->IsReady()) {
        PopUpHelper::PopUpNetworkError();
        // The click itself is not kept: once the manager is ready the player has to click again.
        iap->Initialize();
        return;
    }
    // Set before BuyProduct, because the outcome could arrive inside that call and clears the flag
    // itself.
    _buying = true;
    UILoadingBlocker::Instance()->ShowLoadingBlocker(false);
    engine::WeakRef<PopUpProductStore> self(this);
    const bool started =
        iap->BuyProduct(productId, type, [self, amount, productType](const PurchaseOutcome& outcome) {
            // If the popup is gone when the outcome comes, the blocker still has to be taken down,
            // or it would keep covering the screen. HasInstance avoids creating one just to close
            // it.
            if (PopUpProductStore* store = self.Get())
                store->OnPurchaseOutcome(outcome, amount, productType);
            else if (UILoadingBlocker::HasInstance())
                UILoadingBlocker::Instance()->CloseLoadingBlocker();
        });
    // The flag is still set only if no outcome was delivered during the call; otherwise
    // OnPurchaseOutcome has already cleared it and closed the blocker.
    if (!started && _buying) {
        // Another purchase is still running: this click buys nothing.
        _buying = false;
        UILoadingBlocker::Instance()->CloseLoadingBlocker();
        myLog.LogError("A purchase is still in progress; " + productId + " was not started");
    }
}

void PopUpProductStore::OnPurchaseOutcome(const PurchaseOutcome& outcome, int32_t amount,
                                          const std::string& productType) {
    // Cleared on every outcome, before any return, so a store left open accepts the next click.
    _buying = false;
    if (UILoadingBlocker::HasInstance())
        UILoadingBlocker::Instance()->CloseLoadingBlocker();
    if (outcome.status == PurchaseStatus::StoreFailed) {
        // Nothing was paid: the store stays open for another try.
        myLog.Log("Store purchase failed: " + outcome.productID + " " + outcome.failReason);
        return;
    }
    AppEventManager::AppEvent_PURCHASES(amount, outcome.productID);
    // The facade reports the purchase steps; the store reports what was sold. A jewel or battery
    // fly-in ends with a full refresh of the top bar; without one the bar is refreshed now.
    bool flying = false;
    // One grant may hold several goods, so each kind is tested by itself and kinds with a count of
    // zero show nothing.
    if (outcome.IsGranted()) {
        // The device holds the server's balances already; these show what arrived.
        const int32_t jewels = outcome.GrantedCount(static_cast<int32_t>(EnumGoodsServerIID::Gem));
        const int32_t coins = outcome.GrantedCount(static_cast<int32_t>(EnumGoodsServerIID::Coin));
        const int32_t batteries = outcome.GrantedCount(static_cast<int32_t>(EnumGoodsServerIID::Battery));
        if (jewels > 0) {
            AppEventManager::AppEvent_JEWEL_EARNED(JEWEL_EARNED_BY::Purchased_with_Real_Money, jewels);
            CurrencyDisplayHooks::PlayJewelObtainEffect(jewels);
            flying = true;
        }
        if (batteries > 0) {
            CurrencyDisplayHooks::PlayBatteryObtainEffect(batteries);
            flying = true;
        }
        if (coins > 0) {
            AppEventManager::AppEvent_COIN_EARNED(COIN_EARNED_BY::Purchased_with_Real_Money, coins);
            // The coin fly-in counts up the coins last earned.
            DataManager::MyInfo().LastEarnCoin = coins;
            CurrencyDisplayHooks::ShowCoinEffect();
        }
        AppEventManager::AppEvent_JEWEL_PURCHASED_M(outcome.productID, productType, amount, strIsClickMore);
    } else {
        myLog.Log("Purchase of " + outcome.productID + " not granted now (" +
                  (outcome.status == PurchaseStatus::Undelivered ? std::string("confirmation pending")
                                                                 : "refused: " + outcome.failReason) +
                  ")");
    }
    // A grant of 500 coins alone leaves the flag false, so the bar is refreshed here; 10 jewels
    // and 500 coins set it, and the refresh is left to the jewel fly-in.
    if (!flying)
        CurrencyDisplayHooks::UpdateTopUIInfo();
    Close();
}

// Inactive children are included, so the cells are found even after the more button has hidden
// this page.
std::vector<PackageItem*> PopUpProductStore::RecommendedPackages() const {
    std::vector<PackageItem*> cells;
    if (engine::GameObject* group = productsGroup.Get())
        for (PackageItem* c : group->GetComponentsInChildren<PackageItem>(true)) cells.push_back(c);
    return cells;
}

std::vector<PackageItem*> PopUpProductStore::AllPackages() const {
    std::vector<PackageItem*> cells;
    if (engine::GameObject* group = allProductsGroup.Get())
        for (PackageItem* c : group->GetComponentsInChildren<PackageItem>(true)) cells.push_back(c);
    return cells;
}

std::vector<TwoJewelItemsContainer*> PopUpProductStore::PackRows(bool recommendedPage) const {
    std::vector<TwoJewelItemsContainer*> rows;
    engine::GameObject* group = recommendedPage ? productsGroup.Get() : allProductsGroup.Get();
    if (group)
        for (TwoJewelItemsContainer* r : group->GetComponentsInChildren<TwoJewelItemsContainer>(true))
            rows.push_back(r);
    return rows;
}

// Looks for the separate cell on the full page; an offer-wall entry inside a pack row does not
// count.
bool PopUpProductStore::HasOfferWallCell() const {
    engine::GameObject* group = allProductsGroup.Get();
    return group && group->GetComponentInChildren<PackageItemOfferWall>(true) != nullptr;
}
