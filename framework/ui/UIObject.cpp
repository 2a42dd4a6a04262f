#include "framework/ui/UIObject.h"

#include "framework/popups/BackButtonHandler.h"
#include "framework/services/SharedLog.h"

void UIObject::RegisterCloseButtonEvent(const CloseAction& action) {
    if (!action) {
        VexaFramework::SharedLog::Error("onCloseEvent == null");
        return;
    }
    onCloseEvent = action;
    if (BackButtonHandler* handler = BackButtonHandler::Instance())
        handler->RegisterEvent(action);
}

void UIObject::RemoveCloseButtonEvent() {
    if (!onCloseEvent)
        return;
    // Only a handler that exists can hold the action; asking for one here must not make one
    // while a scene is being torn down.
    if (BackButtonHandler::HasInstance())
        BackButtonHandler::Instance()->RemoveEvent(onCloseEvent);
}
