/*
 * Checks the signature over the raw text before parsing it, so unsigned JSON is never read. The
 * result names the player but is not compared with anyone here; that is left to the caller.
 */
#include "server/rules/StoreReceipts.h"

#include <nlohmann/json.hpp>

#include "engine/io/Hmac.h"

namespace nestwell::server {

ReceiptCheck StoreReceipts::Check(const std::string& purchaseData, const std::string& signature) const {
    ReceiptCheck check;
    if (_key.empty()) {
        check.refusal = "no_key";
        return check;
    }
    if (signature.size() != 64 ||
        !engine::Hmac::Equal(engine::Hmac::Sha256Hex(_key, purchaseData), signature)) {
        check.refusal = "bad_signature";
        return check;
    }
    // Parsing without exceptions turns broken JSON into a non-object, so the fields stay empty and
    // it ends as "bad_record". A missing purchaseTime is no refusal and stays 0.
    auto record = nlohmann::json::parse(purchaseData, nullptr, false);
    auto text = [&](const char* name) -> std::string {
        return record.is_object() && record.contains(name) && record[name].is_string()
                   ? record[name].get<std::string>()
                   : std::string();
    };
    check.orderId = text("orderId");
    check.productId = text("productId");
    check.player = text("player");
    if (record.is_object() && record.contains("purchaseTime") && record["purchaseTime"].is_number_integer())
        check.purchaseTime = record["purchaseTime"].get<int64_t>();
    if (check.orderId.empty() || check.orderId.size() > 64 || check.productId.empty() || check.player.empty())
        check.refusal = "bad_record";
    return check;
}

}  // namespace nestwell::server
