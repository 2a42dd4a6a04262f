/*
 * Takes a picture of the room without the lobby interface and passes its path on. Awake has to run
 * before TakeScreenShot, because it sets the target path. The capture finishes later through a
 * callback, which works on copies and a weak lobby reference and so needs neither this component
 * nor the lobby to be alive.
 */
#include "meta/room/EpisodeScreenShotCapture.h"

#include <filesystem>
#include <memory>

#include "engine/core/World.h"
#include "engine/io/Assets.h"
#include "engine/render/RenderSystem.h"
#include "framework/services/TLog.h"
#include "meta/lobby/LobbyScene.h"

void EpisodeScreenShotCapture::Awake() {
    FilePathScreenShot = (engine::Assets::PersistentDataPath() / FileName).string();
}

void EpisodeScreenShotCapture::TakeScreenShot(std::function<void(const std::string& path)> completion) {
    std::error_code ec;
    // Removing the old picture first keeps a failed capture from leaving it behind as if it were
    // new. The error code overload keeps a missing file from throwing.
    std::filesystem::remove(FilePathScreenShot, ec);
    if (LobbyScene* scene = lobby->scene.Get())
        scene->HideLobbyInterface();
    std::weak_ptr<LobbyContext> context = lobby.share();
    const std::string path = FilePathScreenShot;
    auto done = std::make_shared<std::function<void(const std::string&)>>(std::move(completion));
    engine::World::Current().GetService<engine::RenderSystem>()->CaptureScreen(
        path, [path, done, context](const std::string& error) {
            if (!error.empty())
                VexaFramework::TLog("EpisodeScreenShotCapture", true).LogError("no room capture: " + error);
            // The completion runs on failure too, with an empty path, and before the interface
            // comes back.
            if (*done)
                (*done)(error.empty() ? path : std::string());
            if (std::shared_ptr<LobbyContext> still = context.lock())
                if (LobbyScene* scene = still->scene.Get())
                    scene->ShowLobbyInterface(false);
        });
}
