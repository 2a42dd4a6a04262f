/*
 * Shows either a goal's remaining count or its done mark. SetGoal sets the count and AddCount
 * shifts it; both end in Refresh, which alone decides which of the two is visible.
 */
#include "level/ui/UIIngameTopGoalItem.h"

#include "board/effects/BoardSound.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/ui/FX_GoalCollect.h"

void UIIngameTopGoalItem::SetGoal(const std::string& goalCode, int32_t remaining) {
    code = goalCode;
    count = remaining;
    if (engine::Image* image = icon.Get())
        image->sprite = goalCode;
    Refresh();
}

void UIIngameTopGoalItem::AddCount(int32_t delta) {
    const engine::GameObject* mark = doneMark.Get();
    // Read before the count changes, so that only the crossing sounds: 1 to 0 plays it, 0 to -1
    // does not.
    const bool wasMarked = mark ? mark->activeSelf() : IsDone();
    count += delta;
    if (FX_GoalCollect* fx = collectEffect.Get())
        fx->Play();
    Refresh();
    if (IsDone() && !wasMarked)
        BoardSound::Play("zk_sfx_ui_in_goal_complete");
}

void UIIngameTopGoalItem::Refresh() {
    const bool done = IsDone();
    if (engine::Text* text = txtCount.Get()) {
        text->set_text(std::to_string(count));
        text->gameObject()->SetActive(!done);
    }
    if (engine::GameObject* mark = doneMark.Get())
        mark->SetActive(done);
}
