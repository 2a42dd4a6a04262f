#pragma once
// The state machine of a decoration slot: states by id, one current. Changing state exits the
// current one, remembers it as the target's previous state and enters the target (also when the
// target is the current state). The machine owns its states.
#include <cstdint>
#include <map>
#include <memory>

#include "meta/lobby/UIState.h"

namespace StateMachine {

class UIFSM {
public:
    // Keeps the state under its id (a second one with the same id replaces the first).
    void AddState(std::unique_ptr<UIState> state);
    // Logs and changes nothing for an id without a state.
    void ChangeState(int32_t stateId);
    void Transition(int32_t stateId) { ChangeState(stateId); }
    // The current state's tap action.
    void OnClickCurrentState();
    UIState* CurrentState() const { return _currentState; }
    UIState* GetState(int32_t stateId) const;

    std::map<int32_t, std::unique_ptr<UIState>> dicStates;

private:
    UIState* _currentState = nullptr;
};

}  // namespace StateMachine
