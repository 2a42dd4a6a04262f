#pragma once
// The login scene (`_1_Login`): loads the cache files, waits until the data is ready, the
// advertising id is known (or its time-out passed: then with an empty id) and the stored
// messages have been re-sent, checks the version (an update popup when the server's version is
// newer) and loads the bundle manifest, shows the start button, logs in when it is pressed,
// loads the progress of both episode kinds and the current episode's bundle, and switches to the
// lobby.
//
// A current episode whose bundle cannot be loaded is not moved back to the first episode: the
// progress stays as the server has it, the retry popup offers another try, and "Later" lets the
// lobby show the first episode in its place (AssetBundleDataManager::displayEpisodeFallback).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/scenes/LoginEnvironment.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/services/TGFBehaviour.h"
#include "framework/services/TLog.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class LoginScene : public VexaFramework::TGFBehaviour {
public:
    enum LoginReadyFlag : int32_t {
        None = 0,
        Synced = 1,
        VersionChecked = 2,
        StartButtonClicked = 4,
        ADIDLoaded = 8,
        ReadyToLogin = 11,
        StartLogin = 15,
        MoveToLobby = 15,
    };

    static constexpr float ButtonGroupDelay = 2.4f;
    static constexpr int32_t FirstCareerEpisodeCode = 10011;

    // Builds the scene's objects and its behaviour in the current world.
    static LoginScene* Build(std::shared_ptr<const LoginEnvironment> environment);

    void Start() override;

    bool IsReadyToLogin() const;
    bool IsReadyToStartLogin() const { return beforeLoginFlag == StartLogin; }
    bool IsReadyToGoLobby() const { return beforeLoginFlag == MoveToLobby; }
    void Ready(LoginReadyFlag flag) { beforeLoginFlag |= flag; }
    void OnStartButtonClick();
    void OnLoginFacebook();
    void OnAfterFBLogin(bool loggedIn);
    void SetLoginButtons(bool show);
    void UpdateDownloadingText(float progress);

    int32_t flags() const { return beforeLoginFlag; }
    bool startButtonShown() const;
    engine::Button* startButtonControl() const;
    // The middle of the start button on screen while it shows and can be pressed: where the
    // headless drivers tap to log in as a player would.
    std::optional<engine::Vector2> startButtonTapPoint() const;

    engine::WeakRef<engine::GameObject> startButton;
    engine::WeakRef<engine::GameObject> fbLoginButton;
    engine::WeakRef<engine::GameObject> fbLoginButton_AOS;
    engine::WeakRef<engine::GameObject> fbLoginButton_iOS;
    engine::WeakRef<engine::GameObject> appleLoginButton;
    engine::WeakRef<engine::GameObject> thirdPartyButtons;
    engine::WeakRef<engine::GameObject> buttonGroup;
    engine::WeakRef<engine::Text> versionText;
    engine::WeakRef<engine::Text> tvuidText;
    engine::WeakRef<engine::Text> downloadingText;
    std::string adID;
    engine::Vector2 startButtonDefaultPos;
    int32_t beforeLoginFlag = None;
    int32_t totalEpisodeTypeCount = 2;
    int32_t currentLoadedEpisodeTypeCount = 0;
    // Ours, for the start-up's benchmark and tests: which answers have come.
    bool loginAnswered = false;
    bool careerProgressAnswered = false;
    bool episodeBundleAnswered = false;

private:
    // The Awake steps that need the scene's parts (Build sets them after the behaviour woke).
    void AwakeParts();
    engine::Routine CoSound();
    engine::Routine CoWaitingForReady();
    engine::Routine CoAdvertisingIdTimeout();
    engine::Routine CoShowButtonGroup();
    void OnAdvertisingId(const std::string& id, bool trackingEnabled, const std::string& error);
    void OnVersion(const LoginVersionAnswer& answer);
    void Login();
    void OnLogin(bool isSuccess);
    void OnCareerProgress(bool result);
    void LoadCurrentEpisodeBundle();
    void OnCurrentEpisodeBundle(bool arrived);
    void CountLoadedEpisodeType();

    VexaFramework::TLog myLog{"LoginScene", true};
    std::shared_ptr<const LoginEnvironment> _env;
    bool _titleScreenReported = false;
    bool _loginStarted = false;
};
