/*
 * Puts the icon's callback into the sale system and lets the countdown rewrite the time until 0
 * hides the object. The picture decides which of the two callback slots is used, so the button and
 * the tag can count side by side; a later icon of the same kind replaces the earlier one's
 * callback.
 */
#include "economy/sales/UISaleIcon.h"

#include "data/bundles/DownloadTexture_Sale.h"
#include "economy/sales/SaleSystem.h"
#include "economy/sales/SalesContext.h"
#include "engine/core/GameObject.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/util/GlobalFunctions.h"

void UISaleIcon::SetSaleButton(bool show) {
    gameObject()->SetActive(show);
    if (!show)
        return;
    SaleSystem* sale = SaleSystem::Instance();
    if (!sale)
        return;
    // The sale system may keep the callback longer than the icon lives, so it holds a weak
    // reference and does nothing once the icon is gone.
    engine::WeakRef<UISaleIcon> self(this);
    auto callback = [self](int32_t seconds) {
        if (UISaleIcon* icon = self.Get())
            icon->SetLeagueTimeText(seconds);
    };
    if (DownloadTexture_Sale* icon = iconImage.Get()) {
        icon->gameObject()->SetActive(!sale->GetIconImageUrl().empty());
        icon->SetImage(sale->GetIconImageUrl());
        sale->RegActionbutton(callback);
    } else {
        sale->RegAction(callback);
    }
    // Shows the time before the first tick; with no seconds left this hides the object again.
    if (context)
        SetLeagueTimeText(sale->GetSaleRemainSeconds(context->Now()));
}

void UISaleIcon::SetLeagueTimeText(int32_t seconds) {
    if (seconds <= 0) {
        gameObject()->SetActive(false);
        return;
    }
    if (engine::Text* text = timeText.Get())
        text->set_text(VexaFramework::GlobalFunctions::GetTimeString(seconds));
}

void UISaleIcon::OnClickSaleIcon() {
    if (!context)
        return;
    if (context->Offline()) {
        context->ConnectionLost();
        return;
    }
    if (auto* library = VexaFramework::Popup::PopupLibrary::Instance())
        context->Show(library->PopupSale);
}
