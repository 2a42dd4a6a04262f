/*
 * Packs a paid purchase for the game; the receipt embeds the signed record as an escaped JSON
 * string, so parsing returns exactly the signed text.
 */
#include "platform/store/IAPResults.h"

#include <nlohmann/json.hpp>

namespace platform {

PlayStoreIAPSuccessInfo::PlayStoreIAPSuccessInfo(StoreProduct product, StorePurchase args)
    : product_(std::move(product)), args_(std::move(args)) {}

std::string PlayStoreIAPSuccessInfo::GetReceipt() const {
    nlohmann::ordered_json receipt = {{"purchase_data", args_.purchaseData},
                                      {"data_signature", args_.signature}};
    return receipt.dump();
}

}  // namespace platform
