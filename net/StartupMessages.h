/*
 * Defines the messages exchanged while the game starts and fetches levels, a request struct and a
 * matching result struct for each exchange. A request names its server path in its traits line,
 * and the macro after it lists the fields that go into the JSON. A result adds its payload to
 * Net_ResultBase as an optional, so a reader has to test it before use. Device registration and
 * login both return a session token.
 */
#pragma once
// The start-up and level-data messages: version check, device registration, login, one level
// record, new level records.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/records/GameInfoContainer.h"
#include "data/records/LevelData.h"
#include "data/records/UserInfoContainer.h"
#include "net/NetEvent.h"
#include "net/NetJson.h"

namespace VexaFramework::Network {

struct Net_CheckVersion : NetEventOf<Net_CheckVersion> {
    // The false sits where must-send messages, such as the store purchase, pass true.
    NET_EVENT_TRAITS(Net_CheckVersion, false, check_version, "/auth/version")
    std::string locale;
};
NESTWELL_JSON_DERIVED(Net_CheckVersion, NetEvent, locale)

struct Net_AuthDevice : NetEventOf<Net_AuthDevice> {
    NET_EVENT_TRAITS(Net_AuthDevice, false, auth_device, "/auth/device")
};
NESTWELL_NET_EVENT_NO_FIELDS(Net_AuthDevice)

struct Net_Login : NetEventOf<Net_Login> {
    NET_EVENT_TRAITS(Net_Login, false, login, "/auth/login")
    std::string adID;
    std::string fb_uid;
    std::string fb_name;
    std::string apple_uid;
    // The social network's signed access token for `fb_uid` (the server binds the id only with it).
    std::string fb_token;
};
// A field left out of this list stays in the struct but does not reach the JSON, so a new one is
// added in both places.
NESTWELL_JSON_DERIVED(Net_Login, NetEvent, adID, fb_uid, fb_name, apple_uid, fb_token)

struct Net_LevelLoad : NetEventOf<Net_LevelLoad> {
    NET_EVENT_TRAITS(Net_LevelLoad, false, level_load, "/game/get_game_data")
    int32_t gid = 0;
};
NESTWELL_JSON_DERIVED(Net_LevelLoad, NetEvent, gid)

struct Net_LoadNewLevels : NetEventOf<Net_LoadNewLevels> {
    NET_EVENT_TRAITS(Net_LoadNewLevels, false, load_new_levels, "/game/get_new_game_data")
    int32_t from_level = 0;
    int32_t to_level = 0;
    int32_t game_level_version = 0;
};
NESTWELL_JSON_DERIVED(Net_LoadNewLevels, NetEvent, from_level, to_level, game_level_version)

struct Net_CheckVersion_Result : Net_ResultBase {
    struct Data {
        int32_t version = 0;
        int32_t force_update = 0;
        std::string title;
        std::string message;
        std::string link;
        int32_t lang_en_ver = 0;
        int32_t bundle_ver = 0;
    };
    // Without a value there is no version data, which the zero defaults inside Data could not tell
    // from a real 0.
    std::optional<Data> data;
};
NET_JSON(Net_CheckVersion_Result::Data, version, force_update, title, message, link, lang_en_ver, bundle_ver)
NET_JSON_DERIVED(Net_CheckVersion_Result, Net_ResultBase, data)

struct Net_AuthDevice_Result : Net_ResultBase {
    struct Version_Info {
        int32_t bundle_ver = 0;
    };
    struct Data {
        bool is_new = false;
        std::string tv_uid;
        std::optional<Version_Info> version_info;
    };
    std::optional<Data> data;
    // Ours: the session of the player the device now speaks for.
    std::string session_token;
};
// Mapped innermost first, so each mapping is declared before the one that uses it.
NET_JSON(Net_AuthDevice_Result::Version_Info, bundle_ver)
NET_JSON(Net_AuthDevice_Result::Data, is_new, tv_uid, version_info)
NET_JSON_DERIVED(Net_AuthDevice_Result, Net_ResultBase, data, session_token)

// Ours: what the server made of the social login the request carried.
struct SocialLoginBinding {
    bool bound = false;
    std::string socialId;
    std::string refusal;
};
NET_JSON(SocialLoginBinding, bound, socialId, refusal)

struct Net_Login_Result : Net_ResultBase {
    std::optional<UserInfoContainer> data;
    std::optional<GameInfoContainer> game_spec;
    // Ours: the session secret every later request carries.
    std::string session_token;
    // No value means the reply said nothing about a social login; a value with bound false is an
    // answer, with its reason in refusal.
    std::optional<SocialLoginBinding> social;
};
NET_JSON_DERIVED(Net_Login_Result, Net_ResultBase, data, game_spec, session_token, social)

struct Net_LevelLoadResult : Net_ResultBase {
    std::optional<LevelData> data;
};
NET_JSON_DERIVED(Net_LevelLoadResult, Net_ResultBase, data)

struct Net_LoadNewLevelsResult : Net_ResultBase {
    int32_t game_level_version = 0;
    // Absent and empty differ: nullopt is no level data, an empty vector is a list without levels.
    std::optional<std::vector<LevelData>> data;
};
NET_JSON_DERIVED(Net_LoadNewLevelsResult, Net_ResultBase, game_level_version, data)

}  // namespace VexaFramework::Network
