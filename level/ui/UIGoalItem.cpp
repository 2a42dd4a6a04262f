/*
 * Shows a level's goals as icons with a remaining count that gives way to a tick. Create fills
 * parallel lists by slot; LevelStart binds the goals to those slots and records their codes in
 * maps. UpdateDisplay then finds its texts and ticks by code, so it changes nothing until
 * LevelStart has run.
 */
#include "level/ui/UIGoalItem.h"

#include <algorithm>

#include "board/content/GoalTable.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"
#include "level/flow/IngameDataStorage.h"

using VexaFramework::Popup::BuildImage;
using VexaFramework::Popup::BuildText;

// Two goals among four layouts give index 1, and six goals give 3. The zero check comes first
// because an empty side would have no valid entry.
int UIGoalItem::LayoutIndex(std::size_t goalCount, std::size_t layoutCount) {
    if (goalCount == 0 || layoutCount == 0)
        return -1;
    return static_cast<int>(std::min(goalCount, layoutCount)) - 1;
}

UIGoalItem* UIGoalItem::Create(engine::GameObject& parent, int slots) {
    engine::GameObject* go = engine::GameObject::Create("UIGoalItem_" + std::to_string(slots), &parent);
    engine::RectTransform::Ensure(go)->set_sizeDelta(
        {SLOT_WIDTH * static_cast<float>(slots), ICON_SIZE + 60});
    auto* row = go->AddComponent<UIGoalItem>();
    // Two slots of 170 stand at x -85 and 85, centred on the row.
    const float first = -SLOT_WIDTH * static_cast<float>(slots - 1) / 2;
    for (int i = 0; i < slots; ++i) {
        const float x = first + SLOT_WIDTH * static_cast<float>(i);
        engine::Image* icon = BuildImage(*go, "icon" + std::to_string(i), "", {x, 20}, {ICON_SIZE, ICON_SIZE},
                                         engine::Color::white());
        icon->raycastTarget = false;
        engine::Text* count = BuildText(*go, "count" + std::to_string(i), "", {x, -60}, {SLOT_WIDTH, 56}, 44,
                                        {0.20f, 0.16f, 0.14f, 1});
        engine::Image* tick = BuildImage(*go, "tick" + std::to_string(i), "goal_done", {x, -60}, {52, 52},
                                         engine::Color::white());
        tick->raycastTarget = false;
        // The tick shares the count's place, so it stays inactive until the goal is reached.
        tick->gameObject()->SetActive(false);
        row->blockIcons.emplace_back(icon);
        row->txtGoalAmouts.emplace_back(count);
        row->successCheckIcon.emplace_back(tick);
    }
    return row;
}

void UIGoalItem::LevelStart() {
    if (const IngameDataStorage* storage = IngameDataStorage::Instance())
        LevelStart(storage->collectGoals);
}

void UIGoalItem::LevelStart(const GoalTable& goals) {
    // Emptying the records lets the same row be started again with other goals.
    _codes.clear();
    _dicGoalSuccessIcon.clear();
    _dicGoalAmoundText.clear();
    std::size_t i = 0;
    for (const auto& [code, count] : goals) {
        if (i >= blockIcons.size() || i >= txtGoalAmouts.size())
            break;
        _codes.push_back(code);
        if (engine::Image* icon = blockIcons[i].Get())
            icon->sprite = code;
        if (engine::Text* text = txtGoalAmouts[i].Get()) {
            text->set_text(std::to_string(count));
            text->gameObject()->SetActive(true);
        }
        _dicGoalAmoundText[code] = txtGoalAmouts[i];
        if (i < successCheckIcon.size())
            if (engine::Image* tick = successCheckIcon[i].Get()) {
                // A slot without a tick gets no map entry, which UpdateDisplay takes as a sign to
                // keep the count visible.
                tick->gameObject()->SetActive(false);
                _dicGoalSuccessIcon[code] = tick;
            }
        ++i;
    }
}

void UIGoalItem::UpdateDisplay() {
    if (const IngameDataStorage* storage = IngameDataStorage::Instance())
        UpdateDisplay(storage->collectGoals);
}

void UIGoalItem::UpdateDisplay(const GoalTable& goals) {
    // Walks the recorded codes rather than the table, so goals that found no slot are ignored.
    for (const std::string& code : _codes) {
        const int32_t* count = goals.Find(code);
        // A goal absent from this table keeps its last display.
        if (!count)
            continue;
        engine::Text* text = _dicGoalAmoundText[code].Get();
        if (text)
            text->set_text(std::to_string(*count));
        auto tick = _dicGoalSuccessIcon.find(code);
        // The text is already written here, so a reached goal without a tick reads 0 or less.
        if (*count > 0 || tick == _dicGoalSuccessIcon.end())
            continue;
        // The swap happens once. A count that rises above 0 later does not undo it; only
        // LevelStart hides the tick and brings the text back.
        if (engine::Image* image = tick->second.Get(); image && !image->gameObject()->activeSelf()) {
            image->gameObject()->SetActive(true);
            if (text)
                text->gameObject()->SetActive(false);
        }
    }
}
