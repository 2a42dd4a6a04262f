#pragma once
// The sale's lobby button and the top bar's sale tag (one component, told apart by whether it has
// an icon picture): shown while the sale can be shown, with the countdown's seconds as
// "{0} Day", "hh:mm:ss" or "mm:ss", hidden at 0. A click opens the sale popup, or the
// connection-lost popup offline.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "framework/util/PartRef.h"

class DownloadTexture_Sale;
struct SalesContext;

class UISaleIcon : public engine::Component {
public:
    // Shows or hides the object; shown, the lobby button loads the sale's icon and takes the
    // countdown's button callback, the tag takes its tag callback.
    void SetSaleButton(bool show);
    void SetLeagueTimeText(int32_t seconds);
    void OnClickSaleIcon();

    VexaFramework::PartRef<engine::Text> timeText;
    VexaFramework::PartRef<DownloadTexture_Sale> iconImage;
    std::shared_ptr<SalesContext> context;
};
