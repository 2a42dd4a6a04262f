#pragma once
// The look shared by the career and special episode-select cards: a panel with its own canvas,
// the episode picture (downloaded), title, description, completion and lock marks, the enter
// button in its live and dead looks, a download bar with its text, and the star progress.
#include "engine/core/Object.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Slider;
class Text;
}  // namespace engine
class DownloadTexture;
class UIEpisodeSelectCellStarPointProgress;

struct EpisodeSelectCardParts {
    engine::Canvas* canvas = nullptr;
    engine::Button* body = nullptr;
    DownloadTexture* picture = nullptr;
    engine::Text* title = nullptr;
    engine::Text* description = nullptr;
    engine::GameObject* complete = nullptr;
    engine::GameObject* lock = nullptr;
    engine::Button* enter = nullptr;
    engine::GameObject* enterDisabled = nullptr;
    engine::Slider* download = nullptr;
    engine::Text* downloadText = nullptr;
    UIEpisodeSelectCellStarPointProgress* stars = nullptr;
};

// The cards' canvas order: above the select window (60) that holds them.
constexpr int kCardSortingOrder = 62;

// Builds the card under `root` (the card template's object).
EpisodeSelectCardParts BuildEpisodeSelectCard(engine::GameObject& root, bool withStars);
