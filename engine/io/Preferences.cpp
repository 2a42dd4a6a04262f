/*
 * Holds the values in a map that is filled once by the constructor and written out whole after
 * each change. Setters and deletions go through Changed, which marks the store dirty and calls
 * Save; a successful write clears the mark. Getters read only the map. The file names the kind of
 * each value, so an int and a float of the same amount stay distinct across runs.
 */
#include "engine/io/Preferences.h"

#include <memory>
#include <system_error>

#include "engine/io/Assets.h"
#include "engine/io/Json.h"

namespace engine {

namespace fs = std::filesystem;

// File layout: {"values": {"<key>": {"int": 1} | {"float": 0.5} | {"text": "..."}}}

namespace {

// A function-local static is built on first use, whatever the order in which other globals are
// initialised.
std::unique_ptr<Preferences>& SharedSlot() {
    static std::unique_ptr<Preferences> shared;
    return shared;
}

}  // namespace

Preferences::Preferences(fs::path path) : path_(std::move(path)) {
    Load();
}

Preferences& Preferences::Shared() {
    auto& slot = SharedSlot();
    if (!slot)
        slot = std::make_unique<Preferences>(Assets::PersistentDataPath() / kFileName);
    return *slot;
}

// Destroys the object, so references obtained earlier from Shared() must not be used afterwards.
void Preferences::ResetShared() {
    SharedSlot().reset();
}

void Preferences::Load() {
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined counts as missing and
    // leaves the store empty.
    if (!fs::exists(path_, ec))
        return;
    auto text = Assets::ReadText(path_);
    auto parsed = text ? Json::ParseValue(text.value()) : Result<nlohmann::json>(Failure(text.error()));
    std::string problem = parsed ? std::string() : parsed.error();
    // The tests run in this order because contains and the lookup of "values" only make sense once
    // the root is known to be an object.
    if (parsed && !(parsed.value().is_object() && parsed.value().contains("values") &&
                    parsed.value()["values"].is_object()))
        problem = "no \"values\" object";
    if (problem.empty()) {
        for (auto& [key, entry] : parsed.value()["values"].items()) {
            if (!entry.is_object())
                continue;
            // Values go straight into the map, not through the setters, so loading never triggers
            // a write. The "float" branch accepts any number, so {"float": 1} loads as 1.0. An
            // entry that matches no kind is skipped and will be gone from the file after the next
            // save.
            if (auto it = entry.find("int"); it != entry.end() && it->is_number_integer())
                values_[key] = it->get<int32_t>();
            else if (auto f = entry.find("float"); f != entry.end() && f->is_number())
                values_[key] = f->get<float>();
            else if (auto s = entry.find("text"); s != entry.end() && s->is_string())
                values_[key] = s->get<std::string>();
        }
        return;
    }
    // Keep the unreadable file for a look later instead of overwriting it with the next change.
    loadError_ = path_.string() + ": " + problem;
    fs::path aside = path_;
    // Appends to the whole name, giving "Preferences.json.bad" for the shared store; path's
    // replace_extension would lose the ".json".
    aside += ".bad";
    fs::rename(path_, aside, ec);
}

int32_t Preferences::GetInt(std::string_view key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    // get_if gives null when the key holds another kind, and nothing is converted: an int read
    // with GetFloat gives the fallback.
    auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::string(fallback);
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

void Preferences::SetInt(std::string_view key, int32_t value) {
    values_[std::string(key)] = value;
    Changed();
}

void Preferences::SetFloat(std::string_view key, float value) {
    values_[std::string(key)] = value;
    Changed();
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    Changed();
}

bool Preferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting an absent key changes nothing, so it does not write the file.
    if (it == values_.end())
        return;
    values_.erase(it);
    Changed();
}

void Preferences::DeleteAll() {
    values_.clear();
    Changed();
}

void Preferences::Changed() {
    dirty_ = true;
    // The result is dropped here because setters return nothing. A failed write leaves dirty_
    // true, and the next change or an explicit Save writes the whole map again.
    Save();
}

Result<void> Preferences::Save() {
    if (!dirty_)
        return {};
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // The map is sorted, so the file lists its keys in the same order on each write.
    for (auto& [key, value] : values_) {
        if (auto* i = std::get_if<int32_t>(&value))
            values[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&value))
            values[key] = {{"float", *f}};
        else
            values[key] = {{"text", std::get<std::string>(value)}};
    }
    nlohmann::ordered_json file = {{"values", values}};
    auto written = Assets::WriteTextAtomic(path_, Json::Dump(file, 1));
    if (written)
        dirty_ = false;
    return written;
}

}  // namespace engine
