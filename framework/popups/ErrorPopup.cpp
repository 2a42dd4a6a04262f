/*
 * Fills in the message if its label exists; the closed action is replaced either way.
 */
#include "framework/popups/ErrorPopup.h"

void ErrorPopup::SetErrorMessage(const std::string& message, std::function<void()> onClose) {
    if (engine::Text* text = errorMessage.Get())
        text->set_text(message);
    SetPopupClosedAction(std::move(onClose));
}
