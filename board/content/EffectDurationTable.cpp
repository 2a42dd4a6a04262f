/*
 * Loads the run time of each effect and the moments of its named triggers, and looks them up by
 * name. Trigger names may be patterns with placeholders in braces; these are expanded once while
 * loading, so that a lookup is a plain search for the full name. Times must be finite and above
 * zero, and a trigger may be named only once per effect.
 */
#include "board/content/EffectDurationTable.h"

#include <cmath>
#include <map>
#include <vector>

#include "data/defines/JsonReader.h"

namespace {

using Placeholders = std::map<std::string, std::vector<std::string>, std::less<>>;

// Every name a trigger pattern stands for; `field` reports faults in the pattern.
std::vector<std::string> Expand(const std::string& pattern, const Placeholders& placeholders,
                                const JsonReader& field) {
    // Only the first placeholder is replaced here, and the recursion deals with the rest until no
    // '{' is left. A stray '}' ahead of the first '{' is also caught there, once the braces after
    // it are gone.
    const std::size_t open = pattern.find('{');
    if (open == std::string::npos) {
        if (pattern.find('}') != std::string::npos)
            field.Fail("'}' without '{' in \"" + pattern + "\"");
        return {pattern};
    }
    const std::size_t close = pattern.find('}', open);
    if (close == std::string::npos)
        field.Fail("'{' without '}' in \"" + pattern + "\"");
    const std::string name = pattern.substr(open + 1, close - open - 1);
    auto it = placeholders.find(name);
    if (it == placeholders.end())
        field.Fail("unknown placeholder {" + name + "}");
    std::vector<std::string> out;
    for (const std::string& value : it->second) {
        // With a = [x, y] and n = [1, 2], the pattern {a}_{n} first becomes x_{n} and y_{n}, then
        // x_1, x_2, y_1, y_2.
        const std::string partial = pattern.substr(0, open) + value + pattern.substr(close + 1);
        for (std::string& name2 : Expand(partial, placeholders, field)) out.push_back(std::move(name2));
    }
    return out;
}

float ReadTime(const JsonReader& value) {
    const float t = value.AsFloat();
    // The finite test is needed for NaN, which would pass the comparison since NaN <= 0 is false.
    if (!std::isfinite(t) || t <= 0.0f)
        value.Fail("must be a positive number of seconds");
    return t;
}

}  // namespace

const EffectDurationTable::EffectTiming* EffectDurationTable::Find(std::string_view effectName) const {
    auto it = effects.find(effectName);
    return it == effects.end() ? nullptr : &it->second;
}

std::optional<float> EffectDurationTable::GetTriggerTime(std::string_view effectName,
                                                         std::string_view trigger) const {
    // An unknown effect and an unknown trigger give the same empty result; use Find to tell them
    // apart.
    const EffectTiming* timing = Find(effectName);
    if (!timing)
        return std::nullopt;
    auto it = timing->triggers.find(trigger);
    if (it == timing->triggers.end())
        return std::nullopt;
    return it->second;
}

EffectDurationTable EffectDurationTable::LoadFromFile(const std::filesystem::path& path) {
    const nlohmann::json document = JsonReader::ReadFile(path);
    JsonReader root(document, path.string());
    root.RequireObject();
    root.RejectUnknownKeys({"placeholders", "effects"});

    // Placeholders are read first, wherever they stand in the file, because expanding the triggers
    // needs them all.
    Placeholders placeholders;
    if (root.Has("placeholders")) {
        for (const auto& [name, values] : root.Object("placeholders").Members()) {
            std::vector<std::string> list = values.StringElements();
            // An empty list would expand a pattern to no names at all, and its trigger would
            // vanish without an error.
            if (list.empty())
                values.Fail("a placeholder needs at least one value");
            placeholders.emplace(name, std::move(list));
        }
    }

    EffectDurationTable table;
    for (const auto& [effectName, entry] : root.Object("effects").Members()) {
        entry.RequireObject();
        entry.RejectUnknownKeys({"duration", "triggers"});
        EffectTiming timing;
        timing.duration = ReadTime(entry.Get("duration"));
        if (entry.Has("triggers")) {
            for (const auto& [pattern, time] : entry.Object("triggers").Members()) {
                const float seconds = ReadTime(time);
                for (std::string& trigger : Expand(pattern, placeholders, time)) {
                    // The check runs on expanded names, so it also catches a plain x_1 beside a
                    // pattern that produces x_1.
                    if (!timing.triggers.emplace(trigger, seconds).second)
                        time.Fail("trigger \"" + trigger + "\" is named twice");
                }
            }
        }
        table.effects.emplace(effectName, std::move(timing));
    }
    return table;
}
