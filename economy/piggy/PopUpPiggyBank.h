#pragma once
// The piggy-bank popup (template "PopUpPiggyBank"): the jewels saved against the piggy's capacity,
// three pigs (empty, saving, full), the store price and the discount. Only a full piggy can be
// bought: the purchase goes through the purchase facade with the product the server's record
// names (its `pid`), and the jewels granted are the server's (the piggy's record), shown with
// the lobby's jewel fly-in; the piggy is then empty until the next record.
//
//   PopUpPiggyBank::Show();   // after the active popup
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/events/Signal.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/util/PartRef.h"

struct PurchaseOutcome;

class PopUpPiggyBank : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpPiggyBank";
    static void RegisterTemplate();
    static PopUpPiggyBank* Show();

    void Start() override;
    // Lays the popup out from the piggy's record.
    void InIt();
    void SetCount();
    void SetPrice();
    void Buy();
    void ShowInfoPanel();
    void HideInfoPanel();
    // The product that sells the current piggy (from the record's `pid`).
    std::string GetProduct() const;

    VexaFramework::PartRef<engine::Button> btnBuyActive, btnBuyInactive;
    VexaFramework::PartRef<engine::GameObject> infoPanel, fullNotice;
    std::vector<VexaFramework::PartRef<engine::GameObject>> pigIcons;
    VexaFramework::PartRef<engine::Text> txtCount, txtPrice, txtPriceInactive, txtDiscount;

private:
    void OnPurchase(const PurchaseOutcome& outcome);

    bool _buying = false;
    VexaFramework::Connection _dataChange;
};
