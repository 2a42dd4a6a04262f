#pragma once
// The share popup of a finished room: shows the capture (its file is kept by the opener) under
// the episode's title; its share button hands the capture to the device's share sheet with the
// subject "Episode" (the stand-in writes it into the "Shared" folder and says where), reports
// the share (SHARE_CLICKED) and closes at once, whatever happens in the sheet.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "framework/popups/DefaultPopup.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

class PopUpEpisodeShare : public DefaultPopup {
public:
    // The popup library's slot name, as it stands.
    static constexpr const char* NAME = "PopUpEpisodehare";
    static void RegisterTemplate();

    // The episode's code and title key.
    void SetData(int32_t episodeCode, const std::string& titleKey);
    void SetTitle(const std::string& title);
    void SetScreenShot(const std::string& path);
    void Share();
    void ShareComplete();

    int32_t episodeCode = 0;
    std::string filePath;
    engine::WeakRef<engine::Text> txtTitle;
    engine::WeakRef<engine::Text> txtFile;
    engine::WeakRef<engine::Image> imgScreenShot;
};
