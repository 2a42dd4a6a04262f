#pragma once
// One operation per server message. Each builds its request, attaches what success and failure
// do to the game's data, and hands it to the network client on the message's road; the caller
// hears the outcome through its continuation. No state: the operations reach the one client, and
// what belongs to a later subsystem goes through the client's message hooks.
//
//   NetworkMessageFunctions::Net_LevelStart(gid, [](bool confirmed) { ... });
//
// How a continuation reads: a reply whose `result` is false is a refusal, passed on as false;
// on a refusal nothing is granted or spent on the device and the server's balances (when the
// reply carries them) are taken. A must-send message that could not be delivered runs its
// offline fall-back instead: the device applies the change at once and the request is sent
// later. For the offline-first purchases (in-level items, jewels, decoration) the flag says
// whether to grant: true when the server confirmed or the device took the price itself, false
// when the server refused.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/defines/EpisodeType.h"
#include "data/defines/TutorialCodes.h"
#include "data/episodes/SelectEpisodeSlotSender.h"
#include "data/records/GameLevelDataContainer.h"
#include "data/records/LevelData.h"
#include "net/CatalogueEnums.h"
#include "net/EpisodeMessages.h"
#include "net/LevelPlayMessages.h"
#include "net/LiveEventMessages.h"
#include "net/NetworkCore.h"
#include "net/StartupMessages.h"
#include "net/StoreMessages.h"

namespace VexaFramework::Network {

class NetworkMessageFunctions {
public:
    // What became of a must-send message, told to its caller once, after the message's own
    // continuation has applied its effects: Confirmed (the server's reply says so), Refused (the
    // server's reply or error body refused it, or the reply could not be read), Kept (it could not
    // be delivered and waits in the must-send store, to be sent again). Every must-send operation
    // takes one as its last argument; none of its callers needs to look into the store.
    using DeliveryAnswer = std::function<void(NetDelivery)>;

    // Start-up and level data.
    static void Net_CheckVersion(std::function<void(const Net_CheckVersion_Result::Data&)> onComplete);
    // Device registration (direct road; passes the gate as a stored message). The answer is the
    // new player id, or "restart" with the id of the player the device already belongs to.
    static void Net_AuthDevice(std::function<void(const AuthDeviceAnswer&)> onComplete);
    static void Net_Login(std::function<void(bool)> onComplete, const std::string& adID,
                          const std::string& fbUID, const std::string& fbName, const std::string& appleID);
    // The record is the server's, or on failure the cache's record of the current level (null
    // when the cache has none).
    static void Net_LoadLevel(std::function<void(bool, const LevelData*)> onComplete,
                              const std::string& tv_uid, int32_t gid);
    static void Net_LoadNewLevels(std::function<void(std::vector<LevelData>, int32_t)> onComplete,
                                  int32_t fromLevel, int32_t toLevel, int32_t gameLevelVersion);
    // The level cache's request sender, over Net_LoadNewLevels.
    static GameLevelDataContainer::LevelRequestSender LevelRequestSender();
    // The decoration choice's message as the progress containers send it (Net_SelectEpisodeSlot).
    static SelectEpisodeSlotSender EpisodeSlotSender();

    // Level play.
    static void Net_LevelStart(int32_t gid, std::function<void(bool)> onComplete,
                               DeliveryAnswer answer = nullptr);
    // Answers what became of the report and the coins to grant: the server's on a confirmation,
    // the report's own when it is kept for re-sending, 0 on a refusal.
    static void Net_LevelEnd(const NetLevelEndParams& endParams,
                             std::function<void(NetDelivery, int32_t coins)> onComplete);
    static void Net_LevelEnd_ExtraCoins(int32_t gid, int32_t earnCoins, bool watchAd, bool useCash,
                                        std::function<void(bool, int32_t)> onComplete,
                                        DeliveryAnswer answer = nullptr);
    static void Net_IngameItemPurchase(int32_t iid, int32_t bundle_id, int32_t price,
                                       std::function<void(bool, int32_t, int32_t)> onComplete,
                                       DeliveryAnswer answer = nullptr);
    static void Net_IngameItemUse(int32_t iid, DeliveryAnswer answer = nullptr);
    static void Net_UseJewel(Enum_JewelUseType type, int32_t price, std::function<void(bool)> onComplete,
                             DeliveryAnswer answer = nullptr);
    static void Net_IngameTutorialFinish(Enum_Ingame_TutorialCode tutorialCode,
                                         DeliveryAnswer answer = nullptr);
    static void Net_ADReward(int32_t reward_id, int32_t reward_num,
                             std::function<void(bool, int32_t)> onComplete, DeliveryAnswer answer = nullptr);

    // Episodes and decoration.
    static void Net_EpisodeProgressInfo(std::function<void(bool)> onComplete, uint32_t lastestSlotVersion);
    static void Net_SpecialEpisodeProgressInfo(std::function<void(bool)> onComplete);
    static void Net_SwitchEpisode(int32_t episodeCode, EPISODE_TYPE episodeType);
    static void Net_SelectEpisodeSlot(int32_t episodeNo, int32_t episodeSubNo, int32_t slotNo,
                                      int32_t imageIdx, int32_t price, EnumSlotPayType priceType,
                                      uint32_t slotVersion,
                                      std::function<void(bool, int32_t, int32_t)> onComplete,
                                      DeliveryAnswer answer = nullptr);
    static void Net_EpisodeClear(int32_t episodeCode, std::function<void(bool)> onComplete,
                                 DeliveryAnswer answer = nullptr);
    static void Net_SetEpisodePrologue(int32_t episodeCode, EPISODE_TYPE episodeType,
                                       DeliveryAnswer answer = nullptr);
    // onSuccess gets the grant flag and the coins granted (the reply's star_income, 0 when refused).
    static void Net_GetCoinFromEpisodeStar(int32_t episodeCode, int32_t star,
                                           std::function<void(bool, int32_t starIncome)> onSuccess,
                                           std::function<void()> OnFail);
    static void Net_rent_collect(
        bool isDouble, std::function<void(const std::optional<Net_Rent_Collect_Result>&)> onComplete);
    static void Net_EpisodeUnLock(int32_t episodeCode, enumEpisodeUnLockGoodsType unLockGoodsType,
                                  std::function<void(const Net_UnLockEpisode_Result&)> onSuccess,
                                  std::function<void()> OnFail);
    static void Net_TutorialFinish(Enum_TutorialCode tutorialCode, DeliveryAnswer answer = nullptr);

    // Store, ads and the offer wall.
    static void Net_Purchase_HardCurrency(const std::string& productID, Enum_PurchaseType purchase_type,
                                          const std::string& receipt,
                                          std::function<void(bool, bool)> onComplete,
                                          DeliveryAnswer answer = nullptr);
    // The same confirmation, answering what became of it: `Confirmed` with the server's reply
    // (accepted or not: `data->isSuccess`), `Refused` with none (an error reply), `Kept` with
    // none (not delivered: stored with the must-send messages and sent again later).
    static void Net_Purchase_Confirm(
        const std::string& productID, Enum_PurchaseType purchase_type, const std::string& receipt,
        std::function<void(NetDelivery, const std::optional<Net_Purchase_HardCurrencyResult>&)> onComplete);
    static void Net_ADView(TO_SERVER_LOG_ADID aid);
    static void Net_Battery_FromAD(int32_t aid, std::function<void(bool)> onSuccess,
                                   std::function<void()> OnFail);
    static void Net_ADReward_NEW(TO_SERVER_LOG_ADID aid, std::function<void(bool, int32_t)> onComplete,
                                 DeliveryAnswer answer = nullptr);
    // `callbacks`: the provider's signed payouts behind `currency` (the server pays those).
    static void Net_SendOfferWallReward(
        std::function<void(const std::optional<Net_OfferwallReward_Result>&)> onComplete, int32_t currency,
        std::vector<OfferwallCallback> callbacks = {});

    // Live events and the profile.
    static void Net_League_Info(std::function<void(const std::optional<LeagueInfoData>&)> onComplete);
    static void Net_League_Rank(std::function<void(bool)> onComplete);
    static void Net_League_Reward(std::function<void(const std::optional<LeagueRewardData>&)> onComplete);
    static void Net_SeasonPass_Info(std::function<void(const std::optional<SeasonPassInfoData>&)> onComplete);
    static void Net_SeasonPass_Reward(
        std::function<void(const std::optional<SeasonPassRewardData>&)> onComplete, int32_t _step,
        bool _isVip, DeliveryAnswer answer = nullptr);
    static void Net_SaleFree_Get(std::function<void(bool)> onComplete);
    static void Net_SaleExtra_Get(
        std::function<void(const std::optional<NetSaleExtraReardData>&)> onComplete);
    static void Net_Spin_Info(std::function<void(const Net_Spin_Info_Result&)> onSuccess,
                              std::function<void()> OnFail);
    static void Net_Spin(std::function<void(const Net_Spin_Result&)> onSuccess, std::function<void()> OnFail);
    static void Net_UserProfile(std::function<void(bool)> onComplete, const std::string& user_name,
                                int32_t user_pic);
    static void Net_PiggyBankInfo(std::function<void(bool)> onComplete);
    // `onDone` (may be empty) runs once the reply has been applied or the request failed, so a
    // caller can wait for the party-time state.
    static void Net_PartyTime_Init(std::function<void()> onDone = nullptr);
    static void Net_GetCoins(int32_t coins, std::function<void(bool)> onComplete,
                             DeliveryAnswer answer = nullptr);

    // The decoration item code of a slot's variant: episode code × 1000 + slot × 10 + variant + 11
    // (the episode code is number × 10 + sub-number, plus 10000 for a career number).
    static int32_t GetSlotItemCode(int32_t episodeNo, int32_t episodeSubNo, int32_t slotNo, int32_t imageIdx);
};

}  // namespace VexaFramework::Network
