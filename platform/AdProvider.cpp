/*
 * Builds the signed record of a completed rewarded view from the stored key, placement and player,
 * which therefore have to be set before the view completes. Without a key or a random view id it
 * returns nothing.
 */
#include "platform/AdProvider.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/io/Hmac.h"

namespace platform {

std::optional<SignedAdView> AdProvider::SignCompletedView(const std::string& adUnitId) const {
    if (viewKey_.empty())
        return std::nullopt;
    auto viewId = engine::Hmac::RandomHex(16);
    if (!viewId)
        return std::nullopt;
    nlohmann::ordered_json record = {{"viewId", viewId.value()},
                                     {"player", player_},
                                     {"placement", placement_},
                                     {"adUnit", adUnitId},
                                     {"time", static_cast<int64_t>(std::time(nullptr))}};
    SignedAdView view;
    // The signature covers these exact bytes, so parsing and dumping the record again could break
    // the match.
    view.data = record.dump();
    view.signature = engine::Hmac::Sha256Hex(viewKey_, view.data);
    return view;
}

}  // namespace platform
