#pragma once
// The common head of every reply body and the body of an error reply.
#include <cstdint>
#include <string>

#include "engine/io/Json.h"

namespace VexaFramework::Network {

struct Net_ResultBase {
    bool result = false;
    int32_t messageIdx = 0;
    int32_t error = 0;
};
NESTWELL_JSON(Net_ResultBase, result, messageIdx, error)

struct NetErrorMessage {
    bool result = false;
    int32_t error = 0;
    std::string error_name;
    std::string error_message;
};
NESTWELL_JSON(NetErrorMessage, result, error, error_name, error_message)

}  // namespace VexaFramework::Network
