#pragma once
// Every request class of the catalogue by name: how the must-send store's files turn a class
// name and a request body back into an event, and which class a stored body's own path and type
// name.
#include <functional>
#include <memory>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "net/NetEvent.h"

namespace VexaFramework::Network {

class NetEventRegistry {
public:
    struct Entry {
        const char* className;
        Enum_NetMessageType type;
        bool mustSend;
        const char* uri;
        const char* specialUri;  // the special-episode path, or nullptr
        std::function<std::shared_ptr<NetEvent>(const nlohmann::json&)> parse;
    };

    static std::span<const Entry> Entries();
    // The event read from `body` as `className`; nullptr with `error` set when the class is
    // unknown or the body does not read as that class.
    static std::shared_ptr<NetEvent> Parse(const std::string& className, const nlohmann::json& body,
                                           std::string& error);
    // The class whose path and type these are, or "" when none is.
    static std::string ClassNameFor(const std::string& uri, Enum_NetMessageType type);
};

}  // namespace VexaFramework::Network
