/*
 * Runs the FAQ popup as a small two-step flow held in markedUnhelpful. The template builds the
 * contact button hidden; OnNotHelpful sets the flag and reveals the button, and OnContactUs then
 * replaces the FAQ text with the contact instructions. The flag is not reset here, so the contact
 * button stays available for as long as this popup object lives.
 */
#include "services/outside/PopUpSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"

namespace {

constexpr const char* kFaq =
    "Q: How do I get more lives?\nA: Lives refill one every 30 minutes, or buy them in the store.\n\n"
    "Q: I bought jewels but did not get them.\nA: Restart the game online; purchases are delivered again.";

}  // namespace

void PopUpSupport::RegisterTemplate() {
    if (engine::World::HasTemplate(NAME))
        return;
    engine::World::RegisterTemplate(NAME, [](engine::GameObject& root) {
        using namespace VexaFramework::Popup;
        PopupFrame frame = BuildPopupFrame(root, {.title = "Help & FAQ",
                                                  .message = "",
                                                  .buttons = {"Helpful", "Not helpful", "Close"},
                                                  .panelSize = {1200, 760}});
        auto* popup = root.AddComponent<PopUpSupport>();
        popup->txtAnswer = BuildText(*frame.panel, "Answer", kFaq, {0, 90}, {1100, 400}, 34,
                                     {0.2f, 0.16f, 0.14f, 1}, engine::TextAnchor::MiddleLeft);
        engine::Button* contact = BuildLabelButton(*frame.panel, "ContactUs", "Contact us", {0, -150},
                                                   {400, 90}, {0.98f, 0.7f, 0.2f, 1});
        popup->contactButton = contact->gameObject();
        // Hidden from the start; OnNotHelpful finds it again through contactButton.
        contact->gameObject()->SetActive(false);
        for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
        popup->buttons.emplace_back(contact);
        // "Helpful" only closes the popup, just as "Close" does; the answer is not recorded.
        frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->Close(); });
        frame.buttons[1]->onClick.AddListener(popup, [popup] { popup->OnNotHelpful(); });
        frame.buttons[2]->onClick.AddListener(popup, [popup] { popup->Close(); });
        contact->onClick.AddListener(popup, [popup] { popup->OnContactUs(); });
    });
}

// The id is read when "Contact us" is pressed, so set it before then; a later change does not
// alter text already on screen.
void PopUpSupport::SetPlayer(const std::string& tvUid) {
    playerId = tvUid;
}

void PopUpSupport::OnNotHelpful() {
    markedUnhelpful = true;
    if (engine::GameObject* contact = contactButton.Get())
        contact->SetActive(true);
}

void PopUpSupport::OnContactUs() {
    // The hidden button already keeps players out; this test holds the same rule for a direct
    // call.
    if (!markedUnhelpful)
        return;
    if (engine::Text* answer = txtAnswer.Get())
        answer->set_text("Write to us from this page: your message goes to support with your player id " +
                         (playerId.empty() ? std::string("(not logged in)") : playerId) + " attached.");
}
