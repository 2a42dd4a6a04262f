/*
 * Reads JSON text into a document and hands out checked views of its nodes. ReadFile passes the
 * file's text to ParseText, which turns a parse failure into a DataError; a JsonReader then walks
 * the result. Each step down through Get, At or Members makes a new reader that points at the
 * child node and carries the source name and a longer field path, so an error raised deep in the
 * tree still tells where it belongs. Type checks run before values are converted, and they end in
 * Fail, which throws.
 */
#include "data/defines/JsonReader.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "data/defines/DataError.h"

namespace {

// Wording for the "found ..." half of type errors. Both integer kinds share one text because the
// signed and unsigned split is the parser's storage choice, not something seen in the data.
const char* TypeName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a text";
        case nlohmann::json::value_t::boolean:
            return "a bool";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number with a fraction";
        default:
            return "an unknown value";
    }
}

}  // namespace

nlohmann::json JsonReader::ReadFile(const std::filesystem::path& path) {
    const std::string source = path.string();
    std::error_code ec;
    // The error_code overload keeps a failed status query from throwing filesystem_error, so a
    // path that cannot be examined ends in the same DataError as a missing one. A directory is
    // refused here too.
    if (!std::filesystem::is_regular_file(path, ec))
        throw DataError(source, "", "file not found");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw DataError(source, "", "file cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the input stream alone. An empty file inserts no characters, which sets the fail bit
    // of `text` and not the bad bit of `in`, so it goes on to ParseText and is reported as invalid
    // JSON.
    if (in.bad())
        throw DataError(source, "", "file cannot be read");
    return ParseText(text.str(), source);
}

nlohmann::json JsonReader::ParseText(const std::string& text, const std::string& source) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(source, "", std::string("not valid JSON (") + e.what() + ")");
    }
}

// Keeps a pointer to the node but its own copies of both strings. Child readers point into the
// same document, so they depend on that document and not on the reader they came from.
JsonReader::JsonReader(const nlohmann::json& node, std::string source, std::string path)
    : _node(&node), _source(std::move(source)), _path(std::move(path)) {}

// A key directly under the root gets no leading dot: "name" at the root, "[2].name" under the
// third element of a root array.
std::string JsonReader::FieldPath(std::string_view key) const {
    if (_path.empty())
        return std::string(key);
    return _path + "." + std::string(key);
}

void JsonReader::Fail(const std::string& reason) const {
    throw DataError(_source, _path, reason);
}

void JsonReader::Fail(std::string_view key, const std::string& reason) const {
    throw DataError(_source, FieldPath(key), reason);
}

void JsonReader::RequireObject() const {
    if (!_node->is_object())
        Fail(std::string("expected an object, found ") + TypeName(*_node));
}

void JsonReader::RequireArray() const {
    if (!_node->is_array())
        Fail(std::string("expected an array, found ") + TypeName(*_node));
}

// The is_object test makes a non-object node answer false instead of throwing, so the getters with
// a fallback return the fallback there. A member holding null counts as present.
bool JsonReader::Has(std::string_view key) const {
    return _node->is_object() && _node->find(key) != _node->end();
}

JsonReader JsonReader::Get(std::string_view key) const {
    RequireObject();
    auto it = _node->find(key);
    // Reported under the key's own path, so the message names the absent field and not the object
    // around it.
    if (it == _node->end())
        Fail(key, "missing");
    return JsonReader(*it, _source, FieldPath(key));
}

std::string JsonReader::AsString() const {
    if (!_node->is_string())
        Fail(std::string("expected a text, found ") + TypeName(*_node));
    return _node->get<std::string>();
}

int32_t JsonReader::AsInt() const {
    // Must come before the signed test, because is_number_integer is also true for unsigned
    // values. Read as int64_t, 18446744073709551615 would turn into -1 and pass the range check;
    // compared as uint64_t it is refused, as is 2147483648.
    if (_node->is_number_unsigned()) {
        auto v = _node->get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            Fail("integer out of range");
        return static_cast<int32_t>(v);
    }
    // Reached by integers stored as signed, such as negative ones from parsed text. A number
    // written as 3.0 is stored as floating point, fails both tests and is refused even though its
    // fraction is zero.
    if (_node->is_number_integer()) {
        auto v = _node->get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            Fail("integer out of range");
        return static_cast<int32_t>(v);
    }
    Fail(std::string("expected an integer, found ") + TypeName(*_node));
}

float JsonReader::AsFloat() const {
    // Accepts integers as well as fractions, so 3 and 3.0 both read as 3. The conversion to float
    // can round large or very precise numbers.
    if (!_node->is_number())
        Fail(std::string("expected a number, found ") + TypeName(*_node));
    return _node->get<float>();
}

bool JsonReader::AsBool() const {
    if (!_node->is_boolean())
        Fail(std::string("expected a bool, found ") + TypeName(*_node));
    return _node->get<bool>();
}

std::string JsonReader::String(std::string_view key) const {
    return Get(key).AsString();
}
int32_t JsonReader::Int(std::string_view key) const {
    return Get(key).AsInt();
}
float JsonReader::Float(std::string_view key) const {
    return Get(key).AsFloat();
}
bool JsonReader::Bool(std::string_view key) const {
    return Get(key).AsBool();
}

// Checks the type at once, so a wrong member is reported here with its own path rather than at a
// later access.
JsonReader JsonReader::Object(std::string_view key) const {
    JsonReader member = Get(key);
    member.RequireObject();
    return member;
}

JsonReader JsonReader::Array(std::string_view key) const {
    JsonReader member = Get(key);
    member.RequireArray();
    return member;
}

// The fallback covers absence only. A present member goes through the required getter, so null or
// a wrong type throws instead of giving the fallback.
std::string JsonReader::String(std::string_view key, const std::string& fallback) const {
    return Has(key) ? String(key) : fallback;
}
int32_t JsonReader::Int(std::string_view key, int32_t fallback) const {
    return Has(key) ? Int(key) : fallback;
}
float JsonReader::Float(std::string_view key, float fallback) const {
    return Has(key) ? Float(key) : fallback;
}
bool JsonReader::Bool(std::string_view key, bool fallback) const {
    return Has(key) ? Bool(key) : fallback;
}

std::size_t JsonReader::Size() const {
    RequireArray();
    return _node->size();
}

JsonReader JsonReader::At(std::size_t index) const {
    RequireArray();
    // Checked before the element is read, since operator[] on a const array does no bounds check.
    // The error carries the array's path, with the index in its text.
    if (index >= _node->size())
        Fail("index " + std::to_string(index) + " out of range");
    return JsonReader((*_node)[index], _source, _path + "[" + std::to_string(index) + "]");
}

std::vector<std::string> JsonReader::StringElements() const {
    std::vector<std::string> out;
    const std::size_t n = Size();
    out.reserve(n);
    // Going through At gives each element its indexed path, so a number in second place of "names"
    // is reported at "names[1]". An empty array gives an empty list.
    for (std::size_t i = 0; i < n; ++i) out.push_back(At(i).AsString());
    return out;
}

std::vector<std::pair<std::string, JsonReader>> JsonReader::Members() const {
    RequireObject();
    std::vector<std::pair<std::string, JsonReader>> out;
    out.reserve(_node->size());
    for (auto it = _node->begin(); it != _node->end(); ++it)
        out.emplace_back(it.key(), JsonReader(it.value(), _source, FieldPath(it.key())));
    return out;
}

void JsonReader::RejectUnknownKeys(std::initializer_list<std::string_view> known) const {
    RequireObject();
    for (auto it = _node->begin(); it != _node->end(); ++it) {
        bool found = false;
        for (std::string_view k : known) {
            if (k == it.key()) {
                found = true;
                break;
            }
        }
        // The path given to Fail ends in the offending key. An empty object passes, whatever names
        // are known.
        if (!found)
            Fail(it.key(), "unknown field");
    }
}
