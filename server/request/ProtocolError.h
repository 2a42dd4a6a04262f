#pragma once
// A request the server will not answer with a reply record: it gets the protocol's error body
// {result false, error, error_name, error_message} with an HTTP error status, and no state changes.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace nestwell::server {

// The protocol's error codes as the client knows them.
enum class NetErrorCode : int {
    Ok = 0,
    IndexError = 1,
    NotEnoughCoin = 2,
    UnauthorizedError = 401,
    EventConflictError = 409,  // an event id already applied to a different message
    QuorvelError = 442,
    FatalError = 444
};

class ProtocolError : public std::runtime_error {
public:
    ProtocolError(int httpStatus, NetErrorCode code, const std::string& message)
        : std::runtime_error(message), _httpStatus(httpStatus), _code(code) {}

    static ProtocolError BadRequest(const std::string& message) {
        return {400, NetErrorCode::FatalError, message};
    }
    static ProtocolError Unauthorized(const std::string& message) {
        return {401, NetErrorCode::UnauthorizedError, message};
    }

    int HttpStatus() const { return _httpStatus; }
    NetErrorCode Code() const { return _code; }

    // The error body for any status and code.
    static nlohmann::json Body(NetErrorCode code, const std::string& message);
    nlohmann::json Body() const { return Body(_code, what()); }

private:
    int _httpStatus;
    NetErrorCode _code;
};

const char* ErrorName(NetErrorCode code);

}  // namespace nestwell::server
