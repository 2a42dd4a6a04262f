#pragma once
// The update popup of the version check: a title, a text and a store button; the close button
// is hidden when the update is forced. The store link is opened only when it is an https
// address; anything else the reply carries is ignored (and logged).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/popups/SimplePopup.h"
#include "framework/util/PartRef.h"

class ForceUpdatePopup : public VexaFramework::Popup::SimplePopup {
public:
    static constexpr const char* Template = "ForceUpdatePopup";
    static void RegisterTemplate();

    void PlayPopupInAnimation() override;
    VexaFramework::Popup::PopupSequence PlayPopupOutAnimation() override;

    // The labels show the localised texts of the keys `title` and `context` (the key itself when
    // it has no text).
    void Init(bool isForcePopup, const std::string& title, const std::string& context,
              const std::string& link);
    void OnOpenStore();
    static bool IsOpenableLink(const std::string& link);

    VexaFramework::PartRef<engine::GameObject> closeButton;
    VexaFramework::PartRef<engine::Text> titleText;
    VexaFramework::PartRef<engine::Text> contextText;
    std::string storeURL;
};
