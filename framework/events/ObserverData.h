#pragma once
// The input of one step of the turn logic. Copies share their parameter list, as the steps hand
// the same payload on; the list is read only during the receiving step.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

struct ObserverData {
    std::string type;
    engine::WeakRef<engine::Object> sender;
    std::shared_ptr<std::vector<std::any>> parameters;  // null until the first addParams

    void addParams(std::any data);
    // The parameter at `index`. Logs "?????" when no parameter was ever added; an index that
    // was not added throws std::out_of_range.
    const std::any& getParams(int32_t index) const;
    // The parameter at `index` as a T; throws std::bad_any_cast when it holds another type.
    template <class T>
    T getParams(int32_t index) const {
        return std::any_cast<T>(getParams(index));
    }
};
