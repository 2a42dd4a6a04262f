/*
 * Runs the drag step of a slot: the constructor finds the handle and hooks its drop, OnEnter shows
 * it with its effects, and a drop moves the slot on to ItemSelectable. The finger and the handle
 * effect are borrowed from a pool on entry and handed back in OnExit, so the two methods must stay
 * in balance.
 */
#include "meta/slots/UISlot_IconSelectConfirm.h"

#include "data/episodes/DecorationItemSlot.h"
#include "engine/core/GameObject.h"
#include "engine/io/Audio.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "framework/codes/Codes.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/services/ObjectPool.h"
#include "framework/services/TLog.h"
#include "meta/room/ParticlePoolManager.h"
#include "meta/room/UIDragDrop.h"
#include "meta/room/UIDropArea.h"
#include "meta/room/UIEpisodeSlotItem.h"

using VexaFramework::Pooling::ObjectPoolExtensions;

namespace {
// Searches depth first: the object itself, then each child's whole subtree in order, and the first
// handle found wins. Null means there is none, or no object to search.
UIDragDrop* FindHandle(engine::GameObject* under) {
    if (!under)
        return nullptr;
    if (auto* own = under->GetComponent<UIDragDrop>())
        return own;
    engine::Transform& t = under->transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (UIDragDrop* found = FindHandle(t.GetChild(i)->gameObject()))
            return found;
    return nullptr;
}
}  // namespace

UISlot_IconSelectConfirm::UISlot_IconSelectConfirm(UIEpisodeSlotItem* slotItem)
    : UISlotBase(EnumEpisodeSlotState::IconSelectConfirm, slotItem) {
    UIDragDrop* handle = slotItem ? FindHandle(slotItem->goIconSelectable.Get()) : nullptr;
    // Without a handle the state still works as a state, but no drop can be reported and OnEnter
    // skips the finger and the effect.
    if (!handle) {
        VexaFramework::TLog("UISlot_IconSelectConfirm").LogError("uiDragDrop == null");
        return;
    }
    uiDragDrop = handle;
    // The handle keeps a plain pointer to this state, so the state must outlive any drop the
    // handle can still report.
    handle->onDropSuccess = [this] { OnDropSuccess(); };
    // The angle returned here is kept so OnEnter can turn the finger the same way.
    mySlotAngle = handle->SetPosition();
}

void UISlot_IconSelectConfirm::OnEnter() {
    UIEpisodeSlotItem* item = SlotItem();
    if (!item)
        return;
    ParticlePoolManager* particles = item->lobby->Particles();
    DecorationItemSlot* slot = item->MySlotInfo();
    // The first career and special episodes show the way with a finger: it stands on the drop
    // area, turned like the handle, and pulls from the handle onto the area.
    const auto firstOfItsKind = [](VexaFramework::EpisodeCode episode) {
        return episode == VexaFramework::EpisodeCode::FirstCareer() ||
               episode == VexaFramework::EpisodeCode::FirstSpecial();
    };
    UIDragDrop* handle = uiDragDrop.Get();
    UIDropArea* area = handle ? handle->targetDropArea.Get() : nullptr;
    if (particles && slot && area && firstOfItsKind(VexaFramework::SlotId(slot->slotID).Episode())) {
        // The finger gets the drop area's own parent, so the area's local position can be copied
        // without conversion.
        engine::Transform* parent = area->transform()->parent();
        if (engine::GameObject* finger = ObjectPoolExtensions::Spawn(particles->FX_TutoFinger, {}, parent)) {
            finger->transform().set_localPosition(area->transform()->localPosition());
            finger->transform().set_localScale({1, 1, 1});
            finger->transform().set_localEulerAngles({0, 0, mySlotAngle});
            // A finger from the pool starts its pull again at the handle.
            if (auto* pull = finger->GetComponentInChildren<engine::Animator>(true))
                pull->Play(ParticlePoolManager::kFingerClip);
            spawnedFinger = finger;
        }
    }
    if (engine::GameObject* icon = item->goIconActivated.Get())
        icon->SetActive(false);
    if (engine::GameObject* drag = item->goIconSelectable.Get())
        drag->SetActive(true);
    if (engine::Button* button = item->slotButton.Get())
        button->set_interactable(true);
    if (handle) {
        if (particles)
            spawnedDragSlotEffect =
                ObjectPoolExtensions::Spawn(particles->FX_SlotIconSelect, {}, handle->transform());
        // Runs after both spawns so the handle receives the new objects; either may be null, the
        // finger outside the first episodes for one.
        handle->SetEffect(spawnedDragSlotEffect.Get(), spawnedFinger.Get());
    }
    item->IsOpenSelectWindow();
    // The back key handler is registered only when a close action was set.
    if (onCloseByButton)
        BackButtonHandler::Instance()->RegisterEvent(onCloseByButton);
}

void UISlot_IconSelectConfirm::OnDropSuccess() {
    engine::Audio::PlaySound("zk_sfx_ui_deco_slot_drop_install");
    UIEpisodeSlotItem* item = SlotItem();
    // Taken as a shared pointer before the state change, because the item may be gone afterwards
    // while the tutorial step still has to be reported to the lobby.
    std::shared_ptr<LobbyContext> lobby = item ? item->lobby.share() : nullptr;
    if (lobby)
        lobby->HideStartButtonArrow();
    ChangeSlotState(EnumEpisodeSlotState::ItemSelectable);
    if (lobby)
        lobby->MoveFirstSlotTutorialNextStep();
}

void UISlot_IconSelectConfirm::OnExit(Enum_TransitionState exitState) {
    UISlotBase::OnExit(exitState);
    if (engine::GameObject* finger = spawnedFinger.Get()) {
        finger->SetActive(false);
        ObjectPoolExtensions::Recycle(finger);
    }
    // Emptied once returned: the pool may hand the same object to someone else, and a second exit
    // must not recycle it from under them.
    spawnedFinger = {};
    if (engine::GameObject* effect = spawnedDragSlotEffect.Get()) {
        effect->SetActive(false);
        ObjectPoolExtensions::Recycle(effect);
    }
    spawnedDragSlotEffect = {};
    // The item may already be gone on exit; the pooled objects above are returned regardless.
    if (UIEpisodeSlotItem* item = SlotItem())
        if (engine::GameObject* drag = item->goIconSelectable.Get())
            drag->SetActive(false);
}
