#include "app/GameStartup.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "data/DataManager.h"
#include "data/DecorationItemSlot.h"
#include "data/DefineValues.h"
#include "data/EnumSceneNames.h"
#include "data/LoginEnvironment.h"
#include "data/LoginScene.h"
#include "data/SceneController.h"
#include "data/StartupScenes.h"
#include "economy/LifeSystem.h"
#include "engine/Assets.h"
#include "engine/Button.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/HttpClient.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/RenderSystem.h"
#include "engine/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SdlBackend.h"
#include "framework/PopupManager.h"
#include "framework/Singleton.h"
#include "framework/UILoadingBlocker.h"
#include "meta/LobbyScene.h"
#include "meta/MetaGameServices.h"
#include "meta/UIEpisodeDataContainer.h"
#include "meta/UIEpisodeSlotItem.h"
#include "meta/UISpecialEpisodeDataContainer.h"
#include "meta/UITopUIGroupInfo.h"
#include "net/LoginNetworkCalls.h"
#include "net/NetworkClient.h"
#include "platform/AdvertisingIdProvider.h"
#include "platform/DeviceReachability.h"
#include "services/GameSessionTimer.h"
#include "services/GoogleMobileAdsManager.h"
#include "services/ServiceProviders.h"
#include "services/UserADLimitInfo.h"

namespace {
constexpr const char* kApplicationVersion = "1.0.0";
}

GameStartup::GameStartup() = default;

GameStartup::~GameStartup() {
    Shutdown();
}

bool GameStartup::Prepare(const Options& options) {
    platform::DeviceReachability::SetInternetReachable(!options.offline);
    if (options.server.empty()) {
        const auto started = std::chrono::steady_clock::now();
        nestwell::server::LocalServer::Options serverOptions;
        serverOptions.port = 0;
        serverOptions.db = engine::Assets::PersistentDataPath() / "server" / "nestwell-server.db";
        serverOptions.content = engine::Assets::ContentPath();
        std::error_code ec;
        std::filesystem::create_directories(serverOptions.db.parent_path(), ec);
        if (!_server.Start(serverOptions)) {
            std::fprintf(stderr, "nestwell: the embedded game server could not start (database %s)\n",
                         serverOptions.db.string().c_str());
            return false;
        }
        _serverRunning = true;
        _base = _server.BaseUrl();
        _serverStartSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    } else {
        _base = options.server;
        while (!_base.empty() && _base.back() == '/') _base.pop_back();
    }
    auto environment = std::make_shared<LoginEnvironment>();
    VexaFramework::Network::LoginNetworkCalls::Fill(*environment);
    environment->requestAdvertisingId =
        [](std::function<void(const std::string&, bool, const std::string&)> done) {
            engine::World::Current()
                .GetService<platform::AdvertisingIdProvider>()
                ->RequestAdvertisingIdentifierAsync(std::move(done));
        };
    environment->onLoginSceneStart = [] {
        // The lives' rules must be in the data manager before the login reply is merged: the
        // merge keeps the device's lives record and sets its unlimited-life end from the reply.
        if (LifeSystem* lives = LifeSystem::Instance())
            lives->InstallDataHooks(*DataManager::Instance());
        GoogleMobileAdsManager::Instance()->InitAD(MEDIATION_TYPE::APPLOVIN_MAX);
        // The login scene holds a top bar, out of sight, for the login answer to start.
        if (engine::GameObject* group = engine::World::Current().Find("UITopUIGroupInfo"))
            if (!group->GetComponentInChildren<UITopUIGroupInfo>(true))
                UITopUIGroupInfo::Build(*group)->PlaceOut();
    };
    environment->onLoginAnswered = [] {
        UserADLimitInfo::Instance()->Init(DataManager::GameInfo());
        GameSessionTimer::Instance()->Init();
        // The lives service runs from the login answer on, and the top bar's life timer with it.
        if (LifeSystem* lives = LifeSystem::Instance(); lives && !lives->IsInitialised())
            lives->Init(DataManager::UserInfo().lifeData);
        if (UITopUIGroupInfo* bar = UITopUIGroupInfo::Find())
            bar->InitTopUI();
    };
    environment->applicationVersion = kApplicationVersion;
    _windowAds = !options.headless;
    StartupScenes::Register(environment);
    LobbyScene::Register();
    return true;
}

void GameStartup::Install(engine::World& world) {
    // A run that quit before in this process (tests start the game again) left its singletons
    // refusing to be made.
    SingletonQuitFlags::ClearAll();
    world.MakeCurrent();
    ServiceProviders::Install({.window = _windowAds});
    DefineValues::SetS3URL(_base + "/Plumvane_A/");
    auto* client = VexaFramework::Network::NetworkClient::Instance();
    client->SetServerAddress(_base + "/api");
    client->envelope().tvUid = [] { return DataManager::GetTVUID(); };
    client->envelope().deviceId = [] { return DefineValues::DeviceUniqueID(); };
    client->setPlayerId = [](const std::string& tvUid) { DataManager::UserInfo().SetTVUID(tvUid); };
    client->hooks().resetAndRestartGame = [] { VexaFramework::SceneController::ResetAndRestartGame(); };
    MetaGameServices::Install();
    client->hooks().isLoginScene = [] {
        return VexaFramework::SceneController::ThisSceneName() == EnumSceneNames::_1_Login;
    };
}

void GameStartup::Shutdown() {
    if (_serverRunning) {
        _server.Stop();
        _serverRunning = false;
    }
}

namespace {

// Drives the world a frame at a time and taps a screen point, in the window or headless.
struct UntilSceneDriver {
    std::function<void()> step;
    std::function<void(engine::Vector2)> tap;
    std::function<void()> wait = [] {};
};

bool ActivePopups() {
    auto* popups = VexaFramework::Popup::PopupManager::Instance();
    return popups && popups->AreThereActivePopups;
}

bool LoadingBlockerShowing() {
    return UILoadingBlocker::HasInstance() && UILoadingBlocker::Instance()->IsShowing();
}

// The room's slot N ("slot:N"): its offer icon while that shows, else the slot itself.
engine::GameObject* RoomSlotTarget(int32_t slotNumber) {
    LobbyScene* lobby = LobbyScene::Find();
    if (!lobby)
        return nullptr;
    std::vector<engine::WeakRef<UIEpisodeSlotItem>> slots;
    if (UIEpisodeDataContainer* career = lobby->episodeDataContainer.Get())
        slots = career->SlotList();
    if (UISpecialEpisodeDataContainer* special = lobby->specialEpisodeDataContainer.Get();
        special && DataManager::CurrentEnteredEpisodeType() == EPISODE_TYPE::SPECIAL)
        slots = special->SlotList();
    for (const auto& ref : slots) {
        UIEpisodeSlotItem* item = ref.Get();
        if (!item || !item->MySlotInfo() || item->MySlotInfo()->slotID % 100 != slotNumber)
            continue;
        if (engine::GameObject* icon = item->goIconActivated.Get(); icon && icon->activeInHierarchy())
            return icon;
        engine::Button* button = item->slotButton.Get();
        return button ? button->gameObject() : nullptr;
    }
    return nullptr;
}

// Where a player taps to press the object `name` names: the middle of its rectangle, when that is
// on the screen and nothing that catches touches lies over it there. Answers the empty text, or
// why it cannot be tapped.
std::string TapPoint(const std::string& name, engine::Vector2& point) {
    engine::GameObject* target = nullptr;
    if (name.rfind("slot:", 0) == 0) {
        int32_t number = 0;
        const std::string digits = name.substr(5);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (ec != std::errc() || end != digits.data() + digits.size() || number < 1)
            return "names no slot number";
        target = RoomSlotTarget(number);
        if (!target)
            return "is not a slot of the room shown";
    } else {
        target = engine::World::Current().Find(name);
        if (!target)
            return "names no object that is shown";
    }
    const engine::Rect r = engine::RectTransform::Ensure(target)->GetScreenRect();
    point = {r.x + r.width / 2, r.y + r.height / 2};
    const engine::Vector2 screen = engine::Input::screenSize();
    if (point.x < 0 || point.y < 0 || point.x >= screen.x || point.y >= screen.y)
        return "is off the screen";
    engine::GameObject* hit = engine::EventSystem::RaycastTop(point);
    for (engine::GameObject* up = hit; up;
         up = up->transform().parent() ? up->transform().parent()->gameObject() : nullptr)
        if (up == target)
            return {};
    return hit ? "is covered by " + hit->name() : "catches no touch";
}

// Game time for the screen to settle: its slide-ins, then what the entry plays and ends by itself
// (the room's map popup, the blueprint behind the loading blocker); a popup that waits for a tap
// is taken as it stands once that time is up.
void Settle(engine::World& world, UntilSceneDriver& driver) {
    const double settleUntil = world.time().time + GameStartup::kSettleSeconds;
    while (world.time().time < settleUntil && !world.quitRequested()) driver.step();
    const double popupsUntil = world.time().time + GameStartup::kEntryPopupSeconds;
    while ((ActivePopups() || LoadingBlockerShowing()) && world.time().time < popupsUntil &&
           !world.quitRequested())
        driver.step();
}

// Each of `taps` in turn, as a player taps it; what it opens gets `kSettleSeconds` (and a loading
// blocker up to `kEntryPopupSeconds` more). False, with the reason printed, when one cannot be
// tapped.
bool TapInTurn(engine::World& world, UntilSceneDriver& driver, const std::vector<std::string>& taps) {
    for (const std::string& name : taps) {
        engine::Vector2 point;
        if (std::string error = TapPoint(name, point); !error.empty()) {
            std::fprintf(stderr, "nestwell: --tap %s %s\n", name.c_str(), error.c_str());
            return false;
        }
        driver.tap(point);
        const double settleUntil = world.time().time + GameStartup::kSettleSeconds;
        while (world.time().time < settleUntil && !world.quitRequested()) driver.step();
        const double loadingUntil = world.time().time + GameStartup::kEntryPopupSeconds;
        while (LoadingBlockerShowing() && world.time().time < loadingUntil && !world.quitRequested()) {
            driver.step();
            driver.wait();
        }
        std::printf("tapped %s\n", name.c_str());
    }
    return true;
}

int RunUntil(engine::World& world, const std::string& scene, int64_t frameBudget, UntilSceneDriver& driver,
             const std::string& screenshot, const std::vector<std::string>& taps) {
    const auto wallStart = std::chrono::steady_clock::now();
    world.LoadScene(ToSceneName(EnumSceneNames::_0_Init));
    bool pressed = false;
    int64_t activeSince = -1;
    int64_t frames = 0;
    while (frames < frameBudget && !world.quitRequested()) {
        driver.step();
        ++frames;
        // A tap in the middle of the start button, through input and the event system.
        if (auto* login = pressed ? nullptr : world.FindObjectOfType<LoginScene>())
            if (std::optional<engine::Vector2> point = login->startButtonTapPoint()) {
                driver.tap(*point);
                pressed = true;
            }
        const bool active = world.activeSceneName() == scene && !world.sceneLoading() &&
                            !VexaFramework::SceneController::IsSwitching();
        if (!active) {
            activeSince = -1;
        } else if (activeSince < 0) {
            activeSince = frames;
        } else {
            // The frame after the scene was built has run its objects' Start: its entry is done.
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            std::printf("scene %s reached frames %lld simulated %.3f wall %.3f\n", scene.c_str(),
                        static_cast<long long>(frames), static_cast<double>(world.time().time), wall);
            if (screenshot.empty() && taps.empty())
                return 0;
            // An entry popup that closes by itself (the room's map effect) is waited for, so that
            // the picture shows the screen itself; one that waits for a tap is taken as it stands.
            Settle(world, driver);
            if (!TapInTurn(world, driver, taps))
                return 1;
            if (screenshot.empty())
                return 0;
            std::optional<std::string> result;
            world.GetService<engine::RenderSystem>()->CaptureScreen(
                screenshot, [&result](const std::string& error) { result = error; });
            for (int i = 0; i < 3 && !result && !world.quitRequested(); ++i) driver.step();
            if (!result || !result->empty()) {
                std::fprintf(stderr, "nestwell: %s\n",
                             result ? result->c_str() : "the screen was not drawn; no screenshot");
                return 1;
            }
            std::printf("nestwell: screenshot written to %s\n", screenshot.c_str());
            return 0;
        }
        // While a request is out, give the sockets a moment instead of racing the clock ahead.
        driver.wait();
    }
    std::fprintf(stderr, "nestwell: the scene %s was not reached within %lld frames (now in \"%s\")\n",
                 scene.c_str(), static_cast<long long>(frameBudget), world.activeSceneName().c_str());
    return 1;
}

}  // namespace

int GameStartup::RunUntilScene(engine::World& world, const std::string& scene, int64_t frameBudget) {
    Options options;
    options.headless = true;
    options.untilScene = scene;
    options.frames = frameBudget;
    return RunUntilScene(world, options);
}

int GameStartup::RunUntilScene(engine::World& world, const Options& options) {
    const int64_t budget = options.frames.value_or(36000);
    auto http = world.GetService<engine::HttpClient>();
    if (options.headless) {
        engine::HeadlessOptions headlessOptions;
        headlessOptions.clock = engine::HeadlessClockMode::FreeRunning;
        headlessOptions.width = options.windowWidth;
        headlessOptions.height = options.windowHeight;
        // Text is measured and drawn with the window's font only when someone looks at the screen.
        headlessOptions.realFonts = !options.screenshot.empty();
        engine::HeadlessBackend headless(world, headlessOptions);
        UntilSceneDriver driver{[&headless] { headless.Step(1); },
                                [&headless](engine::Vector2 p) { headless.Tap(p); },
                                [&http] { http->WaitForActivity(1); }};
        return RunUntil(world, options.untilScene, budget, driver, options.screenshot, options.taps);
    }
    engine::SdlBackendOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    engine::SdlBackend window(world, windowOptions);
    std::string error;
    if (!window.Open(&error)) {
        std::fprintf(stderr, "nestwell: cannot open a window (%s); add --headless\n", error.c_str());
        return 1;
    }
    // The start button is pressed as the mouse would press it, after the window's own events.
    int64_t pressAt = -1;
    engine::Vector2 pressPoint;
    const engine::HookId tapHook = world.AddHook(engine::FramePhase::Input, [&] {
        const int64_t frame = world.time().frameCount;
        if (pressAt < 0 || frame < pressAt)
            return;
        engine::Input::PushMouseButton(0, frame == pressAt, pressPoint);
        if (frame > pressAt)
            pressAt = -1;
    });
    UntilSceneDriver driver{[&world] { world.RunFrame(); },
                            [&](engine::Vector2 p) {
                                pressPoint = p;
                                pressAt = world.time().frameCount + 1;
                            }};
    const int code = RunUntil(world, options.untilScene, budget, driver, options.screenshot, options.taps);
    world.RemoveHook(tapHook);
    return code;
}
