/*
 * Shows the device's notifications as one block of text. Open makes sure the template exists,
 * shows the popup and calls Refresh, which reads the delivered and scheduled lists from the
 * world's push service and rewrites the whole text. The times are worked out at that moment and do
 * not count down while the popup stays open; another Refresh is needed to update them.
 */
#include "services/outside/PopUpNotificationList.h"

#include <chrono>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupManager.h"
#include "platform/LocalPushStandIn.h"

namespace {

// Whole days, then the whole hours left over; minutes are dropped. 90000 seconds gives 90000 /
// 86400 = 1 day and 3600 / 3600 = 1 hour, "in 1d 1h". A time that is due or past reads "now".
std::string InText(int64_t seconds) {
    if (seconds <= 0)
        return "now";
    return fmt::format("in {}d {}h", seconds / 86400, (seconds % 86400) / 3600);
}

}  // namespace

void PopUpNotificationList::RegisterTemplate() {
    if (engine::World::HasTemplate(NAME))
        return;
    engine::World::RegisterTemplate(NAME, [](engine::GameObject& root) {
        using namespace VexaFramework::Popup;
        PopupFrame frame = BuildPopupFrame(
            root, {.title = "Notifications", .message = "", .buttons = {"Close"}, .panelSize = {1500, 900}});
        auto* popup = root.AddComponent<PopUpNotificationList>();
        popup->txtList = BuildText(*frame.panel, "List", "", {0, -20}, {1400, 540}, 28,
                                   {0.2f, 0.16f, 0.14f, 1}, engine::TextAnchor::UpperLeft);
        for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
        frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->Close(); });
    });
}

// Returns null when there is no popup manager or it shows nothing, so callers must test the
// result.
PopUpNotificationList* PopUpNotificationList::Open() {
    RegisterTemplate();
    auto* manager = VexaFramework::Popup::PopupManager::Instance();
    auto* popup = manager ? manager->ShowPopup<PopUpNotificationList>(NAME) : nullptr;
    if (popup)
        popup->Refresh();
    return popup;
}

void PopUpNotificationList::Refresh() {
    const platform::LocalPushStandIn& push = *gameObject()->world()->GetService<platform::LocalPushStandIn>();
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::string text = "Arrived while you were away:\n";
    if (push.delivered().empty())
        text += "  (none)\n";
    // Walked backwards, so the last entry of the delivered list heads the text; the scheduled list
    // below keeps its stored order.
    for (auto it = push.delivered().rbegin(); it != push.delivered().rend(); ++it)
        text += fmt::format("  {}: {}\n", it->title, it->text);
    text += "\nScheduled:\n";
    if (push.scheduled().empty())
        text += "  (none: the reminders are scheduled when you leave the game)\n";
    // Both fireAt and now count seconds on the system clock, so their difference is the time left.
    for (const auto& n : push.scheduled())
        text += fmt::format("  {} {}: {}\n", InText(n.fireAt - now), n.title, n.text);
    if (engine::Text* list = txtList.Get())
        list->set_text(text);
}
