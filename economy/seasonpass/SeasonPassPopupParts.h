#pragma once
// The parts the season pass's popups share: the reward pictures and amount texts of the rows and
// boxes, the season's texts (keys ending in "_" take the season id), the countdown routine of the
// track, start and end popups, and showing a popup-library template after the active popup.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/util/PartRef.h"

namespace VexaFramework::Popup {
class PopupBase;
class PopupLibrary;
}  // namespace VexaFramework::Popup

namespace SeasonPassPopupParts {

// The picture name of a reward id; the frame (1005) has one in the rows only.
std::string RewardImageName(int32_t rewardId, bool withFrame = true);
// A row's amount: a plain number below `durationFrom` or for currencies (1000 and up), else whole
// hours ("2h") from 3600 on, else whole minutes ("15m"). Rows pass 60, reward boxes 600 (their
// plain numbers take an "x": "x599").
std::string AmountText(int32_t rewardId, int32_t count, int32_t durationFrom, const std::string& prefix = "");
// The translation of `key`, with the season id appended when the key ends in "_".
std::string SeasonText(const std::string& key, int32_t seasonId);
// Writes `seconds()` to `text` now and every second while its popup lives; at 0 the text is
// "League_Icon_Timeover" translated and the routine ends.
engine::Routine CountDown(VexaFramework::PartRef<engine::Text> text, std::function<int32_t()> seconds);
// A progress bar (0 to 1) of `size` at `position` in `parent`.
engine::Slider* Bar(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                    engine::Vector2 size, engine::Color fill);
// Shows the template of `slot` after the active popup on the dark background; the popup or null.
VexaFramework::Popup::PopupBase* ShowAfterActive(std::string VexaFramework::Popup::PopupLibrary::*slot);

}  // namespace SeasonPassPopupParts
