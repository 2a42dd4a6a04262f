#pragma once
// Texts of requests and replies as the logs may show them. The error log is sent off the device
// with crash reports, so player ids, device ids, social ids, the session token and store
// receipts are masked wherever they sit in a JSON text; a text that is not JSON is cut short.
#include <string>
#include <string_view>

namespace VexaFramework::Network {

class NetLogText {
public:
    static std::string Redact(std::string_view text);
    static bool IsSecretMember(std::string_view name);
};

}  // namespace VexaFramework::Network
