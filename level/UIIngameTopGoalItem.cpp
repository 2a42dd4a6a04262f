/*
 * Shows one goal as an icon with either its count or a done mark, never both. SetGoal sets the
 * starting state silently; AddCount changes it with a punch of the icon and, when done, a sound.
 */
#include "level/UIIngameTopGoalItem.h"

#include "board/BoardSound.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Tweens.h"

void UIIngameTopGoalItem::SetGoal(const std::string& goalCode, int32_t remaining) {
    code = goalCode;
    count = remaining;
    if (engine::Image* image = icon.Get())
        image->sprite = goalCode;
    Refresh();
}

void UIIngameTopGoalItem::AddCount(int32_t delta) {
    // The delta is signed: a landing piece sends -1, so 3 becomes 2.
    count += delta;
    if (engine::Image* image = icon.Get()) {
        engine::Transform& t = image->gameObject()->transform();
        // A punch still running is ended first, so pieces landing within 0.25 s do not pile
        // punches on one scale.
        engine::Tweens::KillByTarget(&t, true);
        engine::Tweens::PunchScale(&t, {0.2f, 0.2f, 0}, 0.25f);
    }
    Refresh();
    if (IsDone())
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
