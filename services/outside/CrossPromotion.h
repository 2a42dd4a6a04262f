#pragma once
// Cross promotion of the studio's other game. At start the game asks the studio's service
// (form POST to "<host>/common/api.php", the host a setting "crossPromotion.host", the embedded
// server's own when unset) which places are switched on; the banner and the icon are downloaded
// into the persistent data folder; each place shows only when the reply, its image and its own
// condition are all there. The popup's link opens through the URL opener (https and store
// addresses only, never a program or a shell).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/services/Singleton.h"
#include "framework/services/TLog.h"

namespace Vx_CrossPromotion {

enum class CrossPromotionType : int32_t { LobbyIcon = 0, LifeZero = 1, FailLobby = 2 };

enum CrossPromotionCondition : int32_t {
    None = 0,
    IsInitialized = 1,
    LobbyIcon_On = 2,
    LifeZero_On = 4,
    FailLobby_On = 8,
    CP_IconImageReady = 16,
    CP_BannerImageReady = 32,
    ShowLobbyIcon = 19,
    ShowLifeZero = 37,
    ShowFailLobby = 41,
};

struct CrosspromotionData {
    int32_t app_id = 0;
    std::string app_nick;
    int32_t target_app_id = 0;
    int32_t show_lobby_icon_on = 0;
    int32_t show_life_zero_on = 0;
    int32_t show_fail_lobby_on = 0;
    std::string url;
    std::string banner_image;
    std::string icon_image;
};

class ICrossPromotionCondition {
public:
    virtual ~ICrossPromotionCondition() = default;
    virtual bool IsSatisfied(int32_t bits) = 0;
    virtual bool CheckAdditionalCondition() = 0;
    virtual void UpdateConditionValue(int32_t value) = 0;
};

class Vx_CPLobbyCondition final : public ICrossPromotionCondition {
public:
    bool IsSatisfied(int32_t bits) override { return (bits & ShowLobbyIcon) == ShowLobbyIcon; }
    bool CheckAdditionalCondition() override { return true; }
    void UpdateConditionValue(int32_t) override {}
};

class Vx_CPLifeZero final : public ICrossPromotionCondition {
public:
    static constexpr int32_t Condition_lifeCount = 0;
    bool IsSatisfied(int32_t bits) override {
        return CheckAdditionalCondition() && (bits & ShowLifeZero) == ShowLifeZero;
    }
    bool CheckAdditionalCondition() override { return lifeCount <= Condition_lifeCount; }
    void UpdateConditionValue(int32_t value) override { lifeCount = value; }
    int32_t lifeCount = 1;
};

class Vx_CPFailLobby final : public ICrossPromotionCondition {
public:
    // The failed-level mark is read and cleared on every test: one failure, one showing at most.
    bool IsSatisfied(int32_t bits) override {
        const bool failed = CheckAdditionalCondition();
        isFailedLastLevel = 0;
        return failed && (bits & ShowFailLobby) == ShowFailLobby;
    }
    bool CheckAdditionalCondition() override { return isFailedLastLevel != 0; }
    void UpdateConditionValue(int32_t value) override { isFailedLastLevel = value != 0 ? 1 : 0; }
    int32_t isFailedLastLevel = 0;
};

class Vx_CrossPromotionCondition {
public:
    void AddCondition(CrossPromotionType type);
    void SetConditionValue(int32_t bit) { currentCondition |= bit; }
    bool IsReady(CrossPromotionType type);
    bool UpdateAdditionalConditionValue(CrossPromotionType type, int32_t value);
    ICrossPromotionCondition* GetConditionInterface(CrossPromotionType type);

    int32_t currentCondition = None;
    std::map<CrossPromotionType, std::unique_ptr<ICrossPromotionCondition>> dicCondition;
};

class Vx_CrossPromotionBase : public Singleton<Vx_CrossPromotionBase> {
public:
    static constexpr const char* iconImageFileName = "crossPromotion_icon.png";
    static constexpr const char* bannerImageFileName = "crossPromotion_banner.png";
    static constexpr const char* ApiPath = "/common/api.php";
    static constexpr const char* HostSetting = "crossPromotion.host";
    static constexpr const char* AppKey = "vd";
    static constexpr const char* Command = "get_xpm_info";

    // The service's address: the setting's host, else the default the start-up sets.
    std::string apiAddr() const;
    void SetDefaultHost(std::string host) { defaultHost_ = std::move(host); }

    void RequestCrossPromotionInfo(const std::string& apiAddr, const std::string& appKey,
                                   const std::string& cmd);
    // Reads a successful reply's JSON text; false (nothing set) when it is not one.
    bool ReadResponse(const std::string& text);
    virtual void ParseResponseData(const CrosspromotionData& data);
    bool IsReady(CrossPromotionType type) { return conditionManager.IsReady(type); }
    void UpdateAdditionalConditionValue(CrossPromotionType type, int32_t value) {
        conditionManager.UpdateAdditionalConditionValue(type, value);
    }
    void DownloadImage(const std::string& address, const std::string& fileName, int32_t bit);
    // The stored image's path (empty when missing) and the store link built from the reply.
    std::string GetCrossPromotionImage(const std::string& fileName, std::string& url) const;
    std::string StoreLink() const;

    CrosspromotionData currentCrossPromotionData;
    Vx_CrossPromotionCondition conditionManager;
    std::string myAppKey;

private:
    std::string defaultHost_;
    VexaFramework::TLog myLog{"Vx_CrossPromotion", true};
};

// The click event of a popup opened from `type`.
std::string ClickEventOf(CrossPromotionType type);

}  // namespace Vx_CrossPromotion
