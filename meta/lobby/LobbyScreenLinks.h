#pragma once
// The calls the decoration screens make into the lobby's other screens (the main screen's
// controls, the lobby tutorial, the start button's arrow, the top bar's capture button, the
// blueprint, the reward, review, share and starter-pack popups, the room capture and the
// episode-select window), in one place. Each does nothing when its screen is not in the scene
// (tests, the board scene); a popup that cannot be shown calls its closing action at once, so a
// sequence of popups never stalls.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

class LobbyScreenLinks {
public:
    // The lobby's bottom bar, side columns and top bar slide in (isFirstInLobby: the first showing
    // of this lobby entry, which may play the pending coin effect) or out.
    static void ShowObjects(bool isFirstInLobby);
    static void HideObjects();
    // The lobby tutorial: whether one runs, and the first-slot scenario's next step.
    static bool IsTutorialInProgress();
    static bool MoveFirstSlotTutorialNextStep();
    static bool IsFirstSlotTutorialAvailable();
    // Tags `target` for the first-slot scenario and starts it.
    static void StartFirstSlotTutorial(engine::GameObject* target, std::function<void()> onEnd);
    // The start button's arrow hint goes.
    static void HideStartButtonArrow();
    // The top bar's capture button.
    static void SetCaptureButtonActive(bool active);
    // The episode's blueprint first (when it has one and the option is on), then `next`.
    static void ShowBluePrintWhenEpisodeEnterEffect(std::function<void()> next);
    // Popups of the clear sequence, each queued behind the current popup with the dark background.
    static void ShowEpisodeRewardPopup(int32_t episodeCode, std::function<void()> onClosed);
    static void ShowReviewPopup(std::function<void()> onClosed);
    static void ShowEpisodeSharePopup(const std::string& capturePath, std::function<void()> onClosed);
    // Captures the room; `onDone` gets the capture's file path (empty when none was taken).
    static void TakeScreenShot(std::function<void(const std::string&)> onDone);
    // Opens the episode-select window on the tab of the entered episode kind.
    static void OpenEpisodeWindowOfCurrentType();
    // The starter pack, for a player who never paid, when the store can sell.
    static void CheckStarterPackPopUp();

private:
    static void ShowQueuedPopup(const std::string& templateName, std::function<void()> onClosed);
};
