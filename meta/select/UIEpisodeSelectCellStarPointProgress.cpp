/*
 * Turns an episode record into a gauge, a "bought / total" text and a row of lit stars, skipping
 * any part that is gone.
 */
#include "meta/select/UIEpisodeSelectCellStarPointProgress.h"

#include "data/episodes/EpisodeProgressInfo.h"
#include "engine/core/GameObject.h"
#include "engine/io/TextFormat.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void UIEpisodeSelectCellStarPointProgress::SetData(const EpisodeProgressInfo& record) {
    // With 12 counted slots the total is 36, so 20 bought items read "20 / 36".
    const int32_t total = record.slotCountExceptCleaning * 3;
    const int32_t bought = static_cast<int32_t>(record.boughtSlotItems.size());
    if (engine::Slider* g = gage.Get()) {
        // The range goes in before the value, so the value is not measured against the previous
        // episode's range.
        g->minValue = 0;
        g->maxValue = static_cast<float>(total);
        g->set_value(static_cast<float>(bought));
    }
    if (engine::Text* t = txtProgress.Get())
        t->set_text(engine::TextFormat::Format("{0} / {1}", bought, total));
    SetStarPoint(record.episodeStars);
}

void UIEpisodeSelectCellStarPointProgress::InitStarPoints() {
    for (auto& star : iconStar)
        if (engine::GameObject* o = star.Get())
            o->SetActive(false);
}

void UIEpisodeSelectCellStarPointProgress::SetStarPoint(int32_t stars) {
    // The loop below only switches stars on, so a card going from three stars to one would keep
    // the old ones without this reset.
    InitStarPoints();
    // Icon 0 needs one star, icon 1 two: a value of 2 lights the first two, and a value above the
    // number of icons lights them all.
    for (size_t i = 0; i < iconStar.size(); ++i)
        if (engine::GameObject* o = iconStar[i].Get(); o && stars >= static_cast<int32_t>(i) + 1)
            o->SetActive(true);
}
