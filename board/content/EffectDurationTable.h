#pragma once
// Run times of the board's effects: per effect template, the time of a play without a trigger
// (`duration`) and the time each animation trigger runs before the effect reports its end. The
// turn waits on these (a special block holds its drop lock until its action effect ends), so
// they are data of the effects, read from content/blocks/effect_durations.json.
//
// The file may name trigger families with placeholders: "Block_R{dir}_{color}b" with the lists
// "dir": ["0", "1"] and "color": ["b1", ..., "b7"] stands for all fourteen triggers.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class EffectDurationTable {
public:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using TriggerTimes = std::unordered_map<std::string, float, Hash, std::equal_to<>>;

    struct EffectTiming {
        float duration = 0.0f;  // seconds of `Play` without a trigger
        TriggerTimes triggers;  // trigger name -> seconds
    };

    std::unordered_map<std::string, EffectTiming, Hash, std::equal_to<>> effects;

    // The timing of an effect template, or null when the table has none.
    const EffectTiming* Find(std::string_view effectName) const;
    // The run time of one trigger of an effect, or none when either is unknown.
    std::optional<float> GetTriggerTime(std::string_view effectName, std::string_view trigger) const;

    // Reads {"placeholders": {name: [values]}, "effects": {name: {"duration", "triggers"}}}.
    // Times must be positive; an unknown placeholder, a trigger named twice after expansion, or
    // any malformed field throws DataError naming the file and the field.
    static EffectDurationTable LoadFromFile(const std::filesystem::path& path);
};
