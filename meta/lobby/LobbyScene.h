#pragma once
// The lobby (`_2_Lobby`), entered after the login and after every level. Its controller runs once
// per entry: the room of the episode being played loads and is reported to the server, the back
// key and the lobby music start, a due interstitial plays, then the entry popups run and after
// them the first-lobby checks. While the lobby is shown it serves the start button (maximum
// level, lives, hard level), the random level, the daily reward-video jewel button and the
// screenshot share of a finished room.
//
// The scene is built in layers, each made by the screens that own it: the room (the career and
// special rooms with the item-variant window), the top bar and the main screen (the start button,
// the bottom bar and the side columns). The lobby's context (LobbyContext) holds them; the
// controller reaches them and the whole-run services through it.
//
// An episode shown in place of one whose bundle did not come (`displayEpisodeFallback` of the
// bundle service) is for display only: it is never reported to the server.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/defines/EpisodeType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/services/TLog.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
namespace Ads {
class AbstractAdsMediation;
}
struct LevelData;
class LobbyContext;

class LobbyScene : public engine::Component {
public:
    // Registers the scene under its game name.
    static void Register();
    // Builds the scene's objects in the current world and answers its controller.
    static LobbyScene* Build();
    // The lobby controller of the current scene, or null outside the lobby.
    static LobbyScene* Find();

    void Start() override;

    // The room of the current episode of the entered kind loads, and the episode is reported.
    void SwitchEpisode();
    // Lets a due interstitial play, then calls `completion` with the mediation that showed it
    // (null when none was shown).
    void ShowInterstitialAD(std::function<void(Ads::AbstractAdsMediation*)> completion);
    void AllInitialPopUpClosed();
    void CheckMyMaxEpisode();
    void CheckSalePopup();
    // The room screens call it when a room has loaded.
    void OnEpisodeLoadDone();

    // The start button.
    void OnLevelStart();
    void OnRandomLevelStart();
    void CheckHardLevelAndShowPopUp();
    void ShowLifePopup();
    void RequestAllLevel();
    void PrepareLevelData();
    void PopUpPiggyBank();
    // The piggy bank's information from the server, for a lobby control.
    void RequestPiggyInfo(std::function<void(bool)> callback);
    void OnClickPiggyBankIcon() {}
    // The readiness test the league and the season pass take for their lobby rewards: no room
    // cutscene, no variant window open, no level-enter effect.
    bool IsAbleToShowLeagueReward() const;
    // The league's entry of this lobby: the league service checks its league (or asks the server
    // for one) with this lobby's readiness test and main screen. `showInvitation` takes the join
    // invitation into the entry popups (may be empty).
    void EnterLeague(std::function<bool()> showInvitation);

    // The reward-video jewel button.
    void CheckShowRewardButton();
    void OnRewardAdJewelButtonClick();
    void OnRewardVideoResult(bool isWatched);

    // The top bar's capture button: the room's screenshot and the share popup.
    void ScreenShotShare();

    // The room screen of `type` loads episode (no, sub) and calls `done` with whether it was
    // built; a room that cannot load keeps the one shown.
    void LoadRoom(EPISODE_TYPE type, int32_t episodeNo, int32_t episodeSubNo, bool isUserSwitch,
                  std::function<void(bool loaded)> done);
    // The lobby interface (bottom bar, side columns, top bar) slides out and back in.
    void HideLobbyInterface();
    void ShowLobbyInterface(bool firstInLobby);

    // The episode the room shows now, and whether it stands in for one whose bundle is missing.
    int32_t displayedEpisodeCode() const { return _displayedEpisodeCode; }
    bool isDisplayFallback() const { return _isDisplayFallback; }
    // The last message of the start button shown to the player ("No lives left.").
    const std::string& statusText() const { return _status; }

    // The level on the start button.
    engine::WeakRef<engine::Text> playLevelNo;
    // The plain start button and the message line of the main screen's placeholder.
    engine::WeakRef<engine::GameObject> startButton;
    engine::WeakRef<engine::Text> messageText;

    // The lobby's services and screens; the scene holds a share of it for as long as it lives.
    LobbyContext& context() { return *_context; }
    const LobbyContext& context() const { return *_context; }
    void SetContext(std::shared_ptr<LobbyContext> context) { _context = std::move(context); }

private:
    bool IsRoomCutsceneActive() const;
    // The main screen's controls that the lobby drives.
    void ShowRewardAdButton(bool show);
    void PlayJewelObtainEffect(int32_t amount);
    void RefreshTopBar();

    void OnEntryInterstitialDone(Ads::AbstractAdsMediation* sender);
    // Asks the server for the party-time and piggy-bank state at every entry.
    void RequestLiveFeatureState();
    void StartEntryPopups();
    void onWhenLifeGets();
    bool HasLivesToPlay() const;
    void ShowStatus(const std::string& text);
    void ShowConnectionLost();

    std::shared_ptr<LobbyContext> _context;
    int32_t _displayedEpisodeCode = 0;
    bool _isDisplayFallback = false;
    // The first room load of the lobby entered from the login.
    bool _firstRoomLoadAfterLogin = false;
    std::string _status;
    VexaFramework::TLog myLog{"LobbyScene", true};
    // The league has entered this lobby (once per visit).
    bool _leagueEntered = false;
};
