#pragma once
// A page-turn look at the blueprint: the front page glides to the centre over 2 s, and the back
// page, its mask and the shading along the fold follow the page's corner each frame; the effect
// closes by itself after 4 s or by the close button, gliding back over 1 s.
#include <optional>
#include <string>

#include "engine/core/Disposable.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/ui/UIObjectBase.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class UIBluePrintEffect : public UIObjectBase {
public:
    static constexpr float OpenTweenTime = 2.0f;
    static constexpr float CloseTweenTime = 1.0f;
    static constexpr float AutoCloseTime = 4.0f;

    void Start() override;
    void LateUpdate() override;
    void UIOpen() override;
    void UIClose() override;
    void SetImage(const std::string& sprite);
    // The fold's geometry for the front page where it is now.
    void PlaceFold();

    engine::WeakRef<engine::GameObject> goBlocker;
    engine::WeakRef<engine::GameObject> _Front, _Back, _GradOutter, _BackMask;
    engine::WeakRef<engine::Image> imageBack, imageFront;
    engine::Vector3 _originPos;

private:
    std::optional<engine::Disposable> _autoClose;
};
