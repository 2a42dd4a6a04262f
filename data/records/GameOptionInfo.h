#pragma once
// The server's options as values the whole game reads (maximum level, final episode, feature
// switches and start levels, text and image versions, interstitial conditions). Every value keeps
// its default until the login scene applies the option list. The values belong to the world (a
// fresh world starts on the defaults); the login scene's start brings them back to the defaults
// too, so a reset-and-restart reads no option of the run before.
#include <cstdint>
#include <vector>

#include "data/records/GameInfoRecords.h"

namespace engine {
class World;
}

// The option values of one world (the game's one world, or a test's).
struct GameOptionValues {
    explicit GameOptionValues(engine::World&) {}
    int32_t MaxLevel = 0;                    // 1
    int32_t FinalEpisodeCode = 0;            // 4
    int32_t GameLevelVersion = 0;            // 5
    bool Ad_interstitial_on = false;         // 6
    bool Piggy_on = false;                   // 7
    int32_t Piggy_start_level = 0;           // 8
    bool Black_Friday_ON = false;            // 9
    int32_t Black_Friday_Start_Level = 0;    // 10
    int32_t Language_ver = 0;                // 11
    int32_t Episode_thumb_ver = 0;           // 12
    int32_t Episode_enter_map_on = 0;        // 13
    int32_t Episode_enter_blueprint_on = 0;  // 14
    int32_t recommend_booster_level = 0;     // 20
    int32_t recommend_ingameitem_level = 0;  // 21
    int32_t Special_Offer_Popup_Freq = 0;    // 23
    int32_t ad_inter_cond_session_time = 0;  // 34
    int32_t ad_inter_cond_set_slot = 0;      // 35
};

class GameOptionInfo {
public:
    // The current world's values, each under its option's name (the number is the option id).
    static int32_t& MaxLevel() { return Current().MaxLevel; }
    static int32_t& FinalEpisodeCode() { return Current().FinalEpisodeCode; }
    static int32_t& GameLevelVersion() { return Current().GameLevelVersion; }
    static bool& Ad_interstitial_on() { return Current().Ad_interstitial_on; }
    static bool& Piggy_on() { return Current().Piggy_on; }
    static int32_t& Piggy_start_level() { return Current().Piggy_start_level; }
    static bool& Black_Friday_ON() { return Current().Black_Friday_ON; }
    static int32_t& Black_Friday_Start_Level() { return Current().Black_Friday_Start_Level; }
    static int32_t& Language_ver() { return Current().Language_ver; }
    static int32_t& Episode_thumb_ver() { return Current().Episode_thumb_ver; }
    static int32_t& Episode_enter_map_on() { return Current().Episode_enter_map_on; }
    static int32_t& Episode_enter_blueprint_on() { return Current().Episode_enter_blueprint_on; }
    static int32_t& recommend_booster_level() { return Current().recommend_booster_level; }
    static int32_t& recommend_ingameitem_level() { return Current().recommend_ingameitem_level; }
    static int32_t& Special_Offer_Popup_Freq() { return Current().Special_Offer_Popup_Freq; }
    static int32_t& ad_inter_cond_session_time() { return Current().ad_inter_cond_session_time; }
    static int32_t& ad_inter_cond_set_slot() { return Current().ad_inter_cond_set_slot; }
    // Never set by an option.
    static constexpr int32_t league_start_level = 26;
    static constexpr int32_t seasonpass_start_level = 30;

    // Applies the rows in list order; a number given twice takes its last value.
    static void InitGameOption(const std::vector<OptionInfo>& options);
    // Sets the value of the row's number. A number the game does not know changes nothing; a value
    // that is not a decimal integer is logged and changes nothing (the login goes on).
    static void DispatchOption(const OptionInfo& option);
    static void ResetToDefaults();

private:
    static GameOptionValues& Current();
};
