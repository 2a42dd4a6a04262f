/*
 * Builds the cross promotion popup from a registered template and drives it. The template creates
 * an empty banner and link and wires the two buttons; Start later fills both from the promotion
 * service. OnOpen reports the click, tries the link and closes the popup.
 */
#include "services/outside/Vx_CrossPromotionPopup.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"
#include "framework/services/TLog.h"
#include "platform/UrlOpener.h"
#include "services/AppEventForAppsFlyer.h"

using Vx_CrossPromotion::Vx_CrossPromotionBase;

void Vx_CrossPromotionPopup::RegisterTemplate() {
    // Makes repeated calls harmless: the template is registered at the first one.
    if (engine::World::HasTemplate(NAME))
        return;
    engine::World::RegisterTemplate(NAME, [](engine::GameObject& root) {
        using namespace VexaFramework::Popup;
        PopupFrame frame = BuildPopupFrame(root, {.title = "Try our new game!",
                                                  .message = "",
                                                  .buttons = {"Open", "Close"},
                                                  .panelSize = {1100, 740}});
        auto* popup = root.AddComponent<Vx_CrossPromotionPopup>();
        // It comes down from two screen heights above.
        popup->startPos = {0, 2 * 1080.f, 1};
        popup->bannerImage = BuildImage(*frame.panel, "Banner", "", {0, 75}, {720, 360}, {1, 1, 1, 1});
        popup->txtLink =
            BuildText(*frame.panel, "Link", "", {0, -140}, {1040, 50}, 20, {0.3f, 0.25f, 0.2f, 1});
        for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
        // The indexes follow the order of the titles given to BuildPopupFrame: 0 is "Open" and 1
        // is "Close". Reordering the titles means reordering these lines.
        frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->OnOpen(); });
        frame.buttons[1]->onClick.AddListener(popup, [popup] { popup->Close(); });
    });
}

void Vx_CrossPromotionPopup::Start() {
    std::string banner;
    if (Vx_CrossPromotionBase* service = Vx_CrossPromotionBase::Instance())
        banner = service->GetCrossPromotionImage(Vx_CrossPromotionBase::bannerImageFileName, targetStoreURL);
    // Without a service the name stays empty as well, so both cases log the error and leave the
    // banner without its picture, while the link is still filled in below.
    if (banner.empty())
        VexaFramework::TLog("Vx_CrossPromotionPopup", true).LogError("Banner image is not ready !!! ");
    else if (engine::Image* image = bannerImage.Get())
        image->sprite = std::string("downloaded/") + Vx_CrossPromotionBase::bannerImageFileName;
    if (engine::Text* link = txtLink.Get())
        link->set_text(targetStoreURL);
}

bool Vx_CrossPromotionPopup::OnOpen() {
    // Reported before the link is tried, so a click counts even when the opener refuses the
    // address.
    AppEventForAppsFlyer::SendCrossPromotionEvent(Vx_CrossPromotion::ClickEventOf(callerType));
    const bool opened = gameObject()->world()->GetService<platform::UrlOpener>()->OpenURL(targetStoreURL);
    Close();
    return opened;
}
