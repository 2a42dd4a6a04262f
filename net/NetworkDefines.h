#pragma once
// The network layer's constants. The server's address is a deployment setting, not a constant:
// NetworkClient::SetServerAddress (the app) or the setting "server.api" / NESTWELL_SERVER_API.
#include <cstdint>

namespace VexaFramework::Network {

class NetworkDefines {
public:
    static constexpr int32_t NET_StartIndex = 15234;
    static constexpr int32_t NET_DefaultRetryCount = 0;
    static constexpr int32_t NET_CONTINUS_FAIL_COUNT_MAX = 3;
    static constexpr int32_t NET_DEFAULT_CONNECTION_TIMEOUT = 8;
    static constexpr int32_t NET_DEFAULT_TIMEOUT = 5;
    static constexpr int32_t NET_CRYPT_TIMEOUT = 8;
    static constexpr int32_t ASSETBUNDLE_DOWNLOAD_TIMEOUT = 5;
    static constexpr const char* NET_MUST_SEND_MESSAGES_FILE = "MustSendMessages.dat";
    static constexpr const char* NET_MUST_SEND_MESSAGES_TYPE_LIST_FILE = "MustSendMessagesType.dat";
    // Stored messages the server refused again and again, kept aside so that they block nobody
    // and are not lost either.
    static constexpr const char* NET_QUARANTINE_FILE = "MustSendMessagesQuarantine.dat";
    // Answered failures of one stored message before it goes to the quarantine file.
    static constexpr int32_t NET_QUARANTINE_AFTER_ANSWERED_FAILURES = 3;
    // Seconds between two store flushes once the server looks unreachable.
    static constexpr float NET_PING_INTERVAL = 5.f;
    // The pump's step, scaled game time.
    static constexpr float NET_PUMP_INTERVAL = 0.01f;
};

}  // namespace VexaFramework::Network
