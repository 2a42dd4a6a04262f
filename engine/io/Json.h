#pragma once
// JSON for plain records, over nlohmann-json.
//
// A record lists its stored fields once, in the namespace where it is declared:
//
//   struct LevelRecord { int32_t gid = 0; std::string tile; GAME_MODE game_mode = GAME_MODE::COLLECT; };
//   NESTWELL_JSON(LevelRecord, gid, tile, game_mode)
//   NESTWELL_JSON_DERIVED(Net_LevelEnd, NetEvent, level, result)   // the base's fields come first
//
// The rules the game's files and the server share:
// - member names are the field names as written;
// - enumerations are written and read as their integers;
// - members the record does not list are ignored when reading;
// - a missing member, or one that is null, leaves the field at its default (its initialiser);
// - a member of the wrong type is an error of the whole parse;
// - writing keeps the listed order (base fields first), and invalid UTF-8 in texts is replaced
//   instead of failing.
//
// Parse never throws: bad text gives a Result with the parser's message.
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace engine {

class Json {
public:
    // The parsed value, or the parser's message (with its byte position).
    static Result<nlohmann::json> ParseValue(std::string_view text);

    template <class T>
    static Result<T> Parse(std::string_view text) {
        try {
            auto value = nlohmann::json::parse(text.begin(), text.end());
            return value.template get<T>();
        } catch (const nlohmann::json::exception& e) {
            return Failure(e.what());
        } catch (const std::exception& e) {
            return Failure(e.what());
        }
    }

    template <class T>
    static Result<T> FromValue(const nlohmann::json& value) {
        try {
            return value.template get<T>();
        } catch (const std::exception& e) {
            return Failure(e.what());
        }
    }

    // The record's JSON text, members in the listed order; indent < 0 gives one line.
    template <class T>
    static std::string Write(const T& record, int indent = -1) {
        nlohmann::ordered_json value = record;
        return Dump(value, indent);
    }

    static std::string Dump(const nlohmann::ordered_json& value, int indent = -1);
    static std::string Dump(const nlohmann::json& value, int indent = -1);
};

namespace json_detail {

template <class BasicJsonType, class T>
void ReadField(const BasicJsonType& object, const char* name, T& field) {
    if (!object.is_object())
        throw nlohmann::json::type_error::create(302, "a record must be a JSON object", &object);
    auto it = object.find(name);
    if (it == object.end() || it->is_null())
        return;
    it->get_to(field);
}

}  // namespace json_detail

}  // namespace engine

#define NESTWELL_JSON_WRITE_FIELD(field) nlohmann_json_j[#field] = nlohmann_json_t.field;
#define NESTWELL_JSON_READ_FIELD(field) \
    ::engine::json_detail::ReadField(nlohmann_json_j, #field, nlohmann_json_t.field);

#define NESTWELL_JSON(Type, ...)                                                                  \
    template <class BasicJsonType,                                                                \
              std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    inline void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {            \
        nlohmann_json_j = BasicJsonType::object();                                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NESTWELL_JSON_WRITE_FIELD, __VA_ARGS__))         \
    }                                                                                             \
    template <class BasicJsonType,                                                                \
              std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    inline void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NESTWELL_JSON_READ_FIELD, __VA_ARGS__))          \
    }

#define NESTWELL_JSON_DERIVED(Type, Base, ...)                                                    \
    template <class BasicJsonType,                                                                \
              std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    inline void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {            \
        to_json(nlohmann_json_j, static_cast<const Base&>(nlohmann_json_t));                      \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NESTWELL_JSON_WRITE_FIELD, __VA_ARGS__))         \
    }                                                                                             \
    template <class BasicJsonType,                                                                \
              std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    inline void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {          \
        from_json(nlohmann_json_j, static_cast<Base&>(nlohmann_json_t));                          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NESTWELL_JSON_READ_FIELD, __VA_ARGS__))          \
    }
