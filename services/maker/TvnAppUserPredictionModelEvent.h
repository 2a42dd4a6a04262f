#pragma once
// The two prediction-model events of every level attempt: "user_start_session" when the level
// starts and "user_end_session" once it is over, posted to the maker's endpoint through
// TvnAppEvent. Single instance, kept across scenes.
//
// Delivery is at least once. Every event carries an `event_uid` made when it is built; the
// endpoint keeps each id once, so a second delivery of an event changes nothing there. An event
// stays in its kind's pending list from the moment it is built until the endpoint has answered
// success: while it is in flight and while it waits in the retry queue. The files
// "UserPredictionModel_StartSession.dat" and "UserPredictionModel_EndSession.dat" hold the
// pending lists (in flight first, then the queue) and are rewritten whenever an event leaves
// one, and when the game loses focus, pauses or quits; so a quit with a post in flight keeps
// the event, and an event already answered is not sent again after a restart.
//
// A resend pass posts the queue's front every 100 ms, at most 10 start or 2 end events a pass.
// One pass per kind runs at a time: asking for a pass while one runs changes nothing.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Disposable.h"
#include "framework/services/Singleton.h"
#include "framework/services/TLog.h"

namespace TolvaneAnalytics {

// The values of the end event, captured at the level-end request and sent later.
struct PredictionEndValues {
    std::string t1, t2, t3, t4;
    int32_t t1_count = 0, t2_count = 0, t3_count = 0, t4_count = 0;
    int32_t start_t1_count = 0, start_t2_count = 0, start_t3_count = 0, start_t4_count = 0;
    int32_t event_in_item1 = 0, event_in_item2 = 0, event_in_item3 = 0, event_in_item4 = 0;
    int32_t event_in_move = 0, event_end_move = 0;
    int32_t result = 0;
    int32_t interstitial_ads = 0;
    int32_t remain_moves = 0;
    int32_t add_50_percent = 0, add_100_percent = 0;
};

class TvnAppUserPredictionModelEvent : public Singleton<TvnAppUserPredictionModelEvent> {
public:
    enum class Kind { Start, End };

    static constexpr const char* startFileName = "UserPredictionModel_StartSession.dat";
    static constexpr const char* endFileName = "UserPredictionModel_EndSession.dat";
    static constexpr const char* StartEventName = "user_start_session";
    static constexpr const char* EndEventName = "user_end_session";
    static constexpr int StartResendsPerPass = 10;
    static constexpr int EndResendsPerPass = 2;
    static constexpr float ResendPeriodSeconds = 0.1f;

    // "yyyy-MM-dd HH:mm:ss" (24-hour clock) and "yyyy-MM-dd", UTC, of Unix seconds.
    static std::string WDate(int64_t unixSeconds);
    static std::string WDateKey(int64_t unixSeconds);
    // "<device>_<level>_<try>".
    static std::string SessionId(const std::string& deviceId, int32_t atLevel, int32_t challenge);

    void Send_UserPredictionModel_StartSession(int32_t viewAD, int32_t useRocket, int32_t useTnt,
                                               int32_t useUFO);
    void Send_UserPredictionModel_EndSession(const PredictionEndValues& values);

    nlohmann::ordered_json GetStartSessionData(const std::string& uid, int32_t viewAD, int32_t useRocket,
                                               int32_t useTnt, int32_t useUFO) const;
    nlohmann::ordered_json GetEndSessionData(const std::string& uid, const PredictionEndValues& values) const;

    void Send_FailedStartSessionMessages() { StartPass(Kind::Start); }
    void Send_FailedEndSessionMessages() { StartPass(Kind::End); }
    void StoreFailedRequest(nlohmann::ordered_json request);

    // Writes both files (only once loading has begun).
    void SaveUnsentMessagesToFile();
    // Reads both files into the queues and starts a pass of each.
    void LoadUnSendRequests();

    // The end values of the last level-end request (`SaveUserPredictionDataEndSession`): the
    // first four goals with what was left and their targets, the item and move uses, the moves
    // left and the result; a lost level also ends the player's winning streak.
    struct GoalState {
        std::string code;
        int32_t remaining = 0;
        int32_t target = 0;
    };
    void SaveUserPredictionDataEndSession(const std::vector<GoalState>& goals, int32_t items[4],
                                          int32_t addMove5, int32_t addMove3, int32_t remainMoves, bool won);
    PredictionEndValues endValues;

    // The piggy bank's saved coins (the live features install it; 0 without).
    std::function<int32_t()> piggySavedCoin;
    // Unix seconds (tests set their own).
    std::function<int64_t()> now;

    bool IsFirstLoaded = false;
    const std::deque<nlohmann::ordered_json>& queue(Kind kind) const { return Of(kind).queue; }
    size_t inFlightCount(Kind kind) const { return Of(kind).inFlight.size(); }
    bool passRunning(Kind kind) const { return Of(kind).passRunning; }

    void OnApplicationQuit() override;

private:
    struct Pending {
        std::map<std::string, nlohmann::ordered_json> inFlight;  // by event_uid
        std::deque<nlohmann::ordered_json> queue;
        bool passRunning = false;
        int passResends = 0;
        engine::Disposable pass;
    };
    Pending& Of(Kind kind) { return kind == Kind::Start ? start_ : end_; }
    const Pending& Of(Kind kind) const { return kind == Kind::Start ? start_ : end_; }
    static Kind KindOf(const nlohmann::ordered_json& request);
    static const char* FileOf(Kind kind) { return kind == Kind::Start ? startFileName : endFileName; }

    int64_t Now() const;
    void PostTracked(Kind kind, nlohmann::ordered_json request);
    void StartPass(Kind kind);
    void PassTick(Kind kind);
    void EndPass(Kind kind);
    void SaveFile(Kind kind);
    void LoadFile(Kind kind);

    Pending start_;
    Pending end_;
    VexaFramework::TLog myLog{"TvnAppUserPredictionModelEvent", true};
};

}  // namespace TolvaneAnalytics
