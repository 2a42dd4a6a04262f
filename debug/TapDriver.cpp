#include "debug/TapDriver.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "meta/lobby/LobbyContext.h"
#include "meta/lobby/LobbyScene.h"
#include "meta/room/UIEpisodeSlotItem.h"
#include "meta/select/UIEpisodeDataContainer.h"
#include "meta/select/UISpecialEpisodeDataContainer.h"

namespace {

bool ActivePopups() {
    auto* popups = VexaFramework::Popup::PopupManager::Instance();
    return popups && popups->AreThereActivePopups;
}

bool LoadingBlockerShowing() {
    return UILoadingBlocker::HasInstance() && UILoadingBlocker::Instance()->IsShowing();
}

// The room's slot N ("slot:N"): its offer icon while that shows, else the slot itself.
engine::GameObject* RoomSlotTarget(int32_t slotNumber) {
    LobbyScene* lobby = LobbyScene::Find();
    if (!lobby)
        return nullptr;
    std::vector<engine::WeakRef<UIEpisodeSlotItem>> slots;
    if (UIEpisodeDataContainer* career = lobby->context().room.Get())
        slots = career->SlotList();
    if (UISpecialEpisodeDataContainer* special = lobby->context().specialRoom.Get();
        special && DataManager::CurrentEnteredEpisodeType() == EPISODE_TYPE::SPECIAL)
        slots = special->SlotList();
    for (const auto& ref : slots) {
        UIEpisodeSlotItem* item = ref.Get();
        if (!item || !item->MySlotInfo() || item->MySlotInfo()->SlotIndex() + 1 != slotNumber)
            continue;
        if (engine::GameObject* icon = item->goIconActivated.Get(); icon && icon->activeInHierarchy())
            return icon;
        engine::Button* button = item->slotButton.Get();
        return button ? button->gameObject() : nullptr;
    }
    return nullptr;
}

// Game time for the screen to settle: its slide-ins, then what the entry plays and ends by itself
// (the room's map popup, the blueprint behind the loading blocker); a popup that waits for a tap
// is taken as it stands once that time is up.
void Settle(engine::World& world, ScreenDriver& driver) {
    const double settleUntil = world.time().time + TapDriver::kSettleSeconds;
    while (world.time().time < settleUntil && !world.quitRequested()) driver.step();
    const double popupsUntil = world.time().time + TapDriver::kEntryPopupSeconds;
    while ((ActivePopups() || LoadingBlockerShowing()) && world.time().time < popupsUntil &&
           !world.quitRequested())
        driver.step();
}

// Each of `taps` in turn, as a player taps it; what it opens gets `kSettleSeconds` (and a loading
// blocker up to `kEntryPopupSeconds` more). False, with the reason printed, when one cannot be
// tapped.
bool TapInTurn(engine::World& world, ScreenDriver& driver, const std::vector<std::string>& taps) {
    for (const std::string& name : taps) {
        engine::Vector2 point;
        if (std::string error = TapDriver::TapPoint(name, point); !error.empty()) {
            std::fprintf(stderr, "nestwell: --tap %s %s\n", name.c_str(), error.c_str());
            return false;
        }
        driver.tap(point);
        const double settleUntil = world.time().time + TapDriver::kSettleSeconds;
        while (world.time().time < settleUntil && !world.quitRequested()) driver.step();
        const double loadingUntil = world.time().time + TapDriver::kEntryPopupSeconds;
        while (LoadingBlockerShowing() && world.time().time < loadingUntil && !world.quitRequested()) {
            driver.step();
            driver.wait();
        }
        std::printf("tapped %s\n", name.c_str());
    }
    return true;
}

}  // namespace

std::string TapDriver::TapPoint(const std::string& name, engine::Vector2& point) {
    engine::GameObject* target = nullptr;
    if (name.rfind("slot:", 0) == 0) {
        int32_t number = 0;
        const std::string digits = name.substr(5);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (ec != std::errc() || end != digits.data() + digits.size() || number < 1)
            return "names no slot number";
        target = RoomSlotTarget(number);
        if (!target)
            return "is not a slot of the room shown";
    } else {
        target = engine::World::Current().Find(name);
        if (!target)
            return "names no object that is shown";
    }
    const engine::Rect r = engine::RectTransform::Ensure(target)->GetScreenRect();
    point = {r.x + r.width / 2, r.y + r.height / 2};
    const engine::Vector2 screen = engine::Input::screenSize();
    if (point.x < 0 || point.y < 0 || point.x >= screen.x || point.y >= screen.y)
        return "is off the screen";
    engine::GameObject* hit = engine::EventSystem::RaycastTop(point);
    for (engine::GameObject* up = hit; up;
         up = up->transform().parent() ? up->transform().parent()->gameObject() : nullptr)
        if (up == target)
            return {};
    return hit ? "is covered by " + hit->name() : "catches no touch";
}

int TapDriver::RunOnScene(engine::World& world, ScreenDriver& driver, const std::vector<std::string>& taps,
                          const std::string& screenshot) {
    // An entry popup that closes by itself (the room's map effect) is waited for, so that the
    // picture shows the screen itself; one that waits for a tap is taken as it stands.
    Settle(world, driver);
    if (!TapInTurn(world, driver, taps))
        return 1;
    if (screenshot.empty())
        return 0;
    std::optional<std::string> result;
    world.GetService<engine::RenderSystem>()->CaptureScreen(
        screenshot, [&result](const std::string& error) { result = error; });
    for (int i = 0; i < 3 && !result && !world.quitRequested(); ++i) driver.step();
    if (!result || !result->empty()) {
        std::fprintf(stderr, "nestwell: %s\n",
                     result ? result->c_str() : "the screen was not drawn; no screenshot");
        return 1;
    }
    std::printf("nestwell: screenshot written to %s\n", screenshot.c_str());
    return 0;
}
