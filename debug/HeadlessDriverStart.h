#pragma once
// The start that every headless tester's driver shares: a free-running headless backend that
// draws nothing and measures no real fonts, the first scene loaded, and the game's HTTP client at
// hand (a driver that replays a seed makes every reply land in the frame after its request).
//
//   HeadlessDriverStart start(world);
//   start.http->SetSettleEachPump(10.0);
//   for (...) world.StepFrame(...);
#include <memory>

#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/HttpClient.h"

struct HeadlessDriverStart {
    explicit HeadlessDriverStart(engine::World& world);
    // A driver that takes pictures: the screen of that size drawn with the window's fonts.
    HeadlessDriverStart(engine::World& world, int width, int height);

    engine::HeadlessBackend headless;
    std::shared_ptr<engine::HttpClient> http;
};
