#pragma once
// One state of a small UI state machine: its id, the state that was current before it was
// entered, and the back-key callback it may register while current.
#include <cstdint>

#include "framework/events/Delegate.h"
#include "meta/slots/EnumEpisodeSlotState.h"

namespace StateMachine {

class UIState {
public:
    explicit UIState(int32_t stateId) : id(stateId) {}
    virtual ~UIState() = default;
    UIState(const UIState&) = delete;
    UIState& operator=(const UIState&) = delete;

    virtual void OnEnter() = 0;
    virtual void OnExit(Enum_TransitionState exitState) {}
    virtual void OnAction() {}
    int32_t StateID() const { return id; }

    int32_t id = -1;
    UIState* prevState = nullptr;
    VexaFramework::Delegate<void()> onCloseByButton;
};

}  // namespace StateMachine
