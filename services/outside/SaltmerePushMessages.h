#pragma once
// The daily reminders while the game is away: at every save of the data manager (focus lost,
// quit) the schedule is cleared and the seven reminders of the week are scheduled again from
// that moment on channel "1005"; when the game comes back to the foreground everything is
// cleared. The schedule is the device's (platform::LocalPushStandIn), so a schedule made while
// the game quits is kept, the first day's reminder with it.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/services/Singleton.h"

namespace platform {
class LocalPushStandIn;
}

class SaltmerePushMessages : public Singleton<SaltmerePushMessages> {
public:
    static constexpr const char* Title = "Plumvane";
    static constexpr const char* ChannelID = "1005";
    static constexpr const char* SmallIcon = "small_icon_0";
    static constexpr const char* LargeIcon = "icon_0";

    struct Reminder {
        int32_t afterSeconds;
        const char* text;
    };
    static const std::vector<Reminder>& Series();

    void Awake() override;
    void OnApplicationFocus(bool focused) override;

    // Clear, channel, the whole series: what every save runs. Static, so that the save made
    // while the game quits schedules the same week as any other save.
    static void ScheduleWeek(platform::LocalPushStandIn& push);

    void InitLocalPushNotification();
    void CreateNotificationChannel();
    void SetAllNotifications();
    void NotificationMessage(const std::string& message, int32_t time);
    void LifeRefilled() {}

    // The device's schedule; the current world's stand-in unless a test hands one.
    platform::LocalPushStandIn& localPush();
    platform::LocalPushStandIn* pushOverride = nullptr;
};
