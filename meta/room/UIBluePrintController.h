#pragma once
// The blueprint of an episode, shown by a fold: the picture unfolds, stays a moment and folds
// away; then the kept completion runs. A request while one plays is dropped (its completion is
// never called).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class UIBluePrintController : public engine::Component {
public:
    static constexpr float FoldSeconds = 0.6f;
    static constexpr float ShowSeconds = 2.0f;

    // Builds the controller with its (hidden) picture under `parent`.
    static UIBluePrintController* Build(engine::GameObject& parent);

    void ShowBluePrintImage(const std::string& texture, std::function<void()> completion);
    // The end of the fold.
    void OnCompleteFold();
    bool IsPlaying() const { return isPlaying; }

    engine::WeakRef<engine::Image> imageFront;
    std::function<void()> onCloseComplete;
    bool isPlaying = false;
};
