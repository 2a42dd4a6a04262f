/*
 * Turns the server's option rows into typed values of the current world. InitGameOption passes
 * each row to DispatchOption, which picks the target field by option id and then parses the text,
 * so numbers and switches share one parser. Applying a list resets nothing: an option missing from
 * it keeps its earlier value unless ResetToDefaults ran first.
 */
#include "data/records/GameOptionInfo.h"

#include <charconv>

#include "engine/core/World.h"
#include "framework/services/TLog.h"

void GameOptionInfo::InitGameOption(const std::vector<OptionInfo>& options) {
    for (const auto& option : options) DispatchOption(option);
}

void GameOptionInfo::DispatchOption(const OptionInfo& option) {
    int32_t* number = nullptr;
    bool* flag = nullptr;
    switch (option.oid) {
        case 1:
            number = &MaxLevel();
            break;
        case 4:
            number = &FinalEpisodeCode();
            break;
        case 5:
            number = &GameLevelVersion();
            break;
        case 6:
            flag = &Ad_interstitial_on();
            break;
        case 7:
            flag = &Piggy_on();
            break;
        case 8:
            number = &Piggy_start_level();
            break;
        case 9:
            flag = &Black_Friday_ON();
            break;
        case 10:
            number = &Black_Friday_Start_Level();
            break;
        case 11:
            number = &Language_ver();
            break;
        case 12:
            number = &Episode_thumb_ver();
            break;
        case 13:
            number = &Episode_enter_map_on();
            break;
        case 14:
            number = &Episode_enter_blueprint_on();
            break;
        case 20:
            number = &recommend_booster_level();
            break;
        case 21:
            number = &recommend_ingameitem_level();
            break;
        case 23:
            number = &Special_Offer_Popup_Freq();
            break;
        case 34:
            number = &ad_inter_cond_session_time();
            break;
        case 35:
            number = &ad_inter_cond_set_slot();
            break;
        default:
            // Leaves before the parsing, so an unknown option is not logged even when its text is
            // no number.
            return;
    }
    const std::string& text = option.option_value;
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars takes a minus sign but no plus, so "+12" is read from the 1.
    if (first != last && *first == '+')
        ++first;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be used up: "12 " and "3.5" fail, as do an empty text and a number
    // beyond 32 bits.
    if (ec != std::errc() || end != last || first == last) {
        static const VexaFramework::TLog log("GameOptionInfo", true);
        log.LogError("option {0} is not a decimal integer: \"{1}\"", option.oid, text);
        return;
    }
    // Exactly one of the two pointers is set here. For a switch, 0 is off and every other number
    // is on.
    if (number != nullptr)
        *number = value;
    else
        *flag = value != 0;
}

void GameOptionInfo::ResetToDefaults() {
    engine::World& world = engine::World::Current();
    // Assigns into the existing object, so references taken from the accessors stay valid and now
    // read the defaults.
    Current() = GameOptionValues(world);
}

GameOptionValues& GameOptionInfo::Current() {
    return *engine::World::Current().GetService<GameOptionValues>();
}
