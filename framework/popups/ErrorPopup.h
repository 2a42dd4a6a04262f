#pragma once
// The popup of a fatal error: a message and an OK button; the action set with the message runs
// once the popup has closed (the game restarts from there).
#include <functional>
#include <string>

#include "engine/ui/Text.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/util/PartRef.h"

class ErrorPopup : public DefaultPopup {
public:
    // Shows `message` and sets the closed action to `onClose` (replacing any earlier one).
    void SetErrorMessage(const std::string& message, std::function<void()> onClose);

    VexaFramework::PartRef<engine::Text> errorMessage;
};
