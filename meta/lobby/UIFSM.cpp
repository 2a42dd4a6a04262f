/*
 * Holds states by id and hands control from one to the next: ChangeState calls OnExit on the old
 * state and OnEnter on the new one, and taps go to whichever is current.
 */
#include "meta/lobby/UIFSM.h"

#include "framework/services/TLog.h"

namespace StateMachine {

void UIFSM::AddState(std::unique_ptr<UIState> state) {
    if (!state)
        return;
    const int32_t key = state->id;
    // Replacing the current state destroys it, so the pointer moves to the successor first,
    // without OnExit or OnEnter.
    if (auto it = dicStates.find(key); it != dicStates.end() && it->second.get() == _currentState)
        _currentState = state.get();
    dicStates[key] = std::move(state);
}

UIState* UIFSM::GetState(int32_t stateId) const {
    auto it = dicStates.find(stateId);
    return it == dicStates.end() ? nullptr : it->second.get();
}

void UIFSM::ChangeState(int32_t stateId) {
    UIState* target = GetState(stateId);
    if (!target) {
        VexaFramework::TLog("UIFSM").LogError("[FSM] : 상태 [ID:{0}]이 존재 하지 않습니다. ", stateId);
        return;
    }
    UIState* previous = _currentState;
    if (previous)
        previous->OnExit(Enum_TransitionState::Exit);
    target->prevState = previous;
    _currentState = target;
    target->OnEnter();
}

void UIFSM::OnClickCurrentState() {
    if (_currentState)
        _currentState->OnAction();
}

}  // namespace StateMachine
