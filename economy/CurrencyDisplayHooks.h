#pragma once
// How the economy's popups reach the currency display of the screen they open over (the lobby's
// main screen and top bar, which sit above this folder): raise the top bar in front of a popup,
// restore it, refresh its counts, play the coin, jewel and battery fly-ins. The lobby's screens install the
// real operations; until then each is a no-op, so a popup works in any scene.
#include <cstdint>
#include <functional>

#include "framework/services/Singleton.h"

class CurrencyDisplayHooks : public Singleton<CurrencyDisplayHooks> {
public:
    std::function<void()> topUIUpFront;
    std::function<void()> topUIRestore;
    std::function<void()> updateTopUIInfo;
    std::function<void()> showCoinEffect;
    // The jewel and battery fly-ins for an amount already added to the player record.
    std::function<void(int32_t)> playJewelObtainEffect;
    std::function<void(int32_t)> playBatteryObtainEffect;

    // Each runs the installed operation of the kept instance, or nothing.
    static void TopUI_UpFront() { Run(&CurrencyDisplayHooks::topUIUpFront); }
    static void TopUI_Restore() { Run(&CurrencyDisplayHooks::topUIRestore); }
    static void UpdateTopUIInfo() { Run(&CurrencyDisplayHooks::updateTopUIInfo); }
    static void ShowCoinEffect() { Run(&CurrencyDisplayHooks::showCoinEffect); }
    static void PlayJewelObtainEffect(int32_t amount) {
        Run(&CurrencyDisplayHooks::playJewelObtainEffect, amount);
    }
    static void PlayBatteryObtainEffect(int32_t amount) {
        Run(&CurrencyDisplayHooks::playBatteryObtainEffect, amount);
    }

private:
    template <class... A>
    static void Run(std::function<void(A...)> CurrencyDisplayHooks::*hook, A... args) {
        if (CurrencyDisplayHooks* hooks = Instance(); hooks && hooks->*hook)
            (hooks->*hook)(args...);
    }
};
