#pragma once
// The banner popup of the cross promotion: the stored banner, the promoted game's store link and
// an "Open" button that reports the click of the place that opened it and opens the link through
// the URL opener (refused unless https or a store address), then closes. It slides in from two
// screen heights above; its buttons work once it has landed.
#include <string>

#include "engine/core/Object.h"
#include "framework/popups/DefaultPopup.h"
#include "services/outside/CrossPromotion.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

class Vx_CrossPromotionPopup : public DefaultPopup {
public:
    static constexpr const char* NAME = "CrossPromotionPopup";
    static void RegisterTemplate();

    void Start() override;
    void SetValueFromWhere(Vx_CrossPromotion::CrossPromotionType type) { callerType = type; }
    // True when the link was opened.
    bool OnOpen();

    std::string targetStoreURL;
    Vx_CrossPromotion::CrossPromotionType callerType = Vx_CrossPromotion::CrossPromotionType::LobbyIcon;
    engine::WeakRef<engine::Image> bannerImage;
    engine::WeakRef<engine::Text> txtLink;
};
