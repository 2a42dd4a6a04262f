#pragma once
// Messages of the rent countdown on the engine's message broker: the remaining time once a second
// while it counts ("hh:mm:ss", or "{days}D hh:mm:ss" beyond a day), and its end.
#include <string>

struct CoinTimeSecondData {
    std::string RemainTimeString;
};

struct CoinTimeSecondComplete {};
