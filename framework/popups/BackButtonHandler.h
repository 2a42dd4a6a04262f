#pragma once
// The device's back key (Escape on the desktop) closes what was opened last. Every popup and a
// few lobby windows register a close action when they open; a back press runs the newest one.
// With nothing registered a back press opens the option popup, or closes the exit popup when it
// is showing. Presses are ignored while a full-screen loading blocker is up and until the lobby
// starts the handler (`StartBackButtonEvent`).
//
// A registered action bound to an object that has since been destroyed (a popup removed by a
// clear of the popup manager) is dropped instead of run, so a back press always reaches a live
// action.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/events/Delegate.h"
#include "framework/services/Singleton.h"

class BackButtonHandler : public Singleton<BackButtonHandler> {
public:
    using Action = VexaFramework::Delegate<void()>;

    // Seconds the handler waits after a handled press before it looks at the key again.
    static constexpr float PressInterval = 0.3f;

    void Awake() override;

    // Appends the action unless an equal one (same operation on the same object) is registered.
    void RegisterEvent(const Action& action);
    // Removes the newest registered action whose target object is the target of `action`; the
    // operation is not compared. Nothing for an empty action.
    void RemoveEvent(const Action& action);
    // Runs and removes the newest action until none is left (closes every open window).
    void ExecuteAll();
    void RemoveAllEvents();
    // Unblocks the key; the first call also starts the polling routine.
    void StartBackButtonEvent();

    // The live registered actions, oldest first.
    std::vector<Action> RegisteredEvents() const;
    size_t EventCount() const;

    std::vector<Action> delegates;
    bool bBlockButton = false;
    bool isInitialized = false;

private:
    engine::Routine Poll();
    void DropDeadActions();
    // Runs one handled press; true when it ran a registered action.
    bool HandlePress();
};
