#include "app/GameStartup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "data/DataManager.h"
#include "data/defines/DefineValues.h"
#include "data/defines/EnumSceneNames.h"
#include "data/scenes/LoginEnvironment.h"
#include "data/scenes/SceneController.h"
#include "data/scenes/StartupScenes.h"
#include "debug/SceneWalk.h"
#include "economy/LifeSystem.h"
#include "economy/live/LiveFeatureServices.h"
#include "economy/partytime/PartyTimeServices.h"
#include "economy/piggy/PiggyBankServices.h"
#include "economy/store/IAPManager.h"
#include "economy/storefront/StoreFrontServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/Assets.h"
#include "engine/io/Hmac.h"
#include "engine/io/HttpClient.h"
#include "engine/sdl/SdlBackend.h"
#include "framework/services/Singleton.h"
#include "framework/util/Crypt.h"
#include "meta/lobby/LobbyScene.h"
#include "meta/lobby/MetaGameServices.h"
#include "meta/lobby/UITopUIGroupInfo.h"
#include "net/LoginNetworkCalls.h"
#include "net/NetworkClient.h"
#include "platform/AdvertisingIdProvider.h"
#include "platform/DeviceReachability.h"
#include "platform/store/BillingStandIn.h"
#include "platform/store/StoreConfirmDialog.h"
#include "server/rules/ServiceKeyFiles.h"
#include "services/GameSessionTimer.h"
#include "services/GoogleMobileAdsManager.h"
#include "services/ServiceProviders.h"
#include "services/UserADLimitInfo.h"
#include "services/offerwall/TapJoyManager.h"
#include "services/outside/ExternalServices.h"
#include "services/social/FacebookLogin.h"

namespace {
constexpr const char* kApplicationVersion = "1.0.0";

// The platform store stand-in of this run: its product table, the purchases it keeps in the data
// folder, the shared key, and how it answers (the confirm dialog in the window, the options
// headless).
void InstallBilling(const Options& options, const std::string& receiptKey) {
    platform::BillingStandIn::Config config;
    config.productTable = engine::Assets::ContentPath() / "store" / "products.json";
    config.stateFile = engine::Assets::PersistentDataPath() / "store_purchases.json";
    config.receiptKey = receiptKey;
    config.initFailure = platform::ParseInitializationFailureReason(options.storeInit);
    config.purchaseScript =
        platform::ParsePurchaseScript(options.storePurchase).value_or(platform::PurchaseScript::Success);
    config.failReason = platform::ParsePurchaseFailureReason(options.storeFailReason)
                            .value_or(platform::PurchaseFailureReason::PaymentDeclined);
    if (!options.headless)
        config.confirmDialog = platform::StoreConfirmDialog::Show;
    platform::BillingStandIn::Install(std::make_unique<platform::BillingStandIn>(std::move(config)));
}
}  // namespace

GameStartup::GameStartup() = default;

GameStartup::~GameStartup() {
    Shutdown();
}

bool GameStartup::Prepare(const Options& options) {
    platform::DeviceReachability::SetInternetReachable(!options.offline);
    // The key the platform store signs purchase records with and the game server checks them
    // by: a file outside the source, made in the data folder at the first start.
    std::filesystem::path keyFile = options.storeKeyFile;
    if (const char* fromEnvironment = std::getenv("NESTWELL_STORE_RECEIPT_KEY_FILE");
        keyFile.empty() && fromEnvironment && *fromEnvironment)
        keyFile = fromEnvironment;
    if (keyFile.empty())
        keyFile = engine::Assets::PersistentDataPath() / "store_receipt.key";
    auto receiptKey = engine::Hmac::LoadOrCreateSecret(keyFile);
    if (!receiptKey) {
        std::fprintf(stderr, "nestwell: %s\n", receiptKey.error().c_str());
        return false;
    }
    InstallBilling(options, receiptKey.value());
    // The outside services' keys and the request cipher: files of the data folder (or of
    // NESTWELL_SERVICE_KEY_DIR), shared with the game server.
    auto secrets = nestwell::server::ServiceKeyFiles::LoadOrCreate(
        nestwell::server::ServiceKeyFiles::Folder(engine::Assets::PersistentDataPath()));
    if (!secrets) {
        std::fprintf(stderr, "nestwell: %s\n", secrets.error().c_str());
        return false;
    }
    VexaFramework::Crypt::UseKeys(secrets.value().cipherKey, secrets.value().cipherIv);
    _services.window = !options.headless;
    _services.standInDialogs = !options.serviceRun.empty() && !options.screenshot.empty();
    _services.adViewKey = secrets.value().keys.adView;
    _services.offerwallKey = secrets.value().keys.offerwall;
    _services.socialKey = secrets.value().keys.social;
    _services.offerwallCompleteOnShow = options.offerwallComplete;
    _services.offerwallFailSpend = options.offerwallFailSpend;
    _services.socialLogin = options.socialLogin == "cancel" ? platform::SocialLoginScript::Cancel
                                                            : platform::SocialLoginScript::Success;
    if (options.server.empty()) {
        const auto started = std::chrono::steady_clock::now();
        nestwell::server::LocalServer::Options serverOptions;
        serverOptions.port = 0;
        serverOptions.db = engine::Assets::PersistentDataPath() / "server" / "nestwell-server.db";
        serverOptions.content = engine::Assets::ContentPath();
        serverOptions.receiptKey = receiptKey.value();
        serverOptions.serviceKeys = secrets.value().keys;
        serverOptions.cipherKey = secrets.value().cipherKey;
        serverOptions.cipherIv = secrets.value().cipherIv;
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
        // The store starts with the login scene's data; purchases it delivers again wait for
        // the login answer.
        IAPManager::Instance()->Initialize();
        // The login scene holds a top bar, out of sight, for the login answer to start.
        if (engine::GameObject* group = engine::World::Current().Find("UITopUIGroupInfo"))
            if (!group->GetComponentInChildren<UITopUIGroupInfo>(true))
                UITopUIGroupInfo::Build(*group)->PlaceOut();
        LiveFeatureServices::OnLoginSceneStart();
    };
    environment->onLoginAnswered = [] {
        UserADLimitInfo::Instance()->Init(DataManager::GameInfo());
        GameSessionTimer::Instance()->Init();
        // The lives service runs from the login answer on, and the top bar's life timer with it.
        if (LifeSystem* lives = LifeSystem::Instance(); lives && !lives->IsInitialised())
            lives->Init(DataManager::UserInfo().lifeData);
        if (UITopUIGroupInfo* bar = UITopUIGroupInfo::Find())
            bar->InitTopUI();
        IAPManager::Instance()->ConfirmRedeliveredPurchases();
        LiveFeatureServices::OnLoginAnswered();
        // Party time and the piggy bank, known before the first lobby's entry popups ask.
        PartyTimeServices::RequestInfo(nullptr);
        PiggyBankServices::RequestInfo(nullptr);
    };
    environment->facebookLogin = [](std::function<void(bool)> done) {
        FacebookLogin::Instance()->FBLogin(std::move(done));
    };
    environment->onFirstSceneStart = [] { ExternalServices::OnFirstSceneStart(); };
    environment->onTitleScreenShown = [] { ExternalServices::OnTitleScreenShown(); };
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
    ServiceProviders::Install(_services);
    // The offer wall starts with the game (it connects on its first frame); the social login's
    // token goes with every login message.
    TapJoyManager::Instance()->Init();
    FacebookLogin::InstallHooks();
    ExternalServices::Install({.serverBase = _base, .window = _windowAds});
    DefineValues::SetS3URL(_base + "/Plumvane_A/");
    auto* client = VexaFramework::Network::NetworkClient::Instance();
    client->SetServerAddress(_base + "/api");
    client->envelope().tvUid = [] { return DataManager::GetTVUID(); };
    client->envelope().deviceId = [] { return DefineValues::DeviceUniqueID(); };
    client->setPlayerId = [](const std::string& tvUid) { DataManager::UserInfo().SetTVUID(tvUid); };
    client->hooks().resetAndRestartGame = [] { VexaFramework::SceneController::ResetAndRestartGame(); };
    MetaGameServices::Install();
    StoreFrontServices::Install();
    LiveFeatureServices::Install();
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
    Options options;
    options.headless = true;
    options.untilScene = scene;
    options.frames = frameBudget;
    return RunUntilScene(world, options);
}

int GameStartup::RunUntilScene(engine::World& world, const Options& options, const SceneReached& onReached) {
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
        ScreenDriver driver{[&headless] { headless.Step(1); },
                            [&headless](engine::Vector2 p) { headless.Tap(p); },
                            [&http] { http->WaitForActivity(1); }};
        return SceneWalk::Until(world, options.untilScene, budget, driver, onReached);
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
    ScreenDriver driver{[&world] { world.RunFrame(); },
                        [&](engine::Vector2 p) {
                            pressPoint = p;
                            pressAt = world.time().frameCount + 1;
                        }};
    const int code = SceneWalk::Until(world, options.untilScene, budget, driver, onReached);
    world.RemoveHook(tapHook);
    return code;
}
