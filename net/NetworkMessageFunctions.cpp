/*
 * Turns game actions into server messages and their answers into changes of the local player data.
 * The usual path is: Make builds and stamps an event, the method fills its fields and sets
 * onSuccess, onFailed and sometimes onRefused, AnswerDelivery wraps those three where a delivery
 * answer is offered, and Queue hands the event to the client. onSuccess reads the text with
 * NetReply::Read, and an empty result means the reply could not be used. The continuations may run
 * long after the method has returned, so they capture by value and look up DataManager and the
 * hooks again when they run.
 */
#include "net/NetworkMessageFunctions.h"

#include "framework/util/GlobalFunctions.h"

#include <cmath>
#include <memory>
#include <utility>

#include "data/DataManager.h"
#include "data/records/GameOptionInfo.h"
#include "engine/io/Preferences.h"
#include "framework/services/SharedLog.h"
#include "framework/services/TLog.h"
#include "net/NetLogText.h"
#include "net/NetReply.h"
#include "net/NetworkClient.h"

namespace VexaFramework::Network {

namespace {

// Net_AuthDevice saves the version under this key and Net_CheckVersion reads it back when no
// usable reply comes, so the two must go on sharing it.
constexpr const char* kAssetBundleVersionKey = "AssetBundleVersion";
// Coins spent on a decoration, as analytics files them (COIN_COUNSUME_CATEGORY.Object).
constexpr int32_t kCoinConsumeCategoryObject = 0;

// The result can be null, and each use in this file tests it before going on.
NetworkClient* Client() {
    return NetworkClient::Instance();
}

void LogError(const std::string& message) {
    SharedLog::Error("[NetworkMessageFunctions] " + message);
}
void LogInfo(const std::string& message) {
    SharedLog::Info("[NetworkMessageFunctions] " + message);
}

// Builds an event of the concrete type and stamps its envelope. Without a client the event comes
// back unstamped but not null, so callers may use it without a test. The stamp comes before the
// caller's own assignments, so a field the caller sets afterwards has the last word.
template <class T>
std::shared_ptr<T> Make() {
    auto event = std::make_shared<T>();
    if (NetworkClient* client = Client())
        client->StampEnvelope(*event);
    return event;
}

// The event must be complete before it gets here, continuations included, because the client may
// act on it at once. With no client the event is dropped and none of its continuations runs.
void Queue(std::shared_ptr<NetEvent> event) {
    if (NetworkClient* client = Client())
        client->SendToServer(std::move(event));
}

// Null when there is no client. The continuations ask again when they run instead of capturing
// this pointer, so a hook installed or replaced between the send and the answer is the one that
// gets called.
NetworkMessageHooks* Hooks() {
    NetworkClient* client = Client();
    return client ? &client->messageHooks() : nullptr;
}

// Skips an empty function, which would otherwise throw std::bad_function_call; this is what makes
// callbacks and hooks optional in this file. The return value is dropped, so hooks that give
// something back, such as spendJewel or levelStartChoices, are tested and called directly instead.
template <class F, class... Args>
void Call(const F& fn, Args&&... args) {
    if (fn)
        fn(std::forward<Args>(args)...);
}

// Takes a pointer to the hook member rather than the hook itself, so that a missing client and an
// empty hook are both handled here. The arguments are still evaluated when nothing is called, so
// they must be valid in that case too.
template <class Member, class... Args>
void Hook(Member member, Args&&... args) {
    if (NetworkMessageHooks* hooks = Hooks())
        Call(hooks->*member, std::forward<Args>(args)...);
}

// The ad network's signed record of the placement's latest rewarded video, when there is one.
void AttachSignedView(std::string& data, std::string& signature, const std::string& placement) {
    NetworkMessageHooks* hooks = Hooks();
    // With no hook, or no record for the placement, both strings keep what they had, and the
    // message still goes out without a signed view.
    if (!hooks || !hooks->signedAdView)
        return;
    if (auto view = hooks->signedAdView(placement)) {
        data = view->first;
        signature = view->second;
    }
}

// A method that shows the blocker must close it in each continuation it sets, and on each early
// return inside them, or the screen stays blocked after the answer.
void ShowBlocker(bool hideAnimation) {
    if (NetworkClient* client = Client())
        Call(client->hooks().showLoadingBlocker, hideAnimation);
}
// Net_League_Reward and Net_UserProfile call this without having shown the blocker themselves.
// That works because the default hook does nothing when no blocker exists.
void CloseBlocker() {
    if (NetworkClient* client = Client())
        Call(client->hooks().closeLoadingBlocker);
}
void ShowNetworkError() {
    if (NetworkClient* client = Client())
        Call(client->hooks().showNetworkError);
}

// Takes the price from the player's jewels, through the hook when one is installed and otherwise
// directly, never both, so the price is taken once. Callers compare the result with the server's
// remaining cash, so a hook has to return the balance left and not the amount spent.
int32_t SpendJewelOnDevice(int32_t price) {
    NetworkMessageHooks* hooks = Hooks();
    if (hooks && hooks->spendJewel)
        return hooks->spendJewel(price);
    return DataManager::MyInfo().SpendCash(price);
}

// A reply confirms its message when it is a JSON object whose `result` is true.
bool ReplyConfirms(const std::string& text) {
    // The last argument turns exceptions off: broken text gives a discarded value, which the next
    // test catches. The check on `result` is strict about its type, so {"result":true} confirms
    // while {"result":1}, {"result":"true"} and a reply without the key do not.
    const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return false;
    const auto it = value.find("result");
    return it != value.end() && it->is_boolean() && it->get<bool>();
}

// The must-send message tells `answer` what became of it, after each of its own continuations.
// The network core runs at most one of them, and drops all three when it parks the message.
void AnswerDelivery(NetEvent& event, NetworkMessageFunctions::DeliveryAnswer answer) {
    // Without an answer the event stays as it was, unset continuations included. With one, all
    // three become set, so a refusal no longer falls back to onFailed for want of an onRefused.
    // That is why the methods here that set their own onFailed and then call this also set
    // onRefused.
    if (!answer)
        return;
    // The old continuation is moved into the new one and runs first, so the player data is up to
    // date when `answer` is called. A continuation assigned after this function would replace the
    // wrapper and the answer would be lost, so the call belongs right before Queue.
    event.onSuccess = [then = std::move(event.onSuccess), answer](const std::string& text) {
        Call(then, text);
        // The raw text is judged again here, apart from the typed reading in the method's own
        // continuation. A delivered message with `result` false therefore counts as Refused even
        // though it arrived through onSuccess.
        answer(ReplyConfirms(text) ? NetDelivery::Confirmed : NetDelivery::Refused);
    };
    event.onFailed = [then = std::move(event.onFailed), answer] {
        Call(then);
        answer(NetDelivery::Kept);
    };
    event.onRefused = [then = std::move(event.onRefused), answer](const NetErrorMessage& error) {
        Call(then, error);
        answer(NetDelivery::Refused);
    };
}

// Any type other than CAREER takes the special path, so a new episode type would use it too until
// it is given its own case.
const char* EpisodePath(EPISODE_TYPE type, const char* career, const char* special) {
    return type == EPISODE_TYPE::CAREER ? career : special;
}

}  // namespace

int32_t NetworkMessageFunctions::GetSlotItemCode(int32_t episodeNo, int32_t episodeSubNo, int32_t slotNo,
                                                 int32_t imageIdx) {
    return GlobalFunctions::GetSlotItemCode(episodeNo, episodeSubNo, slotNo, imageIdx);
}

// ---- Start-up and level data

void NetworkMessageFunctions::Net_CheckVersion(
    std::function<void(const Net_CheckVersion_Result::Data&)> onComplete) {
    // The Network:: prefix is needed: inside a member function the plain name Net_CheckVersion
    // finds this method and not the event type of the same name. The same holds for the other
    // qualified names below.
    auto event = Make<Network::Net_CheckVersion>();
    event->locale = "en";
    // One fallback serves both a failed send and a reply without data. It answers with default
    // data apart from the bundle version saved earlier: a saved 12 gives bundle_ver 12, and a
    // device that never saved one gives 0.
    auto offline = [onComplete] {
        Net_CheckVersion_Result::Data data;
        data.bundle_ver = engine::Preferences::Shared().GetInt(kAssetBundleVersionKey, 0);
        Call(onComplete, data);
    };
    event->onSuccess = [onComplete, offline](const std::string& text) {
        auto reply = NetReply::Read<Net_CheckVersion_Result>(text, "Net_CheckVersion_Result");
        if (!reply || !reply->data) {
            offline();
            return;
        }
        Call(onComplete, *reply->data);
    };
    event->onFailed = offline;
    Queue(event);
}

// Registers the device and reduces the reply to the answer the store's flush reads. onComplete
// runs only after a readable reply that carries data; no failure continuation is set, so a caller
// must not count on being called back.
void NetworkMessageFunctions::Net_AuthDevice(std::function<void(const AuthDeviceAnswer&)> onComplete) {
    auto event = Make<Network::Net_AuthDevice>();
    event->isFromFailedCache = true;
    event->onSuccess = [onComplete = std::move(onComplete)](const std::string& text) {
        auto reply = NetReply::Read<Net_AuthDevice_Result>(text, "Net_AuthDevice_Result");
        if (!reply || !reply->data)
            return;
        if (reply->data->version_info)
            engine::Preferences::Shared().SetInt(kAssetBundleVersionKey,
                                                 reply->data->version_info->bundle_ver);
        // The token is stored before onComplete runs, so that messages sent from there can already
        // carry it. An empty token in the reply leaves the present one in place.
        if (!reply->session_token.empty())
            if (NetworkClient* client = Client())
                client->SetSessionToken(reply->session_token);
        AuthDeviceAnswer answer;
        answer.tv_uid = reply->data->tv_uid;
        // tv_uid is filled in both cases, while `answer` tells them apart. For a returned id "77",
        // a new device gives answer "77" and an already known one gives "restart", with tv_uid
        // "77" each time.
        answer.answer = reply->data->is_new ? reply->data->tv_uid : std::string("restart");
        Call(onComplete, answer);
    };
    // Goes out by the direct call and not through Queue: the flush of the stored messages needs
    // this answer, so the registration must not wait behind those messages.
    if (NetworkClient* client = Client())
        client->SendToServerImmidiately(event);
}

void NetworkMessageFunctions::Net_Login(std::function<void(bool)> onComplete, const std::string& adID,
                                        const std::string& fbUID, const std::string& fbName,
                                        const std::string& appleID) {
    auto event = Make<Network::Net_Login>();
    event->adID = adID;
    event->fb_uid = fbUID;
    event->fb_name = fbName;
    // A token from the social hook brings its own user id, which replaces the fbUID argument so
    // that id and token belong together. The name still comes from the argument. Without a token
    // the argument stands and fb_token keeps its default.
    if (NetworkMessageHooks* hooks = Hooks(); hooks && hooks->socialAccessToken)
        if (auto token = hooks->socialAccessToken()) {
            event->fb_uid = token->first;
            event->fb_token = token->second;
        }
    event->apple_uid = appleID;
    // Shared by a failed send and an unreadable reply. Both setters are called with null before
    // the caller hears false, so the data manager has been told of the missing answer by the time
    // the caller goes on.
    auto keepCache = [onComplete] {
        DataManager::Instance()->SetUserDataFromServer(nullptr);
        DataManager::Instance()->SetGameDataFromServer(nullptr);
        Call(onComplete, false);
    };
    event->onSuccess = [onComplete, keepCache](const std::string& text) {
        auto reply = NetReply::Read<Net_Login_Result>(text, "Net_Login_Result");
        if (!reply) {
            keepCache();
            return;
        }
        // Stored before the data is applied and before onComplete, since either may lead to
        // further messages that need the new session.
        if (!reply->session_token.empty())
            if (NetworkClient* client = Client())
                client->SetSessionToken(reply->session_token);
        DataManager* data = DataManager::Instance();
        // The two parts are passed on separately, so a reply with user data but no game spec still
        // delivers the user data. The pointers lead into the local reply and are dead once this
        // continuation ends, so the setters must not hold on to them.
        data->SetUserDataFromServer(reply->data ? &*reply->data : nullptr);
        data->SetGameDataFromServer(reply->game_spec ? &*reply->game_spec : nullptr);
        if (reply->social)
            Hook(&NetworkMessageHooks::socialLoginAnswered, reply->social->bound, reply->social->refusal);
        // The data above is applied even when `result` is false; the flag only tells the caller
        // how the login ended.
        Call(onComplete, reply->result);
    };
    event->onFailed = keepCache;
    Queue(event);
}

void NetworkMessageFunctions::Net_LoadLevel(std::function<void(bool, const LevelData*)> onComplete,
                                            const std::string& tv_uid, int32_t gid) {
    auto event = Make<Net_LevelLoad>();
    event->tv_uid = tv_uid;
    event->gid = gid;
    // The fallback takes the player's current level at the moment it runs, not the gid that was
    // asked for. The false it passes tells the caller that the level comes from the cache and not
    // from the server.
    auto fromCache = [onComplete] {
        const int32_t current = DataManager::UserInfo().GetCurrentGameLevel();
        LogError("offline level data 사용 : " + std::to_string(current));
        Call(onComplete, false, DataManager::LevelData().GetLevelData(current));
    };
    event->onSuccess = [onComplete, fromCache](const std::string& text) {
        auto reply = NetReply::Read<Net_LevelLoadResult>(text, "Net_LevelLoadResult");
        if (!reply || !reply->result || !reply->data) {
            fromCache();
            return;
        }
        GameLevelDataContainer& cache = DataManager::LevelData();
        // The cache has to be updated first, because the pointer given to onComplete leads to its
        // lastDownloadedLevelData and not into the reply. It therefore outlives this continuation,
        // but a caller should not keep it past the next download, which may replace what it points
        // to.
        cache.UpdateLevelData(*reply->data);
        Call(onComplete, true, &*cache.lastDownloadedLevelData);
    };
    event->onFailed = fromCache;
    Queue(event);
}

void NetworkMessageFunctions::Net_LoadNewLevels(
    std::function<void(std::vector<LevelData>, int32_t)> onComplete, int32_t fromLevel, int32_t toLevel,
    int32_t gameLevelVersion) {
    auto event = Make<Network::Net_LoadNewLevels>();
    event->from_level = fromLevel;
    event->to_level = toLevel;
    event->game_level_version = gameLevelVersion;
    event->onSuccess = [onComplete, gameLevelVersion](const std::string& text) {
        auto reply = NetReply::Read<Net_LoadNewLevelsResult>(text, "Net_LoadNewLevelsResult");
        if (!reply || !reply->result || !reply->data) {
            // An empty list goes together with the version the caller sent, so a failed request
            // does not look like an update. With cached version 7, failure gives no levels and 7,
            // while a reply at version 9 gives its levels and 9. onFailed answers in the same way.
            Call(onComplete, std::vector<LevelData>{}, gameLevelVersion);
            return;
        }
        Call(onComplete, std::move(*reply->data), reply->game_level_version);
    };
    event->onFailed = [onComplete, gameLevelVersion] {
        Call(onComplete, std::vector<LevelData>{}, gameLevelVersion);
    };
    Queue(event);
}

GameLevelDataContainer::LevelRequestSender NetworkMessageFunctions::LevelRequestSender() {
    // Adapts the container's request form to Net_LoadNewLevels: the range is split into its two
    // ends, and `done` moves from the last place to the first. The lambda captures nothing, so the
    // container may keep it for as long as it likes.
    return [](GameLevelDataContainer::LevelRange range, int32_t cachedVersion,
              std::function<void(std::vector<LevelData>, int32_t)> done) {
        Net_LoadNewLevels(std::move(done), range.from, range.to, cachedVersion);
    };
}

SelectEpisodeSlotSender NetworkMessageFunctions::EpisodeSlotSender() {
    // Passes no delivery answer on, so code that sends through this function learns the outcome
    // from `done` alone.
    return
        [](int32_t episodeNo, int32_t episodeSubNo, int32_t slotNo, int32_t imageIdx, int32_t price,
           EnumSlotPayType payType, uint32_t slotVersion, std::function<void(bool, int32_t, int32_t)> done) {
            Net_SelectEpisodeSlot(episodeNo, episodeSubNo, slotNo, imageIdx, price, payType, slotVersion,
                                  std::move(done));
        };
}

// ---- Level play

void NetworkMessageFunctions::Net_LevelStart(int32_t gid, std::function<void(bool)> onComplete,
                                             DeliveryAnswer answer) {
    // The try count is kept before anything is sent, so a start counts whether or not the server
    // is reached. After level 11, starting 12 gives count 1 and starting 12 again gives 2; going
    // back to 11 begins at 1 again.
    UserStatisticInfo& statistics = DataManager::StatisticInfo();
    if (gid == statistics.lastPlayedLevel) {
        ++statistics.current_level_try_count;
    } else {
        statistics.current_level_try_count = 1;
        statistics.lastPlayedLevel = gid;
    }
    int32_t rocket = 0, tnt = 0, wild = 0;
    LevelStartChoices choices;
    if (NetworkMessageHooks* hooks = Hooks(); hooks && hooks->levelStartChoices)
        choices = hooks->levelStartChoices();
    UserInfo& player = DataManager::MyInfo();
    // Boosters given by a tutorial leave the device's stock at once and are not reported. The
    // others only set a flag here, and their stock changes when the answer is known. For booster 6
    // plus a tutorial booster 8, the message carries rocket 1 and wild 0, and item 8 drops by one
    // now.
    for (const LevelStartBooster& booster : choices.normalBoosters) {
        if (booster.IsTutorial) {
            player.UpdateItemCount(booster.iid, -1);
            continue;
        }
        if (booster.iid == 6)
            rocket = 1;
        else if (booster.iid == 7)
            tnt = 1;
        else if (booster.iid == 8)
            wild = 1;
    }
    Hook(&NetworkMessageHooks::predictionStartSession, choices.ShownAdd3moveRewardAD, rocket, tnt, wild);

    auto event = Make<Network::Net_LevelStart>();
    event->gid = gid;
    event->special_ball_1 = rocket;
    event->special_ball_2 = tnt;
    event->special_ball_3 = wild;
    event->special_ball_move3 = choices.ShownAdd3moveRewardAD ? 1 : 0;
    event->onSuccess = [onComplete](const std::string& text) {
        auto reply = NetReply::Read<NetLevelStartResult>(text, "NetLevelStartResult");
        if (!reply) {
            Call(onComplete, false);
            return;
        }
        if (reply->data) {
            // The server's stock, whether it took the boosters or refused the start.
            DataManager::MyInfo().SetStartItemCount(reply->data->remainItems);
            // The live events hear of the start only when the server accepted it, whereas the
            // stock above is taken over in both cases.
            if (reply->result)
                Hook(&NetworkMessageHooks::levelStartLiveEvents, reply->data->game_try_count,
                     reply->data->addLeaguePoint, reply->data->addSeasonPoint);
        }
        Call(onComplete, reply->result);
    };
    // No answer means no stock from the server, so the device takes one of each booster flagged in
    // the message. Tutorial boosters were taken before the send and have no flag, so they are not
    // taken twice.
    event->onFailed = [onComplete, rocket, tnt, wild] {
        UserInfo& info = DataManager::MyInfo();
        if (rocket)
            info.UpdateItemCount(6, -1);
        if (tnt)
            info.UpdateItemCount(7, -1);
        if (wild)
            info.UpdateItemCount(8, -1);
        Call(onComplete, false);
    };
    // A refused start leaves the stock alone. Without this continuation the refusal would end in
    // onFailed, which takes the boosters.
    event->onRefused = [onComplete](const NetErrorMessage&) { Call(onComplete, false); };
    AnswerDelivery(*event, std::move(answer));
    Queue(event);
}

// onComplete carries the delivery itself, so AnswerDelivery is not used. The coins that come with
// it are the server's figure when Confirmed, the device's own earnCoins when Kept, and 0 when
// Refused.
void NetworkMessageFunctions::Net_LevelEnd(const NetLevelEndParams& endParams,
                                           std::function<void(NetDelivery, int32_t)> onComplete) {
    Hook(&NetworkMessageHooks::saveUserPredictionDataEndSession, endParams);
    // Make builds an event without arguments, but this one is constructed from endParams, so the
    // envelope is stamped by hand.
    auto event = std::make_shared<Network::Net_LevelEnd>(endParams);
    if (NetworkClient* client = Client())
        client->StampEnvelope(*event);
    if (NetworkMessageHooks* hooks = Hooks();
        hooks && hooks->isPartyTimeAvailable && hooks->isPartyTimeAvailable())
        Call(hooks->partyTimeLevelEnd, endParams.gameResult);
    // Plain copies for the continuations: endParams is a reference to the caller's object, which
    // may be gone when the answer comes.
    const int32_t gid = endParams.gid;
    const bool won = endParams.gameResult;
    const int32_t earnCoins = endParams.earnCoins;
    event->onSuccess = [onComplete, gid, won](const std::string& text) {
        auto reply = NetReply::Read<NetLevelEndResult>(text, "NetLevelEndResult");
        if (!reply) {
            Call(onComplete, NetDelivery::Refused, 0);
            return;
        }
        NetworkMessageHooks* hooks = Hooks();
        int32_t coins = 0;
        bool seasonUpdated = false;
        if (reply->data) {
            const NetLevelEndResult::Data& data = *reply->data;
            coins = data.user_earn_coins;
            // The server's item counts are taken over whenever data came, even with `result`
            // false. The event results further down need `result` to be true as well.
            DataManager::MyInfo().SetIngameItemCount(data.remainItems);
            if (reply->result && hooks) {
                // Asked again instead of reusing the check made before the send, because the party
                // time may have begun or ended while the message was under way.
                const bool partyTime = hooks->isPartyTimeAvailable && hooks->isPartyTimeAvailable();
                if (partyTime && data.oneClearResult && data.oneClearResult->data)
                    Call(hooks->partyTimeFromLevelEnd, data.oneClearResult->data->step,
                         data.oneClearResult->data->oneClearReainTime);
                // League results count for a won level from league_start_level on, that level
                // included. A lost level or a lower one leaves the league as it is, even when the
                // reply carries a result.
                if (data.leagueResult && won && gid >= GameOptionInfo::league_start_level)
                    Call(hooks->updateLeagueInfo, *data.leagueResult);
                if (data.seasonResult && won) {
                    // The flag is set for a won level with a season result even below
                    // seasonpass_start_level. There the season is neither updated nor reset.
                    seasonUpdated = true;
                    if (gid >= GameOptionInfo::seasonpass_start_level)
                        Call(hooks->updateSeasonPassInfo, *data.seasonResult);
                }
            }
        }
        // Reached after a loss, a refusal or a reply without a season result: the points added for
        // this level are cleared, so that they do not linger as if the server had granted them.
        if (!seasonUpdated)
            Hook(&NetworkMessageHooks::resetSeasonPassAddedPoint);
        if (reply->result)
            Call(onComplete, NetDelivery::Confirmed, coins);
        else
            Call(onComplete, NetDelivery::Refused, 0);
    };
    // The message is kept for later delivery, so the caller gets the coins the device worked out.
    // The season's added points are left alone, because the server has not yet decided on them.
    event->onFailed = [onComplete, earnCoins] { Call(onComplete, NetDelivery::Kept, earnCoins); };
    event->onRefused = [onComplete](const NetErrorMessage&) {
        Hook(&NetworkMessageHooks::resetSeasonPassAddedPoint);
        Call(onComplete, NetDelivery::Refused, 0);
    };
    Queue(event);
}

void NetworkMessageFunctions::Net_LevelEnd_ExtraCoins(int32_t gid, int32_t earnCoins, bool watchAd,
                                                      bool useCash,
                                                      std::function<void(bool, int32_t)> onComplete,
                                                      DeliveryAnswer answer) {
    auto event = Make<Network::Net_LevelEnd_ExtraCoins>();
    event->gid = gid;
    event->earn_coins = earnCoins;
    event->view_ad = watchAd;
    event->use_cash = useCash;
    event->onSuccess = [onComplete](const std::string& text) {
        auto reply = NetReply::Read<NetLevelEndExtraCoinsResult>(text, "NetLevelEndExtraCoinsResult");
        const bool result = reply && reply->result;
        // The coin figure is passed on even when `result` is false, as long as the reply has data;
        // a caller must look at the flag before using it.
        Call(onComplete, result, reply && reply->data ? reply->data->user_earn_coins : 0);
    };
    // Works out on the device what the server would have added. If GetADRaisedCoin(50) gives 150,
    // a watched ad yields 100 extra, and paying with cash yields 50. The ad is checked first, so
    // with both flags set it decides; with neither, the extra is 0.
    event->onFailed = [onComplete, earnCoins, watchAd, useCash] {
        int32_t extra = 0;
        if (watchAd) {
            // The same figure as the success popup shows: the raised coins less the clear coins.
            extra = DataManager::GameInfo().gameResultCalcTable.GetADRaisedCoin(earnCoins) - earnCoins;
        } else if (useCash) {
            extra = earnCoins;
        }
        // The flag is false because the server confirmed nothing, but the amount can still be
        // above zero. A caller that ignores it on false loses the coins worked out here.
        Call(onComplete, false, extra);
    };
    event->onRefused = [onComplete](const NetErrorMessage&) { Call(onComplete, false, 0); };
    AnswerDelivery(*event, std::move(answer));
    Queue(event);
}

void NetworkMessageFunctions::Net_IngameItemPurchase(int32_t iid, int32_t bundle_id, int32_t price,
                                                     std::function<void(bool, int32_t, int32_t)> onComplete,
                                                     DeliveryAnswer answer) {
    auto event = Make<Network::Net_IngameItemPurchase>();
    event->iid = iid;
    event->bundle_id = bundle_id;
    event->onSuccess = [onComplete, price, iid](const std::string& text) {
        auto reply = NetReply::Read<Net_IngameItemPurchaseResult>(text, "Net_IngameItemPurchaseResult");
        UserInfo& player = DataManager::MyInfo();
        if (!reply || !reply->result) {
            // Refused: nothing spent; the server's balance is the one that counts.
            if (reply && reply->data)
                player.SetCash(reply->data->remain_cash);
            const MyItemInfo* item = player.GetMyItemInfo(iid);
            Call(onComplete, false, player.GetCash(), item ? item->ItemCount() : 0);
            return;
        }
        // The price is taken on the device first and the result is then compared with the server.
        // With 100 jewels and a price of 30 the device has 70; if the server says 65, the
        // difference is logged and the caller is given 65. Without data in the reply the device's
        // own figure stands in.
        const int32_t cash = SpendJewelOnDevice(price);
        const int32_t serverCash = reply->data ? reply->data->remain_cash : cash;
        if (cash != serverCash)
            SharedLog::Error(FormatComposite("Total Cash Error : {0}/{1}", cash, serverCash));
        Call(onComplete, true, serverCash, reply->data ? reply->data->remain_item : 0);
    };
    // With no answer the purchase goes ahead: the price is taken on the device and the caller
    // hears true. The item count is 0 because there is no server figure to give, so it must not be
    // taken as the player's stock.
    event->onFailed = [onComplete, price] {
        const int32_t cash = SpendJewelOnDevice(price);
        Call(onComplete, true, cash, 0);
    };
    // A refusal spends nothing, so the caller hears false with the balance and item count the
    // device already had. Falling back to onFailed would take the price.
    event->onRefused = [onComplete, iid](const NetErrorMessage&) {
        UserInfo& player = DataManager::MyInfo();
        const MyItemInfo* item = player.GetMyItemInfo(iid);
        Call(onComplete, false, player.GetCash(), item ? item->ItemCount() : 0);
    };
    AnswerDelivery(*event, std::move(answer));
    Queue(event);
}

void NetworkMessageFunctions::Net_IngameItemUse(int32_t iid, DeliveryAnswer answer) {
    auto event = Make<Network::Net_IngameItemUse>();
    event->iid = iid;
    // The event has no continuations of its own; the wrappers then hold empty functions, which
    // Call skips, and only pass the outcome to `answer`.
    AnswerDelivery(*event, std::move(answer));
    Queue(event);
}

void NetworkMessageFunctions::Net_UseJewel(Enum_JewelUseType type, int32_t price,
                                           std::function<void(bool)> onComplete, DeliveryAnswer answer) {
    auto event = Make<Network::Net_UseJewel>();
    event->type = static_cast<int32_t>(type);
    event->onSuccess = [onComplete, price](const std::string& text) {
        auto reply = NetReply::Read<Net_UseJewelResult>(text, "Net_UseJewelResult");
        // Nothing is taken on a refusal. The balance is optional in this reply, so the device's
        // cash is corrected only when the server sent one.
        if (!reply || !reply->result) {
            if (reply && reply->remain_cash)
                DataManager::MyInfo().SetCash(*reply->remain_cash);
            Call(onComplete, false);
            return;
        }
        const int32_t cash = SpendJewelOnDevice(price);
        // Compares the balances only when the reply has one. A difference is logged, but the use
        // still counts as successful.
        if (reply->remain_cash && cash != *reply->remain_cash)
            SharedLog::Error(FormatComposite("Move5 remain cash error : {0}/{1}", cash, *reply->remain_cash));
        Call(onComplete, true);
    };
    // Unanswered, the use goes through on the device: the price is taken and the caller may go on,
    // while the message is kept. onRefused below must stay separate from this, as it takes
    // nothing.
    event->onFailed = [onComplete, price] {
        SpendJewelOnDevice(price);
        Call(onComplete, true);
    };
    event->onRefused = [onComplete](const NetErrorMessage&) { Call(onComplete, false); };
    AnswerDelivery(*event, std::move(answer));
    Queue(event);
}

void NetworkMessageFunctions::Net_IngameTutorialFinish(Enum_Ingame_TutorialCode tutorialCode,
                                                       DeliveryAnswer answer) {
    auto event = Make<Network::Net_IngameTutorialFinish>();
    event->tutorial_index = static_cast<int32_t>(tutorialCode);
    AnswerDelivery(*event, std::move(answer));
    Queue(event);
}

void NetworkMessageFunctions::Net_ADReward(int32_t reward_id, int32_t reward_num,
                                           std::function<void(bool, int32_t)> onComplete,
                                           DeliveryAnswer answer) {
    auto event = Make<Network::Net_ADReward>();
    event->reward_id = reward_id;
    event->reward_num = reward_num;
    event->onSuccess = [onComplete](const std::string& text) {
        auto reply = NetReply::Read<Net_ADRewardResult>(text, "Net_ADRewardResult");
        const bool result = reply && reply->result;
        // The item count is passed only with a true `result`, so a refused reward gives false and
        // 0 even if the reply carried a count.
        Call(onComplete, result, result && reply->data ? reply->data->remain_item : 0);
    };
    // Nothing is granted on the device without an answer. A failed send and a refusal look alike
    // to onComplete; the delivery answer is what tells them apart.
    event->onFailed = [onComplete] { Call(onComplete, false, 0); };
    event->onRefused = [onComplete](const NetErrorMessage&) { Call(onComplete, false, 0); };
    AnswerDelivery(*event, std::move(answer));
    Queue(event);
}

// ---- Episodes and decoration

void NetworkMessageFunctions::Net_EpisodeProgressInfo(std::function<void(bool)> onComplete,
                                                      uint32_t lastestSlotVersion) {
    auto event = Make<Network::Net_EpisodeProgressInfo>();
    event->slot_version = lastestSlotVersion;
    // Used for a failed send and for an unreadable reply: the data manager is told with null
    // first, then the caller hears false. A readable reply without data also hands over null, but
    // reports the reply's own `result`.
    auto keepCache = [onComplete] {
        DataManager::Instance()->SetEpisodeDataFromServer(nullptr);
        Call(onComplete, false);
    };
    event->onSuccess = [onComplete, keepCache](const std::string& text) {
        auto reply = NetReply::Read<Net_EpisodeProgressInfo_Result>(text, "Net_EpisodeProgressInfo_Result");
        if (!reply) {
            keepCache();
            return;
        }
        DataManager::Instance()->SetEpisodeDataFromServer(reply->data ? &*reply->data : nullptr);
        // The renewed slots are independent of the progress data and are applied whenever the
        // reply has them. This comes before onComplete, so the caller already sees the changed
        // slots.
        if (reply->renewedSlotInfo)
            DataManager::AlteredDecorationItemSlotInfo().UpdateAlteredSlotList(*reply->renewedSlotInfo);
        Call(onComplete, reply->result);
    };
    event->onFailed = keepCache;
    Queue(event);
}

void NetworkMessageFunctions::Net_SpecialEpisodeProgressInfo(std::function<void(bool)> onComplete) {
    auto event = Make<Network::Net_SpecialEpisodeProgressInfo>();
    // The same scheme as for the career episodes, but with the special episodes' own setter, and
    // without a slot version to send or renewed slots to apply.
    auto keepCache = [onComplete] {
        DataManager::Instance()->SetSpecialEpisodeDataFromServer(nullptr);
        Call(onComplete, false);
    };
    event->onSuccess = [onComplete, keepCache](const std::string& text) {
        auto reply = NetReply::Read<Net_SpecialEpisodeProgressInfo_Result>(
            text, "Net_SpecialEpisodeProgressInfo_Result");
        if (!reply) {
            keepCache();
            return;
        }
        DataManager::Instance()->SetSpecialEpisodeDataFromServer(reply->data ? &*reply->data : nullptr);
        Call(onComplete, reply->result);
    };
    event->onFailed = keepCache;
    Queue(event);
}

void NetworkMessageFunctions::Net_SwitchEpisode(int32_t episodeCode, EPISODE_TYPE episodeType) {
    auto event = Make<Network::Net_SwitchEpisode>();
    // The path depends on the type the caller names, unlike Net_SelectEpisodeSlot and
    // Net_EpisodeClear, which go by the episode type entered at the time. No continuation is set,
    // so the caller does not learn how the switch ended.
    event->uri =
        EpisodePath(episodeType, Network::Net_SwitchEpisode::kUri, Network::Net_SwitchEpisode::kSpecialUri);
    event->episodeCode = episodeCode;
    Queue(event);
}

void NetworkMessageFunctions::Net_SelectEpisodeSlot(int32_t episodeNo, int32_t episodeSubNo, int32_t slotNo,
                                                    int32_t imageIdx, int32_t price,
                                                    EnumSlotPayType priceType, uint32_t slotVersion,
                                                    std::function<void(bool, int32_t, int32_t)> onComplete,
                                                    DeliveryAnswer answer) {
    auto event = Make<Network::Net_SelectEpisodeSlot>();
    // The path is fixed when the message is built. A message that is delivered later still goes to
    // the kind of episode the player was in at this moment.
    event->uri = EpisodePath(DataManager::CurrentEnteredEpisodeType(), Network::Net_SelectEpisodeSlot::kUri,
                             Network::Net_SelectEpisodeSlot::kSpecialUri);
    ShowBlocker(true);
    event->itemID = GetSlotItemCode(episodeNo, episodeSubNo, slotNo, imageIdx);
    // A price of 0 marks the choice as not being a purchase; any other price makes it one.
    event->isPurchase = price != 0;
    event->slot_version = slotVersion;
    // Reads the balances when it is called, not when it is created. It therefore has to come after
    // the SetCoin, SetCash or Spend calls of each path, or the caller would get the figures from
    // before the payment.
    auto answerBalances = [onComplete](bool result) {
        const UserInfo& player = DataManager::MyInfo();
        Call(onComplete, result, player.GetCoin(), player.GetCash());
    };
    event->onSuccess = [answerBalances, imageIdx, price, priceType](const std::string& text) {
        auto reply = NetReply::Read<Net_SelectEpisodeSlot_Result>(text, "Net_SelectEpisodeSlot_Result");
        UserInfo& player = DataManager::MyInfo();
        if (!reply || !reply->result) {
            // Refused: nothing installed, nothing counted; the server's balances stand.
            if (reply && reply->data) {
                player.SetCoin(reply->data->remain_coin);
                player.SetCash(reply->data->remain_cash);
            }
            CloseBlocker();
            answerBalances(false);
            return;
        }
        if (reply->data) {
            // Only the currency that paid is taken over from the server. A pay type other than
            // Jewel or Coin changes no balance and reports no spending.
            if (priceType == EnumSlotPayType::Jewel) {
                Hook(&NetworkMessageHooks::jewelConsumed, ToString(Enum_JewelUseType::Premium_Object), price);
                player.SetCash(reply->data->remain_cash);
            } else if (priceType == EnumSlotPayType::Coin) {
                player.SetCoin(reply->data->remain_coin);
                Hook(&NetworkMessageHooks::coinConsumed, kCoinConsumeCategoryObject, price);
            }
        }
        Hook(&NetworkMessageHooks::sendSlotInstallAppEvent, imageIdx);
        CloseBlocker();
        // Counts confirmed installations only; the offline path below places the decoration
        // without raising this counter.
        ++DataManager::StatisticInfo().currentPropInstallCountForInterstitial;
        answerBalances(true);
    };
    event->onFailed = [answerBalances, price, priceType] {
        // Offline the device takes the price; a price it cannot take places nothing.
        UserInfo& player = DataManager::MyInfo();
        bool paid = true;
        if (priceType == EnumSlotPayType::Jewel) {
            // The check comes before the spending so that a short balance stays whole. With 120
            // coins and a price of 200, nothing is taken and the caller hears false with 120
            // coins. A pay type that is neither Jewel nor Coin leaves `paid` true.
            paid = player.IsEnoughToSpendCash(price);
            if (paid)
                player.SpendCash(price);
        } else if (priceType == EnumSlotPayType::Coin) {
            paid = player.IsEnoughToSpendCoin(price);
            if (paid)
                player.SpendCoin(price);
        }
        if (!paid)
            LogError("the decoration could not be paid offline: " + std::to_string(price));
        CloseBlocker();
        answerBalances(paid);
    };
    // Neither pays nor corrects a balance, since an error body carries none that is read here. It
    // still has to close the blocker shown before the send.
    event->onRefused = [answerBalances](const NetErrorMessage&) {
        CloseBlocker();
        answerBalances(false);
    };
    AnswerDelivery(*event, std::move(answer));
    Queue(event);
}

void NetworkMessageFunctions::Net_EpisodeClear(int32_t episodeCode, std::function<void(bool)> onComplete,
                                               DeliveryAnswer answer) {
    auto event = Make<Network::Net_EpisodeClear>();
    event->uri = EpisodePath(DataManager::CurrentEnteredEpisodeType(), Network::Net_EpisodeClear::kUri,
                             Network::Net_EpisodeClear::kSpecialUri);
    event->episodeCode = episodeCode;
    event->onSuccess = [onComplete](const std::string& text) {
        auto reply = NetReply::Read<Net_EpisodeClear_Result>(text, "Net_EpisodeClear_Result");
        const bool result = reply && reply->result;
        Call(onComplete, result);
        // The signal goes out after onComplete, so its listeners see whatever the caller changed
        // there. It is left out on the offline path, although that path also reports true.
        if (result)
            DataManager::EpisodeProgress().UITopEpisodePropProgressChange.Emit();
    };
    // Without an answer the clear is taken as done and the player goes on, while the message waits
    // to be delivered. A refusal reports false instead.
    event->onFailed = [onComplete] { Call(onComplete, true); };
    event->onRefused = [onComplete](const NetErrorMessage&) { Call(onComplete, false); };
    AnswerDelivery(*event, std::move(answer));
    Queue(event);
}

void NetworkMessageFunctions::Net_SetEpisodePrologue(int32_t episodeCode, EPISODE_TYPE episodeType,
                                                     DeliveryAnswer answer) {
    auto event = Make<Network::Net_SetEpisodePrologue>();
    event->episodeCode = episodeCode;
    AnswerDelivery(*event, std::move(answer));
    Queue(event);
    // The room the player is in decides, not the kind the caller named.
    EpisodeProgressInfo* info = nullptr;
    // The prologue is marked on the device straight after queueing, without waiting for the
    // answer. If the episode code has no progress entry, the current episode of the same container
    // is marked instead, and an error is logged when that is missing too.
    if (DataManager::CurrentEnteredEpisodeType() == EPISODE_TYPE::SPECIAL) {
        SpecialEpisodeProgressContainer& special = DataManager::SpecialEpisodeProgress();
        info = special.GetEpisodeInfo(episodeCode);
        if (!info)
            info = special.CurrentEpisodeProgressInfo();
    } else {
        EpisodeProgressContainer& career = DataManager::EpisodeProgress();
        info = career.GetEpisodeInfo(episodeCode);
        if (!info)
            info = career.CurrentEpisodeProgressInfo();
    }
    if (info)
        info->SetAsPlayedPrologueCutscene();
    else
        LogError("no episode progress to mark the prologue of " + std::to_string(episodeCode));
    (void)episodeType;
}

void NetworkMessageFunctions::Net_GetCoinFromEpisodeStar(int32_t episodeCode, int32_t star,
                                                         std::function<void(bool, int32_t)> onSuccess,
                                                         std::function<void()> OnFail) {
    ShowBlocker(false);
    auto event = Make<Network::Net_GetCoinFromEpisodeStar>();
    event->episodeCode = episodeCode;
    event->star = star;
    event->onSuccess = [onSuccess](const std::string& text) {
        CloseBlocker();
        auto reply =
            NetReply::Read<Net_GetCoinFromEpisodeStar_Result>(text, "Net_GetCoinFromEpisodeStar_Result");
        // The data is part of the condition because the income and the balance are read from it
        // below. A refused or unreadable reply still goes to onSuccess, with false and 0; OnFail
        // is for a message that failed.
        const bool result = reply && reply->result && reply->data;
        int32_t starIncome = 0;
        if (result) {
            starIncome = reply->data->star_income;
            // The income is added on the device and the new balance compared with the server's:
            // 500 coins and an income of 40 give 540, and any other server balance is logged. The
            // device keeps its own sum in either case.
            const int32_t coins = DataManager::MyInfo().EarnCoin(starIncome);
            if (coins != reply->data->remain_coin)
                SharedLog::Error("coin is difference");
            Hook(&NetworkMessageHooks::showCoinEffect);
        }
        Call(onSuccess, result, starIncome);
    };
    event->onFailed = [OnFail] {
        CloseBlocker();
        ShowNetworkError();
        Call(OnFail);
    };
    Queue(event);
}

void NetworkMessageFunctions::Net_rent_collect(
    bool isDouble, std::function<void(const std::optional<Net_Rent_Collect_Result>&)> onComplete) {
    auto event = Make<Net_Rent_Collect>();
    event->isDouble = isDouble;
    event->onSuccess = [onComplete](const std::string& text) {
        auto reply = NetReply::Read<Net_Rent_Collect_Result>(text, "Net_Rent_Collect_Result");
        // The remaining time is renewed only by an accepted collection. The caller gets the whole
        // reply, refused ones included, so it must look at `result` itself; an empty optional
        // means that no readable reply came.
        if (reply && reply->result && reply->data)
            DataManager::UserInfo().SetRentIncomeRemainTime(reply->data->rent_income_remain_time);
        Call(onComplete, reply);
    };
    event->onFailed = [onComplete] { Call(onComplete, std::nullopt); };
    Queue(event);
}

void NetworkMessageFunctions::Net_EpisodeUnLock(
    int32_t episodeCode, enumEpisodeUnLockGoodsType unLockGoodsType,
    std::function<void(const Net_UnLockEpisode_Result&)> onSuccess, std::function<void()> OnFail) {
    ShowBlocker(false);
    auto event = Make<Net_UnLockEpisode>();
    event->episodeCode = episodeCode;
    event->unlock_type = static_cast<int32_t>(unLockGoodsType);
    event->onSuccess = [onSuccess, OnFail](const std::string& text) {
        CloseBlocker();
        auto reply = NetReply::Read<Net_UnLockEpisode_Result>(text, "Net_UnLockEpisode_Result");
        // Being readable is enough for onSuccess, even with `result` false, so the caller has to
        // check the reply. OnFail covers an unreadable reply and a failed send.
        if (reply)
            Call(onSuccess, *reply);
        else
            Call(OnFail);
    };
    event->onFailed = [OnFail] {
        CloseBlocker();
        Call(OnFail);
    };
    Queue(event);
}

void NetworkMessageFunctions::Net_TutorialFinish(Enum_TutorialCode tutorialCode, DeliveryAnswer answer) {
    auto event = Make<Network::Net_TutorialFinish>();
    event->tutorial_index = static_cast<int32_t>(tutorialCode);
    AnswerDelivery(*event, std::move(answer));
    Queue(event);
}

// ---- Store, ads and the offer wall

namespace {

// The store's receipt is a JSON object with the signed record and its signature; any other text
// travels whole as the record.
void FillReceipt(Network::Net_Purchase_HardCurrency& event, const std::string& receipt) {
    auto parsed = nlohmann::json::parse(receipt, nullptr, false);
    // Text that is not JSON gives a discarded value, for which is_object is false, so it needs no
    // test of its own. {"purchase_data":"A","data_signature":"B"} fills both fields, whereas
    // {"purchase_data":5} travels whole as the record because its value is no string. A missing
    // signature leaves that field at its default.
    if (parsed.is_object() && parsed.contains("purchase_data") && parsed["purchase_data"].is_string()) {
        event.purchase_data = parsed["purchase_data"].get<std::string>();
        if (parsed.contains("data_signature") && parsed["data_signature"].is_string())
            event.data_signature = parsed["data_signature"].get<std::string>();
    } else {
        event.purchase_data = receipt;
    }
}

}  // namespace

void NetworkMessageFunctions::Net_Purchase_HardCurrency(const std::string& productID,
                                                        Enum_PurchaseType purchase_type,
                                                        const std::string& receipt,
                                                        std::function<void(bool, bool)> onComplete,
                                                        DeliveryAnswer answer) {
    // Built on Net_Purchase_Confirm so that both ways of reporting a purchase send the same
    // message. The delivery answer is given inside this callback instead of through
    // AnswerDelivery, because the event itself is not reachable from here.
    Net_Purchase_Confirm(
        productID, purchase_type, receipt,
        [onComplete, answer = std::move(answer)](
            NetDelivery delivery, const std::optional<Net_Purchase_HardCurrencyResult>& reply) {
            // A reply that refuses the message (`result` false) is a refusal to this caller, as it
            // is for every other must-send message.
            if (answer)
                answer(delivery == NetDelivery::Confirmed && !(reply && reply->result) ? NetDelivery::Refused
                                                                                       : delivery);
            // The pair (false, true) stands for a kept message and arises in no other way: a
            // refusal gives (false, false), and a confirmed reply has its `result` first. With
            // `result` true, the second value says whether the purchase itself succeeded.
            if (delivery == NetDelivery::Kept)
                Call(onComplete, false, true);
            else if (delivery == NetDelivery::Refused || !reply)
                Call(onComplete, false, false);
            else
                Call(onComplete, reply->result, reply->result && reply->data && reply->data->isSuccess);
        });
}

void NetworkMessageFunctions::Net_Purchase_Confirm(
    const std::string& productID, Enum_PurchaseType purchase_type, const std::string& receipt,
    std::function<void(NetDelivery, const std::optional<Net_Purchase_HardCurrencyResult>&)> onComplete) {
    auto event = Make<Network::Net_Purchase_HardCurrency>();
    event->productID = productID;
    event->purchase_type = ToString(purchase_type);
    FillReceipt(*event, receipt);
    event->onSuccess = [onComplete](const std::string& text) {
        auto reply = NetReply::Read<Net_Purchase_HardCurrencyResult>(text, "Net_Purchase_HardCurrencyResult");
        // An unreadable reply is reported as Refused with no reply attached, just like an error
        // body, so the caller must test the optional before reading it.
        if (!reply) {
            Call(onComplete, NetDelivery::Refused, std::optional<Net_Purchase_HardCurrencyResult>{});
            return;
        }
        // Confirmed means here only that a readable reply came. Its `result` may still be false,
        // which Net_Purchase_HardCurrency turns into Refused for its own caller; other callers
        // have to look for themselves.
        Call(onComplete, NetDelivery::Confirmed, std::optional<Net_Purchase_HardCurrencyResult>(*reply));
    };
    event->onFailed = [onComplete] {
        Call(onComplete, NetDelivery::Kept, std::optional<Net_Purchase_HardCurrencyResult>{});
    };
    event->onRefused = [onComplete](const NetErrorMessage&) {
        Call(onComplete, NetDelivery::Refused, std::optional<Net_Purchase_HardCurrencyResult>{});
    };
    Queue(event);
}

// Reports a viewed ad and sets no continuation, so the game neither waits for the answer nor
// learns of a failure.
void NetworkMessageFunctions::Net_ADView(TO_SERVER_LOG_ADID aid) {
    auto event = Make<Network::Net_ADView>();
    event->aid = static_cast<int32_t>(aid);
    LogInfo("after ad view aid : " + std::to_string(event->aid));
    Queue(event);
}

void NetworkMessageFunctions::Net_Battery_FromAD(int32_t aid, std::function<void(bool)> onSuccess,
                                                 std::function<void()> OnFail) {
    ShowBlocker(false);
    auto event = Make<Net_BatteryFromAD>();
    event->aid = aid;
    // The placement name must match the one under which the rewarded video was shown, or the hook
    // has no record to give for it.
    AttachSignedView(event->view_data, event->view_signature, "Spin");
    event->onSuccess = [onSuccess](const std::string& text) {
        CloseBlocker();
        auto reply = NetReply::Read<Net_BatteryFromAD_Result>(text, "Net_BatteryFromAD_Result");
        const bool result = reply && reply->result;
        // The battery is added on the device only after the server agreed, and the effect is
        // played for the same amount, so a refused view changes nothing on the screen.
        if (result) {
            DataManager::MyInfo().EarnBattery(1);
            Hook(&NetworkMessageHooks::playBatteryObtainEffect, 1);
        }
        Call(onSuccess, result);
    };
    event->onFailed = [OnFail] {
        CloseBlocker();
        ShowNetworkError();
        Call(OnFail);
    };
    Queue(event);
}

void NetworkMessageFunctions::Net_ADReward_NEW(TO_SERVER_LOG_ADID aid,
                                               std::function<void(bool, int32_t)> onComplete,
                                               DeliveryAnswer answer) {
    LogInfo("aid : " + std::to_string(static_cast<int32_t>(aid)));
    auto event = Make<Network::Net_ADReward_NEW>();
    event->aid = static_cast<int32_t>(aid);
    AttachSignedView(event->view_data, event->view_signature, "LobbyJewel");
    event->onSuccess = [onComplete](const std::string& text) {
        auto reply = NetReply::Read<Net_ADReward_NewResult>(text, "Net_ADReward_NewResult");
        // The player's balance is not touched here: the caller gets the count and has to credit
        // it. A refused or unreadable reply gives false and 0.
        const bool result = reply && reply->result;
        Call(onComplete, result, result && reply->data ? reply->data->reward_count : 0);
    };
    event->onFailed = [onComplete] { Call(onComplete, false, 0); };
    event->onRefused = [onComplete](const NetErrorMessage&) { Call(onComplete, false, 0); };
    AnswerDelivery(*event, std::move(answer));
    Queue(event);
}

void NetworkMessageFunctions::Net_SendOfferWallReward(
    std::function<void(const std::optional<Net_OfferwallReward_Result>&)> onComplete, int32_t currency,
    std::vector<OfferwallCallback> callbacks) {
    ShowBlocker(false);
    auto event = Make<Net_OfferwallReward>();
    event->currency = currency;
    event->callbacks = std::move(callbacks);
    event->onSuccess = [onComplete, currency](const std::string& text) {
        CloseBlocker();
        auto reply = NetReply::Read<Net_OfferwallReward_Result>(text, "Net_OfferwallReward_Result");
        // All three parts are needed, since the balance is set outright and not raised. Setting it
        // keeps a repeated answer from adding the same payout twice on the device.
        if (reply && reply->result && reply->remain_cash) {
            LogInfo("Offerwall Reward And my remain Cash " + std::to_string(*reply->remain_cash));
            DataManager::MyInfo().SetCash(*reply->remain_cash);
            // The popup shows what the server paid (a payout already made pays nothing again);
            // the provider spends what the server settled.
            const int32_t paid = reply->data ? reply->data->paid : 0;
            if (paid > 0)
                Hook(&NetworkMessageHooks::showOfferwallReward, paid);
            const std::vector<std::string> settled =
                reply->data ? reply->data->settled : std::vector<std::string>{};
            Hook(&NetworkMessageHooks::spendOfferWall, currency, settled);
        }
        // The caller gets the reply in each case, refused or empty ones too, after the balance has
        // been set and the hooks have run.
        Call(onComplete, reply);
    };
    event->onFailed = [onComplete] {
        CloseBlocker();
        Call(onComplete, std::nullopt);
    };
    NetworkClient* client = Client();
    // Offline, the encrypted road calls neither continuation: the blocker must not stay up.
    if (!client || !client->SendToServerImmdiatelyAndCrypt(event))
        CloseBlocker();
}

// ---- Live events and the profile

void NetworkMessageFunctions::Net_League_Info(
    std::function<void(const std::optional<LeagueInfoData>&)> onComplete) {
    auto event = Make<Network::Net_League_Info>();
    event->onSuccess = [onComplete](const std::string& text) {
        auto reply = NetReply::Read<Net_LeagueInfo>(text, "Net_LeagueInfo");
        // A refused reply is given to the caller as an empty optional, the same as a failed send,
        // so the two cannot be told apart here.
        Call(onComplete, reply && reply->result ? reply->data : std::nullopt);
    };
    event->onFailed = [onComplete] { Call(onComplete, std::nullopt); };
    Queue(event);
}

void NetworkMessageFunctions::Net_League_Rank(std::function<void(bool)> onComplete) {
    auto event = Make<Network::Net_League_Rank>();
    event->onSuccess = [onComplete](const std::string& text) {
        auto reply = NetReply::Read<Net_LeagueRank>(text, "Net_LeagueRank");
        // This reply is judged by the success flag inside its data, not by `result`. The hook gets
        // the ranking before onComplete runs, so the caller can show it right away.
        if (reply && reply->data && reply->data->success) {
            Hook(&NetworkMessageHooks::leagueRankReceived, *reply->data);
            Call(onComplete, true);
            return;
        }
        Call(onComplete, false);
    };
    event->onFailed = [onComplete] {
        // The caller is told first and the popup follows, so whatever the caller closes or opens
        // in response is already settled when the popup comes up over it.
        Call(onComplete, false);
        if (NetworkClient* client = Client())
            Call(client->hooks().showConnectionLostAtOnce);
    };
    Queue(event);
}

void NetworkMessageFunctions::Net_League_Reward(
    std::function<void(const std::optional<LeagueRewardData>&)> onComplete) {
    auto event = Make<Network::Net_League_Reward>();
    event->onSuccess = [onComplete](const std::string& text) {
        // Closes a blocker that the caller may have shown; this method shows none itself.
        CloseBlocker();
        auto reply = NetReply::Read<Net_LeagueReward>(text, "Net_LeagueReward");
        Call(onComplete, reply && reply->data && reply->data->success ? reply->data : std::nullopt);
    };
    event->onFailed = [onComplete] {
        CloseBlocker();
        Call(onComplete, std::nullopt);
    };
    Queue(event);
}

void NetworkMessageFunctions::Net_SeasonPass_Info(
    std::function<void(const std::optional<SeasonPassInfoData>&)> onComplete) {
    auto event = Make<Network::Net_SeasonPass_Info>();
    event->onSuccess = [onComplete](const std::string& text) {
        auto reply = NetReply::Read<Net_SeasonPassInfo>(text, "Net_SeasonPassInfo");
        Call(onComplete, reply && reply->result ? reply->data : std::nullopt);
    };
    event->onFailed = [onComplete] { Call(onComplete, std::nullopt); };
    Queue(event);
}

void NetworkMessageFunctions::Net_SeasonPass_Reward(
    std::function<void(const std::optional<SeasonPassRewardData>&)> onComplete, int32_t _step, bool _isVip,
    DeliveryAnswer answer) {
    auto event = Make<Network::Net_SeasonPass_Reward>();
    event->step = _step;
    event->isVip = _isVip;
    event->table_version = 0;
    event->onSuccess = [onComplete](const std::string& text) {
        // Redact runs on the raw text before it is logged, and this happens before the reading, so
        // an unreadable reply is in the log as well.
        SharedLog::Error(NetLogText::Redact(text));
        auto reply = NetReply::Read<Net_SeasonPassRewad>(text, "Net_SeasonPassRewad");
        Call(onComplete, reply && reply->result ? reply->data : std::nullopt);
    };
    event->onFailed = [onComplete] { Call(onComplete, std::nullopt); };
    event->onRefused = [onComplete](const NetErrorMessage&) { Call(onComplete, std::nullopt); };
    AnswerDelivery(*event, std::move(answer));
    Queue(event);
}

void NetworkMessageFunctions::Net_SaleFree_Get(std::function<void(bool)> onComplete) {
    auto event = Make<Net_SaleFree>();
    event->onSuccess = [onComplete](const std::string& text) {
        auto reply = NetReply::Read<NetSaleFreeGet>(text, "NetSaleFreeGet");
        // Two flags must agree: `result` for the request and `success` inside the data for the
        // gift itself. A reply with one of them false, or without data, gives false.
        Call(onComplete, reply && reply->result && reply->data && reply->data->success);
    };
    event->onFailed = [onComplete] { Call(onComplete, false); };
    Queue(event);
}

void NetworkMessageFunctions::Net_SaleExtra_Get(
    std::function<void(const std::optional<NetSaleExtraReardData>&)> onComplete) {
    auto event = Make<Net_SaleExtra>();
    event->onSuccess = [onComplete](const std::string& text) {
        auto reply = NetReply::Read<NetSaleExtraGet>(text, "NetSaleExtraGet");
        if (!reply || !reply->result || !reply->data) {
            Call(onComplete, std::nullopt);
            return;
        }
        Call(onComplete, reply->data->rewardInfo);
    };
    event->onFailed = [onComplete] { Call(onComplete, std::nullopt); };
    Queue(event);
}

void NetworkMessageFunctions::Net_Spin_Info(std::function<void(const Net_Spin_Info_Result&)> onSuccess,
                                            std::function<void()> OnFail) {
    ShowBlocker(false);
    auto event = Make<Network::Net_Spin_Info>();
    event->onSuccess = [onSuccess, OnFail](const std::string& text) {
        CloseBlocker();
        auto reply = NetReply::Read<Net_Spin_Info_Result>(text, "Net_Spin_Info_Result");
        // A readable reply goes to onSuccess whatever its `result`, so the caller must check it.
        // Unlike Net_Spin, a failed request shows no network error popup, and OnFail is the one
        // sign of it.
        if (reply)
            Call(onSuccess, *reply);
        else
            Call(OnFail);
    };
    event->onFailed = [OnFail] {
        CloseBlocker();
        Call(OnFail);
    };
    Queue(event);
}

void NetworkMessageFunctions::Net_Spin(std::function<void(const Net_Spin_Result&)> onSuccess,
                                       std::function<void()> OnFail) {
    ShowBlocker(false);
    auto event = Make<Network::Net_Spin>();
    event->onSuccess = [onSuccess, OnFail](const std::string& text) {
        CloseBlocker();
        auto reply = NetReply::Read<Net_Spin_Result>(text, "Net_Spin_Result");
        if (reply)
            Call(onSuccess, *reply);
        else
            Call(OnFail);
    };
    event->onFailed = [OnFail] {
        CloseBlocker();
        // The blocker is closed before the popup is shown, so that the popup does not come up
        // underneath it, and OnFail runs last.
        ShowNetworkError();
        Call(OnFail);
    };
    Queue(event);
}

void NetworkMessageFunctions::Net_UserProfile(std::function<void(bool)> onComplete,
                                              const std::string& user_name, int32_t user_pic) {
    auto event = Make<Network::Net_UserProfile>();
    event->user_name = user_name;
    event->user_pic = user_pic;
    event->onSuccess = [onComplete](const std::string& text) {
        CloseBlocker();
        auto reply = NetReply::Read<Net_UserProfileResult>(text, "Net_UserProfileResult");
        const bool result = reply && reply->result && reply->data;
        if (result) {
            UserInfo& player = DataManager::MyInfo();
            // The name is taken from the reply and not from the argument, so the device shows the
            // text the server settled on even where it differs from what was typed. Nothing
            // changes on the device before the server has agreed.
            player.SetUserName(reply->data->clean_word);
            player.SetUserPic(reply->data->input_pic);
        }
        Call(onComplete, result);
    };
    event->onFailed = [onComplete] {
        CloseBlocker();
        Call(onComplete, false);
    };
    Queue(event);
}

void NetworkMessageFunctions::Net_PiggyBankInfo(std::function<void(bool)> onComplete) {
    auto event = Make<Net_PiggyBank>();
    event->onSuccess = [onComplete](const std::string& text) {
        auto reply = NetReply::Read<Net_PiggyBankResult>(text, "Net_PiggyBankResult");
        if (!reply || !reply->result || !reply->data) {
            Call(onComplete, false);
            return;
        }
        PiggyBankData data = *reply->data;
        // isLoaded is derived here and not taken as received: code 100 gives true, any other code
        // false. The hook gets the data and the caller hears true in both cases, so isLoaded is
        // what has to be checked before the data is used.
        data.isLoaded = data.code == 100;
        Hook(&NetworkMessageHooks::piggyBankReceived, data);
        Call(onComplete, true);
    };
    event->onFailed = [onComplete] { Call(onComplete, false); };
    event->onRefused = [onComplete](const NetErrorMessage&) { Call(onComplete, false); };
    Queue(event);
}

void NetworkMessageFunctions::Net_PartyTime_Init(std::function<void()> onDone) {
    auto event = Make<Net_PartyTime>();
    event->onSuccess = [onDone](const std::string& text) {
        auto reply = NetReply::Read<NetPartyTimeResultDataOnLogin>(text, "NetPartyTimeResultDataOnLogin");
        if (reply && reply->result && reply->data)
            Hook(&NetworkMessageHooks::partyTimeInit, *reply->data);
        // onDone runs at the end of all three continuations and carries no result, so a sequence
        // waiting for this step goes on after a refusal or a failure too. The party time is set up
        // before that, and only from an accepted reply with data.
        Call(onDone);
    };
    event->onFailed = [onDone] { Call(onDone); };
    event->onRefused = [onDone](const NetErrorMessage&) { Call(onDone); };
    Queue(event);
}

void NetworkMessageFunctions::Net_GetCoins(int32_t coins, std::function<void(bool)> onComplete,
                                           DeliveryAnswer answer) {
    auto event = Make<Network::Net_GetCoins>();
    event->coins = coins;
    event->onSuccess = [onComplete](const std::string& text) {
        auto reply = NetReply::Read<Net_GetCoins_Result>(text, "Net_GetCoins_Result");
        Call(onComplete, reply && reply->result);
    };
    // An unanswered message counts as success for the caller, since it is kept and delivered
    // later. A refusal has its own continuation so that it reports false and does not end here.
    event->onFailed = [onComplete] { Call(onComplete, true); };
    event->onRefused = [onComplete](const NetErrorMessage&) { Call(onComplete, false); };
    AnswerDelivery(*event, std::move(answer));
    Queue(event);
}

}  // namespace VexaFramework::Network
