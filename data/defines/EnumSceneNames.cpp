/*
 * Converts scenes to names and back by scanning one shared table, so the two directions cannot
 * disagree.
 */
#include "data/defines/EnumSceneNames.h"

#include <array>
#include <utility>

namespace {

// A new enumerator needs a row here and a larger array size; without the row, ToSceneName gives
// the empty text for it.
constexpr std::array<std::pair<EnumSceneNames, std::string_view>, 6> kScenes = {{
    {EnumSceneNames::_0_Init, "_0_Init"},
    {EnumSceneNames::_1_Login, "_1_Login"},
    {EnumSceneNames::_2_Lobby, "_2_Lobby"},
    {EnumSceneNames::Ingame_LandScape, "Ingame_LandScape"},
    {EnumSceneNames::_3_GamePlay, "_3_GamePlay"},
    {EnumSceneNames::_2_Lobby_AutoTest, "_2_Lobby_AutoTest"},
}};

}  // namespace

std::string ToSceneName(EnumSceneNames scene) {
    for (const auto& [value, name] : kScenes)
        if (value == scene)
            return std::string(name);
    return {};
}

// The whole name must match, including case: "_2_lobby" finds nothing.
std::optional<EnumSceneNames> SceneFromName(std::string_view name) {
    for (const auto& [value, sceneName] : kScenes)
        if (sceneName == name)
            return value;
    return std::nullopt;
}
