#pragma once
// The device's notification list as the window shows it: what arrived while the game was away
// and what is scheduled now, newest first, with the time each fires. Opened from the option
// popup ("Notifications").
#include "engine/core/Object.h"
#include "framework/popups/DefaultPopup.h"

namespace engine {
class Text;
}

class PopUpNotificationList : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpNotificationList";
    static void RegisterTemplate();
    static PopUpNotificationList* Open();

    void Refresh();
    engine::WeakRef<engine::Text> txtList;
};
