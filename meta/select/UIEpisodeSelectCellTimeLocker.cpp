/*
 * Counts down the time lock of an episode card and opens the episode when the time runs out or
 * jewels are paid. SetData copies the record and starts a one-second timer whose ticks compare
 * _remainTimeDate with the clock, so moving that date, as the reply after a video does, takes
 * effect at the next tick. Openings go through OpenThisEpisode, which unlocks the local copy,
 * hides the locker and has the card redo its enter buttons.
 */
#include "meta/select/UIEpisodeSelectCellTimeLocker.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "economy/PaymentManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reactive/Observable.h"
#include "engine/ui/Text.h"
#include "framework/services/TLog.h"
#include "framework/util/DateTime.h"
#include "framework/util/StringUtil.h"
#include "meta/select/UIEpisodeSelectCell.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventManager.h"
#include "services/GoogleMobileAdsManager.h"

using VexaFramework::Network::enumEpisodeUnLockGoodsType;
using VexaFramework::Network::NetworkMessageFunctions;

namespace {
constexpr int32_t kMaxRemainSeconds = 14400;
// Clicks on the two buttons pass at most once per 5 frames.
constexpr int64_t kClickFrames = 5;

// Both buttons share one frame counter, so pressing one also holds back the other. After a click
// at frame 200, frames 201 to 204 are refused and 205 passes; refused clicks do not extend the
// wait. The counter starts at -100, which lets a click at frame 0 through.
bool ClickPasses(int64_t& last) {
    const int64_t now = engine::Time::frameCount();
    if (now - last < kClickFrames)
        return false;
    last = now;
    return true;
}
}  // namespace

bool UIEpisodeSelectCellTimeLocker::IsLocked() const {
    return DataManager::EpisodeProgress().IsTimeLockEpisode(episodeProgressInfo.episodeCode);
}

void UIEpisodeSelectCellTimeLocker::OnDisable() {
    StopTimer();
}

void UIEpisodeSelectCellTimeLocker::SetData(const EpisodeProgressInfo& record) {
    episodeProgressInfo = record;
    if (IsLocked()) {
        // Shown before the timer starts: the first tick may find the time already over and hide
        // the locker, and activating it afterwards would bring it back.
        gameObject()->SetActive(true);
        // Needed before StartTimer, whose immediate tick would otherwise measure against the old
        // date and could open the episode at once.
        _remainTimeDate = record.unlockRemainTimeRegisterDate;
        StartTimer();
    } else {
        gameObject()->SetActive(false);
    }
    SetADButtonName();
}

void UIEpisodeSelectCellTimeLocker::SetADButtonName() {
    if (engine::Text* t = txtButtonADName.Get())
        t->set_text(LocalizationText::GetText(episodeProgressInfo.episodeCode > 10021
                                                  ? "Rent_Episode_1H_Reduction"
                                                  : "Rent_Episode_Enter_Now"));
}

void UIEpisodeSelectCellTimeLocker::StopTimer() {
    // Emptied after disposal, so stopping twice, or with no timer running, does nothing.
    if (_timerDisposable) {
        _timerDisposable->Dispose();
        _timerDisposable.reset();
    }
}

void UIEpisodeSelectCellTimeLocker::StartTimer() {
    // A card can be filled again while its timer runs; stopping first keeps a single timer per
    // locker.
    StopTimer();
    if (!episodeProgressInfo.isLock)
        return;
    // Fills the time and price now, without waiting a second for the first interval.
    TickTime();
    engine::WeakRef<UIEpisodeSelectCellTimeLocker> self(this);
    _timerDisposable = engine::Observable::Interval(1.0f).Subscribe([self](int64_t) {
        if (UIEpisodeSelectCellTimeLocker* locker = self.Get())
            locker->TickTime();
    });
    _timerDisposable->AddTo(this);
}

void UIEpisodeSelectCellTimeLocker::TickTime() {
    const auto now = std::chrono::system_clock::now();
    const auto left = _remainTimeDate - now;
    if (engine::Text* t = txtTimer.Get())
        t->set_text(left > std::chrono::seconds(0)
                        ? YorlUtil::StringUtil::To_DayTimeString(
                              std::chrono::duration_cast<VexaFramework::TimeSpan>(left))
                        : std::string());
    // The price uses the same moment as the time left, so the two texts agree within a tick.
    if (engine::Text* t = txtCashPrice.Get())
        t->set_text(YorlUtil::StringUtil::ToMoneyString(episodeProgressInfo.UnlockPriceByTime(now)));
    // The isLock test makes the opening happen once, since OpenThisEpisode clears it.
    if (left <= std::chrono::seconds(0) && episodeProgressInfo.isLock)
        OpenThisEpisode();
}

void UIEpisodeSelectCellTimeLocker::OpenThisEpisode() {
    episodeProgressInfo.isLock = false;
    episodeProgressInfo.unlockRemainTime = 0;
    episodeProgressInfo.unlockRemainTimeRegisterDate = std::chrono::system_clock::now();
    StopTimer();
    gameObject()->SetActive(false);
    // The focus has not changed; the call makes the card choose its enter button anew, now that
    // the locker no longer stands in its place.
    if (UIEpisodeSelectCell* cell = parentCell.Get())
        cell->CurrentFocused(cell->AmIFocused);
}

void UIEpisodeSelectCellTimeLocker::OnClickShowAD() {
    if (!ClickPasses(_lastClickFrame))
        return;
    engine::WeakRef<UIEpisodeSelectCellTimeLocker> self(this);
    GoogleMobileAdsManager::Instance()->RewardADRequest(Enum_AD_Type::EpisodeUnlock, [self](bool watched) {
        // A video that was not watched through to its reward changes nothing, and neither does an
        // answer that finds the locker gone.
        if (UIEpisodeSelectCellTimeLocker* locker = self.Get(); locker && watched)
            locker->OnShowADSuccess();
    });
}

void UIEpisodeSelectCellTimeLocker::OnShowADSuccess() {
    engine::WeakRef<UIEpisodeSelectCellTimeLocker> self(this);
    NetworkMessageFunctions::Net_EpisodeUnLock(
        episodeProgressInfo.episodeCode, enumEpisodeUnLockGoodsType::ad,
        [self](const VexaFramework::Network::Net_UnLockEpisode_Result& reply) {
            UIEpisodeSelectCellTimeLocker* locker = self.Get();
            if (!locker || !reply.data)
                return;
            // The server's answer is capped at 14400 seconds: 3600 is taken as it is, 20000
            // becomes 14400. Only the end date moves, and the running timer shows it at its next
            // tick.
            const int32_t seconds = std::min(reply.data->unlockRemainTime, kMaxRemainSeconds);
            locker->_remainTimeDate = std::chrono::system_clock::now() + std::chrono::seconds(seconds);
        },
        nullptr);
}

void UIEpisodeSelectCellTimeLocker::OnClickBuy() {
    if (!ClickPasses(_lastClickFrame))
        return;
    // Read once and captured by the reply, because the price depends on the time: the amount
    // checked, spent and reported stays the same even if the reply comes later.
    const int32_t price = episodeProgressInfo.UnlockPriceByTime();
    if (!PaymentManager::Instance()->CheckJewel(price))
        return;
    engine::WeakRef<UIEpisodeSelectCellTimeLocker> self(this);
    NetworkMessageFunctions::Net_EpisodeUnLock(
        episodeProgressInfo.episodeCode, enumEpisodeUnLockGoodsType::cash,
        [self, price](const VexaFramework::Network::Net_UnLockEpisode_Result& reply) {
            if (UIEpisodeSelectCellTimeLocker* locker = self.Get())
                locker->StopTimer();
            UserInfo& me = DataManager::MyInfo();
            me.SpendCash(price);
            // The local balance is compared with the server's after the spending; a difference is
            // only logged, and the local figure stays.
            if (reply.data && me.GetCash() != reply.data->remain_cash)
                VexaFramework::TLog("UIEpisodeSelectCellTimeLocker", true)
                    .LogError("Cash is different on Episode Unlock");
            AppEventManager::AppEvent_JEWEL_CONSUMED("Episode_Unlock", price);
        },
        nullptr);
    OpenThisEpisode();
}
