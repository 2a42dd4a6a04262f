/*
 * Shows a line of text by building a small canvas for it, and also keeps the text in _shown and
 * prints it to stderr. Each call builds its own object tree of canvas, band and label, and a timer
 * destroys that tree through its root after Seconds.
 */
#include "platform/ScreenNotice.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reactive/Observable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform {

void ScreenNotice::Show(const std::string& text) {
    _shown.push_back(text);
    std::fprintf(stderr, "nestwell: %s\n", text.c_str());
    engine::GameObject* root = engine::GameObject::Create("ScreenNotice");
    // Keeps the notice through a scene change, so its timer decides how long it stays.
    _world.DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = SortingOrder;
    root->AddComponent<engine::CanvasScaler>();
    engine::GameObject* band = engine::GameObject::Create("Band", &root->transform());
    engine::RectTransform* bandRect = engine::RectTransform::Ensure(band);
    // Both anchors sit at the middle of the bottom edge, so the band keeps its fixed size and
    // stays centred at any canvas width.
    bandRect->set_anchorMin({0.5f, 0.f});
    bandRect->set_anchorMax({0.5f, 0.f});
    bandRect->set_anchoredPosition({0, 50});
    bandRect->set_sizeDelta({1700, 76});
    auto* image = band->AddComponent<engine::Image>();
    image->color = {0.1f, 0.1f, 0.12f, 0.85f};
    engine::GameObject* label = engine::GameObject::Create("Text", &band->transform());
    engine::RectTransform* labelRect = engine::RectTransform::Ensure(label);
    // 40 units narrower and 6 lower than the band, which leaves a margin around the text.
    labelRect->set_sizeDelta({1660, 70});
    auto* line = label->AddComponent<engine::Text>();
    line->set_text(text);
    line->fontSize = 30;
    line->color = {1, 1, 1, 1};
    // Something else may destroy the root before the timer fires. The weak reference then gives
    // null and the callback does nothing, where a raw pointer would dangle.
    engine::WeakRef<engine::GameObject> gone(root);
    // Runs on real time, so the notice does not depend on the game's own clock to go away.
    engine::Observable::Timer(Seconds, engine::TimeSource::Real).Subscribe([gone](int64_t) {
        if (engine::GameObject* object = gone.Get())
            engine::Destroy(object);
    });
}

}  // namespace platform
