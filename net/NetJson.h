/*
 * Reads and writes records member by member through templates that choose their path from the
 * field's type at compile time. The macros at the end generate `to_json` and `from_json` for a
 * record, and those built on a member list call WriteField or ReadField once per listed member.
 * That layer deals with absent, null and optional members, then hands the bare value to WriteValue
 * or ReadValue, which pick between the record's own functions and the library's conversion. A
 * failed read travels as an exception out through the generated function.
 */
#pragma once
// JSON of the protocol's reply records: the rules of engine/Json.h (member names = field names,
// written in order, a missing or null member leaves the default, a wrong type fails the whole
// parse), plus two things replies need:
// - a `std::optional` field reads as absent when the member is missing or null, and is left out
//   when written while empty (the Parts act on "a reply without `data`");
// - a record that reads itself with `static T FromJson(const nlohmann::json&, const std::string&)`
//   and writes itself with `ToJson()` (the level record, the data containers) is read through
//   those, so its own checks apply.
//
//   NET_JSON(Net_SelectEpisodeSlot_Result::Data, remain_coin, remain_cash)
//   NET_JSON_DERIVED(Net_SelectEpisodeSlot_Result, Net_ResultBase, data)
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"

namespace VexaFramework::Network::net_json {

// Both functions must be present: a type with FromJson but no ToJson fails the test and goes
// through the library's conversion instead. FromJson must return exactly T; a type merely
// convertible to T does not count.
template <class T>
concept SelfReading = requires(const nlohmann::json& node, const std::string& source, const T& record) {
    { T::FromJson(node, source) } -> std::same_as<T>;
    record.ToJson();
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// IsVector comes first, so a type that is not a vector is turned down before its `value_type` is
// looked at.
template <class T>
concept VectorOfSelfReading = IsVector<T>::value && SelfReading<typename T::value_type>;

// ReadField filters out null before calling, but the elements of an array get no such filter, so a
// null element reaches T::FromJson.
template <class BasicJsonType, class T>
void ReadValue(const BasicJsonType& node, const char* name, T& field) {
    if constexpr (VectorOfSelfReading<T>) {
        // Without this check the library would walk an object value by value and a number as a
        // single element, so a wrong shape could pass as a list.
        if (!node.is_array())
            throw nlohmann::json::type_error::create(302, std::string(name) + " must be an array", &node);
        // Makes the array replace any default contents. If an element throws, those before it stay
        // in `field`: after [good, good, bad] it holds two.
        field.clear();
        for (const auto& element : node) {
            typename T::value_type value{};
            ReadValue(element, name, value);
            field.push_back(std::move(value));
        }
    } else if constexpr (SelfReading<T>) {
        // FromJson takes plain nlohmann::json while `node` may be the ordered kind, so it is
        // converted first.
        const nlohmann::json plain = node;
        field = T::FromJson(plain, name);
    } else {
        node.get_to(field);
    }
}

template <class BasicJsonType, class T>
void WriteValue(BasicJsonType& node, const T& field) {
    if constexpr (VectorOfSelfReading<T>) {
        // A fresh node is null. Starting from an array makes an empty vector write [] and not
        // null, which ReadField would take for a missing member.
        node = BasicJsonType::array();
        for (const auto& element : field) {
            BasicJsonType value;
            WriteValue(value, element);
            node.push_back(std::move(value));
        }
    } else if constexpr (SelfReading<T>)
        node = BasicJsonType(field.ToJson());
    else
        node = field;
}

template <class BasicJsonType, class T>
void ReadField(const BasicJsonType& object, const char* name, T& field) {
    // The library's find() on a non-object just returns end(), so without this check a reply such
    // as [] would pass as a record full of defaults.
    if (!object.is_object())
        throw nlohmann::json::type_error::create(302, "a record must be a JSON object", &object);
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) {
        // Reading into a used record therefore drops an old optional value but keeps an old plain
        // one.
        if constexpr (IsOptional<T>::value)
            field.reset();
        return;
    }
    if constexpr (IsOptional<T>::value) {
        // Read into a local first, so `field` keeps its old state if ReadValue throws and the new
        // value does not mix with members of the old one.
        typename T::value_type value{};
        ReadValue(*it, name, value);
        field = std::move(value);
    } else {
        ReadValue(*it, name, field);
    }
}

template <class BasicJsonType, class T>
void WriteField(BasicJsonType& object, const char* name, const T& field) {
    if constexpr (IsOptional<T>::value) {
        // The test must come before `object[name]`, because that operator inserts a null member as
        // soon as it is called.
        if (field)
            WriteValue(object[name], *field);
    } else {
        WriteValue(object[name], field);
    }
}

}  // namespace VexaFramework::Network::net_json

// Relies on the parameter names of the generated functions below, so they must change together.
// `#field` makes the C++ member name the JSON key: `remain_coin` is written as "remain_coin".
#define NET_JSON_WRITE_FIELD(field) \
    ::VexaFramework::Network::net_json::WriteField(nlohmann_json_j, #field, nlohmann_json_t.field);
#define NET_JSON_READ_FIELD(field) \
    ::VexaFramework::Network::net_json::ReadField(nlohmann_json_j, #field, nlohmann_json_t.field);

// Belongs in the namespace of Type, where argument-dependent lookup finds the functions. Starting
// from object() makes a record whose optionals are all empty write {} and not null.
#define NET_JSON(Type, ...)                                                                       \
    template <class BasicJsonType,                                                                \
              std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    inline void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {            \
        nlohmann_json_j = BasicJsonType::object();                                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NET_JSON_WRITE_FIELD, __VA_ARGS__))              \
    }                                                                                             \
    template <class BasicJsonType,                                                                \
              std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    inline void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NET_JSON_READ_FIELD, __VA_ARGS__))               \
    }

// The base goes first, since a base made with NET_JSON assigns a new object and would wipe members
// written earlier. The casts select the base's overload; without them each function would call
// itself.
#define NET_JSON_DERIVED(Type, Base, ...)                                                         \
    template <class BasicJsonType,                                                                \
              std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    inline void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {            \
        to_json(nlohmann_json_j, static_cast<const Base&>(nlohmann_json_t));                      \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NET_JSON_WRITE_FIELD, __VA_ARGS__))              \
    }                                                                                             \
    template <class BasicJsonType,                                                                \
              std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    inline void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {          \
        from_json(nlohmann_json_j, static_cast<Base&>(nlohmann_json_t));                          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NET_JSON_READ_FIELD, __VA_ARGS__))               \
    }

// A record that adds no members to its base.
#define NET_JSON_AS_BASE(Type, Base)                                                              \
    template <class BasicJsonType,                                                                \
              std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    inline void to_json(BasicJsonType& j, const Type& t) {                                        \
        to_json(j, static_cast<const Base&>(t));                                                  \
    }                                                                                             \
    template <class BasicJsonType,                                                                \
              std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    inline void from_json(const BasicJsonType& j, Type& t) {                                      \
        from_json(j, static_cast<Base&>(t));                                                      \
    }
