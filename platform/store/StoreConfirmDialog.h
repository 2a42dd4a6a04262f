#pragma once
// The platform store's purchase dialog in the window: the product's title and localised price
// with "Buy" and "Cancel", a stand-in dialog (StandInDialog) above every popup. The answer (true for Buy)
// comes once; closing the game with the dialog open answers nothing, and the store keeps no purchase.
#include <functional>

#include "platform/store/StoreProduct.h"

namespace engine {
class GameObject;
}

namespace platform {

class StoreConfirmDialog {
public:
    static void Show(const StoreProduct& product, std::function<void(bool)> answer);
    // The dialog on screen now, or nullptr; tests press its buttons by name ("Buy", "Cancel").
    static engine::GameObject* Current();
};

}  // namespace platform
