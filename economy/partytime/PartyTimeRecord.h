#pragma once
// The rules of the party-time record that the live features' holder keeps
// (`ContentsData::PartyTimeDataOnLogin`): its countdown "PartyTimeRemainTime", its streak step
// (0 to 3) and the step last lost. The server keeps the streak and its window; the device follows
// its replies and moves the step itself at a level end, so the next level start shows it at once.
//
//   PartyTimeRecord::Init(live.PartyTimeDataOnLogin.emplace(reply));   // an info reply
//   PartyTimeRecord::OnLevelEndReported(*live.PartyTimeDataOnLogin, won);
#include <cstdint>
#include <string>

#include "net/LiveEventRecords.h"

class PartyTimeRecord {
public:
    using Record = VexaFramework::Network::NetPartyTimeDataOnLogin;
    static constexpr const char* RemainTimeKey = "PartyTimeRemainTime";
    static constexpr int32_t MaxStep = 3;

    // An info reply: the countdown runs the reply's seconds (the server's seconds left replace a
    // countdown already running: the lobby asks at every entry) and its code is logged.
    static void Init(Record& record);
    static void InCreaseStep(Record& record);
    static void ClearStep(Record& record) { record.oneClearStep = 0; }
    static void ClearTime(Record& record);
    // The record carries time and its countdown has time left.
    static bool IsAvailable(const Record& record);

    // The level-end report while party time is on: a won level raises the step, any other result
    // keeps the step as lost (announced at the next level start) and sets it to 0.
    static void OnLevelEndReported(Record& record, bool won);
    // The level-end reply while party time is on: its step and seconds replace the record's, and
    // the countdown runs the reply's seconds.
    static void OnLevelEndReply(Record& record, int32_t step, int32_t remainTime);

    // "PartyTime Result : " and the code's text.
    static std::string ResultLine(int32_t code);

private:
    static void RunCountdown(int32_t seconds);
};
