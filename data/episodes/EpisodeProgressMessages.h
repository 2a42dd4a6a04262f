#pragma once
// Reactive-bus message of the episode screens: the episode progress changed (a decoration choice
// was placed, a room became current, an episode clear was confirmed); the star gauge refreshes.
struct UITopEpisodePropProgressChange {};
