#pragma once
// The one-time item tutorial on the board. After the level's own tutorial, `Check` may pick one
// item (hammer, vertical line item, horizontal line item, bomb: the first that qualifies), cover
// the board with a dark layer, lift that item's button above it with a text and make its next
// use free. The tutorial counts as done when it shows: its code leaves the player's pending list,
// the level is stored in "LastIngameItemTutorialShowLevelKey" and the server is told.
//
// An item's tutorial shows when it is pending and the level is its row's gid, or the level is
// past that gid, at least 4 levels after the last item tutorial and 2 after the last booster
// tutorial, and has no tutorial of its own.
#include <array>
#include <optional>

#include "data/records/GameInfoRecords.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class UIHardItem;
namespace engine {
class GameObject;
class Text;
}  // namespace engine

class UIHardItemTutorialView : public engine::Component {
public:
    static inline const char* const LastIngameItemTutorialShowLevelKey = "LastIngameItemTutorialShowLevelKey";
    static constexpr int32_t SortingOrder = 5;

    engine::WeakRef<UIHardItem> Hammer;
    engine::WeakRef<UIHardItem> VRocket;
    engine::WeakRef<UIHardItem> HRocket;
    engine::WeakRef<UIHardItem> Bomb;
    engine::WeakRef<engine::Text> txtDescription;
    std::array<engine::WeakRef<UIHardItem>, 4> uiHardItems;
    engine::WeakRef<UIHardItem> targetItem;
    std::optional<TutorialIngameData> targetTutorialData;

    // The view on a canvas of its own under `parent`, hidden.
    static UIHardItemTutorialView* Create(engine::GameObject* parent);

    // Whether an item tutorial shows now (the input then stays in ITEM; otherwise the caller
    // opens the input).
    bool Check();
    // The item whose tutorial shows at `level`, or none; no change is made.
    UIHardItem* ChooseTutorial(int32_t level, const TutorialIngameData** row = nullptr);
    // The lifted button was tapped: it goes back to its layer and the view hides.
    void CompleteTutorial();
    // One more of the target item in stock (not called by the level flow).
    void AddItemCount();

private:
    void Show(UIHardItem* target, const TutorialIngameData& row, int32_t level);
};
