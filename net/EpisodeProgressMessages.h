#pragma once
// The episode progress message lives with the episode model.
#include "data/episodes/EpisodeProgressMessages.h"
