/*
 * Builds a card's object tree in code and returns pointers to the parts that change later. The
 * root carries the canvas, one panel under it holds the rest, and a shared helper makes both
 * gauges, for the download and for the stars. The title, description and progress texts start
 * empty and no part is switched off here, so the card's owner must fill the texts and choose
 * between states such as the two enter looks.
 */
#include "meta/coverflow/EpisodeSelectCardLayout.h"

#include "data/bundles/DownloadTexture.h"
#include "data/bundles/LocalizationText.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"
#include "meta/select/UIEpisodeSelectCellStarPointProgress.h"

using VexaFramework::Popup::BuildImage;
using VexaFramework::Popup::BuildLabelButton;
using VexaFramework::Popup::BuildText;

namespace {
const engine::Color kInk{0.2f, 0.16f, 0.14f, 1};

// Makes a gauge from a track image with a fill image inside it; the returned slider sits on the
// track's object, so hiding that object hides both.
engine::Slider* BuildBar(engine::GameObject& parent, const char* name, engine::Vector2 position,
                         engine::Vector2 size, engine::Color fill) {
    engine::Image* back = BuildImage(parent, name, "ui_gauge_back", position, size, {0.3f, 0.27f, 0.25f, 1});
    engine::Image* bar = BuildImage(*back->gameObject(), "Fill", "ui_gauge_fill", {0, 0}, size, fill);
    // The slider moves the fill's anchors: the fill itself adds no size of its own, or it would
    // stick out of its track.
    engine::RectTransform* fillRect = engine::RectTransform::Ensure(bar->gameObject());
    fillRect->SetAnchors({0, 0}, {1, 1});
    // On a 480 wide track at half value the anchors span 240; a leftover size of 480 would make
    // the fill 720 wide.
    fillRect->set_sizeDelta({0, 0});
    auto* slider = back->gameObject()->AddComponent<engine::Slider>();
    slider->fillRect = fillRect;
    // The gauge only displays a value; the player can't drag it.
    slider->set_interactable(false);
    return slider;
}
}  // namespace

// Call it once per root, since each call adds another canvas and panel. `stars` stays null without
// `withStars`, so test it before use.
EpisodeSelectCardParts BuildEpisodeSelectCard(engine::GameObject& root, bool withStars) {
    EpisodeSelectCardParts parts;
    engine::RectTransform::Ensure(&root)->set_sizeDelta({560, 720});
    parts.canvas = root.AddComponent<engine::Canvas>();
    parts.canvas->overrideSorting = true;
    // Above the select window's dim (its canvas sorts at 60); the focused card rises one more.
    parts.canvas->sortingOrder = kCardSortingOrder;
    engine::Image* panel =
        BuildImage(root, "Panel", "ui_episode_card", {0, 0}, {560, 720}, {0.98f, 0.95f, 0.88f, 1});
    // The button sits on the panel itself, so the card's whole face is its tap area, not just the
    // enter button.
    parts.body = panel->gameObject()->AddComponent<engine::Button>();
    engine::Image* picture = BuildImage(*panel->gameObject(), "EpisodeImage", "episode_thumbnail", {0, 140},
                                        {500, 340}, engine::Color::white());
    parts.picture = picture->gameObject()->AddComponent<DownloadTexture>();
    parts.title = BuildText(*panel->gameObject(), "Title", "", {0, -70}, {520, 60}, 40, kInk);
    parts.description = BuildText(*panel->gameObject(), "Description", "", {0, -135}, {520, 70}, 26, kInk);
    parts.complete = BuildImage(*panel->gameObject(), "Complete", "ui_episode_complete", {200, 280},
                                {110, 110}, {0.38f, 0.75f, 0.36f, 1})
                         ->gameObject();
    parts.lock = BuildImage(*panel->gameObject(), "Lock", "ui_episode_lock", {0, 140}, {140, 140},
                            engine::Color::white())
                     ->gameObject();
    const std::string enter = LocalizationText::GetText("UI_EpisodeSelect_Enter");
    parts.enter = BuildLabelButton(*panel->gameObject(), "EnterButton", enter, {0, -290}, {300, 96},
                                   {0.38f, 0.75f, 0.36f, 1});
    // It has the live button's place and size, so swapping the two shifts nothing; being an image
    // without a button, it raises no click.
    parts.enterDisabled = BuildImage(*panel->gameObject(), "EnterButtonDisabled", "ui_button", {0, -290},
                                     {300, 96}, {0.6f, 0.6f, 0.6f, 1})
                              ->gameObject();
    BuildText(*parts.enterDisabled, "Label", enter, {0, 0}, {300, 96}, 44, engine::Color::white());
    parts.download =
        BuildBar(*panel->gameObject(), "DownloadBar", {0, -30}, {480, 36}, {0.33f, 0.55f, 0.86f, 1});
    parts.downloadText = BuildText(*panel->gameObject(), "DownloadText", "", {0, 10}, {480, 44}, 30, kInk);
    if (withStars) {
        engine::GameObject* starRow = engine::GameObject::Create("StarProgress", panel->gameObject());
        engine::RectTransform::Ensure(starRow)->set_anchoredPosition({0, -205});
        parts.stars = starRow->AddComponent<UIEpisodeSelectCellStarPointProgress>();
        parts.stars->gage = BuildBar(*starRow, "Gauge", {0, 0}, {360, 28}, {1, 0.8f, 0.2f, 1});
        parts.stars->txtProgress =
            BuildText(*starRow, "Progress", "", {0, 0}, {360, 40}, 24, engine::Color::white());
        // The stars sit at x 210, 250 and 290; the first one's left edge is at 192, just past the
        // gauge's end at 180.
        for (int i = 0; i < 3; ++i)
            parts.stars->iconStar.emplace_back(BuildImage(*starRow, "Star" + std::to_string(i + 1), "ui_star",
                                                          {210.f + 40.f * i, 0}, {36, 36}, {1, 0.8f, 0.2f, 1})
                                                   ->gameObject());
    }
    return parts;
}
