#pragma once
// The time-limited sale's popup (template "PopupSale"): a row of three boxes taken one after
// another (a free box of coins, then two paid packages), a progress of the boxes taken, and a
// final bonus box that opens when all three are taken.
//
// Every grant comes from the server: the free box's coins once the server granted them (the
// amount of the box the server sent), the paid boxes through the purchase facade (the server's
// confirmation carries what it granted), and the bonus from the reward record of the server's
// answer.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/records/SaleRecords.h"
#include "economy/sales/SaleOffer.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/DefaultPopup.h"

class DownloadTexture_Sale;
struct PurchaseOutcome;
struct SalesContext;

class PopupSale : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopupSale";
    static constexpr float ProgressWidth = 900.f;
    static void RegisterTemplate();

    void PopupCreated() override;
    void InitSaleItem();

    void OnClickFreeItem();
    void OnClickItem1() { BuyBox(1); }
    void OnClickItem2() { BuyBox(2); }
    void OnClickGetBonus();

    // The boxes taken, at most 3.
    int32_t TakenCount() const;
    bool BoxShown(int index) const;
    bool BonusOpen() const;

    struct PaidBox {
        SaleOffer::RewardRow rewards;
        VexaFramework::PartRef<engine::Text> price;
        VexaFramework::PartRef<engine::Text> jewels;
        VexaFramework::PartRef<engine::Text> discount;
    };

    std::vector<ExposeList> buyList;
    std::vector<PurchaseList> buyedList;
    ExposeList packageSpoShopInfoFree, packageSpoShopInfo1, packageSpoShopInfo2;
    std::string item1IDStr, item2IDStr;

    std::array<VexaFramework::PartRef<engine::GameObject>, 3> boxes;
    std::array<VexaFramework::PartRef<engine::Button>, 3> boxButtons;
    std::array<PaidBox, 2> paidBoxes;
    VexaFramework::PartRef<engine::Text> freeCoinText;
    VexaFramework::PartRef<engine::RectTransform> progressFill;
    VexaFramework::PartRef<engine::Text> progressText;
    VexaFramework::PartRef<engine::GameObject> blocker;
    VexaFramework::PartRef<engine::GameObject> finalBox;
    VexaFramework::PartRef<engine::Button> bonusButton;
    std::vector<VexaFramework::PartRef<DownloadTexture_Sale>> titleImages, illustImages, tagImages, bgImages;
    std::shared_ptr<SalesContext> context;

private:
    void BuyBox(int index);
    void OnBoxOutcome(int index, const PurchaseOutcome& outcome);
    void TakeBox(int index, int32_t pid);
    void CheckItemObjectAni();
    engine::Routine HideBoxLater(int index);
    engine::Routine OpenFinalBox();

    SaleOffer::Checkout _checkout;
    bool _askingBonus = false;
};
