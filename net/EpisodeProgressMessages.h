#pragma once
// Reactive-bus message of the episode screens: the episode progress changed (an episode clear
// was confirmed); the star gauge refreshes.
struct UITopEpisodePropProgressChange {};
