#pragma once
// The cutscene player of the decoration screens: two letterbox bars slide over the room (1 s), the
// lines show one tap at a time, the bars slide away after the last line was tapped, and then one
// queued continuation runs. A continuation belongs to the screen that queued it: it is dropped
// unrun when that screen is gone.
//
//   cutscene->SetCutSceneInfo(episodeData->cutscenePrologue);
//   cutscene->UIOpen();
//   cutscene->AddNextOrPlay({this, "OnPrologueEnd", [this] { ... }});
#include <deque>

#include "data/episodes/CutsceneDataContainer.h"
#include "engine/core/Object.h"
#include "engine/render/Tween.h"
#include "framework/events/Delegate.h"
#include "framework/ui/UIObjectBase.h"
#include "meta/lobby/LobbyContext.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine
class UICharacterSpeaking;

class UICutscene : public UIObjectBase {
public:
    using NextAction = VexaFramework::Delegate<void()>;
    static constexpr int CoverMoveSize = 150;

    // Builds the hidden player (blocker, bars, tap hint, line display) under `parent`.
    static UICutscene* Build(engine::GameObject& parent);

    void SetCutSceneInfo(const CutsceneDataContainer& info) { cutsceneInfo = info; }
    // Plays cutsceneInfo from its first line.
    void UIOpen() override;
    void UIClose() override;
    // While a cutscene plays the action waits for its close (false); otherwise it runs now (true).
    bool AddNextOrPlay(NextAction nextAction);
    // A tap on the cutscene.
    void OnClick();
    void ShowCharacterSpeaking();
    void OnCompleteBlockerTween();
    bool IsPlaying() const { return isPlaying; }
    bool IsSlidingIn() const { return inSequence.IsActive(); }
    size_t QueuedCount() const { return nextActionQueue.size(); }

    engine::WeakRef<engine::Image> blocker;
    engine::WeakRef<engine::GameObject> topBlocker;
    engine::WeakRef<engine::GameObject> bottomBlocker;
    engine::WeakRef<engine::GameObject> tapAnywhereText;
    engine::WeakRef<UICharacterSpeaking> uiCharacterSpeaking;
    engine::Sequence inSequence;
    CutsceneDataContainer cutsceneInfo;
    int nCurrentCutsceneIdx = 0;
    bool isPlaying = false;
    std::deque<NextAction> nextActionQueue;
    bool isClosing = false;

    // The lobby this object is part of, handed in by whoever sets it up.
    LobbyContextRef lobby;

private:
    void OnBarsAway();
};
