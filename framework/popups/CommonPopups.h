#pragma once
// The templates of the framework's own popups, "ErrorPopup", "ExitPopup" and
// "PopUpConnectionLost". A popup library registers them when it wakes, unless the game registered
// its own under those names.
namespace VexaFramework::Popup {

void RegisterCommonPopupTemplates();

// Where a sliding popup waits before it plays in: below the screen, so that it slides up.
float BelowScreenY();

}  // namespace VexaFramework::Popup
