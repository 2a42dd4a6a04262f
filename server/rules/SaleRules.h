#pragma once
// The sales the server runs from content/server/sales.json, each on the server's clock: the
// time-limited sale (its windows, the free box, two paid boxes that are sale packages of
// content/server/store_offers.json, and a bonus once all three are taken), the special offer's
// windows, and the Black Friday windows with their start level and product. The starter pack
// and the Black Friday package are granted by the store's product table like every purchase;
// this class only tells the device what they hold and when they are on.
//
// A player's sale state lives in its record's `state` under "sale": the window it belongs to,
// the boxes taken and whether the bonus was granted. A new window starts from nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/rules/ServerContent.h"
#include "server/store/PlayerStore.h"

namespace nestwell::server {

struct SaleWindow {
    std::string id;
    int64_t start = 0;  // Unix seconds, inclusive
    int64_t end = 0;    // Unix seconds, exclusive
};

class SaleRules {
public:
    using Grant = std::function<void(int32_t rewardId, int32_t count)>;

    explicit SaleRules(const ServerContent& content);
    const std::vector<std::string>& Problems() const { return _problems; }

    // The window of a list that holds `now`, if any.
    static std::optional<SaleWindow> OpenWindow(const std::vector<SaleWindow>& windows, int64_t now);

    // The login reply's sale records on the player's record: `ev_saleInfo` (the running sale
    // with the boxes this player took, or an empty record), `ev_starterPackInfo` and
    // `ev_blackFridayInfo` (what those packages hold, from the store's offers), and the special
    // offer's seconds left (`myInfo.spoRemainTime`, 0 once bought in its window).
    void FillLoginData(PlayerRecord& player, int64_t now) const;
    // The game info as the login sends it: Black Friday's switch (option 9) on while one of its
    // windows holds `now`, and its start level (option 10).
    nlohmann::json GameInfoAt(const nlohmann::json& gameInfo, int64_t now) const;

    // "/ev_sale/get_free": the free box's coins once per sale window, while it runs and the
    // player has reached its level. Answers the reply's `data` ({success}).
    bool GetFree(PlayerRecord& player, int64_t now, const Grant& grant) const;
    // "/ev_sale/get_extra_reward": the bonus once per window, after all three boxes were taken.
    // The reward granted, or none.
    std::optional<std::pair<int32_t, int32_t>> GetExtra(PlayerRecord& player, int64_t now,
                                                        const Grant& grant) const;
    // A granted store purchase: a box of the running sale is recorded as taken, the special
    // offer as bought for its window.
    void RecordPurchase(PlayerRecord& player, const std::string& productId, const std::string& kind,
                        int64_t now) const;

private:
    nlohmann::json SaleState(PlayerRecord& player, const SaleWindow& window) const;
    std::optional<nlohmann::json> PackageRow(const std::string& productId) const;
    std::vector<SaleWindow> ReadWindows(const nlohmann::json& parent, const std::string& where);

    const ServerContent& _content;
    std::vector<std::string> _problems;
    std::vector<SaleWindow> _saleWindows, _offerWindows, _blackFridayWindows;
    int32_t _saleUnlockLevel = 0;
    int32_t _salePlayCount = 0;
    std::string _saleGroup;
    int32_t _freePid = 0;
    int32_t _freeCoins = 0;
    std::vector<std::string> _paidBoxes;  // product ids
    int32_t _bonusId = 0;
    int32_t _bonusCount = 0;
    nlohmann::json _images = nlohmann::json::object();
    int32_t _blackFridayLevel = 0;
    std::string _blackFridayProduct;
};

}  // namespace nestwell::server
