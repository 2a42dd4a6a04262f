#pragma once
// Reading a reply body as its record. A body that is not JSON, or a member of the wrong type,
// is a clear failure naming the reply class; it never throws into the caller.
#include <exception>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/services/SharedLog.h"

namespace VexaFramework::Network {

class NetReply {
public:
    template <class R>
    static std::optional<R> Read(const std::string& text, const char* replyClass) {
        auto value = nlohmann::json::parse(text, nullptr, false);
        if (value.is_discarded() || !value.is_object()) {
            SharedLog::Error(std::string("Unreadable reply of ") + replyClass + ": not a JSON object");
            return std::nullopt;
        }
        try {
            R record{};
            from_json(value, record);
            return record;
        } catch (const std::exception& e) {
            SharedLog::Error(std::string("Unreadable reply of ") + replyClass + ": " + e.what());
            return std::nullopt;
        }
    }
};

}  // namespace VexaFramework::Network
