/*
 * Describes requests and replies as plain structs with their JSON mappings. A request names its
 * event and default path in NET_EVENT_TRAITS, and the macro after each struct lists the fields
 * that are mapped, so a new field has to be added in both places. Replies build on Net_ResultBase
 * and keep their payload optional, which lets a reader tell a missing payload from one full of
 * zeros.
 */
#pragma once
// The episode and decoration messages: progress of both episode kinds, episode switch,
// decoration choice, episode clear and prologue, star coins, rent, unlock wait, lobby tutorial.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/episodes/AlteredDecorationItemSlotInfo.h"
#include "data/episodes/EpisodeProgressContainer.h"
#include "data/episodes/SpecialEpisodeProgressContainer.h"
#include "net/NetEvent.h"
#include "net/NetJson.h"

namespace VexaFramework::Network {

struct Net_EpisodeProgressInfo : NetEventOf<Net_EpisodeProgressInfo> {
    NET_EVENT_TRAITS(Net_EpisodeProgressInfo, false, episode_progress_info, "/episode/info")
    uint32_t slot_version = 0;
};
// The macro names the base as well as the field, so the mapping covers what NetEvent holds along
// with slot_version.
NESTWELL_JSON_DERIVED(Net_EpisodeProgressInfo, NetEvent, slot_version)

struct Net_SpecialEpisodeProgressInfo : NetEventOf<Net_SpecialEpisodeProgressInfo> {
    NET_EVENT_TRAITS(Net_SpecialEpisodeProgressInfo, false, episode_special_progress_info,
                     "/episode_special/info")
};
// With no fields of its own this request has no list to give, hence the separate macro.
NESTWELL_NET_EVENT_NO_FIELDS(Net_SpecialEpisodeProgressInfo)

// Path by episode kind: "/episode/move" or "/episode_special/move".
struct Net_SwitchEpisode : NetEventOf<Net_SwitchEpisode> {
    // The traits take a single path, the one for ordinary episodes. The struct has no field for
    // the episode kind, so the sender has to pick kSpecialUri for a special episode.
    NET_EVENT_TRAITS(Net_SwitchEpisode, false, switch_episode, "/episode/move")
    static constexpr const char* kSpecialUri = "/episode_special/move";
    int32_t episodeCode = 0;
};
NESTWELL_JSON_DERIVED(Net_SwitchEpisode, NetEvent, episodeCode)

// Path by episode kind: "/episode/save" or "/episode_special/save".
struct Net_SelectEpisodeSlot : NetEventOf<Net_SelectEpisodeSlot> {
    // The default path again serves ordinary episodes only; a choice in a special episode must be
    // sent to kSpecialUri.
    NET_EVENT_TRAITS(Net_SelectEpisodeSlot, true, select_episode_slot, "/episode/save")
    static constexpr const char* kSpecialUri = "/episode_special/save";
    // The choice is named by this id alone: neither an episode code nor a slot code is among the
    // message's own fields.
    int32_t itemID = 0;
    bool isPurchase = false;
    uint32_t slot_version = 0;
};
NESTWELL_JSON_DERIVED(Net_SelectEpisodeSlot, NetEvent, itemID, isPurchase, slot_version)

// Path by episode kind: "/episode/clear" or "/episode_special/clear".
struct Net_EpisodeClear : NetEventOf<Net_EpisodeClear> {
    // The same episodeCode field serves both kinds, so the path has to be chosen to match the
    // episode that was cleared.
    NET_EVENT_TRAITS(Net_EpisodeClear, true, episode_clear, "/episode/clear")
    static constexpr const char* kSpecialUri = "/episode_special/clear";
    int32_t episodeCode = 0;
};
NESTWELL_JSON_DERIVED(Net_EpisodeClear, NetEvent, episodeCode)

struct Net_SetEpisodePrologue : NetEventOf<Net_SetEpisodePrologue> {
    NET_EVENT_TRAITS(Net_SetEpisodePrologue, true, episode_startend, "/logs/set_prologue")
    int32_t episodeCode = 0;
};
NESTWELL_JSON_DERIVED(Net_SetEpisodePrologue, NetEvent, episodeCode)

struct Net_GetCoinFromEpisodeStar : NetEventOf<Net_GetCoinFromEpisodeStar> {
    NET_EVENT_TRAITS(Net_GetCoinFromEpisodeStar, false, episode_star_reward, "/episode/star_collect")
    int32_t episodeCode = 0;
    // Starts at 0 like the episode code, so the sender must fill in both before the request says
    // anything useful.
    int32_t star = 0;
};
NESTWELL_JSON_DERIVED(Net_GetCoinFromEpisodeStar, NetEvent, episodeCode, star)

struct Net_Rent_Collect : NetEventOf<Net_Rent_Collect> {
    // Shares the identifier episode_progress_info with Net_EpisodeProgressInfo; the path and the
    // struct type tell the two requests apart, not the identifier.
    NET_EVENT_TRAITS(Net_Rent_Collect, false, episode_progress_info, "/episode/rent_collect")
    bool isDouble = false;
};
NESTWELL_JSON_DERIVED(Net_Rent_Collect, NetEvent, isDouble)

struct Net_UnLockEpisode : NetEventOf<Net_UnLockEpisode> {
    NET_EVENT_TRAITS(Net_UnLockEpisode, false, unlock_episode, "/episode/reduce_time")
    int32_t episodeCode = 0;
    // A plain number, so the type does not limit it to known kinds; the sender has to set a valid
    // one.
    int32_t unlock_type = 0;
};
NESTWELL_JSON_DERIVED(Net_UnLockEpisode, NetEvent, episodeCode, unlock_type)

struct Net_TutorialFinish : NetEventOf<Net_TutorialFinish> {
    NET_EVENT_TRAITS(Net_TutorialFinish, true, tutorial_state_update, "/logs/set_tutorial")
    int32_t tutorial_index = 0;
};
NESTWELL_JSON_DERIVED(Net_TutorialFinish, NetEvent, tutorial_index)

struct Net_EpisodeProgressInfo_Result : Net_ResultBase {
    // Unset is different from an empty container, so test it before use.
    std::optional<EpisodeProgressContainer> data;
    // Optional apart from `data`: either can be set without the other, and an empty list is not
    // the same as no list.
    std::optional<std::vector<AlteredDecorationItemSlotInfo>> renewedSlotInfo;
};
NET_JSON_DERIVED(Net_EpisodeProgressInfo_Result, Net_ResultBase, data, renewedSlotInfo)

struct Net_SpecialEpisodeProgressInfo_Result : Net_ResultBase {
    std::optional<SpecialEpisodeProgressContainer> data;
};
NET_JSON_DERIVED(Net_SpecialEpisodeProgressInfo_Result, Net_ResultBase, data)

struct Net_SelectEpisodeSlot_Result : Net_ResultBase {
    // The numbers start at 0, which can also be a real value; whether a payload came at all shows
    // only in the optional below.
    struct Data {
        int32_t remain_coin = 0;
        int32_t remain_cash = 0;
    };
    std::optional<Data> data;
};
// The nested type needs a mapping of its own, since the outer result's `data` field relies on it.
NET_JSON(Net_SelectEpisodeSlot_Result::Data, remain_coin, remain_cash)
NET_JSON_DERIVED(Net_SelectEpisodeSlot_Result, Net_ResultBase, data)

struct Net_EpisodeClear_Result : Net_ResultBase {};
// Adds no field to the base, so the base's mapping serves it; the separate type still lets code
// tell a clear reply from others.
NET_JSON_AS_BASE(Net_EpisodeClear_Result, Net_ResultBase)

struct Net_GetCoinFromEpisodeStar_Result : Net_ResultBase {
    // Each Data is nested in its result, so the shared name does not clash, but the macro must use
    // the qualified name.
    struct Data {
        int32_t remain_coin = 0;
        int32_t star_income = 0;
    };
    std::optional<Data> data;
};
NET_JSON(Net_GetCoinFromEpisodeStar_Result::Data, remain_coin, star_income)
NET_JSON_DERIVED(Net_GetCoinFromEpisodeStar_Result, Net_ResultBase, data)

struct Net_Rent_Collect_Result : Net_ResultBase {
    struct Data {
        int32_t remain_coin = 0;
        int32_t rent_income = 0;
        int32_t rent_income_remain_time = 0;
    };
    std::optional<Data> data;
};
// The three names here must stay in step with the members of Data; a member left out of the list
// would keep its default of 0 after reading.
NET_JSON(Net_Rent_Collect_Result::Data, remain_coin, rent_income, rent_income_remain_time)
NET_JSON_DERIVED(Net_Rent_Collect_Result, Net_ResultBase, data)

struct Net_UnLockEpisode_Result : Net_ResultBase {
    struct Data {
        int32_t remain_cash = 0;
        int32_t unlockRemainTime = 0;
    };
    // Unset when there is no payload, so a remaining time of 0 can be told from no answer about
    // the time.
    std::optional<Data> data;
};
NET_JSON(Net_UnLockEpisode_Result::Data, remain_cash, unlockRemainTime)
NET_JSON_DERIVED(Net_UnLockEpisode_Result, Net_ResultBase, data)

}  // namespace VexaFramework::Network
