#pragma once
// The random level start ("PopUpRandomLevelStart"), which the lobby opens once the player has
// cleared the last level: a level drawn from the level cache, shown and started like the
// level-start popup (goals, boosters, three moves for a video), without a title. The draw is
// among the records the cache holds; with none, the start button is off and nothing can start.
// Goal icons come from the code's prefix (pudding, toaster, wood, rope, sofa).
#include <optional>
#include <string>

#include "data/records/LevelData.h"
#include "level/popups/LevelStartPopup.h"

class PopUpRandomLevelStart : public LevelStartPopup {
public:
    static inline const char* const TEMPLATE = "PopUpRandomLevelStart";

    static void RegisterTemplate();
    // Opens it; null without a popup library.
    static PopUpRandomLevelStart* Open();

    // The level drawn for this showing, or none.
    std::optional<LevelData> targetLevelData;

    void PrepareLevel() override { SetRandomLevel(); }
    void PlayPopupInAnimation() override;
    void SetRandomLevel();
    void SetLevelInfo(const LevelData& level) override;
    void ParseGoalData(const std::string& goalData) override;
    void OnStartLevel() override;
    void Answer(bool acceptOffers) override;

    static bool CheckPudding(const std::string& code);
    static bool CheckToaster(const std::string& code);
    static bool CheckWood(const std::string& code);
    static bool CheckRope(const std::string& code);
    // The icon code of a goal code, by the first of the tests above (and the sofa test) that holds.
    static std::string IconCode(const std::string& code);
};
