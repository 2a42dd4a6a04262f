#pragma once
// Typed, checked access to one node of a JSON document read from outside data. Every getter
// either returns a value of the asked type or throws DataError naming the source and the full
// field path ("blockSpecList[3].IsDropEnable"), so a loader never reads a wrong type silently.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class JsonReader {
public:
    // Reads and parses a whole file. A missing or unreadable file, or text that is not JSON,
    // throws DataError with the path as the source.
    static nlohmann::json ReadFile(const std::filesystem::path& path);
    // Parses a text; `source` names it in errors.
    static nlohmann::json ParseText(const std::string& text, const std::string& source);

    // `node` must outlive the reader. `path` is the field path of `node` inside its document.
    JsonReader(const nlohmann::json& node, std::string source, std::string path = {});

    const nlohmann::json& node() const { return *_node; }
    const std::string& source() const { return _source; }
    const std::string& path() const { return _path; }

    bool IsObject() const { return _node->is_object(); }
    bool IsArray() const { return _node->is_array(); }
    bool Has(std::string_view key) const;

    // Required members of an object node. `Get` takes a member of any type.
    JsonReader Get(std::string_view key) const;
    std::string String(std::string_view key) const;
    int32_t Int(std::string_view key) const;
    float Float(std::string_view key) const;
    bool Bool(std::string_view key) const;
    JsonReader Object(std::string_view key) const;
    JsonReader Array(std::string_view key) const;

    // Optional members: the default when the member is absent (a present member of the wrong
    // type is still an error).
    std::string String(std::string_view key, const std::string& fallback) const;
    int32_t Int(std::string_view key, int32_t fallback) const;
    float Float(std::string_view key, float fallback) const;
    bool Bool(std::string_view key, bool fallback) const;

    // Elements of an array node.
    std::size_t Size() const;
    JsonReader At(std::size_t index) const;
    std::vector<std::string> StringElements() const;

    // Members of an object node, in key order.
    std::vector<std::pair<std::string, JsonReader>> Members() const;

    // The value of this node itself.
    std::string AsString() const;
    int32_t AsInt() const;
    float AsFloat() const;
    bool AsBool() const;

    // Throws for the first member whose name is not among `known` (catches misspelt fields).
    void RejectUnknownKeys(std::initializer_list<std::string_view> known) const;
    void RequireObject() const;
    void RequireArray() const;

    [[noreturn]] void Fail(const std::string& reason) const;
    [[noreturn]] void Fail(std::string_view key, const std::string& reason) const;

    std::string FieldPath(std::string_view key) const;

private:
    const nlohmann::json* _node;
    std::string _source;
    std::string _path;
};
