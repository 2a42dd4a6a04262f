/*
 * Slides a party-time character into a popup in place of its usual one, with one animation trigger
 * for the way in and another on arrival. Both announcing methods first Reset to the hidden start
 * state, then take the step from ContentsData and hand a trigger name and a sound to Play. With
 * nothing to announce they answer false and leave the usual character showing. The arrival work
 * runs later, from the tween's completion and a coroutine, so both hold weak references and check
 * them.
 */
#include "economy/partytime/FX_PartyTimeCharacter.h"

#include "economy/live/ContentsData.h"
#include "engine/core/Routine.h"
#include "engine/io/Audio.h"
#include "engine/render/Animator.h"
#include "engine/render/Ease.h"
#include "engine/render/Tweens.h"
#include "framework/popups/PopupLayout.h"

namespace {

// The arrival's clip, one frame after the start clip's.
engine::Routine TriggerNextFrame(engine::WeakRef<engine::Animator> animator, std::string trigger) {
    co_await engine::WaitFrames(1);
    if (engine::Animator* a = animator.Get())
        a->SetTrigger(trigger);
}

}  // namespace

FX_PartyTimeCharacter* FX_PartyTimeCharacter::Build(engine::GameObject& parent,
                                                    engine::GameObject* oldCharacter) {
    engine::GameObject* holder = engine::GameObject::Create("FX_PartyTimeCharacter", &parent);
    auto* fx = holder->AddComponent<FX_PartyTimeCharacter>();
    engine::Image* character = VexaFramework::Popup::BuildImage(
        *holder, "PartyTimeCharacter", "fx_party_time_character", {0, 0}, {260, 320}, {0.95f, 0.5f, 0.7f, 1});
    character->raycastTarget = false;
    character->gameObject()->AddComponent<engine::Animator>();
    fx->fx_character = character->gameObject();
    fx->OldCharacter = oldCharacter;
    // Runs after both references are set, because it hides the new character and shows the old one
    // through them.
    fx->Reset();
    return fx;
}

void FX_PartyTimeCharacter::Reset() {
    // A move still running from an earlier play has to stop first, or it would go on pulling the
    // character towards ShownY after the position is put back.
    if (_move.IsActive())
        _move.Kill(false);
    if (engine::GameObject* old = OldCharacter.Get())
        old->SetActive(true);
    if (engine::GameObject* character = fx_character.Get()) {
        character->SetActive(false);
        character->transform().set_localPosition({StartX, StartY, 0.1f});
    }
}

void FX_PartyTimeCharacter::SetTrigger(const std::string& trigger) {
    _lastTrigger = trigger;
    if (engine::GameObject* character = fx_character.Get())
        if (auto* animator = character->GetComponent<engine::Animator>())
            animator->SetTrigger(trigger);
}

// The sound is kept as a bare pointer until the move ends, so callers must pass text that outlives
// it, as the string literals below do.
void FX_PartyTimeCharacter::Play(const std::string& trigger, const char* sound) {
    engine::GameObject* character = fx_character.Get();
    if (!character)
        return;
    character->SetActive(true);
    if (engine::GameObject* old = OldCharacter.Get())
        old->SetActive(false);
    // For boosters at step 2 this sets "PartyTime_ItemA2_Start" now, and "PartyTime_ItemA2"
    // follows after the arrival.
    SetTrigger(trigger + "_Start");
    engine::WeakRef<FX_PartyTimeCharacter> self(this);
    // Only y is animated, from the -755 set by Reset to -19 in 0.4 seconds; x stays at 642.
    _move = engine::Tweens::LocalMoveY(&character->transform(), ShownY, MoveDuration)
                .SetEase(engine::Ease::OutCirc)
                .OnComplete([self, trigger, sound] {
                    FX_PartyTimeCharacter* fx = self.Get();
                    if (!fx)
                        return;
                    engine::Audio::PlaySound(sound);
                    // Noted by hand because the coroutine sets the trigger straight on the
                    // animator, not through SetTrigger.
                    fx->_lastTrigger = trigger;
                    engine::GameObject* shown = fx->fx_character.Get();
                    if (auto* animator = shown ? shown->GetComponent<engine::Animator>() : nullptr)
                        fx->StartCoroutine(
                            TriggerNextFrame(engine::WeakRef<engine::Animator>(animator), trigger));
                });
}

bool FX_PartyTimeCharacter::PlayOnHasBooster() {
    Reset();
    ContentsData* live = ContentsData::Instance();
    const int32_t step = live ? live->GetPartyTimeStep() : 0;
    // A step of 0 covers both party time being off and a streak that has not begun.
    if (step <= 0)
        return false;
    Play("PartyTime_ItemA" + std::to_string(step), "zk_sfx_party_time_get_item");
    return true;
}

bool FX_PartyTimeCharacter::PlayOnLossBooster() {
    Reset();
    ContentsData* live = ContentsData::Instance();
    // The order matters: IsPartyTimeAvailable is true only with a record held, which makes the
    // dereference after it valid.
    if (!live || !live->IsPartyTimeAvailable() || live->PartyTimeDataOnLogin->LastStepJustBeforeLoss <= 0)
        return false;
    const int32_t lost = live->PartyTimeDataOnLogin->LastStepJustBeforeLoss;
    // Cleared so that the loss plays once. The return above leaves the value in place while party
    // time is off, so it can still be announced later.
    live->PartyTimeDataOnLogin->LastStepJustBeforeLoss = 0;
    Play("PartyTime_ItemB" + std::to_string(lost), "zk_sfx_party_time_get_lose");
    return true;
}
