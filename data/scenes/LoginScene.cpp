/*
 * Builds the login screen and carries the player from it to the lobby. Start launches coroutines
 * for the sound, the delayed buttons and the login's preconditions: advertising id, sync and
 * version check, each reported through Ready. CoWaitingForReady polls beforeLoginFlag, shows the
 * start button and calls Login after the tap. The login answer starts a career branch, which also
 * downloads the current episode's bundle, and a special-episode branch; both end in
 * CountLoadedEpisodeType, which opens the lobby. Answers from outside can arrive after the scene
 * is gone, so their callbacks hold weak references.
 */
#include "data/scenes/LoginScene.h"

#include <optional>
#include <string>

#include "data/DataManager.h"
#include "data/bundles/AssetBundleDataManager.h"
#include "data/bundles/EpisodeAssetManager.h"
#include "data/defines/DefineValues.h"
#include "data/records/GameOptionInfo.h"
#include "data/scenes/EpisodeRetryPopup.h"
#include "data/scenes/ForceUpdatePopup.h"
#include "data/scenes/SceneController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/codes/Codes.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/services/TimeManager.h"
#include "framework/util/GlobalFunctions.h"

namespace {

// Paired by index with kBoosterNames, so 7 belongs to "TNT". OnLogin loops over the size of this
// array and indexes both, so an id and its name must be added together.
constexpr int32_t kBoosterIds[] = {6, 7, 8};
constexpr const char* kBoosterNames[] = {"ROCKET", "TNT", "WILD"};
const engine::Color kDark{0.2f, 0.16f, 0.14f, 1};

// Anchors at opposite corners with a zero sizeDelta stretch the group over its parent, so children
// are placed as if they sat on the parent itself.
engine::GameObject* MakeGroup(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* group = engine::GameObject::Create(name, &parent);
    engine::RectTransform* rect = engine::RectTransform::Ensure(group);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->set_sizeDelta({0, 0});
    return group;
}

}  // namespace

LoginScene* LoginScene::Build(std::shared_ptr<const LoginEnvironment> environment) {
    using namespace VexaFramework::Popup;
    // The templates have to be registered before the scene runs: OnVersion and
    // OnCurrentEpisodeBundle later ask the popup manager for them by name.
    PopupLibrary::Build();
    ForceUpdatePopup::RegisterTemplate();
    EpisodeRetryPopup::RegisterTemplate();

    engine::GameObject* root = engine::GameObject::Create("LoginCanvas");
    engine::RectTransform::Ensure(root);
    root->AddComponent<engine::Canvas>()->sortingOrder = 0;
    root->AddComponent<engine::CanvasScaler>();
    BuildImage(*root, "Background", "login_background", {0, 0}, {1920, 1080}, {0.55f, 0.78f, 0.93f, 1});
    BuildText(*root, "Title", "Nestwell", {0, 250}, {1400, 220}, 160, {1, 1, 1, 1});

    // The top bar of the login scene: the login answer initialises it (the lobby's own comes later).
    MakeGroup(*root, "UITopUIGroupInfo");

    engine::GameObject* buttons = MakeGroup(*root, "ButtonGroup");
    engine::Button* start =
        BuildLabelButton(*buttons, "StartButton", "Start", {0, -180}, {520, 150}, {0.38f, 0.75f, 0.36f, 1});
    engine::GameObject* third = MakeGroup(*buttons, "ThirdPartyButtons");
    // This button hangs directly under ButtonGroup, not under ThirdPartyButtons, so it stays
    // visible when AwakeParts switches the third-party group off.
    engine::Button* fb = BuildLabelButton(*buttons, "FBLoginButton_AOS", "Facebook", {0, -360}, {420, 110},
                                          {0.26f, 0.4f, 0.7f, 1});
    engine::Button* fbIos = BuildLabelButton(*third, "FBLoginButton_iOS", "Facebook", {-460, -360},
                                             {420, 110}, {0.26f, 0.4f, 0.7f, 1});
    engine::Button* apple =
        BuildLabelButton(*third, "AppleLoginButton", "Apple", {460, -360}, {420, 110}, {0.1f, 0.1f, 0.1f, 1});

    engine::Text* version = BuildText(*root, "VersionText", "", {-690, -500}, {500, 60}, 36, kDark,
                                      engine::TextAnchor::MiddleLeft);
    engine::Text* uid =
        BuildText(*root, "TvuidText", "", {690, -500}, {500, 60}, 36, kDark, engine::TextAnchor::MiddleRight);
    engine::Text* downloading = BuildText(*root, "DownloadingText", "", {0, -40}, {900, 70}, 44, kDark);
    downloading->gameObject()->SetActive(false);

    auto* scene = root->AddComponent<LoginScene>();
    // The component exists before its fields are filled, so nothing that needs them can run in
    // Awake; AwakeParts is called at the end of Build for that. Start and the coroutines use _env
    // without a null test, so the environment passed in must not be null.
    scene->_env = std::move(environment);
    scene->startButton = start->gameObject();
    scene->fbLoginButton_AOS = fb->gameObject();
    scene->fbLoginButton_iOS = fbIos->gameObject();
    scene->appleLoginButton = apple->gameObject();
    scene->thirdPartyButtons = third;
    scene->buttonGroup = buttons;
    scene->versionText = version;
    scene->tvuidText = uid;
    scene->downloadingText = downloading;
    start->onClick.AddListener(scene, [scene] { scene->OnStartButtonClick(); });
    fb->onClick.AddListener(scene, [scene] { scene->OnLoginFacebook(); });
    // Hidden as a whole until CoShowButtonGroup switches it on. The start button inside has its
    // own active flag, set by CoWaitingForReady, and is visible only when both are on.
    buttons->SetActive(false);
    scene->AwakeParts();
    return scene;
}

void LoginScene::AwakeParts() {
    if (engine::GameObject* third = thirdPartyButtons.Get())
        third->SetActive(false);
    if (engine::GameObject* fb = fbLoginButton_AOS.Get())
        fb->SetActive(true);
    // SetLoginButtons works through this reference, so a successful social login hides this button
    // and leaves the iOS one alone.
    fbLoginButton = fbLoginButton_AOS;
    myLog.Log("Awake");
    if (engine::GameObject* start = startButton.Get()) {
        startButtonDefaultPos = engine::RectTransform::Ensure(start)->anchoredPosition();
        start->SetActive(false);
    }
    OnAfterFBLogin(false);
}

// Tests activeInHierarchy, not the button's own flag: a start button already switched on still
// counts as not shown while ButtonGroup is inactive.
bool LoginScene::startButtonShown() const {
    engine::GameObject* start = startButton.Get();
    return start && start->activeInHierarchy();
}

engine::Button* LoginScene::startButtonControl() const {
    engine::GameObject* start = startButton.Get();
    return start ? start->GetComponent<engine::Button>() : nullptr;
}

// The centre of the button's screen rectangle: with x 700, y 600, width 520 and height 150 it is
// (960, 675). A hidden or missing button gives nullopt.
std::optional<engine::Vector2> LoginScene::startButtonTapPoint() const {
    engine::Button* start = startButtonShown() ? startButtonControl() : nullptr;
    if (!start)
        return std::nullopt;
    const engine::Rect r = engine::RectTransform::Ensure(start->gameObject())->GetScreenRect();
    return engine::Vector2{r.x + r.width / 2, r.y + r.height / 2};
}

// The flag is compared as a whole, not masked, so one matching step is not enough. A missing
// bundle manager counts as not ready.
bool LoginScene::IsReadyToLogin() const {
    auto* bundles = AssetBundleManager::AssetBundleDataManager::Instance();
    return beforeLoginFlag == ReadyToLogin && bundles && bundles->IsReady();
}

void LoginScene::OnStartButtonClick() {
    Ready(StartButtonClicked);
    myLog.Log("버튼 클릭");
}

void LoginScene::OnLoginFacebook() {
    // Offline the connection-lost popup shows at once; online the social login runs and its
    // answer hides the button.
    if (VexaFramework::GlobalFunctions::IsOffline()) {
        VexaFramework::Popup::PopupManager::Instance()->ShowPopup("ErrorPopup");
        return;
    }
    if (!_env || !_env->facebookLogin)
        return;
    engine::WeakRef<LoginScene> self(this);
    _env->facebookLogin([self](bool loggedIn) {
        if (LoginScene* scene = self.Get())
            scene->OnAfterFBLogin(loggedIn);
    });
}

// Only a success changes anything: after a failed login, or the false passed by AwakeParts, the
// button stays for another try.
void LoginScene::OnAfterFBLogin(bool loggedIn) {
    if (loggedIn)
        SetLoginButtons(false);
}

void LoginScene::SetLoginButtons(bool show) {
    if (engine::GameObject* fb = fbLoginButton.Get())
        fb->SetActive(show);
}

void LoginScene::UpdateDownloadingText(float progress) {
    if (progress == 0)
        return;
    engine::Text* text = downloadingText.Get();
    if (!text)
        return;
    if (progress < 1 && !text->gameObject()->activeSelf())
        text->gameObject()->SetActive(true);
    text->set_text(
        VexaFramework::FormatComposite("Downloading EpisodeData : {0}%", static_cast<int>(progress * 100)));
}

// InitAllData is called before the coroutines start because two of them wait for DataManager to
// become ready. The option defaults set here hold until OnLogin applies the option list.
void LoginScene::Start() {
    myLog.Log("Start");
    GameOptionInfo::ResetToDefaults();
    DataManager::Instance()->InitAllData();
    StartCoroutine(CoSound());
    if (_env->onLoginSceneStart)
        _env->onLoginSceneStart();
    StartCoroutine(CoWaitingForReady());
    if (engine::Text* text = versionText.Get())
        text->set_text("Ver. " + _env->applicationVersion);
    StartCoroutine(CoShowButtonGroup());
}

engine::Routine LoginScene::CoShowButtonGroup() {
    co_await engine::WaitForSeconds(ButtonGroupDelay);
    if (engine::GameObject* group = buttonGroup.Get())
        group->SetActive(true);
    // Covers the screen only if the preconditions are still open after the delay.
    // CoWaitingForReady takes the blocker away when it shows the start button.
    if (!IsReadyToLogin() && !startButtonShown())
        UILoadingBlocker::Instance()->ShowLoadingBlocker(false);
}

// The sound options and the uid come from DataManager, so nothing is read before it is ready. With
// music off, the category's volume goes to 0 instead of the track merely not starting.
engine::Routine LoginScene::CoSound() {
    while (!DataManager::Instance()->IsReady()) co_await engine::NextFrame();
    const LocalGameOption& options = DataManager::LocalOption();
    if (options.Option_BGM)
        engine::Audio::PlayMusic("BGM_Login", 1.f);
    else
        engine::Audio::SetCategoryVolume(engine::Audio::kBgm, 0);
    engine::Audio::SetCategoryVolume(engine::Audio::kSfx, options.Option_SFX ? 100 : 0);
    if (engine::Text* text = tvuidText.Get()) {
        const std::string uid = DataManager::GetTVUID();
        // An empty uid leaves the label blank instead of showing a bare "uid: ".
        text->set_text(uid.empty() ? std::string{} : "uid: " + uid);
    }
}

// Races against OnAdvertisingId: whichever comes first reports ADIDLoaded, and the other finds the
// bit set and does nothing. A late id therefore cannot replace adID once the wait has ended. The
// wait runs in real time, so a changed time scale does not stretch it.
engine::Routine LoginScene::CoAdvertisingIdTimeout() {
    co_await engine::WaitForSecondsRealtime(_env->advertisingIdTimeout);
    if ((beforeLoginFlag & ADIDLoaded) == 0) {
        myLog.LogWarning("no advertising id after the time-out; logging in without one");
        adID.clear();
        Ready(ADIDLoaded);
    }
}

void LoginScene::OnAdvertisingId(const std::string& id, bool trackingEnabled, const std::string& error) {
    if ((beforeLoginFlag & ADIDLoaded) != 0)
        return;  // the time-out went on without it
    myLog.Log("advertisingId " + id + " " + (trackingEnabled ? "True" : "False") + " " + error);
    // An empty id is accepted like any other, so a device that answers with an error does not have
    // to wait for the time-out.
    adID = id;
    Ready(ADIDLoaded);
}

// Runs the preconditions in order, then polls once per frame until the player taps. The
// advertising id is requested but not awaited here, so sync and version check go on while it is
// pending.
engine::Routine LoginScene::CoWaitingForReady() {
    while (!DataManager::Instance()->IsReady()) co_await engine::NextFrame();
    if (_env->requestAdvertisingId) {
        engine::WeakRef<LoginScene> self(this);
        _env->requestAdvertisingId([self](const std::string& id, bool tracking, const std::string& error) {
            if (LoginScene* scene = self.Get())
                scene->OnAdvertisingId(id, tracking, error);
        });
        // The request may already have been answered inside the call above, as the offline
        // environment does; the time-out then finds the bit set and ends without effect.
        StartCoroutine(CoAdvertisingIdTimeout());
    } else {
        Ready(ADIDLoaded);
    }
    while (_env->isSyncingOfflineData && _env->isSyncingOfflineData()) co_await engine::NextFrame();

    myLog.Log("CoWaitingForReady is finished");
    Ready(Synced);
    // Started only after the re-send of stored messages has ended, and ahead of the version
    // request.
    if (_env->startNetworkThread)
        _env->startNetworkThread();
    if (_env->checkVersion) {
        engine::WeakRef<LoginScene> self(this);
        _env->checkVersion([self](const LoginVersionAnswer& answer) {
            if (LoginScene* scene = self.Get())
                scene->OnVersion(answer);
        });
    } else {
        // Stands in for a server answer: version 0 shows no update popup, and passing the stored
        // bundle version makes OnVersion write back the value that is already there.
        OnVersion(
            LoginVersionAnswer{.bundle_ver = VexaFramework::GlobalFunctions::StoredAssetBundleVersion()});
    }

    while (true) {
        // Login's answer may come inside the call, in which case OnLogin has run before InitReady.
        // The coroutine ends here, so the start button is not shown again by this loop.
        if (beforeLoginFlag == StartLogin) {
            Login();
            DataManager::Instance()->InitReady();
            co_return;
        }
        // While ButtonGroup is still inactive the button counts as not shown even after
        // SetActive(true), so this branch can run in several frames. What is added here must bear
        // repetition or be guarded as the title-screen report is.
        if (IsReadyToLogin() && !startButtonShown()) {
            UILoadingBlocker::Instance()->CloseLoadingBlocker();
            if (engine::GameObject* start = startButton.Get())
                start->SetActive(true);
            // Once per title screen, however often the button is shown again.
            if (!_titleScreenReported && _env->onTitleScreenShown) {
                _titleScreenReported = true;
                _env->onTitleScreenShown();
            }
        }
        co_await engine::NextFrame();
    }
}

void LoginScene::OnVersion(const LoginVersionAnswer& answer) {
    myLog.Log("Net_CheckVersion finish {0}/{1}", DefineValues::Version(), answer.version);
    // A version of 0 means the answer names none, and is not compared.
    if (answer.version > 0 && DefineValues::IsClientOlderThan(std::to_string(answer.version))) {
        auto* popup = VexaFramework::Popup::PopupManager::Instance()->ShowPopup<ForceUpdatePopup>(
            ForceUpdatePopup::Template, false, false, false, nullptr, true);
        if (popup)
            popup->Init(answer.force_update > 0, answer.title, answer.message, answer.link);
    }
    // Set before the loader is initialised, so that the loader starts with the answered version in
    // place.
    VexaFramework::GlobalFunctions::SetAssetBundleVersion(answer.bundle_ver);
    if (auto* bundles = AssetBundleManager::AssetBundleDataManager::Instance())
        bundles->InitAssetBundleLoader();
    Ready(VersionChecked);
}

// Runs at most once per scene; a second call returns at the guard. The blocker shown here stays up
// until the lobby takes over or OnCurrentEpisodeBundle closes it for the retry popup.
void LoginScene::Login() {
    if (_loginStarted)
        return;
    _loginStarted = true;
    myLog.Log("Login 진입");
    UILoadingBlocker::Instance()->ShowLoadingBlocker(false);
    // No login service counts as a failed login, so the flow still goes on to the lobby with the
    // data at hand.
    if (!_env->login) {
        OnLogin(false);
        return;
    }
    engine::WeakRef<LoginScene> self(this);
    // The fbUID and appleID arguments are sent empty; only the advertising id and the Facebook
    // name kept in MyInfo carry data.
    _env->login(
        [self](bool success) {
            if (LoginScene* scene = self.Get())
                scene->OnLogin(success);
        },
        adID, "", DataManager::MyInfo().GetUserFBName(), "");
}

// Success and failure take the same path; the result is only logged. A failed login therefore
// works with whatever DataManager holds and still starts both branches that lead to the lobby.
void LoginScene::OnLogin(bool isSuccess) {
    loginAnswered = true;
    GameOptionInfo::InitGameOption(DataManager::GameInfo().optionList);
    myLog.Log(std::string("Net_Login finish. IsSuccess? : ") + (isSuccess ? "True" : "False"));

    // Start boosters with time left count down under their member names.
    for (size_t i = 0; i < std::size(kBoosterIds); ++i)
        if (const MyItemInfo* item = DataManager::MyInfo().GetMyItemInfo(kBoosterIds[i]);
            item && item->expire_remain_time > 0)
            VexaFramework::TimeManager::Add(kBoosterNames[i], static_cast<float>(item->expire_remain_time),
                                            1.f);
    // A running counter is kept rather than restarted, and no counter is added offline.
    if (!VexaFramework::TimeManager::getTimeCounter("special_offer_timer") &&
        !VexaFramework::GlobalFunctions::IsOffline())
        VexaFramework::TimeManager::Add("special_offer_timer",
                                        static_cast<float>(DataManager::MyInfo().GetSpecialOfferRemainTime()),
                                        1.f);

    engine::WeakRef<LoginScene> self(this);
    auto career = [self](bool result) {
        if (LoginScene* scene = self.Get())
            scene->OnCareerProgress(result);
    };
    // The special branch ignores its result and counts at once, while the career branch counts
    // only after its bundle has been dealt with.
    auto special = [self](bool) {
        if (LoginScene* scene = self.Get())
            scene->CountLoadedEpisodeType();
    };
    const auto lastest =
        static_cast<int32_t>(DataManager::AlteredDecorationItemSlotInfo().GetLastestSlotVersion());
    // A missing request is answered with false on the spot, because each branch has to be counted
    // before the lobby can open.
    if (_env->episodeProgressInfo)
        _env->episodeProgressInfo(career, lastest);
    else
        career(false);
    if (_env->specialEpisodeProgressInfo)
        _env->specialEpisodeProgressInfo(special);
    else
        special(false);
    DataManager::StatisticInfo().SetConnect();
    if (_env->onLoginAnswered)
        _env->onLoginAnswered();
}

void LoginScene::OnCareerProgress(bool result) {
    careerProgressAnswered = true;
    myLog.Log(std::string("Net_EpisodeProgressInfo finish result :") + (result ? "True" : "False"));
    // The bundle is loaded after a failed answer too, from the progress DataManager already has.
    LoadCurrentEpisodeBundle();
}

void LoginScene::LoadCurrentEpisodeBundle() {
    int32_t code = DataManager::EpisodeProgress().currentEpisodeCode;
    if (code < FirstCareerEpisodeCode) {
        // No career progress at all (no cache and no server yet): the first episode is shown,
        // and nothing is written into the progress for it.
        code = FirstCareerEpisodeCode;
        if (auto* bundles = AssetBundleManager::AssetBundleDataManager::Instance())
            bundles->displayEpisodeFallback = FirstCareerEpisodeCode;
    }
    const int32_t number = VexaFramework::EpisodeCode(code).CareerNo();
    const int32_t sub = VexaFramework::EpisodeCode(code).SubNo();
    engine::WeakRef<LoginScene> self(this);
    // The first callback reports progress, the second the end, where a null bundle means failure.
    // Both may come after the scene has gone, hence the weak reference.
    AssetBundleManager::EpisodeAssetManager::StartDownloadEpisodeData(
        number, sub,
        [self](float progress) {
            if (LoginScene* scene = self.Get())
                scene->UpdateDownloadingText(progress);
        },
        [self](AssetBundleManager::BundlePtr bundle) {
            if (LoginScene* scene = self.Get())
                scene->OnCurrentEpisodeBundle(bundle != nullptr);
        },
        false);
}

void LoginScene::OnCurrentEpisodeBundle(bool arrived) {
    episodeBundleAnswered = true;
    if (engine::Text* text = downloadingText.Get())
        text->gameObject()->SetActive(false);
    auto* bundles = AssetBundleManager::AssetBundleDataManager::Instance();
    if (arrived) {
        // The fallback is cleared only when the progress names a career episode. With a lower code
        // the bundle that arrived is the first episode's, and the lobby still needs the fallback
        // set in LoadCurrentEpisodeBundle.
        if (bundles && DataManager::EpisodeProgress().currentEpisodeCode >= FirstCareerEpisodeCode)
            bundles->displayEpisodeFallback.reset();
        CountLoadedEpisodeType();
        return;
    }
    // The progress stays as the server has it; the lobby shows the first episode until the
    // bundle is there, and the player may try again now.
    myLog.LogError("the bundle of episode " +
                   std::to_string(DataManager::EpisodeProgress().currentEpisodeCode) +
                   " could not be loaded");
    if (bundles)
        bundles->displayEpisodeFallback = FirstCareerEpisodeCode;
    // Closes the blocker that Login or an earlier retry opened, so that the player can use the
    // popup.
    UILoadingBlocker::Instance()->CloseLoadingBlocker();
    auto* popup = VexaFramework::Popup::PopupManager::Instance()->ShowPopup<EpisodeRetryPopup>(
        EpisodeRetryPopup::Template, false, false, false, nullptr, true);
    // Without a popup nobody can choose, so the branch is counted here and the lobby opens with
    // the first episode.
    if (!popup) {
        CountLoadedEpisodeType();
        return;
    }
    engine::WeakRef<LoginScene> self(this);
    // A retry does not count; it starts the download again and comes back through
    // OnCurrentEpisodeBundle, possibly to a new popup. Only an arrived bundle or the later choice
    // finishes the branch.
    popup->onRetry = [self] {
        if (LoginScene* scene = self.Get()) {
            UILoadingBlocker::Instance()->ShowLoadingBlocker(false);
            scene->LoadCurrentEpisodeBundle();
        }
    };
    popup->onLater = [self] {
        if (LoginScene* scene = self.Get())
            scene->CountLoadedEpisodeType();
    };
}

// Called at the end of each branch, in whichever order they finish. The test is for equality, so a
// call beyond the total does not switch the scene a second time.
void LoginScene::CountLoadedEpisodeType() {
    ++currentLoadedEpisodeTypeCount;
    if (currentLoadedEpisodeTypeCount == totalEpisodeTypeCount) {
        // Set before the switch, so that the lobby finds it when it starts.
        DataManager::SetIsFirstLobbyOnThisSession(true);
        VexaFramework::SceneController::SwitchScene(EnumSceneNames::_2_Lobby);
    }
}
