/*
 * Appends to and reads a parameter list that copies of the struct share.
 */
#include "framework/events/ObserverData.h"

#include <stdexcept>

#include "framework/services/SharedLog.h"

void ObserverData::addParams(std::any data) {
    // A copy made before this first call keeps its null pointer and won't see parameters added
    // here; later copies do.
    if (!parameters)
        parameters = std::make_shared<std::vector<std::any>>();
    parameters->push_back(std::move(data));
}

const std::any& ObserverData::getParams(int32_t index) const {
    if (!parameters)
        VexaFramework::SharedLog::Info("?????");
    if (!parameters || index < 0 || static_cast<size_t>(index) >= parameters->size())
        throw std::out_of_range("ObserverData::getParams index " + std::to_string(index) + " out of range");
    return (*parameters)[static_cast<size_t>(index)];
}
