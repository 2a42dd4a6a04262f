#include "app/GameStartup.h"

#include <cstdio>

#include "data/DataManager.h"
#include "data/DefineValues.h"
#include "data/EnumSceneNames.h"
#include "data/LoginEnvironment.h"
#include "data/LoginScene.h"
#include "data/SceneController.h"
#include "data/StartupScenes.h"
#include "engine/Assets.h"
#include "engine/Button.h"
#include "engine/HttpClient.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "meta/MetaGameServices.h"
#include "meta/PlainLobbyScene.h"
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
        GoogleMobileAdsManager::Instance()->InitAD(MEDIATION_TYPE::APPLOVIN_MAX);
    };
    environment->onLoginAnswered = [] {
        UserADLimitInfo::Instance()->Init(DataManager::GameInfo());
        GameSessionTimer::Instance()->Init();
    };
    environment->applicationVersion = kApplicationVersion;
    _windowAds = !options.headless;
    StartupScenes::Register(environment);
    PlainLobbyScene::Register();
    return true;
}

void GameStartup::Install(engine::World& world) {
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

int GameStartup::RunUntilScene(engine::World& world, const std::string& scene, int64_t frameBudget) {
    engine::HeadlessOptions headlessOptions;
    headlessOptions.clock = engine::HeadlessClockMode::FreeRunning;
    headlessOptions.realFonts = false;
    engine::HeadlessBackend headless(world, headlessOptions);
    const auto wallStart = std::chrono::steady_clock::now();
    world.LoadScene(ToSceneName(EnumSceneNames::_0_Init));
    auto http = world.GetService<engine::HttpClient>();
    bool pressed = false;
    int64_t activeSince = -1;
    int64_t frames = 0;
    while (frames < frameBudget && !world.quitRequested()) {
        headless.Step(1);
        ++frames;
        if (!pressed)
            if (auto* login = world.FindObjectOfType<LoginScene>(); login && login->startButtonShown())
                if (engine::Button* start = login->startButtonControl()) {
                    // A tap in the middle of the button, through input and the event system.
                    const engine::Rect r =
                        engine::RectTransform::Ensure(start->gameObject())->GetScreenRect();
                    headless.Tap({r.x + r.width / 2, r.y + r.height / 2});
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
            return 0;
        }
        // While a request is out, give the sockets a moment instead of racing the clock ahead.
        http->WaitForActivity(1);
    }
    std::fprintf(stderr, "nestwell: the scene %s was not reached within %lld frames (now in \"%s\")\n",
                 scene.c_str(), static_cast<long long>(frameBudget), world.activeSceneName().c_str());
    return 1;
}
