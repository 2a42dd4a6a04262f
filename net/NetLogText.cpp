/*
 * Prepares text for the log by parsing it as JSON, replacing the values of listed members with
 * "***" at any depth, and writing it out again. Redact drives this, Mask does the recursion and
 * IsSecretMember decides by name. Text that is not JSON is cut to a maximum length instead.
 */
#include "net/NetLogText.h"

#include <array>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"

namespace VexaFramework::Network {

namespace {

// Counted in bytes: 200 pass whole, 201 become the first 200 plus "...".
constexpr size_t kMaxPlainText = 200;

void Mask(nlohmann::ordered_json& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            // A listed member is replaced whole, even if it holds an object; null stays, so the
            // log still shows that no value was there.
            if (NetLogText::IsSecretMember(it.key()) && !it.value().is_null())
                it.value() = "***";
            else
                Mask(it.value());
        }
    } else if (value.is_array()) {
        for (auto& element : value) Mask(element);
    } else if (value.is_string()) {
        // A stored event's body sits in a JSON string (the store files); mask inside it too.
        const std::string& s = value.get_ref<const std::string&>();
        if (!s.empty() && (s.front() == '{' || s.front() == '[')) {
            // The false argument makes bad JSON come back as discarded and not throw, so such a
            // string stays as it was.
            auto inner = nlohmann::ordered_json::parse(s, nullptr, false);
            if (!inner.is_discarded()) {
                Mask(inner);
                // `s` refers into `value`, so it must not be used after this assignment.
                value = engine::Json::Dump(inner);
            }
        }
    }
}

}  // namespace

// Compares the full name, case included: "uid" matches, "UID" does not.
bool NetLogText::IsSecretMember(std::string_view name) {
    static constexpr std::array<std::string_view, 14> secrets = {
        "tv_uid",   "uid",       "device_id",      "session_token", "fb_uid",
        "fb_token", "apple_uid", "adID",           "purchase_data", "data_signature",
        "camt",     "view_data", "view_signature", "callbacks"};
    for (std::string_view secret : secrets)
        if (name == secret)
            return true;
    return false;
}

std::string NetLogText::Redact(std::string_view text) {
    auto value = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        if (text.size() <= kMaxPlainText)
            return std::string(text);
        return std::string(text.substr(0, kMaxPlainText)) + "...";
    }
    Mask(value);
    return engine::Json::Dump(value);
}

}  // namespace VexaFramework::Network
