/*
 * Fetches which cross promotion to show and where, and keeps track of what is ready. A form post
 * brings a JSON reply; its fields are stored, its switches add a condition for each placement, and
 * its two images are downloaded to the persistent data folder. The condition manager gathers flags
 * from these steps, and IsReady lets a placement's condition judge them. For display, the service
 * gives out an image path together with a store link built from the reply's url and the app key.
 */
#include "services/outside/CrossPromotion.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/io/Assets.h"
#include "engine/io/HttpClient.h"
#include "framework/services/Settings.h"

namespace Vx_CrossPromotion {

// A placement has a condition object only after it has been switched on here. Adding a type again
// replaces its object, which drops any value given to the old one.
void Vx_CrossPromotionCondition::AddCondition(CrossPromotionType type) {
    switch (type) {
        case CrossPromotionType::LobbyIcon:
            dicCondition[type] = std::make_unique<Vx_CPLobbyCondition>();
            SetConditionValue(LobbyIcon_On);
            break;
        case CrossPromotionType::LifeZero:
            dicCondition[type] = std::make_unique<Vx_CPLifeZero>();
            SetConditionValue(LifeZero_On);
            break;
        case CrossPromotionType::FailLobby:
            dicCondition[type] = std::make_unique<Vx_CPFailLobby>();
            SetConditionValue(FailLobby_On);
            break;
    }
}

// The map keeps ownership. The pointer must not be held across a new AddCondition of the same type
// or a new request, as both destroy the object.
ICrossPromotionCondition* Vx_CrossPromotionCondition::GetConditionInterface(CrossPromotionType type) {
    auto it = dicCondition.find(type);
    return it == dicCondition.end() ? nullptr : it->second.get();
}

// A placement that was never added is not ready, whatever flags are set.
bool Vx_CrossPromotionCondition::IsReady(CrossPromotionType type) {
    ICrossPromotionCondition* condition = GetConditionInterface(type);
    return condition && condition->IsSatisfied(currentCondition);
}

// False means the type has no condition and the value was dropped.
bool Vx_CrossPromotionCondition::UpdateAdditionalConditionValue(CrossPromotionType type, int32_t value) {
    ICrossPromotionCondition* condition = GetConditionInterface(type);
    if (!condition)
        return false;
    condition->UpdateConditionValue(value);
    return true;
}

// All trailing slashes are cut before the path is appended, so a host ending in "//" loses both.
// An empty host gives an empty address, for which RequestCrossPromotionInfo sends nothing.
std::string Vx_CrossPromotionBase::apiAddr() const {
    std::string host = VexaFramework::Settings::GetText(HostSetting).value_or(defaultHost_);
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host.empty() ? std::string() : host + ApiPath;
}

void Vx_CrossPromotionBase::RequestCrossPromotionInfo(const std::string& address, const std::string& appKey,
                                                      const std::string& cmd) {
    // The key is kept beyond the request because StoreLink puts it into the link.
    myAppKey = appKey;
    // Flags and conditions are dropped before the address is checked, so no placement is ready
    // until a new reply has been read, even if no post goes out.
    conditionManager = Vx_CrossPromotionCondition{};
    if (address.empty())
        return;
    engine::HttpOptions options;
    options.connectTimeout = 5;
    options.timeout = 10;
    engine::WeakRef<Vx_CrossPromotionBase> self(this);
    gameObject()->world()->GetService<engine::HttpClient>()->PostForm(
        address, {{"device", "android"}, {"app_key", appKey}, {"cmd", cmd}}, options,
        [self](const engine::HttpResponse& reply) {
            Vx_CrossPromotionBase* service = self.Get();
            if (!service)
                return;
            if (!reply.ok()) {
                // Either kind of timeout is logged as 1 and every other failure as -1; in both
                // cases the conditions stay empty.
                const bool timedOut = reply.failure == engine::HttpFailure::ConnectTimeout ||
                                      reply.failure == engine::HttpFailure::Timeout;
                service->myLog.LogError(timedOut ? "request error : 1" : "request error : -1");
                return;
            }
            service->myLog.Log("ParseResponseData : virtual function call");
            if (!service->ReadResponse(reply.body))
                service->myLog.LogError("recv responseData failed : " + reply.body.substr(0, 200));
        });
}

bool Vx_CrossPromotionBase::ReadResponse(const std::string& text) {
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // rejects.
    nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    if (reply.is_discarded() || !reply.is_object() || !reply.value("success", false) ||
        !reply.contains("data") || !reply["data"].is_object())
        return false;
    const nlohmann::json& d = reply["data"];
    CrosspromotionData data;
    // A field that is missing or of another type counts as 0. A show_lobby_icon_on of 1 switches
    // the icon on, while "1" as a string or 1.0 reads as 0 and leaves it off.
    auto number = [&](const char* key) {
        return d.contains(key) && d[key].is_number_integer() ? d[key].get<int32_t>() : 0;
    };
    // The same rule for texts: a missing or non-string field becomes empty, which later means no
    // download or no link.
    auto text_ = [&](const char* key) {
        return d.contains(key) && d[key].is_string() ? d[key].get<std::string>() : std::string();
    };
    data.app_id = number("app_id");
    data.app_nick = text_("app_nick");
    data.target_app_id = number("target_app_id");
    data.show_lobby_icon_on = number("show_lobby_icon_on");
    data.show_life_zero_on = number("show_life_zero_on");
    data.show_fail_lobby_on = number("show_fail_lobby_on");
    data.url = text_("url");
    data.banner_image = text_("banner_image");
    data.icon_image = text_("icon_image");
    conditionManager.SetConditionValue(IsInitialized);
    // Stored before ParseResponseData, so that anything it sets off already finds the new data.
    currentCrossPromotionData = data;
    ParseResponseData(data);
    return true;
}

// The downloads only start here. The placements' conditions are added at once, while each image's
// ready flag follows when its file has arrived.
void Vx_CrossPromotionBase::ParseResponseData(const CrosspromotionData& data) {
    DownloadImage(data.banner_image, bannerImageFileName, CP_BannerImageReady);
    DownloadImage(data.icon_image, iconImageFileName, CP_IconImageReady);
    if (data.show_lobby_icon_on == 1)
        conditionManager.AddCondition(CrossPromotionType::LobbyIcon);
    if (data.show_life_zero_on == 1)
        conditionManager.AddCondition(CrossPromotionType::LifeZero);
    if (data.show_fail_lobby_on == 1)
        conditionManager.AddCondition(CrossPromotionType::FailLobby);
}

// The flag `bit` is set only after a successful reply; an empty address or a failed download
// leaves it as it was.
void Vx_CrossPromotionBase::DownloadImage(const std::string& address, const std::string& fileName,
                                          int32_t bit) {
    if (address.empty())
        return;
    engine::HttpOptions options;
    options.connectTimeout = 5;
    options.timeout = 20;
    // 4 << 20 is 4,194,304 bytes, the largest body accepted for an image.
    options.maxBodyBytes = size_t(4) << 20;
    engine::WeakRef<Vx_CrossPromotionBase> self(this);
    gameObject()->world()->GetService<engine::HttpClient>()->Download(
        address, engine::Assets::PersistentDataPath() / fileName, options, nullptr,
        [self, bit](const engine::HttpResponse& reply) {
            if (Vx_CrossPromotionBase* service = self.Get(); service && reply.ok())
                service->conditionManager.SetConditionValue(bit);
        });
}

// The upper-cased app key fills three parameters: for the key "abc" the url gets
// "&c=ABC&psid=ABC&psn=ABC" appended. The url must therefore already carry a query. Without a url
// the link is empty.
std::string Vx_CrossPromotionBase::StoreLink() const {
    if (currentCrossPromotionData.url.empty())
        return {};
    std::string key = myAppKey;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return fmt::format("{0}&c={1}&psid={1}&psn={1}", currentCrossPromotionData.url, key);
}

// Returns the image's path and writes the link to `url`. Both must be present, yet `url` may be
// filled even when the path comes back empty, so callers should test the path.
std::string Vx_CrossPromotionBase::GetCrossPromotionImage(const std::string& fileName,
                                                          std::string& url) const {
    const std::filesystem::path file = engine::Assets::PersistentDataPath() / fileName;
    // The error code makes the file check return false instead of throwing.
    std::error_code ec;
    url = StoreLink();
    if (!std::filesystem::is_regular_file(file, ec) || url.empty()) {
        myLog.LogError("failed to get Icon texture or url");
        return {};
    }
    return file.string();
}

std::string ClickEventOf(CrossPromotionType type) {
    switch (type) {
        case CrossPromotionType::LobbyIcon:
            return "af_LobbyIcon_Popup_Click";
        case CrossPromotionType::LifeZero:
            return "af_Life0_Popup_Click";
        case CrossPromotionType::FailLobby:
            return "af_FailtoLobby_Popup_Click";
    }
    // Reached only by a value outside the three cases, such as a number cast to the enum.
    return "CrossPromotion Type Unknown";
}

}  // namespace Vx_CrossPromotion
