#pragma once
// The star gauge of a career episode (in the all-slots window): distinct items bought against
// three times the slots that count, one star per full round, at most three. A new star is asked
// of the server ("/episode/star_collect"); only a granted one is recorded in the progress record
// (a refused or failed request is asked again at the next progress change), and the popup shows
// the coins the server granted. A tap on a star shows its balloon for 1.5 s.
//
//   auto* gauge = UITopEpisodeProgress::Build(window.transform());
//   gauge->UpdateProgress();       // also on every UITopEpisodePropProgressChange
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/events/Signal.h"
#include "framework/services/TLog.h"
#include "meta/select/UIEpisodeStarPointRewardInfoBalloon.h"

class EpisodeProgressInfo;

class UITopEpisodeProgress : public engine::Component {
public:
    static constexpr int32_t MaxStarPoint = 3;
    static constexpr float BalloonSeconds = 1.5f;

    engine::WeakRef<engine::Slider> gage;
    std::vector<engine::WeakRef<engine::GameObject>> iconStar;
    std::vector<engine::WeakRef<engine::Button>> iconPointerClickTriggers;
    engine::WeakRef<engine::Text> txtProgress;
    engine::WeakRef<UIEpisodeStarPointRewardInfoBalloon> rewardInfoBalloon;
    engine::Disposable balloonDisposable;

    // bought / slots, rounded down, at most 3; 0 (logged) when no slot counts.
    static int32_t CalculateStarPoint(int32_t boughtCount, int32_t slotCountExceptCleaning);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateProgress();
    void SetStarPoint(int32_t starPoint);
    void InitStarPoints();
    void CheckObtainNewStar(int32_t currentStarPoint);
    void RequestStarReward(int32_t star);
    // The popup with the coins granted.
    void ShowRewardPopUp(int32_t starPoint, int32_t starIncome);
    void ShowRewardInfoBalloon(int32_t star, engine::Transform* tr);

    // A star request is out (no second one until it is answered).
    bool IsRequestingStar() const { return _requestingStar; }
    int32_t shownStarPoint() const { return _shownStarPoint; }

    // Makes the gauge with its slider, text, three stars and the balloon under the parent.
    static UITopEpisodeProgress* Build(engine::Transform* parent);

private:
    bool _requestingStar = false;
    int32_t _shownStarPoint = 0;
    engine::CompositeDisposable _subscriptions;
    VexaFramework::Connection _progressChanged;
    VexaFramework::TLog myLog{"UITopEpisodeProgress", true};
};
