/*
 * Turns a loaded episode record into a room of tappable slots and carries it from the first
 * placement to the popups after a clear. A bundle request ends either in the derived room's
 * LoadEpsodeData or in the missing-bundle path. Slot items report taps and placements back through
 * callbacks given at creation, and each finished placement recomputes the offer and may start the
 * epilogue. The clear sequence is a chain of callbacks in which each stage starts the next, so a
 * stage that cannot run must still pass control on. Callbacks handed to outside services mostly
 * hold weak references and do nothing once the room is gone.
 */
#include "meta/select/UIEpisodeDataContainerBase.h"

#include <algorithm>
#include <set>

#include "data/DataManager.h"
#include "data/bundles/AssetBundleDataManager.h"
#include "data/episodes/EpisodeData.h"
#include "data/episodes/EpisodeProgressInfo.h"
#include "data/records/UserStatisticInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "framework/codes/Codes.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/popups/UILoadingBlocker.h"
#include "meta/lobby/UICutscene.h"
#include "meta/room/UIEpisodeClearEffect.h"
#include "meta/room/UIEpisodeSlotItem.h"
#include "meta/room/UIEpisodeView.h"
#include "meta/slots/UISlotItemSelectWindow.h"

using AssetBundleManager::AssetBundleDataManager;

// ---- Loading

void UIEpisodeDataContainerBase::LoadEpisodeBundle(const std::string& name, int32_t code,
                                                   UISlotItemSelectWindow* selectWindow,
                                                   std::function<void()> onLoadDone, bool isUserSwitch,
                                                   std::function<void()> onLoadFailed) {
    AssetBundleDataManager* bundles = lobby->services.existingBundles();
    if (!bundles) {
        // Having no bundle manager counts as a bundle that did not come, so the caller still gets
        // its failure path.
        OnEpisodeBundleMissing(name, onLoadFailed);
        return;
    }
    // The bundle can arrive after the room or the window is destroyed, so the callbacks hold both
    // weakly.
    engine::WeakRef<UIEpisodeDataContainerBase> self = this;
    engine::WeakRef<UISlotItemSelectWindow> window = selectWindow;
    bundles->GetAssetBundle(
        name,
        [self](float p) {
            if (UIEpisodeDataContainerBase* s = self.Get())
                s->OnProgress(p);
        },
        [self, window, name, onLoadDone = std::move(onLoadDone), isUserSwitch,
         onLoadFailed](AssetBundleManager::BundlePtr bundle) {
            UIEpisodeDataContainerBase* s = self.Get();
            if (!s)
                return;
            std::shared_ptr<EpisodeData> data;
            if (bundle) {
                // A record that throws while being read leaves data null and joins the
                // missing-bundle path below, with the current room still untouched.
                try {
                    data = EpisodeData::LoadFromBundle(*bundle);
                } catch (const std::exception& e) {
                    s->myLog.LogError(std::string("episode record: ") + e.what());
                }
            }
            if (!data) {
                s->OnEpisodeBundleMissing(name, onLoadFailed);
                return;
            }
            // The old bundle goes only after the new record has been read, so a failed load never
            // costs the room on show. Reloading the same name skips the unload, which would
            // otherwise drop the bundle that has just arrived.
            if (!s->currentEpisodeAssetBundleName.empty() && s->currentEpisodeAssetBundleName != name)
                if (AssetBundleDataManager* loaded = s->lobby->services.existingBundles())
                    loaded->UnloadAssetBundle(s->currentEpisodeAssetBundleName);
            s->currentEpisodeAssetBundleName = name;
            // onLoadDone is only passed on here; calling it is up to the derived room. The window
            // is looked up again and is null if it has gone in the meantime.
            s->LoadEpsodeData(data, window.Get(), onLoadDone, isUserSwitch);
        },
        code);
}

void UIEpisodeDataContainerBase::OnEpisodeBundleMissing(const std::string& bundleName,
                                                        const std::function<void()>& onLoadFailed) {
    myLog.LogError("episode bundle " + bundleName + " did not come; the room stays as it was");
    if (UILoadingBlocker* blocker = lobby->services.existingBlocker())
        blocker->CloseLoadingBlocker();
    // A given handler replaces the connection popup rather than running beside it.
    if (onLoadFailed)
        onLoadFailed();
    else
        PopUpHelper::PopUpNetworkError();
}

// Emptying the offer makes AbleToBePlaced refuse every slot id until UpdateSlotPriority runs with
// a new record. The bundle name is kept, so the next load still knows which bundle to unload.
void UIEpisodeDataContainerBase::ClearAllData() {
    if (UIEpisodeView* view = View.Get())
        view->ClearSlots();
    mySlotList.clear();
    slotPriority.clear();
    episodeData.reset();
    if (engine::Image* bg = mainBG.Get()) {
        bg->sprite.clear();
        bg->gameObject()->SetActive(false);
    }
}

void UIEpisodeDataContainerBase::ShowMainBackground(const EpisodeData& data) {
    if (engine::Image* bg = mainBG.Get()) {
        bg->sprite = data.spriteMainBG;
        bg->gameObject()->SetActive(!data.spriteMainBG.empty());
    }
}

// ---- Offered slots

std::vector<int32_t> UIEpisodeDataContainerBase::ComputeSlotPriority(
    const std::vector<DecorationItemSlot>& listSlots) {
    // A group is open while a slot with priority_2 of 0 in it is empty, and an open group holds
    // back its other slots. With (1,0), (1,1) and (2,1) empty and (2,0) filled, the candidates are
    // (1,0) and (2,1); (1,1) joins once (1,0) is filled.
    std::set<int32_t> openGroups;
    for (const DecorationItemSlot& slot : listSlots)
        if (slot.CurrnetSelectedItemIdx < 0 && slot.priority_2 == 0)
            openGroups.insert(slot.priority_1);
    std::vector<const DecorationItemSlot*> candidates;
    for (const DecorationItemSlot& slot : listSlots)
        if (slot.CurrnetSelectedItemIdx < 0 && (slot.priority_2 == 0 || !openGroups.count(slot.priority_1)))
            candidates.push_back(&slot);
    // The stable sort keeps list order between slots with equal group and order, so the offer does
    // not shift from one call to the next.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const DecorationItemSlot* a, const DecorationItemSlot* b) {
                         if (a->priority_1 != b->priority_1)
                             return a->priority_1 < b->priority_1;
                         return a->priority_2 < b->priority_2;
                     });
    std::vector<int32_t> offer;
    for (const DecorationItemSlot* slot : candidates) offer.push_back(slot->slotID);
    if (offer.empty())
        return offer;
    // The first slot is found again by the index inside its id, which must match its position in
    // listSlots. An index out of range counts as no demolition slot.
    const int32_t firstIndex = VexaFramework::SlotId(offer.front()).SlotIndex();
    const bool demolition = firstIndex >= 0 && firstIndex < static_cast<int32_t>(listSlots.size()) &&
                            listSlots[static_cast<size_t>(firstIndex)].IsDemolitionSlot();
    // Five candidates are cut to three, or to one if the first is a demolition slot. A demolition
    // slot further back does not shorten the offer.
    const size_t keep = demolition ? 1 : static_cast<size_t>(SlotItemShowingNum);
    if (offer.size() > keep)
        offer.resize(keep);
    return offer;
}

void UIEpisodeDataContainerBase::UpdateSlotPriority() {
    // While the tutorial runs, every call moves it one step, so an extra call here is not
    // harmless.
    if (lobby->IsTutorialInProgress())
        lobby->MoveFirstSlotTutorialNextStep();
    slotPriority =
        episodeData ? ComputeSlotPriority(episodeData->listDecorationSlots) : std::vector<int32_t>{};
}

// Answers from the offer as last computed; a slot filled since then still counts until
// UpdateSlotPriority runs.
bool UIEpisodeDataContainerBase::AbleToBePlaced(int32_t nItemID) const {
    return std::find(slotPriority.begin(), slotPriority.end(), nItemID) != slotPriority.end();
}

// ---- Slot items

std::vector<int32_t> UIEpisodeDataContainerBase::DrawingOrder(
    const std::vector<DecorationItemSlot>& listSlots) {
    // Sorting pointers leaves the record's own slot list in place, which matters because slots are
    // addressed by position elsewhere.
    std::vector<const DecorationItemSlot*> ordered;
    for (const DecorationItemSlot& slot : listSlots) ordered.push_back(&slot);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const DecorationItemSlot* a, const DecorationItemSlot* b) {
                         return a->layerPriority < b->layerPriority;
                     });
    // Layer priorities 5, 1, 5 on slots 0, 1, 2 give 1, 0, 2. The values come from each slot's own
    // SlotIndex, not its place in the list, so callers must check the range.
    std::vector<int32_t> indices;
    for (const DecorationItemSlot* slot : ordered) indices.push_back(slot->SlotIndex());
    return indices;
}

void UIEpisodeDataContainerBase::GenerateSlots(std::vector<DecorationItemSlot>& listSlots,
                                               UISlotItemSelectWindow* selectWindow) {
    UIEpisodeView* view = View.Get();
    mySlotList.clear();
    for (int32_t index : DrawingOrder(listSlots)) {
        if (index < 0 || index >= static_cast<int32_t>(listSlots.size())) {
            myLog.LogError("slot index " + std::to_string(index) +
                           " is not a position of the episode's slots");
            continue;
        }
        engine::GameObject* made =
            engine::World::Current().Instantiate(prefSlotItem, view ? view->transform() : transform());
        UIEpisodeSlotItem* item = made ? made->GetComponent<UIEpisodeSlotItem>() : nullptr;
        if (!item)
            continue;
        // Items that could not be made are skipped before this point, so positions in mySlotList
        // have no gaps but can differ from slot indices.
        mySlotList.emplace_back(item);
        item->lobby.Set(lobby.share());
        engine::WeakRef<UIEpisodeDataContainerBase> self = this;
        // This pointer shares ownership of the whole record while pointing at one slot, so an item
        // keeps the record alive. It holds only if listSlots belongs to episodeData, which must
        // therefore be set before this call.
        std::shared_ptr<DecorationItemSlot> slot(episodeData, &listSlots[static_cast<size_t>(index)]);
        // The number passed after the tap callback is the item's position in mySlotList, the same
        // numbering SlotSelected expects. The offer check takes a slot id instead; the two must
        // not be mixed.
        item->Init(
            slot, selectWindow, uiCutscene.Get(),
            [self](int32_t i) {
                if (UIEpisodeDataContainerBase* s = self.Get())
                    s->SlotSelected(i);
            },
            static_cast<int32_t>(mySlotList.size() - 1),
            [self](int32_t id) {
                UIEpisodeDataContainerBase* s = self.Get();
                return s && s->AbleToBePlaced(id);
            },
            [self] {
                if (UIEpisodeDataContainerBase* s = self.Get())
                    s->ConfirmSlotItem();
            });
    }
    if (view)
        view->SetMySlotList(mySlotList);
    // Later siblings draw on top, so this has to follow the creation of the items.
    for (auto& ref : epClearEffectObjects)
        if (engine::GameObject* g = ref.Get())
            g->transform().SetAsLastSibling();
}

// Looks up by slot id, not list position; destroyed items and items without slot info are passed
// over.
UIEpisodeSlotItem* UIEpisodeDataContainerBase::SlotItemByID(int32_t slotID) const {
    for (const auto& ref : mySlotList)
        if (UIEpisodeSlotItem* item = ref.Get();
            item && item->MySlotInfo() && item->MySlotInfo()->slotID == slotID)
            return item;
    return nullptr;
}

// Resets every item but the one at nSlotIdx and tells whether any of them was being selected.
// Passing -1 spares none.
bool UIEpisodeDataContainerBase::SetAsDefaultStateIfThereIsSelectedSlot(int32_t nSlotIdx) {
    bool wasSelecting = false;
    for (size_t i = 0; i < mySlotList.size(); ++i) {
        if (static_cast<int32_t>(i) == nSlotIdx)
            continue;
        if (UIEpisodeSlotItem* item = mySlotList[i].Get()) {
            // The state is read before the reset on the next line, which would otherwise hide that
            // a selection was going on.
            wasSelecting = wasSelecting || item->IsNowSelected();
            item->SetSlotAsDefaultState();
        }
    }
    return wasSelecting;
}

void UIEpisodeDataContainerBase::SlotSelected(int32_t nSlotIdx) {
    // A tap while another slot is in the middle of a selection only ends that selection.
    if (SetAsDefaultStateIfThereIsSelectedSlot(nSlotIdx)) {
        if (UISlotItemSelectWindow* window = slotSelectWindow.Get(); window && window->IsSlotOpen())
            window->Close();
        lobby->ShowObjects(false);
        return;
    }
    if (nSlotIdx >= 0 && nSlotIdx < static_cast<int32_t>(mySlotList.size()))
        if (UIEpisodeSlotItem* item = mySlotList[static_cast<size_t>(nSlotIdx)].Get())
            item->ClickCurrentState();
    SetAsDefaultStateIfThereIsSelectedSlot(nSlotIdx);
}

// Runs after a placement is stored in the record, since the new offer is worked out from which
// slots are still empty. The epilogue check comes last, so the items are back in their default
// state before any cutscene starts.
void UIEpisodeDataContainerBase::ConfirmSlotItem() {
    UpdateSlotPriority();
    SetAsDefaultStateIfThereIsSelectedSlot(-1);
    if (IsAbleToPlayEpilogueCutscene())
        PlayEpilogueEffect();
}

bool UIEpisodeDataContainerBase::IsActiveCutscene() const {
    const UICutscene* cutscene = uiCutscene.Get();
    return cutscene && cutscene->IsPlaying();
}

void UIEpisodeDataContainerBase::OnClickBackground() {
    lobby->services.backKey().ExecuteAll();
}

// Without a progress record the button is switched off.
void UIEpisodeDataContainerBase::CheckScreenShotButtonActive() {
    const EpisodeProgressInfo* record = CurrentProgressRecord();
    lobby->SetCaptureButtonActive(record && record->IsClear());
}

// ---- Cutscenes

void UIEpisodeDataContainerBase::PlayPrologueCutscene(std::function<void()> callBack) {
    UICutscene* cutscene = uiCutscene.Get();
    if (!cutscene || !episodeData) {
        if (callBack)
            callBack();
        return;
    }
    cutscene->SetCutSceneInfo(episodeData->cutscenePrologue);
    cutscene->UIOpen();
    // Queued after UIOpen so that it waits for the prologue; queued earlier, it could run before
    // the prologue opened.
    if (callBack)
        cutscene->AddNextOrPlay({this, "OnPrologueEnd", std::move(callBack)});
}

void UIEpisodeDataContainerBase::PlayEpilogueEffect() {
    UICutscene* cutscene = uiCutscene.Get();
    NoteClearStep("epilogue asked");
    if (!cutscene) {
        EpilogueStart();
        return;
    }
    // The last placement may still be playing its own cutscene, so the epilogue waits its turn
    // instead of replacing it.
    cutscene->AddNextOrPlay({this, "EpilogueStart", [this] { EpilogueStart(); }});
}

void UIEpisodeDataContainerBase::EpilogueStart() {
    NoteClearStep("epilogue");
    UICutscene* cutscene = uiCutscene.Get();
    // With nothing to play, the sequence moves straight to its end step, so the clear is still
    // carried through.
    if (!cutscene || !episodeData) {
        EpilogueEffectEnd();
        return;
    }
    cutscene->SetCutSceneInfo(episodeData->cutsceneEpilogue);
    cutscene->UIOpen();
    myLog.Log("EpisodeRewardPopup OnComplete.");
    cutscene->AddNextOrPlay({this, "EpilogueEffectEnd", [this] { EpilogueEffectEnd(); }});
}

// ---- After the clear

void UIEpisodeDataContainerBase::PlayClearEffect(std::function<void()> onEnd) {
    // A room without an effect object calls onEnd at once, so the rewards do not depend on the
    // effect.
    UIEpisodeClearEffect* effect = episodeClearEffect.Get();
    if (!effect) {
        if (onEnd)
            onEnd();
        return;
    }
    effect->PlayEpisodeClearEffect(mySlotList, std::move(onEnd));
}

void UIEpisodeDataContainerBase::PlayClearEffectThenRewards(int32_t episodeCode) {
    lobby->HideObjects();
    engine::WeakRef<UIEpisodeDataContainerBase> self = this;
    PlayClearEffect([self, episodeCode] {
        if (UIEpisodeDataContainerBase* s = self.Get())
            s->ShowClearRewardPopups(episodeCode);
    });
}

// Runs the stages after the effect: capture, reward popup, an optional review popup, then sharing.
// Each popup's closing callback opens the next.
void UIEpisodeDataContainerBase::ShowClearRewardPopups(int32_t episodeCode) {
    NoteClearStep("clear effect end");
    engine::WeakRef<UIEpisodeDataContainerBase> self = this;
    // An empty result leaves sc as it is; EpisodeSharePopUp later reads sc to decide whether there
    // is something to share.
    lobby->TakeScreenShot([self](const std::string& capture) {
        if (UIEpisodeDataContainerBase* c = self.Get(); c && !capture.empty())
            c->sc = capture;
    });
    // Read before the reward popup opens, so the choice between review and share is settled by the
    // state at this moment.
    const bool clickedReview = DataManager::StatisticInfo().ClickedReviewButton();
    NoteClearStep("reward popup");
    lobby->ShowEpisodeRewardPopup(episodeCode, [self, clickedReview] {
        UIEpisodeDataContainerBase* c = self.Get();
        if (!c)
            return;
        if (clickedReview) {
            c->EpisodeSharePopUp();
            return;
        }
        c->NoteClearStep("review popup");
        c->lobby->ShowReviewPopup([self] {
            if (UIEpisodeDataContainerBase* r = self.Get())
                r->EpisodeSharePopUp();
        });
    });
}

// Both branches lead to OnAfterEpisodeEnd: at once without a capture, otherwise when the share
// popup calls back.
void UIEpisodeDataContainerBase::EpisodeSharePopUp() {
    if (sc.empty()) {
        OnAfterEpisodeEnd();
        return;
    }
    NoteClearStep("share popup");
    engine::WeakRef<UIEpisodeDataContainerBase> self = this;
    lobby->ShowEpisodeSharePopup(sc, [self] {
        if (UIEpisodeDataContainerBase* s = self.Get())
            s->OnAfterEpisodeEnd();
    });
}
