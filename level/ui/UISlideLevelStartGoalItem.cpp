/*
 * Builds a row of icon and count pairs and fills it from a goal table. Create puts the pairs into
 * two parallel lists, and SetData walks the table in its own order, using one index for both
 * lists.
 */
#include "level/ui/UISlideLevelStartGoalItem.h"

#include <string>

#include "board/content/GoalTable.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"
#include "level/ui/UIGoalItem.h"

UISlideLevelStartGoalItem* UISlideLevelStartGoalItem::Create(engine::GameObject& parent, int slots) {
    using namespace VexaFramework::Popup;
    engine::GameObject* go = engine::GameObject::Create("UISlideLevelStartGoalItem", &parent);
    const float width = UIGoalItem::SLOT_WIDTH;
    engine::RectTransform::Ensure(go)->set_sizeDelta({width * static_cast<float>(slots), 180});
    auto* row = go->AddComponent<UISlideLevelStartGoalItem>();
    // Centres the slots on the row: with three slots x runs -width, 0, width, and a single slot
    // sits at 0.
    const float first = -width * static_cast<float>(slots - 1) / 2;
    for (int i = 0; i < slots; ++i) {
        const float x = first + width * static_cast<float>(i);
        engine::Image* icon =
            BuildImage(*go, "icon" + std::to_string(i), "", {x, 20},
                       {UIGoalItem::ICON_SIZE, UIGoalItem::ICON_SIZE}, engine::Color::white());
        icon->raycastTarget = false;
        row->IconGoalList.emplace_back(icon);
        row->txtGoalAmouts.emplace_back(BuildText(*go, "count" + std::to_string(i), "", {x, -60}, {width, 56},
                                                  44, {0.20f, 0.16f, 0.14f, 1}));
    }
    return row;
}

void UISlideLevelStartGoalItem::SetData(const GoalTable& collectedGoals) {
    std::size_t i = 0;
    for (const auto& [code, count] : collectedGoals) {
        if (i >= IconGoalList.size())
            break;
        if (engine::Image* icon = IconGoalList[i].Get()) {
            icon->sprite = code;
            // Comes after the sprite is set, since the native size is the new sprite's; it
            // replaces the ICON_SIZE given in Create.
            icon->SetNativeSize();
        }
        if (i < txtGoalAmouts.size())
            if (engine::Text* text = txtGoalAmouts[i].Get())
                text->set_text(std::to_string(count));
        // Advances even when a widget is gone, so later goals keep their own slots.
        ++i;
    }
}
