// `nestwell`: the game in a window, or headless. Until the game's own scenes exist it opens the
// engine test scene.
#include <cstdio>
#include <exception>
#include <string>

#include "app/Options.h"
#include "debug/EngineTestScene.h"
#include "debug/FrameworkTestScene.h"
#include "engine/Assets.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SdlBackend.h"

using namespace engine;

namespace {

void RegisterScenes() {
    EngineTestScene::Register();
    FrameworkTestScene::Register();
}

const char* kFirstScene = EngineTestScene::kName;

int RunHeadless(World& world, const Options& opt, const std::string& scene) {
    HeadlessOptions ho;
    ho.clock = HeadlessClockMode::FreeRunning;
    HeadlessBackend headless(world, ho);
    world.LoadScene(scene);
    const int64_t frames = opt.screenshotFrame();  // --frames, else 60
    int64_t ran = 0;
    while (ran < frames && !world.quitRequested()) {
        headless.Step(1);
        ++ran;
    }
    world.NotifyApplicationQuit();
    if (!opt.screenshot.empty()) {
        std::string error = headless.SaveScreenshot(opt.screenshot);
        if (!error.empty()) {
            std::fprintf(stderr, "nestwell: %s\n", error.c_str());
            return 1;
        }
        std::printf("nestwell: %lld frames, screenshot written to %s\n", static_cast<long long>(ran),
                    opt.screenshot.c_str());
    }
    return 0;
}

int RunWindow(World& world, const Options& opt, const std::string& scene) {
    SdlBackend window(world);
    std::string error;
    if (!window.Open(&error)) {
        std::fprintf(
            stderr,
            "nestwell: cannot open a window (%s).\n"
            "Without a display, run it headless:  nestwell --headless --frames 60 --screenshot out.png\n"
            "or under a virtual display:         xvfb-run -a nestwell\n",
            error.c_str());
        return 1;
    }
    world.LoadScene(scene);
    const int64_t shotFrame = opt.screenshot.empty() ? -1 : opt.screenshotFrame();
    int64_t ran = 0;
    bool shotDone = false;
    while (!world.quitRequested() && (!opt.frames || ran < *opt.frames)) {
        if (ran + 1 == shotFrame)
            window.RequestScreenshot(opt.screenshot);
        world.RunFrame();
        ++ran;
        if (ran == shotFrame) {
            shotDone = true;
            if (!window.lastScreenshotError().empty()) {
                std::fprintf(stderr, "nestwell: %s\n", window.lastScreenshotError().c_str());
                return 1;
            }
            std::printf("nestwell: screenshot written to %s\n", opt.screenshot.c_str());
        }
    }
    world.NotifyApplicationQuit();
    if (shotFrame > 0 && !shotDone) {
        std::fprintf(stderr, "nestwell: the window closed before frame %lld; no screenshot\n",
                     static_cast<long long>(shotFrame));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (int code = ParseOptions(argc, argv, opt); code >= 0)
        return code;

    if (opt.seed) {
        Random::InitState(static_cast<int32_t>(*opt.seed));
        ParticleSystem::SetRandomSeed(*opt.seed);
    }
    if (!opt.dataDir.empty())
        Assets::SetPersistentDataPath(opt.dataDir);

    RegisterScenes();
    std::string scene = opt.scene.empty() ? kFirstScene : opt.scene;
    if (!World::HasScene(scene)) {
        std::fprintf(stderr, "nestwell: no scene named \"%s\"\n", scene.c_str());
        return 2;
    }
    try {
        World world;
        return opt.headless ? RunHeadless(world, opt, scene) : RunWindow(world, opt, scene);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nestwell: %s\n", e.what());
        return 1;
    }
}
