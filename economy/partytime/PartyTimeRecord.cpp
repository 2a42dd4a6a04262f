/*
 * Keeps a party-time record and its named countdown in step. Info and level-end replies overwrite
 * the step and the seconds, while a reported level end moves the step ahead of the reply. The
 * functions hold no state of their own: they work on the caller's record and on the single
 * countdown kept in TimeManager.
 */
#include "economy/partytime/PartyTimeRecord.h"

#include <algorithm>

#include "framework/services/SharedLog.h"
#include "framework/services/TimeManager.h"

using VexaFramework::TimeManager;

void PartyTimeRecord::RunCountdown(int32_t seconds) {
    if (seconds <= 0) {
        TimeManager::Remove(RemainTimeKey);
        return;
    }
    // An earlier reply may have left the countdown running, so it is set to the new seconds
    // instead of being added again.
    if (TimeManager::Contain(RemainTimeKey))
        TimeManager::RefreshTime(RemainTimeKey, static_cast<float>(seconds));
    else
        TimeManager::Add(RemainTimeKey, static_cast<float>(seconds), 1.f);
}

void PartyTimeRecord::Init(Record& record) {
    if (record.oneClearReainTime > 0)
        RunCountdown(record.oneClearReainTime);
    else
        TimeManager::Remove(RemainTimeKey);
    record.oneClearStep = std::clamp(record.oneClearStep, 0, MaxStep);
    VexaFramework::SharedLog::Info(ResultLine(record.code));
}

void PartyTimeRecord::InCreaseStep(Record& record) {
    // Wins take the step through 1, 2 and 3, where it stays.
    record.oneClearStep = std::min(record.oneClearStep + 1, MaxStep);
}

void PartyTimeRecord::ClearTime(Record& record) {
    record.oneClearReainTime = 0;
    TimeManager::Remove(RemainTimeKey);
}

bool PartyTimeRecord::IsAvailable(const Record& record) {
    return record.oneClearReainTime > 0 && TimeManager::getRemainTime(RemainTimeKey) > 0.f;
}

void PartyTimeRecord::OnLevelEndReported(Record& record, bool won) {
    if (won) {
        InCreaseStep(record);
        return;
    }
    // Copied before ClearStep wipes it: a loss at step 2 leaves 2 here and a step of 0. A loss at
    // step 0 stores 0, which means nothing to announce.
    record.LastStepJustBeforeLoss = record.oneClearStep;
    ClearStep(record);
}

void PartyTimeRecord::OnLevelEndReply(Record& record, int32_t step, int32_t remainTime) {
    // The server's step overrides the one moved by OnLevelEndReported. The lost step is left
    // alone, so its announcement survives the reply.
    record.oneClearStep = std::clamp(step, 0, MaxStep);
    record.oneClearReainTime = remainTime;
    RunCountdown(remainTime);
}

std::string PartyTimeRecord::ResultLine(int32_t code) {
    // Stays empty for a code outside the cases, and the line is then just its prefix.
    const char* text = "";
    switch (code) {
        case 100:
            text = "Success";
            break;
        case 101:
            text = "Level Fail";
            break;
        case 102:
            text = "Already Cleared Level";
            break;
        case 103:
            text = "It's not the party time";
            break;
        default:
            break;
    }
    return std::string("PartyTime Result : ") + text;
}
