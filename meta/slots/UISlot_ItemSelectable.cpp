/*
 * Handles the variant choice of one slot: OnEnter routes the window's reports to OnSelectObject,
 * which previews a tapped variant, undoes on -1 and saves on 999. nLastSelectedIdx carries the
 * choice from the taps to the confirm. A demolition slot skips the window and confirms during
 * entry. Calls that may end the item's life are followed by a check through a weak reference.
 */
#include "meta/slots/UISlot_ItemSelectable.h"

#include <functional>

#include "data/DataManager.h"
#include "data/episodes/DecorationItemSlot.h"
#include "data/episodes/EpisodeProgressContainer.h"
#include "data/episodes/SpecialEpisodeProgressContainer.h"
#include "engine/core/GameObject.h"
#include "engine/io/Audio.h"
#include "engine/reactive/Observable.h"
#include "engine/ui/Button.h"
#include "framework/effects/UIEffectPlayer.h"
#include "meta/room/ParticlePoolManager.h"
#include "meta/room/UIEpisodeSlotItem.h"
#include "meta/slots/UISlotItemSelectWindow.h"
#include "services/AppEventManager.h"

namespace {
// The install order number of the analytics event: the filled slots of the entered episode plus
// the episode's number and sub-number.
int32_t InstallOrder() {
    const bool special = DataManager::CurrentEnteredEpisodeType() == EPISODE_TYPE::SPECIAL;
    const int32_t placed = special ? DataManager::SpecialEpisodeProgress().GetPlacedSlotCount()
                                   : DataManager::EpisodeProgress().GetPlacedSlotCount();
    const int32_t no = special ? DataManager::SpecialEpisodeProgress().currentEpisodeNo()
                               : DataManager::EpisodeProgress().currentEpisodeNo();
    const int32_t sub = special ? DataManager::SpecialEpisodeProgress().currentEpisodeSubNo()
                                : DataManager::EpisodeProgress().currentEpisodeSubNo();
    // Both uses come before the save, so an empty slot being filled is not yet counted. With 3
    // filled slots, episode 2 and sub-number 1 the result is 3 + 20000 + 1000 + 1 = 21004.
    return placed + no * 10000 + sub * 1000 + 1;
}
}  // namespace

void UISlot_ItemSelectable::OnEnter() {
    UIEpisodeSlotItem* item = SlotItem();
    if (!item || !item->MySlotInfo())
        return;
    // The handler holds a plain pointer to this state, which is why OnExit removes it.
    item->onSelectWindowSelectionEvent = [this](int32_t idx) { OnSelectObject(idx); };
    if (engine::GameObject* icon = item->goIconActivated.Get())
        icon->SetActive(false);
    if (engine::GameObject* drag = item->goIconSelectable.Get())
        drag->SetActive(false);
    DecorationItemSlot* slot = item->MySlotInfo();
    // The choice starts on what the slot shows: the placed variant, or the first for an empty slot.
    nLastSelectedIdx = slot->CurrnetSelectedItemIdx >= 0 ? slot->CurrnetSelectedItemIdx : 0;
    engine::WeakRef<UIEpisodeSlotItem> self = item;
    if (slot->IsDemolitionSlot()) {
        // The confirm must come before the 99 below, because it saves nLastSelectedIdx: an empty
        // slot saves variant 0 here, and 99 only sets the picture afterwards.
        OnSelectObject(999);
        UIEpisodeSlotItem* still = self.Get();
        if (!still)
            return;
        nLastSelectedIdx = 99;
        still->SetSlotImage(99);
    } else {
        if (engine::Button* button = item->slotButton.Get())
            button->set_interactable(true);
        item->OpenSelectWindow();
    }
    UIEpisodeSlotItem* still = self.Get();
    if (!still)
        return;
    if (ParticlePoolManager* particles = still->lobby->Particles()) {
        if (UIEffectPlayer* fx =
                particles->PlayParticle(particles->Particle_Install, still->transform(), false)) {
            fx->PlayEffect(false);
            engine::WeakRef<UIEffectPlayer> effect = fx;
            // Stops the effect after one second. It is held weakly and checked for recycling,
            // since by then it may be gone or back in its pool; the subscription is tied to the
            // item.
            engine::Observable::Timer(1.f)
                .Subscribe([effect](int64_t) {
                    if (UIEffectPlayer* e = effect.Get(); e && !e->IsRecycled())
                        e->StopEffect(ParticleStopBehavior::StopEmittingAndClear);
                })
                .AddTo(still);
        }
    }
    still->lobby->HideObjects();
}

void UISlot_ItemSelectable::OnSelectObject(int32_t idx) {
    UIEpisodeSlotItem* item = SlotItem();
    if (!item || !item->MySlotInfo())
        return;
    DecorationItemSlot* slot = item->MySlotInfo();
    if (idx == 999) {
        const bool firstPlacement = slot->CurrnetSelectedItemIdx < 0;
        // A first placement with no lines to tell confirms to the room once its save has answered,
        // as a cutscene's close would: the room then offers the next slots from the saved progress.
        std::function<void()> confirmWithoutCutscene;
        // A true result means the cutscene has taken over, so no confirm callback is prepared and
        // the lobby objects are not shown again here.
        if (playCutscene && playCutscene(999)) {
            AppEventManager::AppEvent_OBJ_INSTALLED(InstallOrder(), DataManager::CurrentEpisodeCode());
        } else if (firstPlacement) {
            AppEventManager::AppEvent_OBJ_INSTALLED(InstallOrder(), DataManager::CurrentEpisodeCode());
            item->lobby->ShowObjects(false);
            // The save may answer later, when the item no longer exists, so the callback holds it
            // weakly.
            engine::WeakRef<UIEpisodeSlotItem> placed = item;
            confirmWithoutCutscene = [placed] {
                if (UIEpisodeSlotItem* s = placed.Get(); s && s->onConfirmSlotItem)
                    s->onConfirmSlotItem();
            };
        } else {
            item->lobby->ShowObjects(false);
            AppEventManager::AppEvent_OBJECT_CHANGE(slot->slotID, DataManager::MyInfo().IsPaymentUser(),
                                                    DataManager::EpisodeProgress().currentEpisodeCode);
        }
        engine::WeakRef<UIEpisodeSlotItem> self = item;
        // Confirming the variant already placed saves nothing: placed 2 and chosen 2 skip the
        // call. On a first placement the placed index is negative and the chosen one is not, so
        // the save runs and receives the callback.
        if (nLastSelectedIdx != slot->CurrnetSelectedItemIdx)
            SaveSlotItem(item, nLastSelectedIdx, std::move(confirmWithoutCutscene));
        // The save may have removed the item or changed its state already; the slot moves on only
        // if it is still in this one.
        if (UIEpisodeSlotItem* still = self.Get();
            still && still->currentState() == EnumEpisodeSlotState::ItemSelectable)
            ChangeSlotState(EnumEpisodeSlotState::ItemSelected);
        return;
    }
    // A cancel saves nothing and leaves the picture to the slot's default state.
    if (idx == -1) {
        item->SetSlotAsDefaultState();
        item->lobby->ShowObjects(false);
        return;
    }
    engine::Audio::PlaySound("zk_sfx_ui_deco_choose_click");
    // A tap only changes the remembered index and the picture; the saved choice stays as it was
    // until 999 arrives.
    nLastSelectedIdx = idx;
    item->SetSlotImage(idx);
}

void UISlot_ItemSelectable::OnAction() {
    UIEpisodeSlotItem* item = SlotItem();
    if (!item)
        return;
    // A tap on the slot toggles the window, so it can be closed and reopened without leaving this
    // state.
    if (item->IsOpenSelectWindow())
        item->CloseSelectWindow();
    else
        item->OpenSelectWindow();
}

void UISlot_ItemSelectable::OnExit(Enum_TransitionState exitState) {
    UISlotBase::OnExit(exitState);
    // Removed so that a late report from the window cannot reach a state that is no longer active.
    if (UIEpisodeSlotItem* item = SlotItem())
        item->onSelectWindowSelectionEvent = nullptr;
}
