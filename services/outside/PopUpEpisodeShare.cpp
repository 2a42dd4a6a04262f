/*
 * Builds the share popup from a template and carries one share through to its report. The opener
 * fills the popup with SetData and SetScreenShot after it is created, because the template leaves
 * the file name empty. Share then passes the stored path on, and ShareComplete reports with the
 * stored episode code and closes.
 */
#include "services/outside/PopUpEpisodeShare.h"

#include <filesystem>

#include "data/bundles/LocalizationText.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"
#include "platform/ShareSheet.h"
#include "services/AppEventManager.h"

void PopUpEpisodeShare::RegisterTemplate() {
    if (engine::World::HasTemplate(NAME))
        return;
    engine::World::RegisterTemplate(NAME, [](engine::GameObject& root) {
        using namespace VexaFramework::Popup;
        PopupFrame frame = BuildPopupFrame(root, {.title = "Share your room",
                                                  .message = "",
                                                  .buttons = {"Share", "Close"},
                                                  .panelSize = {1100, 760}});
        auto* popup = root.AddComponent<PopUpEpisodeShare>();
        popup->txtTitle = frame.title;
        popup->imgScreenShot =
            BuildImage(*frame.panel, "ScreenShot", "episode_completed", {0, 60}, {640, 360}, {1, 1, 1, 1});
        popup->txtFile =
            BuildText(*frame.panel, "File", "", {0, -160}, {1000, 60}, 28, {0.3f, 0.25f, 0.2f, 1});
        for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
        // The indexes follow the order of the labels given to BuildPopupFrame above; reordering
        // the labels means reordering these handlers.
        frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->Share(); });
        frame.buttons[1]->onClick.AddListener(popup, [popup] { popup->Close(); });
    });
}

void PopUpEpisodeShare::SetData(int32_t code, const std::string& titleKey) {
    episodeCode = code;
    const std::string title = LocalizationText::GetText(titleKey);
    // A key without a translation is shown as the key itself, so the title is not blank.
    SetTitle(title.empty() ? titleKey : title);
}

void PopUpEpisodeShare::SetTitle(const std::string& title) {
    if (engine::Text* text = txtTitle.Get())
        text->set_text(title);
}

// Keeps the full path for Share but displays only its last part: "captures/room.png" reads
// "room.png".
void PopUpEpisodeShare::SetScreenShot(const std::string& path) {
    filePath = path;
    if (engine::Text* text = txtFile.Get())
        text->set_text(std::filesystem::path(path).filename().string());
}

void PopUpEpisodeShare::Share() {
    // Without a capture the sheet is skipped, yet the share is still reported and the popup still
    // closes.
    if (!filePath.empty())
        gameObject()->world()->GetService<platform::ShareSheet>()->Share(filePath, "Episode", "");
    ShareComplete();
}

void PopUpEpisodeShare::ShareComplete() {
    AppEventManager::AppEvent_EpisodeShare(episodeCode);
    if (engine::Image* image = imgScreenShot.Get())
        image->sprite.clear();
    Close();
}
