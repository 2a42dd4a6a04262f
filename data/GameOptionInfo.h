#pragma once
// The server's options as values the whole game reads (maximum level, final episode, feature
// switches and start levels, text and image versions, interstitial conditions). Every value keeps
// its default until the login scene applies the option list; `ResetToDefaults` brings them back
// when a new run starts in the same process (the reset-and-restart, tests).
#include <cstdint>
#include <vector>

#include "data/GameInfoRecords.h"

class GameOptionInfo {
public:
    inline static int32_t MaxLevel = 0;                    // 1
    inline static int32_t FinalEpisodeCode = 0;            // 4
    inline static int32_t GameLevelVersion = 0;            // 5
    inline static bool Ad_interstitial_on = false;         // 6
    inline static bool Piggy_on = false;                   // 7
    inline static int32_t Piggy_start_level = 0;           // 8
    inline static bool Black_Friday_ON = false;            // 9
    inline static int32_t Black_Friday_Start_Level = 0;    // 10
    inline static int32_t Language_ver = 0;                // 11
    inline static int32_t Episode_thumb_ver = 0;           // 12
    inline static int32_t Episode_enter_map_on = 0;        // 13
    inline static int32_t Episode_enter_blueprint_on = 0;  // 14
    inline static int32_t recommend_booster_level = 0;     // 20
    inline static int32_t recommend_ingameitem_level = 0;  // 21
    inline static int32_t Special_Offer_Popup_Freq = 0;    // 23
    inline static int32_t ad_inter_cond_session_time = 0;  // 34
    inline static int32_t ad_inter_cond_set_slot = 0;      // 35
    // Never set by an option.
    static constexpr int32_t league_start_level = 26;
    static constexpr int32_t seasonpass_start_level = 30;

    // Applies the rows in list order; a number given twice takes its last value.
    static void InitGameOption(const std::vector<OptionInfo>& options);
    // Sets the value of the row's number. A number the game does not know changes nothing; a value
    // that is not a decimal integer is logged and changes nothing (the login goes on).
    static void DispatchOption(const OptionInfo& option);
    static void ResetToDefaults();
};
