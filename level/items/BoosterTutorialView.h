#pragma once
// The one-time booster tutorial of a level start popup. When the popup starts it may pick one
// booster (rocket, TNT, wild, the first that qualifies), cover the popup with a dark layer, lift
// that booster's toggle above it with a text and let the player choose it once without stock.
// The tutorial counts as done when it shows: its code leaves the player's pending list, the
// level is stored in "LastBoosterTutorialShowLevelKey" and the server is told.
//
// A booster's tutorial shows when it is pending and the level is its row's gid, or the level is
// past that gid and at least 4 levels after the last shown booster tutorial.
#include <array>
#include <optional>

#include "data/records/GameInfoRecords.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class UIBooster;
namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class BoosterTutorialView : public engine::Component {
public:
    static inline const char* const LastBoosterTutorialShowLevelKey = "LastBoosterTutorialShowLevelKey";
    static constexpr int32_t LiftedSortingOrder = 100;

    engine::WeakRef<engine::Image> Blocker;
    engine::WeakRef<UIBooster> Rocket;
    engine::WeakRef<UIBooster> Tnt;
    engine::WeakRef<UIBooster> Wild;
    engine::WeakRef<engine::Text> txtDescription;
    std::array<engine::WeakRef<UIBooster>, 3> uiBoosters;
    engine::WeakRef<UIBooster> targetUiBooster;
    std::optional<TutorialIngameData> targetTutorialData;

    // Makes the dark layer and the text on `view` (the view's own object).
    static BoosterTutorialView* Create(engine::GameObject* parent);

    // The booster whose tutorial shows at `level`, or none; no change is made.
    UIBooster* ChooseTutorial(int32_t level, const TutorialIngameData** row = nullptr) const;
    // The toggle was chosen: the view hides.
    void CompleteTutorial();
    // One more of the target booster in stock (not called by the level flow).
    void AddItemCount();

    void Start() override;

private:
    void Show(UIBooster* target, const TutorialIngameData& row, int32_t level);
};
