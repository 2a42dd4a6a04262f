/*
 * Builds the offer wall's two popups from code and opens them through the popup manager. Each
 * class registers a builder under its template name, and its Open makes sure of that registration,
 * shows the popup named by the library's slot and then hands over the context. The context's
 * callbacks are how a popup reaches the wall and the jewel effect, and they may be empty. The
 * reward popup keeps its jewel count until it closes, because the closing step passes it to the
 * effect.
 */
#include "services/offerwall/OfferwallPopups.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"

namespace {

using namespace VexaFramework::Popup;

constexpr int64_t kClickFrames = 5;

// The slide-in start, one and a half screen heights up: a height of 1920 gives 2880. When the
// screen reports no height, 1080 stands in and gives 1620, so the popup still starts off centre.
engine::Vector3 AboveScreen() {
    const float height = static_cast<float>(engine::Screen::height());
    return {0, 1.5f * (height > 0 ? height : 1080.f), 0};
}

void BuildReward(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(
        root, {.title = "Offer wall", .message = "", .buttons = {"OK"}, .panelSize = {900, 560}});
    auto* popup = root.AddComponent<PopUpOffersReward>();
    popup->startPos = AboveScreen();
    BuildText(*frame.panel, "Thanks", "Thank you for completing the offer!", {0, 110}, {820, 70}, 40,
              {0.20f, 0.16f, 0.14f, 1});
    BuildImage(*frame.panel, "JewelIcon", "icon_jewel", {-90, 10}, {110, 110}, {0.35f, 0.75f, 0.95f, 1});
    popup->txtJewelCount = BuildText(*frame.panel, "txtJewelCount", "0", {60, 10}, {240, 110}, 72,
                                     {0.20f, 0.16f, 0.14f, 1}, engine::TextAnchor::MiddleLeft);
    // The popup gets its own list of the frame's buttons; the click listener is added separately.
    for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
    frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->Close(); });
}

void BuildSuggest(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(
        root, {.title = "Free Jewels", .message = "", .buttons = {"Close"}, .panelSize = {900, 560}});
    BuildText(*frame.panel, "Text", "Complete offers of our partners and earn jewels.", {0, 110}, {820, 70},
              38, {0.20f, 0.16f, 0.14f, 1});
    auto* popup = root.AddComponent<PopUpOfferwallSuggest>();
    popup->startPos = AboveScreen();
    engine::Button* wall = BuildLabelButton(*frame.panel, "btnOfferwall", "See offers", {0, -40}, {380, 120},
                                            {0.30f, 0.62f, 0.35f, 1});
    popup->btnOfferwall = wall;
    wall->onClick.AddListener(popup, [popup] { popup->OnClickShowOfferWall(); });
    popup->buttons.emplace_back(wall);
    for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
    frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->Close(); });
}

// The slot is a pointer to a member of the library, so one function serves both popups. A missing
// library or manager gives nullptr, which callers must check.
template <class T>
T* ShowFromLibrary(std::string PopupLibrary::*slot) {
    PopupLibrary* library = PopupLibrary::Instance();
    PopupManager* manager = PopupManager::Instance();
    return library && manager ? manager->ShowPopup<T>(library->*slot) : nullptr;
}

}  // namespace

void PopUpOffersReward::RegisterTemplate() {
    if (!engine::World::HasTemplate(TemplateName))
        engine::World::RegisterTemplate(TemplateName, BuildReward);
}

PopUpOffersReward* PopUpOffersReward::Open(int32_t count, OfferwallPopupContext popupContext) {
    RegisterTemplate();
    auto* popup = ShowFromLibrary<PopUpOffersReward>(&PopupLibrary::PopUpOfferwallReward);
    if (!popup)
        return nullptr;
    // The context arrives only after ShowPopup has returned, so code that runs during the show
    // still sees an empty one.
    popup->context = std::move(popupContext);
    popup->SetReward(count);
    return popup;
}

// The count is stored even when the text is gone, since OnPopupClosed needs it.
void PopUpOffersReward::SetReward(int32_t count) {
    jewelCount = count;
    if (engine::Text* text = txtJewelCount.Get())
        text->set_text(std::to_string(count));
}

void PopUpOffersReward::OnPopupClosed() {
    SimplePopup::OnPopupClosed();
    // An empty std::function throws when called, hence the test.
    if (context.playJewelObtainEffect)
        context.playJewelObtainEffect(jewelCount);
}

void PopUpOfferwallSuggest::RegisterTemplate() {
    if (!engine::World::HasTemplate(TemplateName))
        engine::World::RegisterTemplate(TemplateName, BuildSuggest);
}

PopUpOfferwallSuggest* PopUpOfferwallSuggest::Open(OfferwallPopupContext popupContext) {
    RegisterTemplate();
    auto* popup = ShowFromLibrary<PopUpOfferwallSuggest>(&PopupLibrary::PopUpOfferwallSuggest);
    if (popup)
        popup->context = std::move(popupContext);
    return popup;
}

void PopUpOfferwallSuggest::OnClickShowOfferWall() {
    const int64_t frame = engine::Time::frameCount();
    // With a click accepted at frame 200, one at 203 is dropped (3 < 5) and one at 205 passes. The
    // initial -100 lets a click at frame 0 through.
    if (frame - lastClickFrame_ < kClickFrames)
        return;
    lastClickFrame_ = frame;
    if (context.showOfferWall)
        context.showOfferWall();
    Close();
}
