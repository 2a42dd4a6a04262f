#pragma once
// The typed record a turn step was handed: the requester puts one record into the step's
// ObserverData (addParams), the step takes it back with StepPayload. A payload that is missing or
// holds another type is a LogicError that names the step.
//
//   ObserverData data;
//   data.addParams(MixBlockMakeData{sel, sub});
//   const MixBlockMakeData& mix = StepPayload<MixBlockMakeData>(data, LOGIC_SEQUENCE::MIX_BLOCK_MAKE);
#include <any>
#include <string>
#include <typeinfo>

#include "board/turn/LogicError.h"
#include "board/turn/LogicSequence.h"
#include "framework/events/ObserverData.h"

template <class T>
const T& StepPayload(const ObserverData& data, LOGIC_SEQUENCE step) {
    const T* record = nullptr;
    if (data.parameters && data.parameters->size() == 1)
        record = std::any_cast<T>(&data.parameters->front());
    if (!record)
        throw LogicError(std::string(ToString(step)) + ": the step was handed no " + typeid(T).name() +
                         " record");
    return *record;
}
