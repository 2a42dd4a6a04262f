#pragma once
// The testers' drivers' one question about the popup stack: is the popup on top a popup of this
// class (or one made from it)? Null when it is not, or when no popup shows.
//
//   if (auto* share = TopPopupAs<PopUpEpisodeShare>()) share->Share();
#include "framework/popups/PopupManager.h"

template <class T>
T* TopPopupAs() {
    VexaFramework::Popup::PopupManager* popups = VexaFramework::Popup::PopupManager::Instance();
    // A driver presses the very buttons of one screen (the share popup's share, the reward box's
    // claim), which no popup role names: the class itself is what it asks for.
    return popups ? dynamic_cast<T*>(popups->currentPopup()) : nullptr;
}
