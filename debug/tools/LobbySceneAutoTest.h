#pragma once
// The testers' lobby `_2_Lobby_AutoTest`: a reduced lobby that shows the player's current level,
// opens the episode-select window (whose cells switch nothing here), starts levels through the
// ordinary level-start popup, and holds the auto-test panel. The level records it starts come
// from the test level service, which puts them into the level cache. Entered from the lobby's
// test menu; a run of the panel comes back here between its levels.
//
// Its test buttons: "Play" (the shown level), "Episodes", "Refill lives" (the lives to the cap)
// and "Lobby" (back to the lobby).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
struct LevelData;
class UIEpisodeSelectWindow;
class UserStatisticInfo;

class LobbySceneAutoTest : public engine::Component {
public:
    // Registers the scene under its game name.
    static void Register();
    static LobbySceneAutoTest* Build();
    static LobbySceneAutoTest* Find();

    // The starter pack is offered when it was not closed today (`today` is the day of the month),
    // not bought, fewer than 2 levels were tried this session, and the player is past level 23 or
    // bought moves.
    static bool CanPopUpStartPackPopUp(const UserStatisticInfo& stats, int32_t currentLevel, int32_t today);

    void Start() override;
    void Update() override;

    // Fetches the shown level from the test level service.
    void PrepareLevelData();
    void LoadGameData(int32_t level);
    // The start button: the shown level, once its record is in the level cache.
    void OnLevelStart();
    // Starts `record` as the lobby does: with a life, the level-start popup; without one, the
    // bonus-life popup first, then the level-start popup.
    void StartLevel(const LevelData& record);
    void OnOpenEpisodeSelect();
    // A cell confirmed in the test lobby's episode window switches no episode.
    void SwitchEpisode() {}
    void RefillLives();
    void BackToLobby();

    const std::string& statusText() const { return _status; }
    void ShowStatus(const std::string& text);

    engine::WeakRef<engine::Text> playLevelNo;
    engine::WeakRef<UIEpisodeSelectWindow> uiEpisodeSelectWindow;
    engine::WeakRef<engine::GameObject> windowParent;

private:
    void CheckStartPackPopUp();
    void RefreshInfo();

    engine::WeakRef<engine::Text> _statusText, _infoText, _resultsText;
    std::string _status;
    size_t _resultsShown = 0;
};
