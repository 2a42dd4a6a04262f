/*
 * Shows how many props of a decoration slot are owned and lets the player choose and install one.
 * SetData binds the slot item, and Refresh redraws from the stored progress, both then and on
 * later progress signals. A click opens the selection window, whose answers come back through
 * OnSelectObject as a preview, an effect or an install. nLastSelectedIdx carries the choice from
 * the preview to RequestInstall. lobby must be set before effects are played.
 */
#include "meta/room/UIEpisodeProgressSlot.h"

#include "data/DataManager.h"
#include "data/episodes/DecorationItemSlot.h"
#include "data/episodes/EpisodeProgressContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/effects/UIEffectPlayer.h"
#include "framework/popups/PopupLayout.h"
#include "meta/room/ParticlePoolManager.h"
#include "meta/room/UIEpisodeSlotItem.h"
#include "meta/slots/UISlotItemSelectWindow.h"

namespace {
void BuildProgressSlot(engine::GameObject& root) {
    using namespace VexaFramework::Popup;
    engine::RectTransform::Ensure(&root)->set_sizeDelta({150, 150});
    auto* hit = root.AddComponent<engine::Image>();
    hit->sprite = "ui_progress_slot";
    hit->color = {1, 0.98f, 0.92f, 0.95f};
    auto* slot = root.AddComponent<UIEpisodeProgressSlot>();
    engine::Image* lock =
        BuildImage(root, "Lock", "ui_progress_lock", {0, 10}, {80, 80}, engine::Color::white());
    engine::Image* progress =
        BuildImage(root, "Progress", "ui_progress_half", {0, 10}, {80, 80}, {0.98f, 0.75f, 0.3f, 1});
    engine::Image* complete =
        BuildImage(root, "Complete", "ui_progress_done", {0, 10}, {80, 80}, {0.4f, 0.78f, 0.35f, 1});
    // The three state pictures share one spot and start hidden until Refresh picks one. They
    // ignore raycasts so that touches reach the root image.
    for (engine::Image* i : {lock, progress, complete}) {
        i->raycastTarget = false;
        i->gameObject()->SetActive(false);
    }
    engine::Text* text =
        BuildText(root, "TxtProgress", "0/3", {0, -52}, {140, 40}, 30, {0.25f, 0.18f, 0.12f, 1});
    text->raycastTarget = false;
    slot->goLock = lock->gameObject();
    slot->goProgress = progress->gameObject();
    slot->goComplete = complete->gameObject();
    slot->txtProgress = text;
}
}  // namespace

void UIEpisodeProgressSlot::RegisterTemplate() {
    // The check keeps a template that is already registered under this name.
    if (!engine::World::HasTemplate(TemplateName))
        engine::World::RegisterTemplate(TemplateName, BuildProgressSlot);
}

void UIEpisodeProgressSlot::Start() {
    _progressChanged = DataManager::EpisodeProgress().UITopEpisodePropProgressChange.Connect(this, [this] {
        // The signal can arrive before SetData has bound an item, or after that item is gone.
        if (_uiEpisodeSlotItem.Get())
            Refresh();
    });
}

void UIEpisodeProgressSlot::SetData(UIEpisodeSlotItem* slotInfo) {
    _uiEpisodeSlotItem = slotInfo;
    Refresh();
}

void UIEpisodeProgressSlot::Refresh() {
    UIEpisodeSlotItem* item = _uiEpisodeSlotItem.Get();
    DecorationItemSlot* slot = item ? item->MySlotInfo() : nullptr;
    // Without slot data the previous look and CanClick stay as they are.
    if (!slot)
        return;
    transform()->set_localPosition(slot->slot_icon_pos);
    EpisodeProgressInfo* record = DataManager::EpisodeProgress().CurrentEpisodeProgressInfo();
    // No progress record counts as 0 props, which shows the lock and blocks clicks. A count of 2
    // shows "2/3" with the progress picture and allows them.
    const int32_t n = record ? record->GetHowManyPropInThisSlot(slot->slotID) : 0;
    if (engine::Text* t = txtProgress.Get())
        t->set_text(std::to_string(n) + "/3");
    if (engine::GameObject* g = goLock.Get())
        g->SetActive(n == 0);
    if (engine::GameObject* g = goProgress.Get())
        g->SetActive(n == 1 || n == 2);
    if (engine::GameObject* g = goComplete.Get())
        g->SetActive(n == 3);
    CanClick = n > 0;
}

int32_t UIEpisodeProgressSlot::SlotID() const {
    const UIEpisodeSlotItem* item = _uiEpisodeSlotItem.Get();
    // Answers 0 when no item or slot data is bound.
    return item && item->MySlotInfo() ? item->MySlotInfo()->slotID : 0;
}

void UIEpisodeProgressSlot::OnClick() {
    UIEpisodeSlotItem* item = _uiEpisodeSlotItem.Get();
    UISlotItemSelectWindow* window = slotSelectWindow.Get();
    if (!CanClick || !item || !window || !item->mySlotInfo)
        return;
    // The window starts on what the room shows.
    nLastSelectedIdx =
        item->mySlotInfo->CurrnetSelectedItemIdx >= 0 ? item->mySlotInfo->CurrnetSelectedItemIdx : 0;
    // The window keeps this callback, so it holds a weak reference in case the slot is destroyed
    // while the window is open.
    engine::WeakRef<UIEpisodeProgressSlot> self = this;
    window->OpenSlotItemSelectWindow(item->mySlotInfo, [self](int32_t idx) {
        if (UIEpisodeProgressSlot* s = self.Get())
            s->OnSelectObject(idx);
    });
    if (_OnClickListener)
        _OnClickListener(SlotID());
}

// Handles the window's answers: -1 only plays the selection effect, 999 confirms the choice, and
// other values are item indices to preview.
void UIEpisodeProgressSlot::OnSelectObject(int32_t idx) {
    if (idx == -1) {
        PlayObjectSelectEffect();
        return;
    }
    if (idx == 999) {
        // The animation and the effect play whatever RequestInstall does, even when the choice is
        // unchanged or gets refused.
        PlayCloseAnimation(nullptr);
        PlayInstallCompletedEffect();
        RequestInstall();
        return;
    }
    // A preview changes only the picture in the room and the remembered index; the stored progress
    // changes through RequestInstall.
    nLastSelectedIdx = idx;
    if (UIEpisodeSlotItem* item = _uiEpisodeSlotItem.Get())
        item->SetSlotImage(idx);
}

void UIEpisodeProgressSlot::RequestInstall() {
    UIEpisodeSlotItem* item = _uiEpisodeSlotItem.Get();
    if (!item || !item->mySlotInfo)
        return;
    DecorationItemSlot& slot = *item->mySlotInfo;
    // Choosing what is already placed needs no request.
    if (nLastSelectedIdx == slot.CurrnetSelectedItemIdx)
        return;
    // Weak, because the answer may come after the room item has been destroyed.
    engine::WeakRef<UIEpisodeSlotItem> room = item;
    DataManager::EpisodeProgress().SetCurrentEpisodeSlotItem(slot, nLastSelectedIdx, [room](bool placed) {
        // The room shows what the progress holds, also after a refusal.
        if (UIEpisodeSlotItem* r = room.Get(); r && !placed)
            r->SetSlotAsDefaultState();
    });
}

void UIEpisodeProgressSlot::PlayCloseAnimation(std::function<void()> endAnimation) {
    engine::Transform* t = transform();
    engine::Tweens::PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.25f, 10, 1.f).OnComplete([t] {
        // Sets the scale to exactly 1 at the end, so that no remainder of the punch builds up over
        // repeated plays.
        t->set_localScale({1, 1, 1});
    });
    // Called as soon as the punch has been started, without waiting for its 0.25 s.
    if (endAnimation)
        endAnimation();
}

// Plays a pooled effect on this slot for at most one second. An effect with a shorter duration
// returns to the pool by itself before that.
void UIEpisodeProgressSlot::PlayPooled(const std::string& name) {
    ParticlePoolManager* particles = lobby->Particles();
    if (!particles)
        return;
    UIEffectPlayer* fx = particles->PlayParticle(name, transform(), true);
    if (!fx)
        return;
    engine::WeakRef<UIEffectPlayer> effect = fx;
    engine::Observable::Timer(1.f)
        .Subscribe([effect](int64_t) {
            // Skips an effect that was destroyed or has already gone back to the pool.
            if (UIEffectPlayer* e = effect.Get(); e && !e->IsRecycled())
                e->StopEffect(ParticleStopBehavior::StopEmittingAndClear);
        })
        .AddTo(this);
}

void UIEpisodeProgressSlot::PlayObjectSelectEffect() {
    // The effect's name is a member of the pool manager, so the manager is needed here as well as
    // in PlayPooled; without one nothing plays.
    if (ParticlePoolManager* particles = lobby->Particles())
        PlayPooled(particles->Particle_Selected);
}

void UIEpisodeProgressSlot::PlayInstallCompletedEffect() {
    if (ParticlePoolManager* particles = lobby->Particles())
        PlayPooled(particles->Particle_Install_Completed);
}
