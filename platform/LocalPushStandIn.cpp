/*
 * Keeps two lists of notifications, scheduled and delivered, and mirrors them in one JSON file.
 * Scheduling and clearing rewrite the file at once through Save. An entry moves from scheduled to
 * delivered only in Load, which compares its time with Now; while the game runs, a due entry stays
 * in _scheduled. Channels live in memory only.
 */
#include "platform/LocalPushStandIn.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/io/Assets.h"

namespace platform {

namespace {

// The keys here must match those FromJson reads, or a field falls back to its default after a
// restart.
nlohmann::json ToJson(const LocalNotification& n) {
    return {{"id", n.id},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"channelId", n.channelId},
            {"fireAt", n.fireAt}};
}

LocalNotification FromJson(const nlohmann::json& j) {
    LocalNotification n;
    n.id = j.value("id", 0);
    n.title = j.value("title", "");
    n.text = j.value("text", "");
    n.smallIcon = j.value("smallIcon", "");
    n.largeIcon = j.value("largeIcon", "");
    n.channelId = j.value("channelId", "");
    n.fireAt = j.value("fireAt", int64_t{0});
    return n;
}

}  // namespace

// The `now` hook is still empty here, so this first Load uses the system clock. A test that sets
// `now` calls SetFolder afterwards to sort the entries again by its own time.
LocalPushStandIn::LocalPushStandIn(engine::World&) {
    _folder = engine::Assets::PersistentDataPath();
    Load();
}

// Load appends, so both lists are emptied first. _nextId is not reset and ids go on rising across
// folders.
void LocalPushStandIn::SetFolder(std::filesystem::path folder) {
    _folder = std::move(folder);
    _scheduled.clear();
    _delivered.clear();
    Load();
}

int64_t LocalPushStandIn::Now() const {
    if (now)
        return now();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::filesystem::path LocalPushStandIn::File() const {
    return _folder / FileName;
}

void LocalPushStandIn::Load() {
    auto text = engine::Assets::ReadText(File());
    if (!text)
        return;
    // With exceptions turned off, malformed text gives a discarded value, and the lists simply
    // stay empty.
    nlohmann::json file = nlohmann::json::parse(text.value(), nullptr, false);
    if (file.is_discarded() || !file.is_object())
        return;
    // Read once, so that every entry is judged against the same moment.
    const int64_t at = Now();
    for (const char* list : {"scheduled", "delivered"}) {
        if (!file.contains(list) || !file[list].is_array())
            continue;
        for (const auto& entry : file[list]) {
            if (!entry.is_object())
                continue;
            LocalNotification n = FromJson(entry);
            // Keeps new ids above all loaded ones: after ids 3 and 7 the next is 8.
            _nextId = std::max(_nextId, n.id + 1);
            // The time has come while the game was away: it is in the device's list now.
            if (std::string(list) == "delivered" || n.fireAt <= at)
                _delivered.push_back(std::move(n));
            else
                _scheduled.push_back(std::move(n));
        }
    }
}

void LocalPushStandIn::Save() const {
    nlohmann::json file = {{"scheduled", nlohmann::json::array()}, {"delivered", nlohmann::json::array()}};
    for (const auto& n : _scheduled) file["scheduled"].push_back(ToJson(n));
    // The newest 50 of what arrived.
    const size_t first = _delivered.size() > 50 ? _delivered.size() - 50 : 0;
    // With 53 delivered entries, first is 3 and entries 3 to 52 are written. The list in memory is
    // not shortened.
    for (size_t i = first; i < _delivered.size(); ++i) file["delivered"].push_back(ToJson(_delivered[i]));
    (void)engine::Assets::WriteTextAtomic(File(), file.dump(2));
}

void LocalPushStandIn::ClearAllNotifications() {
    // Cancels what is scheduled and takes the shown ones off the screen; the list of what
    // arrived stays for the player to read.
    _scheduled.clear();
    Save();
}

void LocalPushStandIn::CreateNotificationChannel(const NotificationChannel& channel) {
    for (auto& known : _channels)
        if (known.id == channel.id) {
            // A known id is replaced in place, so an id appears once in the list.
            known = channel;
            return;
        }
    _channels.push_back(channel);
}

int32_t LocalPushStandIn::SetNotification(const std::string& title, const std::string& text,
                                          int32_t addSeconds, const std::string& smallIcon,
                                          const std::string& largeIcon, const std::string& channelId) {
    // At time 1000 with addSeconds 60, fireAt is 1060. An offset of zero or less is still put in
    // _scheduled and counts as delivered at the next Load.
    LocalNotification n{_nextId++, title, text, smallIcon, largeIcon, channelId, Now() + addSeconds};
    _scheduled.push_back(n);
    Save();
    return n.id;
}

}  // namespace platform
