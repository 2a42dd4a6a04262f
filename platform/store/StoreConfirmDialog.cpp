/*
 * Asks the player to confirm a purchase by opening the shared StandInDialog with two buttons that
 * feed one answer callback.
 */
#include "platform/store/StoreConfirmDialog.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "platform/StandInDialog.h"

namespace platform {

namespace {

constexpr const char* kName = "StoreConfirmDialog";

}  // namespace

// StandInDialog may be showing a different dialog, so the name is compared; null doesn't mean that
// the screen is free.
engine::GameObject* StoreConfirmDialog::Current() {
    engine::GameObject* open = StandInDialog::Current();
    return open && open->name() == kName ? open : nullptr;
}

void StoreConfirmDialog::Show(const StoreProduct& product, std::function<void(bool)> answer) {
    // Each button answers once: the dialog closes before its action runs.
    auto once = std::make_shared<std::function<void(bool)>>(std::move(answer));
    // The lambda is copied into both buttons, and the shared_ptr makes the copies refer to the
    // same callback. An empty answer is skipped.
    auto finish = [once](bool buy) {
        if (auto fn = std::move(*once))
            fn(buy);
    };
    StandInDialog::Show(kName, "Platform store", {product.title, product.priceText},
                        {{.name = "Cancel",
                          .label = "Cancel",
                          .color = engine::Color(0.35f, 0.35f, 0.40f, 1),
                          .onClick = [finish] { finish(false); }},
                         {.name = "Buy",
                          .label = "Buy",
                          .color = engine::Color(0.20f, 0.55f, 0.30f, 1),
                          .onClick = [finish] { finish(true); }}},
                        true);
}

}  // namespace platform
