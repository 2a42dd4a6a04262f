#pragma once
// How the economy's popups reach the currency display of the screen they open over (the lobby's
// main screen and top bar, which sit above this folder): raise the top bar in front of a popup,
// restore it, refresh its counts, play the coin fly-in. The lobby's screens install the real
// operations; until then each is a no-op, so a popup works in any scene.
#include <functional>

#include "framework/services/Singleton.h"

class CurrencyDisplayHooks : public Singleton<CurrencyDisplayHooks> {
public:
    std::function<void()> topUIUpFront;
    std::function<void()> topUIRestore;
    std::function<void()> updateTopUIInfo;
    std::function<void()> showCoinEffect;

    // Each runs the installed operation of the kept instance, or nothing.
    static void TopUI_UpFront() { Run(&CurrencyDisplayHooks::topUIUpFront); }
    static void TopUI_Restore() { Run(&CurrencyDisplayHooks::topUIRestore); }
    static void UpdateTopUIInfo() { Run(&CurrencyDisplayHooks::updateTopUIInfo); }
    static void ShowCoinEffect() { Run(&CurrencyDisplayHooks::showCoinEffect); }

private:
    static void Run(std::function<void()> CurrencyDisplayHooks::*hook) {
        if (CurrencyDisplayHooks* hooks = Instance(); hooks && hooks->*hook)
            (hooks->*hook)();
    }
};
