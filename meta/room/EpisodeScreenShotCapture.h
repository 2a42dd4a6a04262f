#pragma once
// The room's screenshot: "episode_completed.png" in the persistent data folder, replaced by every
// capture. The lobby interface slides out, the screen is captured from the renderer at the end of
// the frame, and the completion gets the picture's path (empty when none could be taken).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "meta/lobby/LobbyContext.h"

class EpisodeScreenShotCapture : public engine::Component {
public:
    static constexpr const char* FileName = "episode_completed.png";

    void Awake() override;
    void TakeScreenShot(std::function<void(const std::string& path)> completion);

    std::string FilePathScreenShot;
    // The lobby whose interface slides out for the picture.
    LobbyContextRef lobby;
};
