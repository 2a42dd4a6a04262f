#pragma once
// The numbers of the game's protocol: message types, server error codes and the outcome of one
// request as the failure path sees it. Every value is sent or logged as written here.
#include <cstdint>
#include <string>

namespace VexaFramework::Network {

enum class Enum_NetMessageType : int32_t {
    ping = 99,
    check_version = 100,
    auth_device = 101,
    login = 102,
    check_level_version = 103,
    send_data = 104,
    test_message = 105,
    game_play_start = 106,
    game_play_end = 107,
    game_play_end_extra_coins = 108,
    tutorial_state_update = 109,
    episode_progress_info = 300,
    switch_episode = 301,
    select_episode_slot = 302,
    episode_clear = 303,
    episode_startend = 304,
    ingame_item_purchase = 305,
    ingame_item_use = 306,
    ad_reward = 307,
    purchase_jewel = 500,
    purchase_package = 501,
    use_jewel = 502,
    level_load = 503,
    load_new_levels = 504,
    load_piggy_bank = 505,
    ad_view = 506,
    league_info = 507,
    league_rank = 508,
    league_reward = 509,
    user_profile = 510,
    episode_special_progress_info = 511,
    season_info = 512,
    season_reward = 513,
    sale_free = 514,
    offerwall_reward = 515,
    get_coins = 516,
    unlock_episode = 517,
    battery_from_ad = 518,
    spin_reward = 519,
    spin_table = 520,
    episode_star_reward = 521,
};

enum class Enum_NetErrorCode : int32_t {
    Ok = 0,
    IndexError = 1,
    NotEnoughCoin = 2,
    UnauthorizedError = 401,
    EventConflictError = 409,  // the event id was applied before, to a different message
    QuorvelError = 442,
    FatalError = 444,
    JsonParseFailed = 99999,
};

// What became of a must-send message, as its caller hears it: the server confirmed it; the server
// answered and refused it (nothing of it is to be applied); or it could not be delivered and is
// kept in the must-send store to be sent again (meanwhile the caller applies it on the device).
enum class NetDelivery : int32_t { Confirmed = 0, Refused = 1, Kept = 2 };

enum class RequestState : int32_t {
    Initial = 0,
    Queued = 1,
    Processing = 2,
    Finished = 3,
    Error = 4,
    Aborted = 5,
    ConnectionTimedOut = 6,
    TimedOut = 7,
};

// The member's name ("game_play_end"); the number as text for a value outside the list.
std::string ToString(Enum_NetMessageType type);
std::string ToString(RequestState state);

}  // namespace VexaFramework::Network
