#pragma once
// Every random draw of the board goes through the game's one seeded source, so that a record,
// a seed and the same moves always give the same game.
#include "engine/core/Random.h"

using BoardRandom = engine::Random;
