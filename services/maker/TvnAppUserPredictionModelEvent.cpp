#include "services/maker/TvnAppUserPredictionModelEvent.h"

#include <chrono>
#include <ctime>
#include <random>

#include <fmt/format.h>

#include "data/DataManager.h"
#include "engine/io/Assets.h"
#include "engine/io/Reachability.h"
#include "engine/reactive/Observable.h"
#include "services/PlayerValues.h"
#include "services/maker/TvnAppEvent.h"

namespace TolvaneAnalytics {

namespace {

using Tolvane::Analytics::TvnAppEvent;

std::tm UtcOf(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm out{};
    gmtime_r(&t, &out);
    return out;
}

// 128 random bits in hex: unique per event across devices and restarts. Not the game's seeded
// random source, which must stay the same for replays.
std::string NewEventUid() {
    static thread_local std::mt19937_64 bits{std::random_device{}()};
    return fmt::format("{:016x}{:016x}", bits(), bits());
}

int32_t ItemCount(int32_t iid) {
    const MyItemInfo* item = DataManager::MyInfo().GetMyItemInfo(iid);
    return item ? item->item_cnt : 0;
}

}  // namespace

std::string TvnAppUserPredictionModelEvent::WDate(int64_t unixSeconds) {
    const std::tm t = UtcOf(unixSeconds);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                       t.tm_hour, t.tm_min, t.tm_sec);
}

std::string TvnAppUserPredictionModelEvent::WDateKey(int64_t unixSeconds) {
    const std::tm t = UtcOf(unixSeconds);
    return fmt::format("{:04}-{:02}-{:02}", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

std::string TvnAppUserPredictionModelEvent::SessionId(const std::string& deviceId, int32_t atLevel,
                                                      int32_t challenge) {
    return fmt::format("{}_{}_{}", deviceId, atLevel, challenge);
}

int64_t TvnAppUserPredictionModelEvent::Now() const {
    if (now)
        return now();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TvnAppUserPredictionModelEvent::Kind TvnAppUserPredictionModelEvent::KindOf(
    const nlohmann::ordered_json& request) {
    return request.value("event_name", std::string()) == StartEventName ? Kind::Start : Kind::End;
}

nlohmann::ordered_json TvnAppUserPredictionModelEvent::GetStartSessionData(const std::string& uid,
                                                                           int32_t viewAD, int32_t useRocket,
                                                                           int32_t useTnt,
                                                                           int32_t useUFO) const {
    const UserStatisticInfo& statistics = DataManager::StatisticInfo();
    const UserInfo& player = DataManager::MyInfo();
    const std::string device = PlayerValues::DeviceUniqueId();
    const int64_t at = Now();
    nlohmann::ordered_json data;
    data["session_id"] = SessionId(device, statistics.lastPlayedLevel, statistics.current_level_try_count);
    data["tv_uid"] = uid;
    data["wdate_key"] = WDateKey(at);
    data["wdate"] = WDate(at);
    data["offline"] = engine::Reachability::IsReachable() ? 0 : 1;
    data["at_level"] = statistics.lastPlayedLevel;
    data["episode"] = PlayerValues::CurrentEpisodeCode();
    data["platform"] = "android";
    data["device_id"] = device;
    data["device_name"] = "desktop";
    data["event_start_move"] = viewAD;
    data["event_start_item1"] = useRocket;
    data["event_start_item2"] = useTnt;
    data["event_start_item3"] = useUFO;
    data["winning_streak"] = statistics.level_streak_success_count_user_prediction;
    data["challenge"] = statistics.current_level_try_count;
    data["facebook_id"] = "";
    data["gold"] = player.GetCoin();
    data["jewel"] = player.GetCash();
    data["piggy_bank"] = piggySavedCoin ? piggySavedCoin() : 0;
    data["cumsum_used_gold"] = statistics.total_used_gold_in_local;
    data["cumsum_used_jewel"] = statistics.total_used_jewel_in_local;
    return data;
}

nlohmann::ordered_json TvnAppUserPredictionModelEvent::GetEndSessionData(const std::string& uid,
                                                                         const PredictionEndValues& v) const {
    const UserStatisticInfo& statistics = DataManager::StatisticInfo();
    const std::string device = PlayerValues::DeviceUniqueId();
    const int64_t at = Now();
    nlohmann::ordered_json data;
    data["session_id"] = SessionId(device, statistics.lastPlayedLevel, statistics.current_level_try_count);
    data["tv_uid"] = uid;
    data["at_level"] = statistics.lastPlayedLevel;
    data["wdate_key"] = WDateKey(at);
    data["wdate"] = WDate(at);
    data["device_id"] = device;
    data["offline"] = engine::Reachability::IsReachable() ? 0 : 1;
    data["t1"] = v.t1;
    data["t1_count"] = v.t1_count;
    data["t2"] = v.t2;
    data["t2_count"] = v.t2_count;
    data["t3"] = v.t3;
    data["t3_count"] = v.t3_count;
    data["t4"] = v.t4;
    data["t4_count"] = v.t4_count;
    data["start_t1_count"] = v.start_t1_count;
    data["start_t2_count"] = v.start_t2_count;
    data["start_t3_count"] = v.start_t3_count;
    data["start_t4_count"] = v.start_t4_count;
    data["event_in_item1"] = v.event_in_item1;
    data["event_in_item2"] = v.event_in_item2;
    data["event_in_item3"] = v.event_in_item3;
    data["event_in_item4"] = v.event_in_item4;
    data["event_in_move"] = v.event_in_move;
    data["event_end_move"] = v.event_end_move;
    data["result"] = v.result;
    data["interstitial_ads"] = v.interstitial_ads;
    data["remain_moves"] = v.remain_moves;
    data["add_50_percent"] = v.add_50_percent;
    data["add_100_percent"] = v.add_100_percent;
    // Hammer, bomb, horizontal rocket, vertical rocket.
    data["inventory_item1"] = ItemCount(2);
    data["inventory_item2"] = ItemCount(4);
    data["inventory_item3"] = ItemCount(5);
    data["inventory_item4"] = ItemCount(3);
    data["challenge"] = statistics.current_level_try_count;
    return data;
}

void TvnAppUserPredictionModelEvent::Send_UserPredictionModel_StartSession(int32_t viewAD, int32_t useRocket,
                                                                           int32_t useTnt, int32_t useUFO) {
    StartPass(Kind::Start);
    TvnAppEvent* client = TvnAppEvent::Instance();
    const std::string uid = PlayerValues::TvUid();
    nlohmann::ordered_json request =
        TvnAppEvent::BaseRequest(client ? client->token : "", uid, StartEventName);
    request["event_params"] = GetStartSessionData(uid, viewAD, useRocket, useTnt, useUFO);
    request["event_uid"] = NewEventUid();
    PostTracked(Kind::Start, std::move(request));
}

void TvnAppUserPredictionModelEvent::Send_UserPredictionModel_EndSession(const PredictionEndValues& values) {
    StartPass(Kind::End);
    TvnAppEvent* client = TvnAppEvent::Instance();
    const std::string uid = PlayerValues::TvUid();
    nlohmann::ordered_json request = TvnAppEvent::BaseRequest(client ? client->token : "", uid, EndEventName);
    request["event_params"] = GetEndSessionData(uid, values);
    request["event_uid"] = NewEventUid();
    PostTracked(Kind::End, std::move(request));
}

void TvnAppUserPredictionModelEvent::PostTracked(Kind kind, nlohmann::ordered_json request) {
    TvnAppEvent* client = TvnAppEvent::Instance();
    if (!client)
        return;
    std::string id = request.value("event_uid", std::string());
    if (id.empty()) {
        // A request of an older file without an id gets one now, so the endpoint can still tell
        // its deliveries apart from here on.
        id = NewEventUid();
        request["event_uid"] = id;
    }
    Of(kind).inFlight[id] = request;
    engine::WeakRef<TvnAppUserPredictionModelEvent> self(this);
    client->PostEvent(request, [self, kind, id](bool success, const std::string& result) {
        TvnAppUserPredictionModelEvent* events = self.Get();
        if (!events)
            return;
        Pending& pending = events->Of(kind);
        auto it = pending.inFlight.find(id);
        if (it == pending.inFlight.end())
            return;
        nlohmann::ordered_json sent = std::move(it->second);
        pending.inFlight.erase(it);
        if (!success) {
            events->myLog.Log("prediction event not delivered: " + result);
            events->StoreFailedRequest(std::move(sent));
            return;
        }
        // Answered: it must not come back after a restart.
        events->SaveFile(kind);
    });
}

void TvnAppUserPredictionModelEvent::SaveUserPredictionDataEndSession(const std::vector<GoalState>& goals,
                                                                      int32_t items[4], int32_t addMove5,
                                                                      int32_t addMove3, int32_t remainMoves,
                                                                      bool won) {
    PredictionEndValues v;
    std::string* codes[] = {&v.t1, &v.t2, &v.t3, &v.t4};
    int32_t* remaining[] = {&v.t1_count, &v.t2_count, &v.t3_count, &v.t4_count};
    int32_t* targets[] = {&v.start_t1_count, &v.start_t2_count, &v.start_t3_count, &v.start_t4_count};
    for (size_t i = 0; i < goals.size() && i < 4; ++i) {
        *codes[i] = goals[i].code;
        *remaining[i] = goals[i].remaining;
        *targets[i] = goals[i].target;
    }
    v.event_in_item1 = items[0];
    v.event_in_item2 = items[1];
    v.event_in_item3 = items[2];
    v.event_in_item4 = items[3];
    v.event_in_move = addMove5;
    v.event_end_move = addMove3;
    v.remain_moves = remainMoves;
    v.result = won ? 1 : 2;
    endValues = v;
    if (!won)
        DataManager::StatisticInfo().level_streak_success_count_user_prediction = 0;
}

void TvnAppUserPredictionModelEvent::StoreFailedRequest(nlohmann::ordered_json request) {
    if (request.contains("event_params") && request["event_params"].is_object())
        request["event_params"]["offline"] = 1;
    Of(KindOf(request)).queue.push_back(std::move(request));
}

void TvnAppUserPredictionModelEvent::StartPass(Kind kind) {
    if (!engine::Reachability::IsReachable())
        return;
    Pending& pending = Of(kind);
    if (pending.passRunning)
        return;
    pending.passRunning = true;
    pending.passResends = 0;
    engine::WeakRef<TvnAppUserPredictionModelEvent> self(this);
    pending.pass = engine::Observable::Interval(ResendPeriodSeconds, engine::TimeSource::Real)
                       .Subscribe([self, kind](int64_t) {
                           if (TvnAppUserPredictionModelEvent* events = self.Get())
                               events->PassTick(kind);
                       });
    pending.pass.AddTo(this);
}

void TvnAppUserPredictionModelEvent::PassTick(Kind kind) {
    Pending& pending = Of(kind);
    const int limit = kind == Kind::Start ? StartResendsPerPass : EndResendsPerPass;
    if (pending.queue.empty() || pending.passResends >= limit) {
        EndPass(kind);
        return;
    }
    nlohmann::ordered_json request = std::move(pending.queue.front());
    pending.queue.pop_front();
    ++pending.passResends;
    PostTracked(kind, std::move(request));
}

void TvnAppUserPredictionModelEvent::EndPass(Kind kind) {
    Pending& pending = Of(kind);
    pending.pass.Dispose();
    pending.passRunning = false;
}

void TvnAppUserPredictionModelEvent::SaveFile(Kind kind) {
    if (!IsFirstLoaded)
        return;
    const Pending& pending = Of(kind);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [id, request] : pending.inFlight) list.push_back(request);
    for (const auto& request : pending.queue) list.push_back(request);
    nlohmann::ordered_json file;
    file["eventList"] = std::move(list);
    auto written =
        engine::Assets::WriteTextAtomic(engine::Assets::PersistentDataPath() / FileOf(kind), file.dump());
    if (!written)
        myLog.LogError(std::string(FileOf(kind)) + " not written: " + written.error());
}

void TvnAppUserPredictionModelEvent::SaveUnsentMessagesToFile() {
    SaveFile(Kind::Start);
    SaveFile(Kind::End);
}

void TvnAppUserPredictionModelEvent::LoadFile(Kind kind) {
    auto text = engine::Assets::ReadText(engine::Assets::PersistentDataPath() / FileOf(kind));
    if (!text)
        return;
    nlohmann::ordered_json file = nlohmann::ordered_json::parse(text.value(), nullptr, false);
    if (file.is_discarded() || !file.is_object() || !file.contains("eventList") ||
        !file["eventList"].is_array())
        return;
    for (auto& request : file["eventList"])
        if (request.is_object())
            Of(kind).queue.push_back(std::move(request));
}

void TvnAppUserPredictionModelEvent::LoadUnSendRequests() {
    IsFirstLoaded = true;
    LoadFile(Kind::Start);
    StartPass(Kind::Start);
    LoadFile(Kind::End);
    StartPass(Kind::End);
}

void TvnAppUserPredictionModelEvent::OnApplicationQuit() {
    // The network client's save at quit may come after this instance has gone; save here too.
    SaveUnsentMessagesToFile();
    Singleton<TvnAppUserPredictionModelEvent>::OnApplicationQuit();
}

}  // namespace TolvaneAnalytics
