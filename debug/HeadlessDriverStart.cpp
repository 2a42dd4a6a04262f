/*
 * Starts the headless backend, loads the first scene and keeps the HTTP client, either with
 * rendering switched off or at a given picture size.
 */
#include "debug/HeadlessDriverStart.h"

#include "data/defines/EnumSceneNames.h"
#include "engine/render/RenderSystem.h"

namespace {

// A width of 0 means no pictures: real fonts stay off and the backend's default size is kept.
engine::HeadlessOptions DriverOptions(int width = 0, int height = 0) {
    engine::HeadlessOptions options;
    options.clock = engine::HeadlessClockMode::FreeRunning;
    options.realFonts = width > 0;
    if (width > 0) {
        options.width = width;
        options.height = height;
    }
    return options;
}

}  // namespace

HeadlessDriverStart::HeadlessDriverStart(engine::World& world) : headless(world, DriverOptions()) {
    world.GetService<engine::RenderSystem>()->SetEnabled(false);
    world.LoadScene(ToSceneName(EnumSceneNames::_0_Init));
    http = world.GetService<engine::HttpClient>();
}

HeadlessDriverStart::HeadlessDriverStart(engine::World& world, int width, int height)
    : headless(world, DriverOptions(width, height)) {
    world.LoadScene(ToSceneName(EnumSceneNames::_0_Init));
    http = world.GetService<engine::HttpClient>();
}
