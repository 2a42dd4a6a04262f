/*
 * Wraps the library's parser and writer so that bad text comes back as a Failure, not an
 * exception.
 */
#include "engine/io/Json.h"

namespace engine {

Result<nlohmann::json> Json::ParseValue(std::string_view text) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        return Failure(e.what());
    }
}

std::string Json::Dump(const nlohmann::ordered_json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string Json::Dump(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
