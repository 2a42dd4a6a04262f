/*
 * Adds the sale controls to a main screen that is already built, and gives that screen and the
 * entry popups their answers about sales. One SalesContext is shared by the sale test and the four
 * buttons, so they judge by the same level and clock source. Each button gets its context and its
 * child widgets before its setup call runs. The sale button needs the main screen's own button
 * object, and the other three need its left column; where one is absent, its part is left out.
 */
#include "meta/lobby/LobbySalesButtons.h"

#include "data/bundles/DownloadTexture_Sale.h"
#include "data/bundles/LocalizationText.h"
#include "economy/live/ContentsData.h"
#include "economy/sales/LobbyStaterPackButton.h"
#include "economy/sales/SaleSystem.h"
#include "economy/sales/SalesContext.h"
#include "economy/sales/UILobbyBtnBlackFriday.h"
#include "economy/sales/UILobbyBtnSpecialOffer.h"
#include "economy/sales/UISaleIcon.h"
#include "economy/sales/UIXmas2020SaleAlertIcon.h"
#include "engine/core/GameObject.h"
#include "framework/popups/PopupLayout.h"
#include "meta/lobby/InitialPopUpSequenceController.h"
#include "meta/lobby/UILobbyMain.h"

using namespace VexaFramework::Popup;

namespace {

engine::Text* TimeText(engine::GameObject& button) {
    // A countdown of days ("33D08:11:29") is the longest: the text shrinks to stay on its button.
    engine::Text* text = BuildText(button, "Time", "", {0, 0}, {120, 36}, 20, {1, 1, 1, 1});
    // The text lies over the button, so it must not be a raycast target, or it would take the taps
    // meant for the button.
    text->raycastTarget = false;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 8;
    text->resizeTextMaxSize = 20;
    return text;
}

}  // namespace

void LobbySalesButtons::Build(UILobbyMain& main, InitialPopUpSequenceController* entryPopups) {
    std::shared_ptr<SalesContext> context = SalesContext::Live();
    // Holds a share of the context and looks the sale system up on every call, so the answer
    // follows the player's level and the time. Without a sale system the answer is no.
    auto canShowSale = [context] {
        SaleSystem* sale = SaleSystem::Instance();
        return sale && sale->IsAbleToShowSale(context->Level(), context->Now());
    };
    main.features.isAbleToShowSale = canShowSale;
    if (entryPopups) {
        // LobbyScene reads these features later, in CheckSalePopup. A play count of 0, given when
        // there is no sale system, keeps its sale popup from showing.
        entryPopups->features.IsAbleToShowSale = canShowSale;
        entryPopups->features.GetSalePlayCount = [] {
            SaleSystem* sale = SaleSystem::Instance();
            return sale ? sale->GetSalePlayCount() : 0;
        };
        entryPopups->features.IsBlackFridaySessionPopUp = [] {
            ContentsData* live = ContentsData::Instance();
            return live && live->IsBlackFridaySessionPopUp;
        };
    }

    // The sale button: its countdown, the sale's icon picture and the seasonal alert.
    if (engine::GameObject* button = main.saleButton.Get()) {
        auto* icon = button->AddComponent<UISaleIcon>();
        icon->context = context;
        icon->timeText = TimeText(*button);
        engine::Image* picture = BuildImage(*button, "SaleIcon", "", {0, 0}, {110, 110}, {1, 1, 1, 1});
        picture->raycastTarget = false;
        icon->iconImage = picture->gameObject()->AddComponent<DownloadTexture_Sale>();
        engine::Image* alert =
            BuildImage(*button, "XmasAlert", "ui_icon_new", {55, 55}, {44, 44}, {0.2f, 0.75f, 0.3f, 1});
        alert->raycastTarget = false;
        alert->gameObject()->AddComponent<UIXmas2020SaleAlertIcon>();
        if (auto* b = button->GetComponent<engine::Button>())
            b->onClick.AddListener(icon, [icon] { icon->OnClickSaleIcon(); });
        // Called last, once the sale test is installed and the icon has its context, time text and
        // picture.
        main.SetSaleButton();
    }

    engine::RectTransform* column = main.lobbyLeftContentsButton.Get();
    // Without the column the three buttons below are not made; the sale button and the feature
    // answers are already in place.
    if (!column)
        return;
    engine::GameObject& inner = *column->gameObject();
    engine::Button* offer =
        main.AddFeatureButton(inner, "SpecialOfferButton", LocalizationText::GetText("UI_Lobby_SpecialOffer"),
                              {170, 160}, {0.95f, 0.55f, 0.2f, 1});
    auto* offerButton = offer->gameObject()->AddComponent<UILobbyBtnSpecialOffer>();
    offerButton->context = context;
    offerButton->txtTime = TimeText(*offer->gameObject());
    engine::Image* fx = BuildImage(*offer->gameObject(), "Attention", "ui_badge_sale", {55, 55}, {44, 44},
                                   {1, 0.85f, 0.2f, 1});
    fx->raycastTarget = false;
    // The badge starts hidden and is handed over as `anim`; nothing in this function shows it
    // again.
    fx->gameObject()->SetActive(false);
    offerButton->anim = fx->gameObject();
    offer->onClick.AddListener(offerButton, [offerButton] { offerButton->OnClick(); });
    // Setup comes after the context, the time text and the badge are assigned; a new field the
    // button depends on belongs above this call.
    offerButton->Setup();

    engine::Button* starter =
        main.AddFeatureButton(inner, "StarterPackButton", LocalizationText::GetText("UI_Lobby_StarterPack"),
                              {170, 0}, {0.3f, 0.7f, 0.45f, 1});
    auto* starterButton = starter->gameObject()->AddComponent<LobbyStaterPackButton>();
    starterButton->context = context;
    starterButton->txtTime = TimeText(*starter->gameObject());
    starter->onClick.AddListener(starterButton, [starterButton] { starterButton->PopUpStarterPack(); });
    starterButton->Setup();

    engine::Button* blackFriday =
        main.AddFeatureButton(inner, "BlackFridayButton", LocalizationText::GetText("UI_Lobby_BlackFriday"),
                              {170, -160}, {0.12f, 0.12f, 0.14f, 1});
    auto* blackFridayButton = blackFriday->gameObject()->AddComponent<UILobbyBtnBlackFriday>();
    blackFridayButton->context = context;
    blackFriday->onClick.AddListener(blackFridayButton,
                                     [blackFridayButton] { blackFridayButton->OnClick(); });
    blackFridayButton->Setup();
}
