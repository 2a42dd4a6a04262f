#pragma once
// Puts the store's popups on their roads once at start: every popup template of the store
// ("PopUpJewelStore", "PopUpItemStore", "PopUpNotEnoughCoin"), and the purchase facade's readiness
// and initialisation on PaymentManager's store road, so that every jewel or battery shortage and
// the top bar's store button open the store (or, with the store not ready, the connection-lost
// popup and a new initialisation).
class StoreFrontServices {
public:
    static void RegisterTemplates();
    static void Install();
};
