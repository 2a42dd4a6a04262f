/*
 * Scales the score bar to the level's star points at level start, then shows each total the
 * ScoreManager publishes. The range is set before subscribing, so a score never meets the last
 * level's range.
 */
#include "level/ui/UIIngameTopScore.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/util/StringUtil.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/ScoreManager.h"

void UIIngameTopScore::LevelStart() {
    if (const IngameDataStorage* storage = IngameDataStorage::Instance()) {
        _score1 = storage->loadedLevelData.star_point_1;
        _score2 = storage->loadedLevelData.star_point_2;
        _score3 = storage->loadedLevelData.star_point_3;
    }
    // Third star points of 1000 give an end of 1200, so reaching them fills five sixths of the
    // bar.
    if (engine::Slider* slider = scoreSlider.Get()) {
        slider->minValue = 0;
        // A level without star points still has a bar that starts empty.
        slider->maxValue = _score3 > 0 ? static_cast<float>(_score3) * 1.2f : 1.f;
    }
    // A repeated start drops the earlier subscription, so one score change updates the display
    // once.
    _subscription.Dispose();
    if (ScoreManager* scores = ScoreManager::Instance()) {
        _subscription = scores->totalScore.Subscribe([this](int32_t score) { UpdateDisplay(score); });
        _subscription.AddTo(this);
    } else {
        UpdateDisplay(0);
    }
}

void UIIngameTopScore::UpdateDisplay(int32_t score) {
    _currentScore = score;
    if (engine::Text* text = txtScore.Get())
        text->set_text(YorlUtil::StringUtil::FormatNumber(score));
    if (engine::Slider* slider = scoreSlider.Get())
        slider->set_value(static_cast<float>(score));
}
