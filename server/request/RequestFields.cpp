/*
 * Reads typed members out of a request's JSON object. An absent or null member gives the fallback,
 * and a present one of the wrong kind throws a ProtocolError with status 400, so a handler that
 * reads its fields first fails before it changes anything.
 */
#include "server/request/RequestFields.h"

#include <limits>

#include "server/request/ProtocolError.h"

namespace nestwell::server {

namespace {

int32_t ToInt32(const nlohmann::json& value, const std::string& name) {
    if (!value.is_number_integer())
        throw ProtocolError::BadRequest("the member " + name + " is not an integer");
    // The JSON library keeps large non-negative integers as unsigned. Read as int64_t,
    // 18446744073709551615 would turn into -1 and pass the range check, so this kind is compared
    // unsigned.
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            throw ProtocolError::BadRequest("the member " + name + " is out of range");
        return static_cast<int32_t>(value.get<uint64_t>());
    }
    int64_t wide = value.get<int64_t>();
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
        throw ProtocolError::BadRequest("the member " + name + " is out of range");
    return static_cast<int32_t>(wide);
}

}  // namespace

int32_t RequestFields::Int(const std::string& name, int32_t fallback) const {
    auto it = _object.find(name);
    if (it == _object.end() || it->is_null())
        return fallback;
    return ToInt32(*it, name);
}

bool RequestFields::Flag(const std::string& name, bool fallback) const {
    auto it = _object.find(name);
    if (it == _object.end() || it->is_null())
        return fallback;
    if (!it->is_boolean())
        throw ProtocolError::BadRequest("the member " + name + " is not a flag");
    return it->get<bool>();
}

std::string RequestFields::Text(const std::string& name, const std::string& fallback) const {
    auto it = _object.find(name);
    if (it == _object.end() || it->is_null())
        return fallback;
    if (!it->is_string())
        throw ProtocolError::BadRequest("the member " + name + " is not a text");
    const auto& text = it->get_ref<const std::string&>();
    // The limit counts bytes, not characters.
    if (text.size() > kMaxText)
        throw ProtocolError::BadRequest("the member " + name + " is too long");
    return text;
}

std::vector<int32_t> RequestFields::IntList(const std::string& name) const {
    auto it = _object.find(name);
    if (it == _object.end() || it->is_null())
        return {};
    if (!it->is_array())
        throw ProtocolError::BadRequest("the member " + name + " is not a list");
    std::vector<int32_t> out;
    // One bad element refuses the whole list; a null inside the list is refused too, although a
    // null list reads as empty.
    for (const auto& element : *it) out.push_back(ToInt32(element, name));
    return out;
}

}  // namespace nestwell::server
