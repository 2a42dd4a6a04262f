#pragma once
// A request on its way: the envelope, whether it must reach the server, its continuations and
// what the last failed reply said. Request classes derive from NetEventOf<Self>, which gives them
// their JSON body and class name:
//
//   struct Net_LevelStart : NetEventOf<Net_LevelStart> {
//       static constexpr const char* kClassName = "Net_LevelStart";
//       static constexpr bool kMustSend = true;
//       static constexpr Enum_NetMessageType kType = Enum_NetMessageType::game_play_start;
//       static constexpr const char* kUri = "/game/start";
//       int32_t gid = 0;
//   };
//   NESTWELL_JSON_DERIVED(Net_LevelStart, NetEvent, gid)
//
// The body is the envelope, `isFromFailedCache`, then the class's own fields in their order;
// continuations, `isMustSend`, `retryCount` and `errorMessage` never go on the wire.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "net/NetMessage.h"
#include "net/NetResultRecords.h"

namespace VexaFramework::Network {

class NetEvent : public NetMessage {
public:
    NetEvent() = default;
    NetEvent(bool isMustSend, Enum_NetMessageType messageType, std::string suffixUri,
             std::function<void(const std::string&)> onSuccess = nullptr,
             std::function<void()> onFailed = nullptr);

    bool isMustSend = false;
    std::function<void(const std::string&)> onSuccess;
    std::function<void()> onFailed;
    bool isFromFailedCache = false;
    int32_t retryCount = 0;
    std::optional<NetErrorMessage> errorMessage;
    // Ours: the server answered and refused the message (an error body we could read, a code
    // that is neither an authorisation nor a fatal one). A must-send message's failure
    // continuation grants on the device what could not be delivered; a refusal was delivered,
    // so it goes here instead and grants nothing. When unset an ordinary message's failure
    // continuation runs.
    //
    // For a must-send message the three continuations tell its caller what became of it, and at
    // most one of them runs: `onSuccess` a reply arrived; `onFailed` the message could not be
    // delivered and is kept in the must-send store (it runs just before the message is put
    // there); `onRefused` the server refused it, or answered with a fatal code and the message
    // was dropped. No caller needs to look into the store.
    std::function<void(const NetErrorMessage&)> onRefused;
    // Ours: answered failures of this message while it sat in the must-send store.
    int32_t answeredFailCount = 0;

    // The park step: a must-send event not yet from the store loses its continuations and
    // becomes a stored one (true). Anything else is left alone (false).
    bool IfNeedSetAsMustSend();
    // Drops the continuations of an ordinary event (true); a must-send one is kept (false).
    bool CancelCalling();

    // The request body as a JSON object, members in wire order.
    virtual nlohmann::ordered_json ToJson() const;
    std::string ToJsonText() const;
    // The request class's name ("Net_LevelEnd"), as the store's class-name file holds it.
    virtual std::string ClassName() const { return "NetEvent"; }
};
NESTWELL_JSON_DERIVED(NetEvent, NetMessage, isFromFailedCache)

template <class Self>
class NetEventOf : public NetEvent {
public:
    NetEventOf() : NetEvent(Self::kMustSend, Self::kType, Self::kUri) {}
    nlohmann::ordered_json ToJson() const override { return static_cast<const Self&>(*this); }
    std::string ClassName() const override { return Self::kClassName; }
};

}  // namespace VexaFramework::Network

// The four constants NetEventOf reads, in the order of the message catalogue.
#define NET_EVENT_TRAITS(Name, MustSend, Type, Uri)                        \
    static constexpr const char* kClassName = #Name;                       \
    static constexpr bool kMustSend = MustSend;                            \
    static constexpr ::VexaFramework::Network::Enum_NetMessageType kType = \
        ::VexaFramework::Network::Enum_NetMessageType::Type;               \
    static constexpr const char* kUri = Uri;

// For request classes without fields of their own.
#define NESTWELL_NET_EVENT_NO_FIELDS(Type)                                                        \
    template <class BasicJsonType,                                                                \
              std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    inline void to_json(BasicJsonType& j, const Type& e) {                                        \
        to_json(j, static_cast<const ::VexaFramework::Network::NetEvent&>(e));                    \
    }                                                                                             \
    template <class BasicJsonType,                                                                \
              std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    inline void from_json(const BasicJsonType& j, Type& e) {                                      \
        from_json(j, static_cast<::VexaFramework::Network::NetEvent&>(e));                        \
    }
