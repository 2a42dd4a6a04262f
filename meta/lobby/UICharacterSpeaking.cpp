/*
 * Presents one cutscene line at a time and moves its balloon and portrait between full size and
 * the scales remembered as hidden. SetInfo fills in the name, text, side and sprite, then starts a
 * pop-in whose closing callback sets isAbleToSkip, the flag the cutscene player checks before it
 * asks for another line. The portrait atlas comes asynchronously from an asset bundle, so a line
 * can appear before it and then keeps the sprite the image already has. Callbacks hold weak
 * references because a load or a tween can outlast the object.
 */
#include "meta/lobby/UICharacterSpeaking.h"

#include "data/bundles/AssetBundleDataManager.h"
#include "data/bundles/EpisodeSpriteAtlas.h"
#include "data/bundles/LocalizationText.h"
#include "engine/core/GameObject.h"
#include "engine/io/AssetBundle.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using AssetBundleManager::AssetBundleDataManager;

void UICharacterSpeaking::Awake() {
    UIObjectWithEffectBase::Awake();
    RememberDefaultScales();
    LoadCharacterAtlas();
}

// A reference that is not wired leaves its default untouched. The scales are read as they stand,
// so a call while a line is displayed would make full size the target of the close animation.
void UICharacterSpeaking::RememberDefaultScales() {
    if (engine::GameObject* balloon = tweenTextBaloon.Get())
        defaultTextBaloonScale = balloon->transform().localScale();
    if (engine::GameObject* character = tweenCharacter.Get())
        defaultCharacterScale = character->transform().localScale();
}

void UICharacterSpeaking::LoadCharacterAtlas() {
    if (!AssetBundleDataManager::HasInstance())
        return;
    const char* name = AssetBundleDataManager::CutsceneCharacterAtlas;
    engine::WeakRef<UICharacterSpeaking> self = this;
    AssetBundleDataManager::Instance()->GetAssetBundle(
        name,
        [self](float p) {
            if (UICharacterSpeaking* s = self.Get())
                s->OnProgress(p);
        },
        [self, name](AssetBundleManager::BundlePtr bundle) {
            UICharacterSpeaking* s = self.Get();
            if (!s || !bundle)
                return;
            const std::string entry = std::string(name) + ".json";
            auto json = bundle->GetJson(entry);
            if (!json.ok())
                return;
            // An exception from parsing is logged here instead of leaving the bundle callback, and
            // characterAtlas keeps its earlier value.
            try {
                s->characterAtlas =
                    EpisodeSpriteAtlas::FromJson(name, json.value(), bundle->name() + "/" + entry);
            } catch (const std::exception& e) {
                s->myLog.LogError(e.what());
            }
        },
        0);
}

void UICharacterSpeaking::OnProgress(float fProgress) {
    myLog.Log("portrait atlas {0}", fProgress);
}

void UICharacterSpeaking::SetInfo(const CutsceneScript& info) {
    isAbleToSkip = false;
    gameObject()->SetActive(true);
    if (engine::Text* name = speakerName.Get())
        name->set_text(info.characterName);
    if (engine::Text* text = messageText.Get())
        text->set_text(LocalizationText::GetText(info.textKey));
    // Speakers on the right keep the balloon as drawn; on the left it is mirrored.
    const bool right = info.pos == 2;
    if (engine::RectTransform* bg = messageBG.Get())
        bg->transform()->set_localEulerAngles({0, right ? 0.f : 180.f, 0});
    if (engine::Image* portrait = characterImage.Get()) {
        // The right side uses the negated left position: the default {-700, 0, 0} becomes x = 700.
        const engine::Vector3 p =
            right ? engine::Vector3{-characterLeftPos.x, -characterLeftPos.y, -characterLeftPos.z}
                  : characterLeftPos;
        portrait->transform()->set_localPosition(p);
        if (characterAtlas) {
            if (auto sprite = characterAtlas->GetSprite("character_" + info.characterType)) {
                portrait->sprite = *sprite;
                portrait->SetNativeSize();
            }
        }
    }
    // A pop-in left over from an earlier line must not unlock skipping for this one.
    inSequence.Kill();
    inSequence = engine::Tweens::CreateSequence();
    if (engine::GameObject* balloon = tweenTextBaloon.Get())
        inSequence.Append(engine::Tweens::Scale(&balloon->transform(), engine::Vector3{1, 1, 1}, 0.2f));
    if (engine::GameObject* character = tweenCharacter.Get())
        inSequence.Append(engine::Tweens::Scale(&character->transform(), 1.f, 0.2f));
    engine::WeakRef<UICharacterSpeaking> self = this;
    // The two tweens run in turn, so the flag is set after 0.2 + 0.2 = 0.4 s when both objects
    // exist.
    inSequence.AppendCallback([self] {
        if (UICharacterSpeaking* s = self.Get())
            s->isAbleToSkip = true;
    });
    inSequence.SetTarget(this);
}

void UICharacterSpeaking::UIOpen() {
    UIObjectWithEffectBase::UIOpen();
}

void UICharacterSpeaking::UIClose() {
    UIObjectWithEffectBase::UIClose();
    isAbleToSkip = false;
}

// SetInfo plays the pop-in for each line, so nothing is animated here and the argument is not
// called.
void UICharacterSpeaking::PlayOpenAnimation(std::function<void()>) {}

void UICharacterSpeaking::PlayCloseAnimation(std::function<void()> endAnimation) {
    inSequence.Kill();
    engine::Sequence out = engine::Tweens::CreateSequence();
    if (engine::GameObject* balloon = tweenTextBaloon.Get())
        out.Append(engine::Tweens::Scale(&balloon->transform(), defaultTextBaloonScale, 0.2f));
    if (engine::GameObject* character = tweenCharacter.Get())
        out.Append(engine::Tweens::Scale(&character->transform(), defaultCharacterScale, 0.2f));
    engine::WeakRef<UICharacterSpeaking> self = this;
    out.AppendCallback([self, endAnimation = std::move(endAnimation)] {
        if (UICharacterSpeaking* s = self.Get())
            s->gameObject()->SetActive(false);
        // Outside the check above, so the caller's continuation does not depend on this object
        // being alive.
        if (endAnimation)
            endAnimation();
    });
    out.SetTarget(this);
}
