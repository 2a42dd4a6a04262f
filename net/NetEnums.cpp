/*
 * Turns a message type or a request state into text, through two overloads of one shape: a switch
 * answers with the enumerator's own spelling, and a value that no case takes falls out of the
 * switch and comes back as its decimal number. An unknown value is thus still readable in a
 * message and is not treated as an error. The overloads share no state and do not call each other.
 */
#include "net/NetEnums.h"

namespace VexaFramework::Network {

// Each string is typed by hand, so renaming an enumerator does not change its text here. Because
// the switch has no default, a compiler with enum-switch warnings turned on can point out an
// enumerator that was added to the header without a case.
std::string ToString(Enum_NetMessageType type) {
    switch (type) {
        case Enum_NetMessageType::ping:
            return "ping";
        case Enum_NetMessageType::check_version:
            return "check_version";
        case Enum_NetMessageType::auth_device:
            return "auth_device";
        case Enum_NetMessageType::login:
            return "login";
        case Enum_NetMessageType::check_level_version:
            return "check_level_version";
        case Enum_NetMessageType::send_data:
            return "send_data";
        case Enum_NetMessageType::test_message:
            return "test_message";
        case Enum_NetMessageType::game_play_start:
            return "game_play_start";
        case Enum_NetMessageType::game_play_end:
            return "game_play_end";
        case Enum_NetMessageType::game_play_end_extra_coins:
            return "game_play_end_extra_coins";
        case Enum_NetMessageType::tutorial_state_update:
            return "tutorial_state_update";
        case Enum_NetMessageType::episode_progress_info:
            return "episode_progress_info";
        case Enum_NetMessageType::switch_episode:
            return "switch_episode";
        case Enum_NetMessageType::select_episode_slot:
            return "select_episode_slot";
        case Enum_NetMessageType::episode_clear:
            return "episode_clear";
        case Enum_NetMessageType::episode_startend:
            return "episode_startend";
        case Enum_NetMessageType::ingame_item_purchase:
            return "ingame_item_purchase";
        case Enum_NetMessageType::ingame_item_use:
            return "ingame_item_use";
        case Enum_NetMessageType::ad_reward:
            return "ad_reward";
        case Enum_NetMessageType::purchase_jewel:
            return "purchase_jewel";
        case Enum_NetMessageType::purchase_package:
            return "purchase_package";
        case Enum_NetMessageType::use_jewel:
            return "use_jewel";
        case Enum_NetMessageType::level_load:
            return "level_load";
        case Enum_NetMessageType::load_new_levels:
            return "load_new_levels";
        case Enum_NetMessageType::load_piggy_bank:
            return "load_piggy_bank";
        case Enum_NetMessageType::ad_view:
            return "ad_view";
        case Enum_NetMessageType::league_info:
            return "league_info";
        case Enum_NetMessageType::league_rank:
            return "league_rank";
        case Enum_NetMessageType::league_reward:
            return "league_reward";
        case Enum_NetMessageType::user_profile:
            return "user_profile";
        case Enum_NetMessageType::episode_special_progress_info:
            return "episode_special_progress_info";
        case Enum_NetMessageType::season_info:
            return "season_info";
        case Enum_NetMessageType::season_reward:
            return "season_reward";
        case Enum_NetMessageType::sale_free:
            return "sale_free";
        case Enum_NetMessageType::offerwall_reward:
            return "offerwall_reward";
        case Enum_NetMessageType::get_coins:
            return "get_coins";
        case Enum_NetMessageType::unlock_episode:
            return "unlock_episode";
        case Enum_NetMessageType::battery_from_ad:
            return "battery_from_ad";
        case Enum_NetMessageType::spin_reward:
            return "spin_reward";
        case Enum_NetMessageType::spin_table:
            return "spin_table";
        case Enum_NetMessageType::episode_star_reward:
            return "episode_star_reward";
    }
    // Reached for a number outside the enumerators, which the type can hold because its underlying
    // type is fixed as int32_t. The cast is needed since a scoped enum does not convert to an
    // integer by itself. For example 110, which lies between tutorial_state_update (109) and
    // episode_progress_info (300), gives "110".
    return std::to_string(static_cast<int32_t>(type));
}

// Keeps the capitals of the enumerators, so RequestState::Error gives "Error". ConnectionTimedOut
// and TimedOut have separate texts, which lets a reader tell the two timeouts apart.
std::string ToString(RequestState state) {
    switch (state) {
        case RequestState::Initial:
            return "Initial";
        case RequestState::Queued:
            return "Queued";
        case RequestState::Processing:
            return "Processing";
        case RequestState::Finished:
            return "Finished";
        case RequestState::Error:
            return "Error";
        case RequestState::Aborted:
            return "Aborted";
        case RequestState::ConnectionTimedOut:
            return "ConnectionTimedOut";
        case RequestState::TimedOut:
            return "TimedOut";
    }
    // The states run from 0 to 7 without a gap, so just a value cast from outside that range gets
    // here: 8 gives "8" and -1 gives "-1".
    return std::to_string(static_cast<int32_t>(state));
}

}  // namespace VexaFramework::Network
