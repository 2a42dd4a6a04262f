/*
 * Connects a popup to the back key and the popup manager: creation registers Close, and closing
 * takes it off before the manager is asked.
 */
#include "framework/popups/PopupBase.h"

#include <typeinfo>

#include "framework/popups/PopupManager.h"
#include "framework/util/TypeName.h"

namespace VexaFramework::Popup {

void PopupBase::Close() {
    RemoveCloseButtonEvent();
    PopupManager::Instance()->ClosePopup(this);
}

void PopupBase::PopupCreated() {
    RegisterCloseButtonEvent(CloseAction(this, &PopupBase::Close));
}

void PopupBase::HideSelf() {
    gameObject()->SetActive(false);
}

void PopupBase::ShowSelf() {
    gameObject()->SetActive(true);
}

std::string PopupBase::PopupClassName() const {
    // typeid on `*this` gives the most derived class, so "A.B.ExitPopup" yields "ExitPopup" even
    // when called through a PopupBase.
    std::string full = DottedTypeName(typeid(*this));
    auto dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace VexaFramework::Popup
