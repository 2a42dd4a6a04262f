/*
 * Shows an episode's star progress as a gauge with a row of star icons, and claims the reward when
 * a new star is reached. A progress change signal drives UpdateProgress, which works out the stars
 * from the bought items, redraws the gauge and icons, and lets CheckObtainNewStar send a request
 * to the server. A granted answer raises the star count in the episode's record and opens the
 * reward popup. Separately, a click on a star icon shows a balloon about that star's reward, which
 * a timer hides again. The gauge and the balloon work only for career episodes.
 */
#include "meta/lobby/UITopEpisodeProgress.h"

#include <fmt/format.h>

#include "data/DataManager.h"
#include "engine/reactive/Observable.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLayout.h"
#include "meta/popups/PopupEpisodeStarPointReward.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventManager.h"

namespace {

// The progress record of the entered episode, when it is a career one.
EpisodeProgressInfo* CareerRecordOfEnteredEpisode() {
    if (DataManager::CurrentEnteredEpisodeType() != EPISODE_TYPE::CAREER)
        return nullptr;
    return DataManager::EpisodeProgress().GetEpisodeInfo(DataManager::CurrentEpisodeCode());
}

}  // namespace

// Each full set of slotCountExceptCleaning purchases is worth one star, and the integer division
// drops a started set. With 10 slots, 9 purchases give 0 stars and 25 give 2, up to the cap of
// MaxStarPoint. A count of 0 or less is logged and gives no stars, which also keeps the division
// from a zero divisor.
int32_t UITopEpisodeProgress::CalculateStarPoint(int32_t boughtCount, int32_t slotCountExceptCleaning) {
    if (slotCountExceptCleaning <= 0) {
        VexaFramework::SharedLog::Error(fmt::format(
            "no slot counts for stars (slotCountExceptCleaning {0}): no stars", slotCountExceptCleaning));
        return 0;
    }
    return std::clamp(boughtCount / slotCountExceptCleaning, 0, MaxStarPoint);
}

void UITopEpisodeProgress::Awake() {
    if (UIEpisodeStarPointRewardInfoBalloon* balloon = rewardInfoBalloon.Get())
        balloon->gameObject()->SetActive(false);
}

void UITopEpisodeProgress::Start() {
    _progressChanged = DataManager::EpisodeProgress().UITopEpisodePropProgressChange.Connect(
        this, [this] { UpdateProgress(); });
    for (size_t i = 0; i < iconPointerClickTriggers.size(); ++i) {
        engine::Button* trigger = iconPointerClickTriggers[i].Get();
        if (trigger == nullptr)
            continue;
        // Stars count from 1 while the list counts from 0. The number comes from the position in
        // the list, so a missing trigger is skipped without shifting the stars after it.
        const int32_t star = static_cast<int32_t>(i) + 1;
        trigger->onClick.AddListener(
            this, [this, star, trigger] { ShowRewardInfoBalloon(star, trigger->transform()); });
    }
}

void UITopEpisodeProgress::OnDestroy() {
    balloonDisposable.Dispose();
}

void UITopEpisodeProgress::UpdateProgress() {
    EpisodeProgressInfo* record = CareerRecordOfEnteredEpisode();
    if (record == nullptr)
        return;
    const int32_t count = static_cast<int32_t>(record->boughtSlotItems.size());
    const int32_t slots = record->slotCountExceptCleaning;
    const int32_t starPoint = CalculateStarPoint(count, slots);
    if (engine::Slider* slider = gage.Get()) {
        slider->minValue = 0;
        // The full gauge is the number of purchases needed for the last star: slots times
        // MaxStarPoint. A negative slot count is treated as 0 here and in the text, matching the
        // zero stars from CalculateStarPoint.
        slider->maxValue = static_cast<float>(std::max(0, slots) * MaxStarPoint);
        slider->SetValueWithoutNotify(static_cast<float>(count));
    }
    if (engine::Text* text = txtProgress.Get())
        text->set_text(fmt::format("{0} / {1}", count, std::max(0, slots) * MaxStarPoint));
    SetStarPoint(starPoint);
    CheckObtainNewStar(starPoint);
}

void UITopEpisodeProgress::SetStarPoint(int32_t starPoint) {
    myLog.Log("에피소드 별점 : " + std::to_string(starPoint));
    _shownStarPoint = starPoint;
    // All icons go off before the earned ones are lit, so a lower star count than the last one
    // leaves no old star showing.
    InitStarPoints();
    for (size_t i = 0; i < iconStar.size(); ++i)
        if (engine::GameObject* icon = iconStar[i].Get())
            icon->SetActive(starPoint >= static_cast<int32_t>(i) + 1);
}

void UITopEpisodeProgress::InitStarPoints() {
    for (auto& icon : iconStar)
        if (engine::GameObject* go = icon.Get())
            go->SetActive(false);
}

// Asks for a reward only when the gauge stands above the stars already recorded and no request is
// waiting for its answer. Without the flag, two quick progress changes would ask for the same star
// twice. A jump from 1 recorded star to 3 sends one request, for star 3.
void UITopEpisodeProgress::CheckObtainNewStar(int32_t currentStarPoint) {
    EpisodeProgressInfo* record = DataManager::EpisodeProgress().CurrentEpisodeProgressInfo();
    if (record == nullptr || record->episodeStars >= currentStarPoint || _requestingStar)
        return;
    RequestStarReward(currentStarPoint);
}

void UITopEpisodeProgress::RequestStarReward(int32_t star) {
    // The code is kept for the answer, because the player may have entered another episode by the
    // time it arrives.
    const int32_t code = DataManager::EpisodeProgress().currentEpisodeCode;
    _requestingStar = true;
    engine::WeakRef<UITopEpisodeProgress> self(this);
    // Recorded only when granted: a refused or failed request is asked again at the next change.
    VexaFramework::Network::NetworkMessageFunctions::Net_GetCoinFromEpisodeStar(
        code, star,
        [self, code, star](bool granted, int32_t starIncome) {
            if (granted) {
                // The record is looked up again rather than held across the request, and the
                // larger value wins, so a late answer cannot lower the count. This runs before the
                // gauge check, so a granted star is recorded even when the gauge is already gone.
                if (EpisodeProgressInfo* record = DataManager::EpisodeProgress().GetEpisodeInfo(code))
                    record->episodeStars = std::max(record->episodeStars, star);
                AppEventManager::AppEvent_STAR_EARNED(star);
            }
            UITopEpisodeProgress* gauge = self.Get();
            if (gauge == nullptr)
                return;
            gauge->_requestingStar = false;
            if (granted)
                gauge->ShowRewardPopUp(star, starIncome);
        },
        [self] {
            // A failed request must clear the flag too, or this gauge would never ask again.
            if (UITopEpisodeProgress* gauge = self.Get())
                gauge->_requestingStar = false;
        });
}

void UITopEpisodeProgress::ShowRewardPopUp(int32_t starPoint, int32_t starIncome) {
    myLog.Log(fmt::format("star {0} pays {1}", starPoint, starIncome));
    if (PopupEpisodeStarPointReward* popup = PopupEpisodeStarPointReward::Show())
        popup->SetData(starIncome);
    AppEventManager::AppEvent_COIN_EARNED(COIN_EARNED_BY::Star_Reward, starIncome);
}

void UITopEpisodeProgress::ShowRewardInfoBalloon(int32_t star, engine::Transform* tr) {
    EpisodeProgressInfo* record = CareerRecordOfEnteredEpisode();
    UIEpisodeStarPointRewardInfoBalloon* balloon = rewardInfoBalloon.Get();
    if (record == nullptr || balloon == nullptr || tr == nullptr)
        return;
    engine::Transform& at = balloon->gameObject()->transform();
    const engine::Vector3 icon = tr->position();
    // Only x and z follow the clicked icon; the balloon keeps its own height, so it slides along
    // the row of stars.
    at.set_position({icon.x, at.position().y, icon.z});
    balloon->gameObject()->SetActive(true);
    balloon->SetData(star, *record);
    // The timer of an earlier click is dropped first. Otherwise it would hide the balloon too
    // early after a second click.
    balloonDisposable.Dispose();
    engine::WeakRef<UIEpisodeStarPointRewardInfoBalloon> hide(balloon);
    balloonDisposable =
        engine::Observable::Timer(BalloonSeconds, engine::TimeSource::Real).Subscribe([hide](int64_t) {
            if (UIEpisodeStarPointRewardInfoBalloon* b = hide.Get())
                b->gameObject()->SetActive(false);
        });
    balloonDisposable.AddTo(this);
}

UITopEpisodeProgress* UITopEpisodeProgress::Build(engine::Transform* parent) {
    using namespace VexaFramework::Popup;
    engine::GameObject* root = engine::GameObject::Create("UITopEpisodeProgress", parent);
    engine::RectTransform::Ensure(root)->set_sizeDelta({760, 150});
    const engine::Color ink{0.2f, 0.16f, 0.14f, 1};
    engine::Image* back =
        BuildImage(*root, "Gage", "ui_star_gage_back", {0, -20}, {640, 44}, {0.55f, 0.45f, 0.38f, 1});
    engine::Image* fill =
        BuildImage(*back->gameObject(), "Fill", "ui_star_gage_fill", {0, 0}, {640, 44}, {1, 0.78f, 0.25f, 1});
    // The slider moves the fill's anchors over the track; the fill adds no size of its own.
    engine::RectTransform* fillRect = engine::RectTransform::Ensure(fill->gameObject());
    fillRect->SetAnchors({0, 0}, {1, 1});
    fillRect->set_sizeDelta({0, 0});
    auto* slider = back->gameObject()->AddComponent<engine::Slider>();
    slider->fillRect = fillRect;
    // The slider only displays progress, so the player cannot drag it.
    slider->set_interactable(false);
    engine::GameObject* stars = engine::GameObject::Create("Stars", root);
    engine::RectTransform::Ensure(stars);
    std::vector<engine::WeakRef<engine::GameObject>> icons;
    std::vector<engine::WeakRef<engine::Button>> triggers;
    for (int i = 0; i < MaxStarPoint; ++i) {
        // Places star i + 1 at its share of the 640-wide track, which runs from -320 to 320. The
        // last star lands on the right end, and the fill reaches each star just as its set of
        // purchases is complete.
        const float x = -320.0f + 640.0f * static_cast<float>(i + 1) / MaxStarPoint;
        engine::Button* trigger = BuildLabelButton(*stars, "StarSlot" + std::to_string(i + 1), "", {x, 20},
                                                   {84, 84}, {0.75f, 0.7f, 0.65f, 1}, "ui_star_off");
        engine::Image* on =
            BuildImage(*trigger->gameObject(), "StarOn", "ui_star_on", {0, 0}, {84, 84}, {1, 0.82f, 0.2f, 1});
        // The lit star covers its trigger, so it must let clicks through to the button beneath.
        on->raycastTarget = false;
        // Both lists grow together: index i in each belongs to star i + 1, which Start and
        // SetStarPoint rely on.
        icons.emplace_back(on->gameObject());
        triggers.emplace_back(trigger);
    }
    engine::Text* progress = BuildText(*root, "Progress", "", {0, -20}, {300, 44}, 30, ink);
    UIEpisodeStarPointRewardInfoBalloon* balloon =
        UIEpisodeStarPointRewardInfoBalloon::Build(&root->transform());
    balloon->gameObject()->transform().set_localPosition({0, 150, 0});
    auto* gauge = root->AddComponent<UITopEpisodeProgress>();
    gauge->gage = slider;
    gauge->iconStar = icons;
    gauge->iconPointerClickTriggers = triggers;
    gauge->txtProgress = progress;
    gauge->rewardInfoBalloon = balloon;
    // The lit icons start hidden, and the first UpdateProgress with a career record turns on the
    // earned ones.
    gauge->InitStarPoints();
    return gauge;
}
