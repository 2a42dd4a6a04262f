#pragma once
// The full-screen input blocker. While it shows it catches every touch and blocks the back key;
// it stays until CloseLoadingBlocker. It also plays the level-enter animation between the lobby
// and the board: the level starts once both the animation has ended and the board is ready
// (LetsLevelStart), whichever comes last.
//
//   UILoadingBlocker::Instance()->ShowLoadingBlocker(true);   // invisible, no loading text
//   ... UILoadingBlocker::Instance()->CloseLoadingBlocker();
//
// A scene may place its own blocker and set the objects below; a blocker made on first use
// builds a plain one of its own (a canvas above the popups).
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/services/Singleton.h"
#include "framework/ui/AnimationEventCallback.h"

class UILoadingBlocker : public Singleton<UILoadingBlocker> {
public:
    // Whether the level about to be loaded is a hard level; the level code installs it (the
    // cross-scene store's level record). Without one every level is a normal level.
    static void SetHardLevelQuery(std::function<bool()> query);

    static constexpr int SortingOrder = 1000;
    static constexpr const char* IntroClip = "Intro";

    void ShowLoadingBlocker(bool bHideLoadingAnimation);
    void CloseLoadingBlocker();
    void ShowGameEnterEffect();
    void LetsLevelStart(std::function<void()> callback);
    // The normal level-enter animation is showing (the hard one is not looked at).
    bool IsEnterFX();
    bool IsShowing();

    engine::WeakRef<engine::Image> goBlocker;
    engine::WeakRef<engine::GameObject> goFX_LoadingText;
    engine::WeakRef<engine::GameObject> goFX_Intro;
    engine::WeakRef<engine::GameObject> goFX_Intro_hard;
    // True while no level-enter animation is running, so that a level reached without one (a
    // test start straight into the board) starts at once.
    bool IsGameStartEffectEnd = true;
    engine::WeakRef<AnimationEventCallback> animationCallback;
    std::function<void()> onEffectComplete;

private:
    void EnsureView();
    void OnIntroFinished();
    void CompleteEnter();
};
