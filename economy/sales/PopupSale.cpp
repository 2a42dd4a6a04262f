/*
 * Runs a sale of three boxes, one free and two paid, whose last taken box opens a final bonus.
 * InitSaleItem copies the offers and the taken list from SaleSystem and paints the popup from
 * them. The free request and the checkout both end in TakeBox on success, which records the box,
 * hides it and moves the progress on. In buyList, boxes and boxButtons index 0 is the free box and
 * 1 and 2 are the paid ones, while paidBoxes starts at 0 for the first paid box.
 */
#include "economy/sales/PopupSale.h"

#include <algorithm>

#include "data/bundles/DownloadTexture_Sale.h"
#include "data/bundles/LocalizationText.h"
#include "economy/CurrencyDisplayHooks.h"
#include "economy/RewardGrant.h"
#include "economy/live/ContentsData.h"
#include "economy/sales/SaleOffer.h"
#include "economy/sales/SaleSystem.h"
#include "economy/sales/SalesContext.h"
#include "economy/store/IAPManager.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"
#include "net/NetworkMessageFunctions.h"

using VexaFramework::Network::Enum_PurchaseType;
using VexaFramework::Network::NetworkMessageFunctions;
using namespace VexaFramework::Popup;

namespace {

const engine::Color kInk{0.2f, 0.16f, 0.14f, 1};

DownloadTexture_Sale* SaleImage(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                                engine::Vector2 size) {
    engine::Image* image = BuildImage(parent, name, "", position, size, {1, 1, 1, 0.9f});
    // These pictures are decoration and must not catch taps meant for the buttons around them.
    image->raycastTarget = false;
    return image->gameObject()->AddComponent<DownloadTexture_Sale>();
}

// Registers the box's background in bgImages, through which InitSaleItem later loads the sale's
// picture. The final box's frame is built without this helper and so keeps its plain art.
engine::GameObject* BoxFrame(engine::GameObject& panel, const std::string& name, engine::Vector2 position,
                             engine::Vector2 size, engine::Color color, PopupSale& popup) {
    engine::Image* frame = BuildImage(panel, name, "ui_sale_box", position, size, color);
    popup.bgImages.emplace_back(SaleImage(*frame->gameObject(), "BoxBackground", {0, 0}, size));
    return frame->gameObject();
}

void BuildPopupSale(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_Sale_Title"),
                                              .message = "",
                                              .buttons = {},
                                              .panelSize = {1800, 800},
                                              .titleBarColor = {0.8f, 0.22f, 0.24f, 1}});
    auto* popup = root.AddComponent<PopupSale>();
    popup->startPos = {0, BelowScreenY(), 0};
    popup->context = SalesContext::Live();
    engine::GameObject& panel = *frame.panel;
    popup->titleImages.emplace_back(SaleImage(panel, "TitleImage", {0, 330}, {700, 110}));
    popup->illustImages.emplace_back(SaleImage(panel, "Background", {0, 0}, {1760, 760}));
    popup->tagImages.emplace_back(SaleImage(panel, "SymbolLeft", {-800, 320}, {120, 120}));
    popup->tagImages.emplace_back(SaleImage(panel, "SymbolRight", {800, 320}, {120, 120}));

    // The progress of the boxes taken.
    engine::Image* track = BuildImage(panel, "ProgressTrack", "ui_progress_bg", {-150, 250},
                                      {PopupSale::ProgressWidth, 36}, {0.3f, 0.2f, 0.15f, 0.35f});
    engine::Image* fill = BuildImage(*track->gameObject(), "ProgressFill", "ui_progress_fill", {0, 0},
                                     {0, 36}, {0.95f, 0.75f, 0.2f, 1});
    engine::RectTransform* fillRect = fill->rectTransform();
    // Anchors and pivot sit at the middle of the left edge, so changing the width alone makes the
    // bar grow to the right from the start of the track.
    fillRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    fillRect->set_pivot({0, 0.5f});
    fillRect->set_anchoredPosition({0, 0});
    popup->progressFill = fillRect;
    popup->progressText = BuildText(panel, "ProgressText", "0/3", {-150, 250}, {200, 40}, 30, {1, 1, 1, 1});

    // The free box: coins.
    engine::GameObject* free =
        BoxFrame(panel, "FreeBox", {-720, -60}, {300, 520}, {0.55f, 0.8f, 0.55f, 1}, *popup);
    BuildText(*free, "Label", LocalizationText::GetText("UI_Sale_Free"), {0, 200}, {280, 60}, 40, kInk);
    BuildImage(*free, "CoinIcon", "ui_icon_coin", {0, 40}, {140, 140}, {0.98f, 0.8f, 0.2f, 1});
    popup->freeCoinText = BuildText(*free, "CoinText", "", {0, -80}, {280, 60}, 44, kInk);
    engine::Button* freeButton =
        BuildLabelButton(*free, "FreeButton", LocalizationText::GetText("UI_Sale_Get"), {0, -195}, {240, 90},
                         {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    popup->boxes[0] = free;
    popup->boxButtons[0] = freeButton;
    popup->buttons.emplace_back(freeButton);
    freeButton->onClick.AddListener(popup, [popup] { popup->OnClickFreeItem(); });

    // Two paid packages.
    for (int i = 0; i < 2; ++i) {
        // The two boxes stand at x = -290 and 180; being 440 wide, they leave a gap of 30.
        engine::GameObject* box = BoxFrame(panel, "PaidBox" + std::to_string(i + 1), {-290 + 470.f * i, -60},
                                           {440, 520}, {0.98f, 0.86f, 0.6f, 1}, *popup);
        PopupSale::PaidBox& paid = popup->paidBoxes[static_cast<size_t>(i)];
        paid.jewels = BuildText(*box, "JewelText", "", {-40, 205}, {300, 56}, 40, kInk);
        engine::Image* tag =
            BuildImage(*box, "DiscountTag", "ui_badge_sale", {160, 215}, {120, 70}, {0.9f, 0.25f, 0.25f, 1});
        paid.discount = BuildText(*tag->gameObject(), "Text", "", {0, 0}, {120, 60}, 30, {1, 1, 1, 1});
        std::array<engine::Vector2, 6> grid;
        // Three columns at -135, 0 and 135, in rows at 95 and -50. Slot 4, for example, has 4 % 3
        // = 1 and lands at (0, -50).
        for (size_t s = 0; s < grid.size(); ++s)
            grid[s] = {-135 + 135.f * static_cast<float>(s % 3), s < 3 ? 95.f : -50.f};
        paid.rewards = SaleOffer::RewardRow::Build(*box, "Slot", grid);
        // `i` is captured by value, since a tap comes long after the loop has ended.
        engine::Button* buy =
            SaleOffer::BuildBuyButton(*popup, *box, "BuyButton" + std::to_string(i + 1), {0, -195}, {300, 90},
                                      {0.33f, 0.55f, 0.86f, 1}, paid.price, [popup, i] {
                                          if (i == 0)
                                              popup->OnClickItem1();
                                          else
                                              popup->OnClickItem2();
                                      });
        // Shifted by one because the free box holds index 0.
        popup->boxes[static_cast<size_t>(i) + 1] = box;
        popup->boxButtons[static_cast<size_t>(i) + 1] = buy;
    }

    // The final box and the blocker over it.
    engine::Image* finalFrame =
        BuildImage(panel, "FinalBoxFrame", "ui_sale_box", {720, -60}, {260, 520}, {0.75f, 0.6f, 0.9f, 1});
    BuildText(*finalFrame->gameObject(), "Label", LocalizationText::GetText("UI_Sale_Bonus"), {0, 200},
              {240, 60}, 36, kInk);
    // A child of the frame, so switching the final box off leaves the frame and its label in view.
    engine::Image* finalBox = BuildImage(*finalFrame->gameObject(), "FinalBox", "ui_sale_reward_box", {0, 0},
                                         {220, 300}, {0.95f, 0.8f, 0.3f, 1});
    engine::Button* bonus =
        BuildLabelButton(*finalBox->gameObject(), "BonusButton", LocalizationText::GetText("UI_Sale_Open"),
                         {0, -195}, {200, 90}, {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    popup->finalBox = finalBox->gameObject();
    popup->bonusButton = bonus;
    // As large as the whole frame, and a sibling of the final box, so either can be switched
    // without the other.
    engine::Image* lock = BuildImage(*finalFrame->gameObject(), "Blocker", "ui_lock", {0, 0}, {260, 520},
                                     {0.1f, 0.1f, 0.1f, 0.55f});
    BuildText(*lock->gameObject(), "Text", LocalizationText::GetText("UI_Sale_Locked"), {0, 0}, {240, 120},
              30, {1, 1, 1, 1});
    popup->blocker = lock->gameObject();
    popup->buttons.emplace_back(bonus);
    bonus->onClick.AddListener(popup, [popup] { popup->OnClickGetBonus(); });

    SaleOffer::BuildCloseButton(*popup, panel, {850, 350});
}

}  // namespace

void PopupSale::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildPopupSale);
}

void PopupSale::PopupCreated() {
    DefaultPopup::PopupCreated();
    // Set before InitSaleItem, so the flag is raised even when there is no sale and the popup
    // closes at once.
    if (ContentsData* live = ContentsData::Instance())
        live->IsBlackFridaySessionPopUp = true;
    InitSaleItem();
}

void PopupSale::InitSaleItem() {
    SaleSystem* sale = SaleSystem::Instance();
    const std::vector<ExposeList>* list = sale ? sale->GetBuyList() : nullptr;
    // Rows 0 to 2 are read without further checks below, so a shorter list must end here.
    if (!list || list->size() < 3) {
        myLog.LogError("no sale to show");
        Close();
        return;
    }
    // Both lists are copied, so the popup keeps its own state and TakeBox can extend buyedList; a
    // null taken list counts as empty.
    buyList = *list;
    buyedList = sale->GetBuyedList() ? *sale->GetBuyedList() : std::vector<PurchaseList>{};
    // Hidden first in every case; the last step of this method shows it again when all three boxes
    // are taken.
    if (engine::GameObject* box = finalBox.Get())
        box->SetActive(false);
    // A picture the sale names no address for is left out, so the popup's own art shows.
    auto load = [](std::vector<VexaFramework::PartRef<DownloadTexture_Sale>>& images,
                   const std::string& url) {
        for (auto& image : images)
            if (DownloadTexture_Sale* picture = image.Get()) {
                picture->gameObject()->SetActive(!url.empty());
                picture->SetImage(url);
            }
    };
    load(titleImages, sale->GetTitleImageUrl());
    load(illustImages, sale->GetIllustImageUrl());
    load(tagImages, sale->GettagImageUrl());
    load(bgImages, sale->GetBGImageUrl());
    // A taken list of 4 entries would raise the lock here, but TakenCount caps it at 3 and the end
    // of the method lowers the lock again.
    if (engine::GameObject* lock = blocker.Get())
        lock->SetActive(buyedList.size() != 3);

    for (size_t i = 0; i < 3; ++i) {
        const ExposeList& row = buyList[i];
        // Offers and purchases are matched by pid. A taken box is hidden, yet its texts and ids
        // are still filled in below.
        const bool taken = std::any_of(buyedList.begin(), buyedList.end(),
                                       [&](const PurchaseList& p) { return p.pay_id == row.pid; });
        if (engine::GameObject* box = boxes[i].Get())
            box->SetActive(!taken);
        if (i == 0) {
            // OnClickFreeItem grants from this copy, so the coins added equal the number shown
            // here.
            packageSpoShopInfoFree = row;
            if (engine::Text* text = freeCoinText.Get())
                text->set_text(std::to_string(row.bundle_1_cnt));
            continue;
        }
        // Row 1 fills paidBoxes[0] and row 2 fills paidBoxes[1].
        PaidBox& paid = paidBoxes[i - 1];
        // The store knows the box by this prefixed name, while the taken lists know it by its pid.
        const std::string productId = "vd_" + row.name;
        (i == 1 ? item1IDStr : item2IDStr) = productId;
        (i == 1 ? packageSpoShopInfo1 : packageSpoShopInfo2) = row;
        // Only the first six bundle pairs are shown (and granted).
        const std::array<SaleOffer::Reward, 8> bundles = SaleOffer::BundlePairs(row);
        paid.rewards.ShowInPlace(std::span(bundles).first(6));
        if (engine::Text* text = paid.price.Get())
            text->set_text(SaleOffer::PriceText(context.get(), productId));
        if (engine::Text* text = paid.jewels.Get())
            text->set_text(SaleOffer::JewelText(row.cash));
        if (engine::Text* text = paid.discount.Get())
            text->set_text(row.discountrate_tag + "%");
    }
    // With one box taken the bar gets a third of ProgressWidth and the text reads "1/3"; with none
    // the width is 0.
    const int32_t n = TakenCount();
    if (engine::RectTransform* fill = progressFill.Get())
        fill->set_sizeDelta({ProgressWidth * static_cast<float>(n) / 3.f, fill->sizeDelta().y});
    if (engine::Text* text = progressText.Get())
        text->set_text(std::to_string(n) + "/3");
    // A popup made after the third box was taken opens straight into this state, without the delay
    // that OpenFinalBox adds.
    if (n > 2) {
        if (engine::GameObject* lock = blocker.Get())
            lock->SetActive(false);
        if (engine::GameObject* box = finalBox.Get())
            box->SetActive(true);
    }
}

// Counts entries in the taken list, whether or not they match a row on show. The cap keeps the bar
// inside its track and the text at "3/3" at most.
int32_t PopupSale::TakenCount() const {
    return static_cast<int32_t>(std::min<size_t>(buyedList.size(), 3));
}

// `index` must be 0 to 2. A box just taken still counts as shown for the second that HideBoxLater
// waits.
bool PopupSale::BoxShown(int index) const {
    engine::GameObject* box = boxes[static_cast<size_t>(index)].Get();
    return box && box->activeSelf();
}

// Tells whether the final box is on show, which comes 0.3 s after the third box is taken, not at
// the same moment.
bool PopupSale::BonusOpen() const {
    engine::GameObject* box = finalBox.Get();
    return box && box->activeSelf();
}

// The shared end of every successful take. The pid must be in buyedList before CheckItemObjectAni
// runs, because the progress is counted from that list.
void PopupSale::TakeBox(int index, int32_t pid) {
    // A pid already listed is not added twice, so one box cannot move the progress by two.
    if (std::none_of(buyedList.begin(), buyedList.end(),
                     [pid](const PurchaseList& p) { return p.pay_id == pid; }))
        buyedList.push_back({pid});
    // SaleSystem is told too, as the next popup takes its list from there; just the new entry is
    // passed, not the whole list.
    if (SaleSystem* sale = SaleSystem::Instance())
        sale->SetPurchaseList({pid});
    // The box stays visible for a second while the progress below changes at once.
    StartCoroutine(HideBoxLater(index));
    CheckItemObjectAni();
}

void PopupSale::OnClickFreeItem() {
    engine::Button* button = boxButtons[0].Get();
    // Disabled before the request goes out, so a second tap cannot send another while the answer
    // is pending. Only a refusal enables it again; after a grant it stays off until the box is
    // hidden.
    if (button)
        button->set_interactable(false);
    // The answer may come after the popup is gone, so the callback holds a weak reference instead
    // of `this`.
    engine::WeakRef<PopupSale> self(this);
    NetworkMessageFunctions::Net_SaleFree_Get([self](bool granted) {
        PopupSale* popup = self.Get();
        if (!popup)
            return;
        if (!granted) {
            if (engine::Button* b = popup->boxButtons[0].Get())
                b->set_interactable(true);
            return;
        }
        const ExposeList& free = popup->packageSpoShopInfoFree;
        // The server granted this box's coins: the device adds the same amount.
        RewardGrant::Apply(1000, free.bundle_1_cnt);
        // Must follow Apply, or the refreshed display would still read the old amount.
        CurrencyDisplayHooks::UpdateTopUIInfo();
        popup->TakeBox(0, free.pid);
    });
}

// `index` must be 1 or 2: the choice of product treats anything but 1 as the second paid box. The
// box's own button goes to the checkout along with the outcome handler.
void PopupSale::BuyBox(int index) {
    const std::string& productId = index == 1 ? item1IDStr : item2IDStr;
    _checkout.Buy(
        *this, context, productId, Enum_PurchaseType::package,
        [this, index](const PurchaseOutcome& outcome) { OnBoxOutcome(index, outcome); },
        boxButtons[static_cast<size_t>(index)].Get());
}

// Unlike the single-package popups, no outcome closes this one, since other boxes may still be
// open to take. Granted and Undelivered both move the progress on; the two failures leave it as it
// was.
void PopupSale::OnBoxOutcome(int index, const PurchaseOutcome& outcome) {
    const ExposeList& row = index == 1 ? packageSpoShopInfo1 : packageSpoShopInfo2;
    switch (outcome.status) {
        case PurchaseStatus::Granted: {
            myLog.Log(" 구매 성공 ");
            // The device holds the server's grant already; the effect shows the jewels that came.
            SaleOffer::ShowGrant(outcome);
            TakeBox(index, row.pid);
            return;
        }
        case PurchaseStatus::Undelivered:
            // Paid: the server counts the box when the confirmation reaches it; the goods come
            // with its answer.
            myLog.Log(
                "Net_Purchase_HardCurrency 전송 실패. 처리는 해아함. 온라인 되면 자동으로 서버로 재시도 함.");
            TakeBox(index, row.pid);
            return;
        // Neither case takes the box, so its button is enabled again for another try.
        case PurchaseStatus::Refused:
        case PurchaseStatus::StoreFailed:
            myLog.Log(" 구매 실패 ");
            if (engine::Button* b = boxButtons[static_cast<size_t>(index)].Get())
                b->set_interactable(true);
            return;
    }
}

// Repaints the bar and the text after a take, by the same sum as InitSaleItem: two boxes give two
// thirds of ProgressWidth and "2/3".
void PopupSale::CheckItemObjectAni() {
    const int32_t n = TakenCount();
    if (engine::RectTransform* fill = progressFill.Get())
        fill->set_sizeDelta({ProgressWidth * static_cast<float>(n) / 3.f, fill->sizeDelta().y});
    if (engine::Text* text = progressText.Get())
        text->set_text(std::to_string(n) + "/3");
    if (n > 2) {
        if (engine::GameObject* lock = blocker.Get())
            lock->SetActive(false);
        // On the third take the lock goes at once, the final box appears after 0.3 s and the taken
        // box disappears after 1 s.
        StartCoroutine(OpenFinalBox());
    }
}

engine::Routine PopupSale::HideBoxLater(int index) {
    co_await engine::WaitForSeconds(1.f);
    // The box is looked up after the wait, not before, because the reference may have emptied in
    // the meantime.
    if (engine::GameObject* box = boxes[static_cast<size_t>(index)].Get())
        box->SetActive(false);
}

engine::Routine PopupSale::OpenFinalBox() {
    co_await engine::WaitForSeconds(0.3f);
    if (engine::GameObject* box = finalBox.Get())
        box->SetActive(true);
    co_await engine::WaitForSeconds(0.1f);
}

void PopupSale::OnClickGetBonus() {
    // The count is tested here as well as by the box's visibility, so no request leaves before
    // three boxes are taken. _askingBonus holds back further taps while one request is pending.
    if (_askingBonus || TakenCount() < 3)
        return;
    _askingBonus = true;
    engine::WeakRef<PopupSale> self(this);
    NetworkMessageFunctions::Net_SaleExtra_Get(
        [self](const std::optional<VexaFramework::Network::NetSaleExtraReardData>& reward) {
            PopupSale* popup = self.Get();
            // Cleared for a failed answer too, so the player can ask again in the popup, which
            // then stays open.
            if (popup)
                popup->_askingBonus = false;
            // From here the reward is applied even if the popup has gone; the popup is needed just
            // for its flag and for closing.
            if (!reward)
                return;
            // The reward the server granted, as its record names it.
            RewardGrant::Apply(reward->reward_id, reward->reward_cnt);
            // Jewels get their own effect with the amount granted; any other reward just refreshes
            // the top display.
            if (reward->reward_id == 1001)
                CurrencyDisplayHooks::PlayJewelObtainEffect(reward->reward_cnt);
            else
                CurrencyDisplayHooks::UpdateTopUIInfo();
            if (popup)
                popup->Close();
        });
}
