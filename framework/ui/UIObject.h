#pragma once
// The root of the game's window and popup classes: the close action that a window registers with
// the back key while it is open.
#include "engine/core/Component.h"
#include "framework/events/Delegate.h"

class UIObject : public engine::Component {
public:
    using CloseAction = VexaFramework::Delegate<void()>;

    // Keeps `action` as this window's close action and registers it with the back key. An
    // empty action is logged as an error and nothing is registered.
    void RegisterCloseButtonEvent(const CloseAction& action);
    // Takes the kept close action off the back key (the action itself stays kept).
    virtual void RemoveCloseButtonEvent();

    CloseAction onCloseEvent;
};
