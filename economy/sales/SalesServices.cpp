/*
 * Connects the sales to the rest of the game at three moments. At start-up the popups' templates
 * are registered and the payment manager's store road receives functions that it calls later;
 * these look up the library, the context and the sale system only when they run. Once the login
 * reply is applied, the sale starts from it and the period flag is set. When the login scene
 * starts, a notice is built that decides by its date whether it stays visible.
 */
#include "economy/sales/SalesServices.h"

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "economy/PaymentManager.h"
#include "economy/sales/PopUpBlackFriday.h"
#include "economy/sales/PopUpStaterPack.h"
#include "economy/sales/PopupSale.h"
#include "economy/sales/PopupSpecialOffer.h"
#include "economy/sales/SaleSystem.h"
#include "economy/sales/SalesContext.h"
#include "economy/sales/StartDateNotifyer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"

using VexaFramework::Popup::PopupLibrary;

void SalesServices::RegisterTemplates() {
    PopupSale::RegisterTemplate();
    PopupSpecialOffer::RegisterTemplate();
    PopUpStaterPack::RegisterTemplate();
    PopUpBlackFriday::RegisterTemplate();
}

void SalesServices::Install() {
    RegisterTemplates();
    PaymentManager* payment = PaymentManager::Instance();
    if (!payment)
        return;
    PaymentManager::StoreRoad& road = payment->storeRoad;
    road.canOfferStarterPack = [] { return DataManager::Instance()->IsAbleToOpenStarterPack(); };
    // `onClosed` carries the road onward: it runs when the popup closes, or at once when no popup
    // could be made, so a missing library or template does not leave the caller waiting.
    road.showStarterPack = [](std::function<void()> onClosed) {
        PopupLibrary* library = PopupLibrary::Instance();
        engine::GameObject* made =
            library ? SalesContext::Live()->Show(library->PopUpStaterPack, true) : nullptr;
        auto* popup = made ? made->GetComponent<DefaultPopup>() : nullptr;
        if (popup)
            popup->SetPopupClosedAction(std::move(onClosed));
        else if (onClosed)
            onClosed();
    };
    road.canShowSale = [] {
        std::shared_ptr<SalesContext> context = SalesContext::Live();
        SaleSystem* sale = SaleSystem::Instance();
        return sale && sale->IsAbleToShowSale(context->Level(), context->Now());
    };
    road.showSale = [] {
        if (PopupLibrary* library = PopupLibrary::Instance())
            SalesContext::Live()->Show(library->PopupSale, true);
    };
}

void SalesServices::OnLoginAnswered() {
    SaleSystem* sale = SaleSystem::Instance();
    if (!sale)
        return;
    std::shared_ptr<SalesContext> context = SalesContext::Live();
    // The record is passed by address, so it has to outlive the sale system's use of it. This call
    // comes before `UpdateSalePeriod`, because the show rule depends on the record and end time
    // set here.
    sale->InitSaleSystem(&DataManager::UserInfo().ev_saleInfo, context->Now());
    sale->UpdateSalePeriod(context->Level(), context->Now());
}

void SalesServices::OnLoginSceneStart() {
    engine::GameObject* canvas = engine::World::Current().Find("LoginCanvas");
    // A notice that is already under the canvas ends the call, so starting the scene again adds no
    // second one.
    if (!canvas || canvas->transform().Find("BlackFridayStartDate"))
        return;
    engine::GameObject* notice = engine::GameObject::Create("BlackFridayStartDate", canvas);
    engine::RectTransform::Ensure(notice)->set_anchoredPosition({0, -430});
    VexaFramework::Popup::BuildText(*notice, "Text", LocalizationText::GetText("UI_BlackFriday_Notice"),
                                    {0, 0}, {900, 60}, 36, {0.95f, 0.85f, 0.4f, 1});
    auto* notifier = notice->AddComponent<StartDateNotifyer>();
    // The notifier's `Start` reads this date, so it has to be set before `Start` runs.
    notifier->expireDate = BlackFridayStartDate;
}
