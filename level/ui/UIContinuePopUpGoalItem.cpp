/*
 * Builds and fills a row of goal icons, each with a reached and an unreached mark. Create lays out
 * the slots and fills three lists in which one index means one slot. Show hides the reached marks
 * whatever the goals are, so SetData has to come after it for them to appear.
 */
#include "level/ui/UIContinuePopUpGoalItem.h"

#include <string>

#include "board/content/GoalTable.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLayout.h"
#include "level/ui/UIGoalItem.h"

namespace {
// An index past the list's end or an image that is gone is skipped, so the lists may differ in
// length.
void SetShown(const std::vector<engine::WeakRef<engine::Image>>& list, std::size_t i, bool shown) {
    if (i < list.size())
        if (engine::Image* image = list[i].Get())
            image->set_enabled(shown);
}
}  // namespace

UIContinuePopUpGoalItem* UIContinuePopUpGoalItem::Create(engine::GameObject& parent, int slots) {
    using namespace VexaFramework::Popup;
    engine::GameObject* go = engine::GameObject::Create("UIContinuePopUpGoalItem", &parent);
    const float width = UIGoalItem::SLOT_WIDTH;
    engine::RectTransform::Ensure(go)->set_sizeDelta({width * static_cast<float>(slots), 180});
    auto* row = go->AddComponent<UIContinuePopUpGoalItem>();
    // Centres the slots on x 0: three slots of 170 stand at -170, 0 and 170.
    const float first = -width * static_cast<float>(slots - 1) / 2;
    for (int i = 0; i < slots; ++i) {
        const float x = first + width * static_cast<float>(i);
        const std::string n = std::to_string(i);
        engine::Image* icon =
            BuildImage(*go, "icon" + n, "", {x, 20}, {UIGoalItem::ICON_SIZE, UIGoalItem::ICON_SIZE},
                       engine::Color::white());
        icon->raycastTarget = false;
        // Both marks occupy the same spot, so SetData enables one and disables the other.
        engine::Image* clear =
            BuildImage(*go, "clear" + n, "goal_done", {x, -60}, {52, 52}, engine::Color::white());
        engine::Image* unclear =
            BuildImage(*go, "unclear" + n, "goal_not_done", {x, -60}, {52, 52}, engine::Color::white());
        clear->raycastTarget = false;
        unclear->raycastTarget = false;
        row->IconGoalList.emplace_back(icon);
        row->IconClearList.emplace_back(clear);
        row->IconUnClearList.emplace_back(unclear);
    }
    return row;
}

void UIContinuePopUpGoalItem::Show() {
    for (std::size_t i = 0; i < IconClearList.size(); ++i) SetShown(IconClearList, i, false);
}

void UIContinuePopUpGoalItem::SetData(const GoalTable& collectedGoals) {
    std::size_t i = 0;
    // Counts are amounts still to collect: 0 or less is reached, 1 or more is not. Slots beyond
    // the last goal keep what they showed.
    for (const auto& [code, count] : collectedGoals) {
        if (i >= IconGoalList.size())
            break;
        if (engine::Image* icon = IconGoalList[i].Get()) {
            icon->sprite = code;
            // The sprite's own size replaces the ICON_SIZE given at creation.
            icon->SetNativeSize();
        }
        SetShown(IconClearList, i, count <= 0);
        SetShown(IconUnClearList, i, count > 0);
        ++i;
    }
}
