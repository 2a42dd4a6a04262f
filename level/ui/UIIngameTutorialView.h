#pragma once
// The in-level tutorial's view: a text panel beside an anchor cell, a hand moving between the two
// cells to swap, an arrow over the first item button, the shown cells lifted above the dim layer
// and a tap-to-skip hint two seconds into a message step. Every part is optional (a scene without
// the part's art shows the rest); the hand, the arrow and the panel live in board coordinates.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Tween.h"
#include "level/flow/TutorialIngameRow.h"

class TileSlot;
namespace engine {
class GameObject;
class Text;
}  // namespace engine

class UIIngameTutorialView : public engine::Component {
public:
    static constexpr float FINGER_PASS = 1.0f;
    static constexpr float TAP_TO_SKIP_DELAY = 2.0f;
    // Canvas units from the bottom edge to the centres of the text panel and of "Tap to continue".
    static constexpr float PANEL_ABOVE_BOTTOM = 190;
    static constexpr float TAP_TEXT_ABOVE_BOTTOM = 45;
    static inline const engine::Vector3 FINGER_OFFSET{0.2f, -0.5f, 0};

    engine::WeakRef<engine::GameObject> finger, arrow, txtDescPanel, touchToSkipText;
    // The screen-wide tap area of message steps (off during action steps, so the swap reaches
    // the board).
    engine::WeakRef<engine::GameObject> tapArea;
    std::vector<engine::WeakRef<engine::GameObject>> uiHardItems;
    engine::WeakRef<engine::Text> txtDesc;
    // The localised text of a key; the key itself when unset.
    std::function<std::string(const std::string&)> textOf;
    // A tap on the tap area (wired by the scene to the manager's Touch).
    std::function<void()> onTouch;

    TutorialIngameData currentData;
    engine::Disposable tapToSkipTimer;
    engine::Sequence _fingerTweenSequence;
    engine::Disposable _fingerLoop;
    std::vector<TileSlot*> floatedTiles;

    // The view of the board scene under `parent`, hidden: hand and arrow in board coordinates, the
    // text panel, the tap area and the tap-to-skip hint on a canvas of its own.
    static UIIngameTutorialView* Create(engine::GameObject* parent);

    void Show(const TutorialIngameData& row);
    void Touch();
    void CompleteCurrentTutorial(bool isWaitWhileDrop);

    void ReplaceScriptPanel();
    void PlayFinger();
    void PlayArrow();
    void PlayTapToSkip();
    void FloatingTargetTiles();
    void SetDescription();
    // The finger cells of the row on show (none for an empty list).
    std::vector<TileSlot*> GetFingerTargetTiles() const;
    void ChangeFloatedTilesReturn();

    void OnDestroy() override;

private:
    void StopFinger();
    static std::vector<TileSlot*> CellsOf(const std::string& positions);
};
