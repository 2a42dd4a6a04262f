/*
 * Turns the player's current values into one ordered JSON object, which both completes the install
 * options and accompanies a support request. The installed flag lets set-up run once, from Start
 * or from the first SendMail, whichever comes first. SendMail then takes new values, makes sure
 * the popup's template exists and hands the player's id to the page.
 */
#include "services/outside/SendMailToCS.h"

#include "data/DataManager.h"
#include "framework/popups/PopupManager.h"
#include "framework/services/Settings.h"
#include "services/PlayerValues.h"
#include "services/outside/PopUpSupport.h"

nlohmann::ordered_json SendMailToCS::Metadata() {
    nlohmann::ordered_json meta;
    meta["TV_UID"] = PlayerValues::TvUid();
    meta["Level"] = PlayerValues::CurrentGameLevelRaw();
    meta["Episode"] = PlayerValues::CareerEpisodeCode();
    meta["Coin"] = DataManager::MyInfo().GetCoin();
    meta["Cash"] = DataManager::MyInfo().GetCash();
    meta["Pay_Count"] = PlayerValues::PayCount();
    return meta;
}

nlohmann::ordered_json SendMailToCS::getInstallConfig() {
    nlohmann::ordered_json config;
    config["unityGameObject"] = "background_image";
    config["enableInAppNotification"] = "yes";
    config["enableDefaultFallbackLanguage"] = "yes";
    config["disableEntryExitAnimations"] = "no";
    config["enableInboxPolling"] = "no";
    config["enableLogging"] = "yes";
    config["enableAutomaticThemeSwitching"] = "yes";
    config["disableErrorReporting"] = "no";
    config["screenOrientation"] = -1;
    const nlohmann::ordered_json meta = Metadata();
    // The player's values go in after the fixed options, and the ordered JSON type keeps that
    // insertion order.
    for (const auto& [key, value] : meta.items()) config[key] = value;
    return config;
}

void SendMailToCS::HeloShiftInit() {
    if (installed)
        return;
    using VexaFramework::Settings;
    settingsComplete = Settings::GetText("support.apiKey", "NESTWELL_SUPPORT_API_KEY").has_value() &&
                       Settings::GetText("support.domain").has_value() &&
                       Settings::GetText("support.appId").has_value();
    if (!settingsComplete)
        myLog.Log("support settings are incomplete: the FAQ page shows without contact");
    // Set even when a setting is absent, so the warning above is logged once and not at every
    // SendMail.
    installed = true;
    metadata = Metadata();
}

void SendMailToCS::SendMail() {
    HeloShiftInit();
    // HeloShiftInit returns early once installed, so without this line the level, coins and cash
    // would stay as they were at set-up.
    metadata = Metadata();
    PopUpSupport::RegisterTemplate();
    if (auto* manager = VexaFramework::Popup::PopupManager::Instance())
        if (auto* page = manager->ShowPopup<PopUpSupport>(PopUpSupport::NAME))
            page->SetPlayer(metadata.value("TV_UID", std::string()));
}
