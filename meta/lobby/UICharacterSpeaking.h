#pragma once
// One line of a cutscene: the speaker's portrait on the left or right, the name and the translated
// text in a speech balloon that pops in (balloon, then portrait, 0.2 s each). The next line may be
// asked for only once the pop-in has finished (`isAbleToSkip`).
#include <memory>

#include "data/episodes/CutsceneDataContainer.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Tween.h"
#include "framework/ui/UIObjectWithEffectBase.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
class EpisodeSpriteAtlas;

class UICharacterSpeaking : public UIObjectWithEffectBase {
public:
    // Remembers the hidden scales and starts loading the portrait atlas.
    void Awake() override;

    void SetInfo(const CutsceneScript& info);
    void UIOpen() override;
    void UIClose() override;
    void PlayOpenAnimation(std::function<void()> endAnimation) override;
    void PlayCloseAnimation(std::function<void()> endAnimation) override;
    void OnProgress(float fProgress);
    // Takes the balloon's and the portrait's present scales as the hidden ones (the builder calls
    // it once the two are wired).
    void RememberDefaultScales();

    engine::WeakRef<engine::RectTransform> messageBG;
    engine::WeakRef<engine::Text> speakerName;
    engine::WeakRef<engine::Text> messageText;
    engine::WeakRef<engine::Image> characterImage;
    engine::WeakRef<engine::GameObject> tweenTextBaloon;
    engine::WeakRef<engine::GameObject> tweenCharacter;
    std::shared_ptr<const EpisodeSpriteAtlas> vipCharacterAtlas;
    std::shared_ptr<const EpisodeSpriteAtlas> characterAtlas;
    engine::Sequence inSequence;
    engine::Vector3 defaultTextBaloonScale;
    engine::Vector3 defaultCharacterScale;
    engine::Vector3 characterLeftPos{-700, 0, 0};
    bool isAbleToSkip = false;

private:
    void LoadCharacterAtlas();
};
