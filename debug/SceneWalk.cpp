#include "debug/SceneWalk.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "data/defines/EnumSceneNames.h"
#include "data/scenes/LoginScene.h"
#include "data/scenes/SceneController.h"
#include "engine/core/World.h"

int SceneWalk::Until(engine::World& world, const std::string& scene, int64_t frameBudget,
                     ScreenDriver& driver, const SceneReached& onReached) {
    const auto wallStart = std::chrono::steady_clock::now();
    world.LoadScene(ToSceneName(EnumSceneNames::_0_Init));
    bool pressed = false;
    int64_t activeSince = -1;
    int64_t frames = 0;
    while (frames < frameBudget && !world.quitRequested()) {
        driver.step();
        ++frames;
        // A tap in the middle of the start button, through input and the event system.
        PressLoginStart(world, pressed, driver.tap);
        const bool active = IsSettledIn(world, scene);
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
            return onReached ? onReached(world, driver) : 0;
        }
        // While a request is out, give the sockets a moment instead of racing the clock ahead.
        driver.wait();
    }
    std::fprintf(stderr, "nestwell: the scene %s was not reached within %lld frames (now in \"%s\")\n",
                 scene.c_str(), static_cast<long long>(frameBudget), world.activeSceneName().c_str());
    return 1;
}

bool SceneWalk::PressLoginStart(engine::World& world, bool& pressed,
                                const std::function<void(engine::Vector2)>& tap) {
    if (pressed)
        return false;
    auto* login = world.FindObjectOfType<LoginScene>();
    std::optional<engine::Vector2> point = login ? login->startButtonTapPoint() : std::nullopt;
    if (!point)
        return false;
    tap(*point);
    pressed = true;
    return true;
}

bool SceneWalk::IsSettledIn(engine::World& world, const std::string& scene) {
    return world.activeSceneName() == scene && !world.sceneLoading() &&
           !VexaFramework::SceneController::IsSwitching();
}
