/*
 * Keeps a week of reminders on the device's schedule. ScheduleWeek does the whole job on a
 * schedule handed to it, while the instance methods do the same in parts through localPush():
 * InitLocalPushNotification clears and creates the channel, then SetAllNotifications adds the
 * series. Awake and a return of focus clear the schedule.
 */
#include "services/outside/SaltmerePushMessages.h"

#include "engine/core/World.h"
#include "platform/LocalPushStandIn.h"

// Delays are seconds from the moment of scheduling, not from each other: 86400 is one day, 604800
// is 7 * 86400.
const std::vector<SaltmerePushMessages::Reminder>& SaltmerePushMessages::Series() {
    static const std::vector<Reminder> series = {
        {86400, "We can't build a beautiful house without your help! You'll help me, right?"},
        {172800, "Do you like to decorate? Play Plumvane!"},
        {259200, "Decorate nicely with Rivevuve!Tab here now!"},
        {345600, "Are you waiting for your dream house ? Meet now!"},
        {432000, "Have lunch with friends at Plumvane!"},
        {518400, "Do you like to decorate? Play Plumvane!"},
        {604800, "Are you waiting for your dream house ? Meet now!"},
    };
    return series;
}

platform::LocalPushStandIn& SaltmerePushMessages::localPush() {
    if (pushOverride)
        return *pushOverride;
    return *gameObject()->world()->GetService<platform::LocalPushStandIn>();
}

void SaltmerePushMessages::Awake() {
    localPush().ClearAllNotifications();
}

void SaltmerePushMessages::OnApplicationFocus(bool focused) {
    // Losing focus does nothing here; scheduling is left to the save.
    if (focused)
        localPush().ClearAllNotifications();
}

void SaltmerePushMessages::ScheduleWeek(platform::LocalPushStandIn& push) {
    // Clearing first keeps repeated saves from piling up: two saves leave seven reminders, not
    // fourteen.
    push.ClearAllNotifications();
    push.CreateNotificationChannel({ChannelID, Title, "Plumvane push notification", 4});
    for (const Reminder& reminder : Series())
        push.SetNotification(Title, reminder.text, reminder.afterSeconds, SmallIcon, LargeIcon, ChannelID);
}

void SaltmerePushMessages::InitLocalPushNotification() {
    localPush().ClearAllNotifications();
    CreateNotificationChannel();
}

void SaltmerePushMessages::CreateNotificationChannel() {
    // Keep these channel values equal to those in ScheduleWeek, as both describe the same channel
    // id.
    localPush().CreateNotificationChannel({ChannelID, Title, "Plumvane push notification", 4});
}

void SaltmerePushMessages::SetAllNotifications() {
    // All seven, the first day's included: the schedule does not depend on which services are
    // still alive while the game quits.
    for (const Reminder& reminder : Series()) NotificationMessage(reminder.text, reminder.afterSeconds);
}

void SaltmerePushMessages::NotificationMessage(const std::string& message, int32_t time) {
    localPush().SetNotification(Title, message, time, SmallIcon, LargeIcon, ChannelID);
}
