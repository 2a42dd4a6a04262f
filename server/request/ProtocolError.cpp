/*
 * Turns an error code into its name and builds the JSON error body, which carries both the number
 * and the name.
 */
#include "server/request/ProtocolError.h"

namespace nestwell::server {

const char* ErrorName(NetErrorCode code) {
    switch (code) {
        case NetErrorCode::Ok:
            return "Ok";
        case NetErrorCode::IndexError:
            return "IndexError";
        case NetErrorCode::NotEnoughCoin:
            return "NotEnoughCoin";
        case NetErrorCode::UnauthorizedError:
            return "UnauthorizedError";
        case NetErrorCode::EventConflictError:
            return "EventConflictError";
        case NetErrorCode::QuorvelError:
            return "QuorvelError";
        case NetErrorCode::FatalError:
            return "FatalError";
    }
    // Reached by a value cast from an integer that matches no enumerator, since the switch has no
    // default; it is then named as a fatal error.
    return "FatalError";
}

nlohmann::json ProtocolError::Body(NetErrorCode code, const std::string& message) {
    return {{"result", false},
            {"error", static_cast<int>(code)},
            {"error_name", ErrorName(code)},
            {"error_message", message}};
}

}  // namespace nestwell::server
