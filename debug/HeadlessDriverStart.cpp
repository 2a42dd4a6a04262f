#include "debug/HeadlessDriverStart.h"

#include "data/defines/EnumSceneNames.h"
#include "engine/render/RenderSystem.h"

namespace {

engine::HeadlessOptions DriverOptions() {
    engine::HeadlessOptions options;
    options.clock = engine::HeadlessClockMode::FreeRunning;
    options.realFonts = false;
    return options;
}

}  // namespace

HeadlessDriverStart::HeadlessDriverStart(engine::World& world) : headless(world, DriverOptions()) {
    world.GetService<engine::RenderSystem>()->SetEnabled(false);
    world.LoadScene(ToSceneName(EnumSceneNames::_0_Init));
    http = world.GetService<engine::HttpClient>();
}
