/*
 * Asks the popup's world to quit, unless it is already quitting.
 */
#include "framework/ExitPopup.h"

#include "engine/World.h"

void ExitPopup::OnApplicationQuit() {
    if (engine::World* world = gameObject()->world(); world && !world->isQuitting())
        world->RequestQuit();
}
