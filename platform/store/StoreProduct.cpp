/*
 * Translates the two failure enums to text and back, each through one table read in both
 * directions. A lookup takes the first matching row; with no match, ToString answers "Unknown" and
 * the parsers answer nullopt, so a caller can tell a foreign name from a real reason.
 */
#include "platform/store/StoreProduct.h"

#include <array>
#include <utility>

namespace platform {

namespace {

constexpr std::array<std::pair<InitializationFailureReason, const char*>, 3> kInitNames = {{
    {InitializationFailureReason::PurchasingUnavailable, "PurchasingUnavailable"},
    {InitializationFailureReason::NoProductsAvailable, "NoProductsAvailable"},
    {InitializationFailureReason::AppNotKnown, "AppNotKnown"},
}};

// The size is written by hand, so a new reason needs a row here and a larger number. A size above
// the row count would leave a null name for the parser to compare with.
constexpr std::array<std::pair<PurchaseFailureReason, const char*>, 9> kPurchaseNames = {{
    {PurchaseFailureReason::PurchasingUnavailable, "PurchasingUnavailable"},
    {PurchaseFailureReason::ExistingPurchasePending, "ExistingPurchasePending"},
    {PurchaseFailureReason::ProductUnavailable, "ProductUnavailable"},
    {PurchaseFailureReason::SignatureInvalid, "SignatureInvalid"},
    {PurchaseFailureReason::UserCancelled, "UserCancelled"},
    {PurchaseFailureReason::PaymentDeclined, "PaymentDeclined"},
    {PurchaseFailureReason::DuplicateTransaction, "DuplicateTransaction"},
    {PurchaseFailureReason::PaymentPending, "PaymentPending"},
    {PurchaseFailureReason::Unknown, "Unknown"},
}};

}  // namespace

std::string ToString(InitializationFailureReason reason) {
    for (const auto& [value, name] : kInitNames)
        if (value == reason)
            return name;
    // This fallback has no row in kInitNames, so the text does not parse back to an initialisation
    // reason.
    return "Unknown";
}

std::string ToString(PurchaseFailureReason reason) {
    for (const auto& [value, name] : kPurchaseNames)
        if (value == reason)
            return name;
    return "Unknown";
}

std::optional<InitializationFailureReason> ParseInitializationFailureReason(const std::string& name) {
    for (const auto& [value, text] : kInitNames)
        if (name == text)
            return value;
    return std::nullopt;
}

std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(const std::string& name) {
    // Compares the text exactly, case included: "UserCancelled" parses, "usercancelled" gives
    // nullopt.
    for (const auto& [value, text] : kPurchaseNames)
        if (name == text)
            return value;
    return std::nullopt;
}

}  // namespace platform
