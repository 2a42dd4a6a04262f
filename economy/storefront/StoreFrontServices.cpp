/*
 * Registers the store's popup templates and plugs the purchase manager into the payment manager's
 * store road. Without a PaymentManager the templates are still registered but the road is left
 * untouched, so that manager has to exist before Install runs.
 */
#include "economy/storefront/StoreFrontServices.h"

#include "economy/PaymentManager.h"
#include "economy/store/IAPManager.h"
#include "economy/storefront/PopUpIngameItemShop.h"
#include "economy/storefront/PopUpNotEnoughCoin.h"
#include "economy/storefront/PopUpProductStore.h"

void StoreFrontServices::RegisterTemplates() {
    PopUpProductStore::RegisterTemplate();
    PopUpIngameItemShop::RegisterTemplate();
    PopUpNotEnoughCoin::RegisterTemplate();
}

void StoreFrontServices::Install() {
    RegisterTemplates();
    PaymentManager* payment = PaymentManager::Instance();
    if (!payment)
        return;
    PaymentManager::StoreRoad& road = payment->storeRoad;
    road.isPurchaseReady = [] {
        // Looked up on each call rather than captured, so the manager may appear after Install;
        // until then the answer is false.
        IAPManager* iap = IAPManager::Instance();
        return iap && iap->IsReady();
    };
    road.initPurchase = [] {
        if (IAPManager* iap = IAPManager::Instance())
            iap->Initialize();
    };
}
