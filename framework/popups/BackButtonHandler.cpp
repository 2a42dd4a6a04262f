/*
 * Keeps close actions in `delegates` as a stack and lets the back key take from its end. Poll is
 * one endless routine: it decides whether a key release counts, then HandlePress runs the newest
 * action or falls back to the option or exit popup. Actions whose object died are not removed at
 * that moment; the methods that change or run the list sweep them out first, so its raw size may
 * include dead entries until then.
 */
#include "framework/popups/BackButtonHandler.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Input.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/services/SharedLog.h"

using VexaFramework::Popup::PopupBase;
using VexaFramework::Popup::PopupLibrary;
using VexaFramework::Popup::PopupManager;

namespace {

constexpr const char* BoardSceneName = "Ingame_LandScape";

// Compares the bound object alone, by id and address, so two different operations on one object
// match.
bool SameTarget(const BackButtonHandler::Action& a, const BackButtonHandler::Action& b) {
    return a.targetId() == b.targetId() && a.targetAddress() == b.targetAddress();
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

void BackButtonHandler::Awake() {
    bBlockButton = true;
}

void BackButtonHandler::RegisterEvent(const Action& action) {
    DropDeadActions();
    if (!action)
        return;
    if (std::find(delegates.begin(), delegates.end(), action) != delegates.end())
        return;
    delegates.push_back(action);
}

void BackButtonHandler::RemoveEvent(const Action& action) {
    if (!action)
        return;
    DropDeadActions();
    // Searches from the newest end. `std::next(it).base()` is the forward iterator to the same
    // element: with [A, B, C] and `it` on C, `it.base()` alone would be end().
    for (auto it = delegates.rbegin(); it != delegates.rend(); ++it) {
        if (SameTarget(*it, action)) {
            delegates.erase(std::next(it).base());
            return;
        }
    }
}

void BackButtonHandler::ExecuteAll() {
    DropDeadActions();
    while (!delegates.empty()) {
        // A copy, because the action may change `delegates` while it runs. A popup's Close takes
        // its own entry off, so the entry is looked up again afterwards and erased only if it is
        // still there; without that erase, an action that leaves itself registered would keep the
        // loop going.
        Action newest = delegates.back();
        newest();
        auto it = std::find(delegates.rbegin(), delegates.rend(), newest);
        if (it != delegates.rend())
            delegates.erase(std::next(it).base());
        DropDeadActions();
    }
}

void BackButtonHandler::RemoveAllEvents() {
    DropDeadActions();
    VexaFramework::SharedLog::Info(fmt::format("[BackButtonHandler] RemoveAllEvents {0}", delegates.size()));
    delegates.clear();
}

void BackButtonHandler::StartBackButtonEvent() {
    bBlockButton = false;
    // A second Poll routine would react to the same key release, so later calls only unblock.
    if (isInitialized)
        return;
    isInitialized = true;
    StartCoroutine(Poll());
}

std::vector<BackButtonHandler::Action> BackButtonHandler::RegisteredEvents() const {
    std::vector<Action> out;
    // Being const, this filters dead actions into a copy instead of sweeping the list.
    for (const auto& d : delegates)
        if (d)
            out.push_back(d);
    return out;
}

size_t BackButtonHandler::EventCount() const {
    return RegisteredEvents().size();
}

void BackButtonHandler::DropDeadActions() {
    delegates.erase(std::remove_if(delegates.begin(), delegates.end(), [](const Action& d) { return !d; }),
                    delegates.end());
}

bool BackButtonHandler::HandlePress() {
    DropDeadActions();
    if (!delegates.empty()) {
        // Unlike ExecuteAll, the entry is popped before it runs, so whatever the action registers
        // stays on top for the next press.
        Action newest = delegates.back();
        delegates.pop_back();
        newest();
        return true;
    }
    VexaFramework::SharedLog::Info("종료 팝업 뜬다.");
    PopupBase* current = PopupManager::Instance()->currentPopup();
    if (!current) {
        PopupLibrary* library = PopupLibrary::Instance();
        if (!library) {
            VexaFramework::SharedLog::Error("No popup library in this scene: the option popup cannot open");
            return false;
        }
        engine::World* world = gameObject()->world();
        const std::string& slot = world && world->activeSceneName() == BoardSceneName
                                      ? library->IngameOptionPopUp
                                      : library->OptionPopup;
        PopupManager::Instance()->ShowPopup(slot, true, false, false, nullptr, true);
    } else if (StartsWith(current->gameObject()->name(), "ExitPopup")) {
        current->Close();
    }
    return false;
}

engine::Routine BackButtonHandler::Poll() {
    for (;;) {
        if (bBlockButton || !engine::Input::GetKeyUp(engine::KeyCode::Escape)) {
            co_await engine::NextFrame();
            continue;
        }
        PopupBase* current = PopupManager::Instance()->currentPopup();
        // A current popup that ignores the back key swallows the press, even when actions are
        // registered. Popups whose object name starts with ExitPopup or ErrorPopup are let through
        // regardless.
        bool handled = !current || !current->IgnoreBackButton() ||
                       StartsWith(current->gameObject()->name(), "ExitPopup") ||
                       StartsWith(current->gameObject()->name(), "ErrorPopup");
        if (!handled) {
            co_await engine::NextFrame();
            continue;
        }
        if (HandlePress()) {
            co_await engine::WaitForSecondsRealtime(PressInterval);
        } else {
            co_await engine::WaitForSecondsRealtime(PressInterval);
            co_await engine::NextFrame();
        }
    }
}
