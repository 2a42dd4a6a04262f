/*
 * Visibility is decided only when `Setup` runs, so a click checks the connection and the store
 * again, as both can change in the meantime.
 */
#include "economy/sales/UILobbyBtnBlackFriday.h"

#include "data/records/GameOptionInfo.h"
#include "economy/sales/SalesContext.h"
#include "economy/store/IAPManager.h"
#include "engine/core/GameObject.h"
#include "framework/popups/PopupLibrary.h"

bool UILobbyBtnBlackFriday::IsOn(int32_t level) {
    return GameOptionInfo::Black_Friday_ON() && level >= GameOptionInfo::Black_Friday_Start_Level();
}

void UILobbyBtnBlackFriday::Setup() {
    gameObject()->SetActive(context && !context->Offline() && IsOn(context->Level()));
}

void UILobbyBtnBlackFriday::OnClick() {
    if (!context)
        return;
    if (context->Offline()) {
        context->ConnectionLost();
        return;
    }
    IAPManager* iap = context->store ? context->store() : nullptr;
    // A store that is not ready ends this click after being asked to start; a null store skips the
    // check and the popup still opens.
    if (iap && !iap->IsReady()) {
        context->ConnectionLost();
        iap->Initialize();
        return;
    }
    if (auto* library = VexaFramework::Popup::PopupLibrary::Instance())
        context->Show(library->PopUpBlackFriday);
}
