#pragma once
// The device's local notifications. What is scheduled is kept in "local_notifications.json" of
// the persistent data folder at once, as a device keeps its schedule whatever becomes of the
// game afterwards: a schedule made while the game quits is still there at the next start.
// At that start the notifications whose time has come are "delivered": they join the list of
// what arrived while the game was away, which the player opens in the window. Clearing cancels
// what is scheduled; the list of what arrived stays.
// A world service; `now` gives Unix seconds (tests move it).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace platform {

struct LocalNotification {
    int32_t id = 0;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::string channelId;
    int64_t fireAt = 0;  // Unix seconds
};

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int32_t importance = 4;
};

class LocalPushStandIn {
public:
    static constexpr const char* FileName = "local_notifications.json";

    explicit LocalPushStandIn(engine::World& world);

    void ClearAllNotifications();
    void CreateNotificationChannel(const NotificationChannel& channel);
    // Schedules one notification `addSeconds` from now; returns its id.
    int32_t SetNotification(const std::string& title, const std::string& text, int32_t addSeconds,
                            const std::string& smallIcon, const std::string& largeIcon,
                            const std::string& channelId);

    const std::vector<LocalNotification>& scheduled() const { return _scheduled; }
    const std::vector<LocalNotification>& delivered() const { return _delivered; }
    const std::vector<NotificationChannel>& channels() const { return _channels; }

    std::function<int64_t()> now;
    // The folder of the file (the persistent data folder unless set); reads it again.
    void SetFolder(std::filesystem::path folder);

private:
    int64_t Now() const;
    void Load();
    void Save() const;
    std::filesystem::path File() const;

    std::filesystem::path _folder;
    std::vector<LocalNotification> _scheduled;
    std::vector<LocalNotification> _delivered;
    std::vector<NotificationChannel> _channels;
    int32_t _nextId = 1;
};

}  // namespace platform
