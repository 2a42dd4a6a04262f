/*
 * Opens shared popups by way of the scene's popup library: each shortcut names a library slot, and
 * ShowSlot reads the template name from it and passes that to the popup manager. Two shortcuts
 * first compare the current popup's class name to avoid opening a duplicate.
 */
#include "framework/popups/PopUpHelper.h"

#include <string>

#include "framework/popups/IProductStorePopup.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/services/SharedLog.h"

using VexaFramework::Popup::PopupBase;
using VexaFramework::Popup::PopupLibrary;
using VexaFramework::Popup::PopupManager;

namespace {

bool CurrentIs(const char* className) {
    PopupBase* current = PopupManager::Instance()->currentPopup();
    return current && current->PopupClassName() == className;
}

// Takes a pointer to a library member, so the slot is read only once a library is known to exist.
// Gives null when there is none.
engine::GameObject* ShowSlot(std::string PopupLibrary::*slot, bool showAfterActiveIsClosed) {
    PopupLibrary* library = PopupLibrary::Instance();
    if (!library) {
        VexaFramework::SharedLog::Error("No popup library in this scene: can't show a popup");
        return nullptr;
    }
    return PopupManager::Instance()->ShowPopup(library->*slot, showAfterActiveIsClosed, false, false, nullptr,
                                               true);
}

}  // namespace

void PopUpHelper::PopUpNetworkError() {
    if (CurrentIs(ConnectionLostClass))
        return;
    ShowSlot(&PopupLibrary::PopUpConnectionLost, false);
}

void PopUpHelper::PopUpAdWaiting() {
    ShowSlot(&PopupLibrary::PopupRewardADWait, false);
}

void PopUpHelper::PopUpNotEnoughCoin() {
    ShowSlot(&PopupLibrary::PopUpNotEnoughCoin, false);
}

void PopUpHelper::PopUpJewelStore(EnumGoodsType goodsType, bool moveToGoodsArea,
                                  bool showAfterActiveIsClosed) {
    // Returns before any scrolling, so a store that is already current stays where it is, whatever
    // goodsType asks for.
    if (CurrentIs(ProductStoreClass))
        return;
    engine::GameObject* store = ShowSlot(&PopupLibrary::PopUpJewelStore, showAfterActiveIsClosed);
    if (!store || !moveToGoodsArea)
        return;
    // Looked up by interface, which keeps this code independent of the store's popup class.
    if (auto* scroller = store->GetComponent<IProductStorePopup>()) {
        scroller->ScrollToGoosArea(goodsType);
    } else {
        VexaFramework::SharedLog::Error("The store popup can't scroll to a goods area");
    }
}
