#pragma once
// The order that every rewarded-video offer follows once its placement limit has been tested:
// offline, the connection-lost popup (when asked) and false; a video ready, the request; none
// ready, the failed-load event and the wait popup with the same tag and handler. The handler
// hears once: true only when the reward was earned. Counting the view, telling the server and
// granting stay with the offer's handler.
#include <functional>

#include "services/AdEnums.h"

class RewardADOffer {
public:
    static void Request(Enum_AD_Type adType, std::function<void(bool)> onResult,
                        bool showNetworkErrorWhenOffline = true);
};
