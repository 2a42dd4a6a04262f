#pragma once
// The game's scenes. The enumerator names are also the names under which the scenes are
// registered with the engine (`ToSceneName`).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class EnumSceneNames : int32_t {
    _0_Init = 0,
    _1_Login = 1,
    _2_Lobby = 2,
    Ingame_LandScape = 3,  // the board scene
    _3_GamePlay = 4,
    _2_Lobby_AutoTest = 5,
};

// "_0_Init" for EnumSceneNames::_0_Init, and so on; the empty text for a value outside the list.
std::string ToSceneName(EnumSceneNames scene);
// The scene of a registered scene name, or none for a name that is no game scene.
std::optional<EnumSceneNames> SceneFromName(std::string_view name);
