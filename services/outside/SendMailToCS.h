#pragma once
// Customer support: installs the support desk once with its settings ("support.apiKey",
// "support.domain", "support.appId"; never logged) and the player's values, and opens the FAQ
// page (the support popup, where the player may write to support only after marking an answer
// unhelpful). A single-instance service; the option popup's help button calls SendMail.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/services/Singleton.h"
#include "framework/services/TLog.h"

class SendMailToCS : public Singleton<SendMailToCS> {
public:
    void Start() override { HeloShiftInit(); }
    void HeloShiftInit();
    // The install options in their order (the last six are the metadata sent after the install).
    static nlohmann::ordered_json getInstallConfig();
    static nlohmann::ordered_json Metadata();
    void SendMail();

    bool installed = false;
    bool settingsComplete = false;
    nlohmann::ordered_json metadata;

private:
    VexaFramework::TLog myLog{"SendMailToCS", true};
};
