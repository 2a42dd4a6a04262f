#pragma once
// A controller that runs one step of the turn. The GameManager files it under the step it names
// and calls `execute` with the payload the requester handed to executeLogic.
#include "board/turn/LogicSequence.h"
#include "framework/events/ObserverData.h"

class IFlowController {
public:
    virtual ~IFlowController() = default;
    virtual LOGIC_SEQUENCE logicSequence() const = 0;
    virtual void execute(const ObserverData& data) = 0;
};
