/*
 * Requests the quit only while the world is not already quitting.
 */
#include "framework/popups/ExitPopup.h"

#include "engine/core/World.h"

void ExitPopup::OnApplicationQuit() {
    if (engine::World* world = gameObject()->world(); world && !world->isQuitting())
        world->RequestQuit();
}
