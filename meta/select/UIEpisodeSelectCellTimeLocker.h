#pragma once
// The time lock of an episode-select card: shown only for an episode the progress model reports
// as time-locked (none is), with the time left, the unlock price, and the buttons that open it
// for a video (an hour less, up to four hours) or for jewels.
#include <chrono>
#include <optional>

#include "data/episodes/EpisodeProgressInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class UIEpisodeSelectCell;

class UIEpisodeSelectCellTimeLocker : public engine::Component {
public:
    void OnDisable() override;

    void SetData(const EpisodeProgressInfo& record);
    void StartTimer();
    void TickTime();
    void SetADButtonName();
    void OpenThisEpisode();
    void OnClickShowAD();
    void OnShowADSuccess();
    void OnClickBuy();
    void OnSuccessBuy() { OpenThisEpisode(); }
    void AddRemainTime() { _remainTimeDate = episodeProgressInfo.unlockRemainTimeRegisterDate; }

    engine::WeakRef<engine::Text> txtTimer;
    engine::WeakRef<engine::Text> txtCashPrice;
    engine::WeakRef<engine::Text> txtButtonADName;
    engine::WeakRef<engine::Button> btnBuy;
    engine::WeakRef<engine::Button> btnAD;
    engine::WeakRef<UIEpisodeSelectCell> parentCell;
    EpisodeProgressInfo episodeProgressInfo;

private:
    void StopTimer();
    bool IsLocked() const;

    std::chrono::system_clock::time_point _remainTimeDate{};
    std::optional<engine::Disposable> _timerDisposable;
    int64_t _lastClickFrame = -100;
};
