/*
 * Builds the episode room, loads an episode into it and leads the player from the entry scenes
 * through placing items to the clear sequence. A load fetches the bundle, parses it, empties the
 * room, computes the offered slots and then creates the slot items. Each confirmed item renews the
 * offer and may start the epilogue, after which the clear is sent, progress is asked for and the
 * effect, popups and move to the next episode follow. These stages are chained by callbacks,
 * mostly through weak references, and share episodeData, slotPriority and mySlotList, which must
 * describe the same episode.
 */
#include "meta/UIEpisodeDataContainer.h"

#include <algorithm>
#include <set>

#include "data/AlteredDecorationItemSlotInfoContainer.h"
#include "data/AssetBundleDataManager.h"
#include "data/DataError.h"
#include "data/DataManager.h"
#include "data/EpisodeAssetManager.h"
#include "data/EpisodeData.h"
#include "data/EpisodeProgressContainer.h"
#include "data/GameOptionInfo.h"
#include "data/UserStatisticInfo.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "framework/BackButtonHandler.h"
#include "framework/PopUpHelper.h"
#include "framework/PopupLayout.h"
#include "framework/PopupLibrary.h"
#include "framework/PopupManager.h"
#include "framework/UILoadingBlocker.h"
#include "meta/LobbyScreenLinks.h"
#include "meta/ParticlePoolManager.h"
#include "meta/PopUpEpisodeEnterEffect.h"
#include "meta/UICutscene.h"
#include "meta/UIEpisodeClearEffect.h"
#include "meta/UIEpisodeProgressSlotWindow.h"
#include "meta/UIEpisodeSlotItem.h"
#include "meta/UIEpisodeView.h"
#include "meta/UILobbyAllSlotButton.h"
#include "meta/UISlotItemSelectWindow.h"
#include "meta/UISlotOutOfBoundaryChecker.h"
#include "meta/UISlot_IconSelectConfirm.h"
#include "meta/UISpecialEpisodeDataContainer.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventManager.h"

using AssetBundleManager::AssetBundleDataManager;
using AssetBundleManager::EpisodeAssetManager;
using VexaFramework::Network::NetworkMessageFunctions;

namespace {

constexpr engine::Vector2 kRoomSize{1920, 1440};

// Anchors at the two opposite corners with zero offsets make the child follow its parent's size.
engine::GameObject* Stretched(engine::GameObject& parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    auto* rect = engine::RectTransform::Ensure(go);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->set_offsetMin({0, 0});
    rect->set_offsetMax({0, 0});
    return go;
}

engine::GameObject* Sized(engine::GameObject& parent, const char* name, engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    engine::RectTransform::Ensure(go)->set_sizeDelta(size);
    return go;
}

// A layer drawn above the lobby's own controls (its canvas sorts on its own).
engine::GameObject* OverLayer(engine::GameObject& parent, const char* name, int order) {
    engine::GameObject* go = Stretched(parent, name);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = order;
    return go;
}

// Packs the two numbers into one code: episode 1, sub 1 gives 10 + 1 + 10000 = 10011, the code the
// first-slot tutorial is tied to below. A sub number above 9 would run into the next episode's
// codes.
int32_t CareerCode(int32_t no, int32_t sub) {
    return no * 10 + sub + 10000;
}

}  // namespace

UIEpisodeDataContainer* UIEpisodeDataContainer::Build(engine::GameObject& parent) {
    using namespace VexaFramework::Popup;
    // Templates and animations are registered before any object is built, since the room creates
    // its items later by template name.
    UIEpisodeSlotItem::RegisterTemplate();
    UIEpisodeClearEffect::RegisterAnimation();
    PopUpEpisodeEnterEffect::RegisterTemplate();
    ParticlePoolManager::RegisterTemplates();

    engine::GameObject* room = Stretched(parent, "EpisodeRoom");
    // The pool is reached through Instance(), so a second room does not add another one.
    if (!ParticlePoolManager::Instance())
        room->AddComponent<ParticlePoolManager>();
    engine::GameObject* zoom = Sized(*room, "RoomZoom", kRoomSize);
    auto* clear = zoom->AddComponent<UIEpisodeClearEffect>();
    engine::Image* background = BuildImage(*zoom, "MainBG", "", {0, 0}, kRoomSize, engine::Color::white());
    auto* backgroundTap = background->gameObject()->AddComponent<engine::Button>();
    backgroundTap->transition = engine::SelectableTransition::None;
    // Hidden until LoadEpsodeData has a background sprite to show.
    background->gameObject()->SetActive(false);
    engine::GameObject* viewObject = Sized(*zoom, "View", kRoomSize);
    // The three layers sort as 40, 60 and 70, so the variant window covers the overlay and a
    // cutscene covers both.
    engine::GameObject* overlay = OverLayer(*room, "RoomOverlay", 40);
    engine::GameObject* windowLayer = OverLayer(*room, "VariantWindowLayer", 60);
    UISlotItemSelectWindow* window = UISlotItemSelectWindow::Build(*windowLayer);
    UIEpisodeProgressSlotWindow* layer = UIEpisodeProgressSlotWindow::Build(*zoom, window);
    engine::Button* back = BuildLabelButton(*layer->gameObject(), "BackButton", "<", {-820, 330}, {120, 120},
                                            {0.95f, 0.95f, 0.95f, 1});
    // The button is a child of the progress layer, so hiding the layer below hides it too.
    layer->goBackButton = back->gameObject();
    auto* view = viewObject->AddComponent<UIEpisodeView>();
    view->uiEpisodeProgressSlotWindow = layer;
    layer->gameObject()->SetActive(false);
    back->onClick.AddListener(view, [view] { view->OnCloseAllProgressSlots(); });

    // The clear effect's own animation, drawn above every slot item.
    engine::Image* fx = BuildImage(*zoom, "EpisodeCompleteFx", "fx_episode_complete", {0, 0}, {900, 900},
                                   {1, 0.92f, 0.5f, 0.85f});
    // The effect image lies over the slots, so it must not take the taps meant for them.
    fx->raycastTarget = false;
    auto* animator = fx->gameObject()->AddComponent<engine::Animator>();
    animator->SetController(UIEpisodeClearEffect::ControllerName);
    clear->clearEffectAnimator = animator;
    fx->gameObject()->SetActive(false);

    // Slot icons stay inside the visible part of the room.
    engine::GameObject* bounds = Stretched(*room, "SlotBoundary");
    auto* boundsRect = engine::RectTransform::Get(bounds);
    // Insets from the room's edges: in a room of 1920 by 1080, the boundary is 1920 - 240 = 1680
    // wide and 1080 - 360 = 720 high.
    boundsRect->set_offsetMin({120, 160});
    boundsRect->set_offsetMax({-120, -200});
    bounds->AddComponent<UISlotOutOfBoundaryChecker>()->boundaryTransform = boundsRect;

    UILobbyAllSlotButton* allSlots = UILobbyAllSlotButton::Build(*overlay, view);
    UICutscene* cutscene = UICutscene::Build(*OverLayer(*room, "CutsceneLayer", 70));

    auto* career = room->AddComponent<UIEpisodeDataContainer>();
    career->uiLobbyAllSlotButton = allSlots;
    career->epClearEffectObjects.emplace_back(fx->gameObject());
    career->episodeClearEffect = clear;
    career->mainBG = background;
    career->uiCutscene = cutscene;
    career->View = view;
    career->prefSlotItem = UIEpisodeSlotItem::TemplateName;
    career->slotSelectWindow = window;
    backgroundTap->onClick.AddListener(career, [career] { career->OnClickBackground(); });

    // The special room works on the same background, view, cutscene, effect and window objects as
    // the career room, so whatever one of them puts there replaces what the other had shown.
    auto* special = room->AddComponent<UISpecialEpisodeDataContainer>();
    special->mainBG = background;
    special->uiCutscene = cutscene;
    special->epClearEffectObjects = career->epClearEffectObjects;
    special->episodeClearEffect = clear;
    special->View = view;
    special->slotSelectWindow = window;
    special->prefSlotItem = UIEpisodeSlotItem::TemplateName;
    career->specialRoom = special;
    return career;
}

// Returns null when there is no world or it holds no such container.
UIEpisodeDataContainer* UIEpisodeDataContainer::Find() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->FindObjectOfType<UIEpisodeDataContainer>() : nullptr;
}

// ---- Loading

void UIEpisodeDataContainer::LoadEpisodeData(int32_t nEpisodeNo, int32_t nEpisodeSubNo,
                                             UISlotItemSelectWindow* selectWindow,
                                             std::function<void()> onLoadDone, bool isUserSwitch,
                                             std::function<void()> onLoadFailed) {
    const std::string name = EpisodeAssetManager::GetEpisodeAssetFileName(nEpisodeNo, nEpisodeSubNo);
    // Without the bundle manager the load fails at once, by the same route as a bundle that did
    // not arrive.
    if (!AssetBundleDataManager::HasInstance()) {
        OnEpisodeBundleMissing(name, onLoadFailed);
        return;
    }
    engine::WeakRef<UIEpisodeDataContainer> self = this;
    engine::WeakRef<UISlotItemSelectWindow> window = selectWindow;
    AssetBundleDataManager::Instance()->GetAssetBundle(
        name,
        [self](float p) {
            if (UIEpisodeDataContainer* s = self.Get())
                s->OnProgress(p);
        },
        [self, window, name, onLoadDone = std::move(onLoadDone), isUserSwitch,
         onLoadFailed](AssetBundleManager::BundlePtr bundle) {
            // If the container was destroyed while the bundle was on its way, the load ends here
            // and neither onLoadDone nor onLoadFailed is called.
            UIEpisodeDataContainer* s = self.Get();
            if (!s)
                return;
            if (!bundle) {
                s->OnEpisodeBundleMissing(name, onLoadFailed);
                return;
            }
            std::shared_ptr<EpisodeData> data;
            // A record that cannot be parsed leaves data null, so an exception ends in the same
            // failure path as a missing bundle and does not escape into the bundle manager.
            try {
                data = EpisodeData::LoadFromBundle(*bundle);
            } catch (const std::exception& e) {
                s->myLog.LogError(std::string("episode record: ") + e.what());
            }
            if (!data) {
                s->OnEpisodeBundleMissing(name, onLoadFailed);
                return;
            }
            // The old bundle is released only after the new record has been parsed, so a failed
            // load leaves the shown room its assets. The name check keeps a reload of the same
            // episode from unloading the bundle it has just been given.
            if (!s->currentEpisodeAssetBundleName.empty() && s->currentEpisodeAssetBundleName != name)
                AssetBundleDataManager::Instance()->UnloadAssetBundle(s->currentEpisodeAssetBundleName);
            s->currentEpisodeAssetBundleName = name;
            s->LoadEpsodeData(data, window.Get(), onLoadDone, isUserSwitch);
        },
        CareerCode(nEpisodeNo, nEpisodeSubNo));
}

void UIEpisodeDataContainer::OnEpisodeBundleMissing(const std::string& bundleName,
                                                    const std::function<void()>& onLoadFailed) {
    // The room shown before stays; the player is told the episode could not come.
    myLog.LogError("episode bundle " + bundleName + " did not come; the room stays as it was");
    if (UILoadingBlocker::HasInstance())
        UILoadingBlocker::Instance()->CloseLoadingBlocker();
    // A caller that passes onLoadFailed takes over telling the player; the network error popup is
    // only for callers that pass none.
    if (onLoadFailed)
        onLoadFailed();
    else
        PopUpHelper::PopUpNetworkError();
}

void UIEpisodeDataContainer::LoadEpsodeData(std::shared_ptr<EpisodeData> epData,
                                            UISlotItemSelectWindow* selectWindow,
                                            std::function<void()> onLoadDone, bool isUserSwitch) {
    // Leaves before anything is changed, so a null record does not empty the room.
    if (!epData)
        return;
    slotSelectWindow = selectWindow;
    // Must run before the new data is set, because it resets episodeData, the offer and the
    // background.
    ClearAllData();
    // Newer slot versions are merged in before the offer is computed and before the slot items
    // take pointers into this list.
    epData->UpdateSlotList(
        DataManager::AlteredDecorationItemSlotInfo().GetNewerVersionSlotList(epData->EpisodeCode()));
    episodeData = epData;
    EpisodeProgressContainer& career = DataManager::EpisodeProgress();
    career.SetCurrentEpisodeData(epData);
    if (engine::Image* bg = mainBG.Get()) {
        bg->sprite = epData->spriteMainBG;
        bg->gameObject()->SetActive(!epData->spriteMainBG.empty());
    }
    // Needs episodeData from above and comes before GenerateSlots, so an item that asks
    // AbleToBePlaced while it is being set up gets this episode's offer.
    UpdateSlotPriority();

    // All three conditions must hold: the tutorial is available, nothing has been placed yet and
    // this is episode 10011.
    const bool firstSlotTutorial = LobbyScreenLinks::IsFirstSlotTutorialAvailable() &&
                                   career.GetPlacedSlotCount() <= 0 && epData->EpisodeCode() == 10011;
    engine::WeakRef<UIEpisodeDataContainer> self = this;
    if (firstSlotTutorial) {
        AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("04. First Cutscene Started");
        // The tutorial leads to a single slot, so the offer is cut down to its first entry.
        if (slotPriority.size() > 1)
            slotPriority.resize(1);
        PlayEpisodeEnterEffect(*epData, [self] {
            if (UIEpisodeDataContainer* s = self.Get())
                s->PlayPrologueEffectForNewUser();
        });
    } else if (career.HaveToPlayPrologueCutscene()) {
        PlayEpisodeEnterEffect(*epData, [self] {
            if (UIEpisodeDataContainer* s = self.Get())
                s->PlayPrologueEffectForGeneral();
        });
    } else {
        LobbyScreenLinks::ShowObjects(true);
    }
    // The entry effect above only starts a chain of callbacks; the items are made here without
    // waiting for the scenes to end.
    GenerateSlots(epData->listDecorationSlots, selectWindow);
    CheckScreenShotButtonActive();
    // Either the epilogue is still due and the clear sequence starts, or an already reported clear
    // may still need its advance.
    if (career.IsAbleToPlayEpilogueCutscene())
        PlayEpilogueEffect();
    else
        FinishReportedClear();
    if (isUserSwitch) {
        if (UILoadingBlocker::HasInstance())
            UILoadingBlocker::Instance()->CloseLoadingBlocker();
        // After a switch by the player, the arrow is shown only for a cleared episode with two
        // stars or fewer.
        if (const EpisodeProgressInfo* record = career.CurrentEpisodeProgressInfo();
            record && record->IsThisEpisodeCleared() && record->episodeStars <= 2)
            if (UILobbyAllSlotButton* all = uiLobbyAllSlotButton.Get())
                all->ShowArrow();
    }
    // Called once the room is filled, even though a prologue or epilogue may still be playing.
    if (onLoadDone)
        onLoadDone();
}

void UIEpisodeDataContainer::FinishReportedClear() {
    // A clear whose epilogue played was reported (it is must-send); when the game closed before the
    // reach moved on, the move happens now.
    EpisodeProgressContainer& career = DataManager::EpisodeProgress();
    const EpisodeProgressInfo* record = career.CurrentEpisodeProgressInfo();
    if (!record || !record->IsClear() || !record->isEpiloguePlayed)
        return;
    // The advance is made only while the entered episode is also the last one; with any other
    // episode the progress is left alone.
    if (career.lastEpisodeCode != career.currentEpisodeCode)
        return;
    if (career.MoveToNextEpisode())
        myLog.Log("finished the advance of cleared episode " + std::to_string(career.currentEpisodeCode));
}

// Empties the room but keeps the window, the cutscene and the current bundle name. LoadEpisodeData
// still needs that name to tell which bundle to release on the next load.
void UIEpisodeDataContainer::ClearAllData() {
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

// ---- Offered slots

std::vector<int32_t> UIEpisodeDataContainer::ComputeSlotPriority(
    const std::vector<DecorationItemSlot>& listSlots) {
    // A group is the set of slots with the same priority_1. While its slot with priority_2 of 0 is
    // unplaced, the group is open and its other slots are held back.
    std::set<int32_t> openGroups;
    for (const DecorationItemSlot& slot : listSlots)
        if (slot.CurrnetSelectedItemIdx < 0 && slot.priority_2 == 0)
            openGroups.insert(slot.priority_1);
    // With unplaced slots (1,0), (1,1), (2,1) and (3,0) as (priority_1, priority_2), groups 1 and
    // 3 are open, so (1,1) waits and the offer is (1,0), (2,1), (3,0). Once (1,0) is placed, (1,1)
    // joins and comes first.
    std::vector<const DecorationItemSlot*> candidates;
    for (const DecorationItemSlot& slot : listSlots)
        if (slot.CurrnetSelectedItemIdx < 0 && (slot.priority_2 == 0 || !openGroups.count(slot.priority_1)))
            candidates.push_back(&slot);
    // The stable sort keeps slots with equal priorities in list order, so the offer is the same
    // each time it is computed from the same list.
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
    // The last two digits of the slot ID count from 1: an ID ending in 07 gives index 6. One
    // ending in 00 gives -1, which the range check below turns away. The lookup relies on the list
    // holding each slot at that position.
    const int32_t firstIndex = offer.front() % 100 - 1;
    const bool demolition = firstIndex >= 0 && firstIndex < static_cast<int32_t>(listSlots.size()) &&
                            listSlots[static_cast<size_t>(firstIndex)].IsDemolitionSlot();
    // A demolition slot at the head of the offer is offered alone, so the slots behind it wait
    // until it is done. Otherwise up to SlotItemShowingNum slots are kept.
    const size_t keep = demolition ? 1 : static_cast<size_t>(SlotItemShowingNum);
    if (offer.size() > keep)
        offer.resize(keep);
    return offer;
}

void UIEpisodeDataContainer::UpdateSlotPriority() {
    if (LobbyScreenLinks::IsTutorialInProgress())
        LobbyScreenLinks::MoveFirstSlotTutorialNextStep();
    // Without episode data the offer is empty, and AbleToBePlaced then refuses every slot.
    slotPriority =
        episodeData ? ComputeSlotPriority(episodeData->listDecorationSlots) : std::vector<int32_t>{};
}

bool UIEpisodeDataContainer::AbleToBePlaced(int32_t nItemID) const {
    return std::find(slotPriority.begin(), slotPriority.end(), nItemID) != slotPriority.end();
}

// ---- Slot items

std::vector<int32_t> UIEpisodeDataContainer::DrawingOrder(const std::vector<DecorationItemSlot>& listSlots) {
    // Sorts pointers, so the slots themselves stay where they are, and returns their SlotIndex
    // values. Layers 30, 10 and 20 at indices 0, 1 and 2 give the order 1, 2, 0; equal layers keep
    // list order.
    std::vector<const DecorationItemSlot*> ordered;
    for (const DecorationItemSlot& slot : listSlots) ordered.push_back(&slot);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const DecorationItemSlot* a, const DecorationItemSlot* b) {
                         return a->layerPriority < b->layerPriority;
                     });
    std::vector<int32_t> indices;
    for (const DecorationItemSlot* slot : ordered) indices.push_back(slot->SlotIndex());
    return indices;
}

void UIEpisodeDataContainer::GenerateSlots(std::vector<DecorationItemSlot>& listSlots,
                                           UISlotItemSelectWindow* selectWindow) {
    CheckScreenShotButtonActive();
    UIEpisodeView* view = View.Get();
    const std::vector<int32_t> order = DrawingOrder(listSlots);
    mySlotList.clear();
    for (size_t n = 0; n < order.size(); ++n) {
        const int32_t index = order[n];
        // SlotIndex comes from the data and is used to index the list below, so a value outside it
        // is logged and that slot left out while the rest are still made.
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
        // Added before Init, so the position passed to Init already points at this item. Positions
        // count the items actually made, so a skipped slot leaves no gap.
        mySlotList.emplace_back(item);
        engine::WeakRef<UIEpisodeDataContainer> self = this;
        // This pointer aims at one slot but shares ownership of the whole episodeData, which keeps
        // the slot alive as long as the item holds it. That only works if listSlots belongs to the
        // current episodeData and is not resized afterwards.
        std::shared_ptr<DecorationItemSlot> slot(episodeData, &listSlots[static_cast<size_t>(index)]);
        item->Init(
            slot, selectWindow, uiCutscene.Get(),
            [self](int32_t i) {
                if (UIEpisodeDataContainer* s = self.Get())
                    s->SlotSelected(i);
            },
            static_cast<int32_t>(mySlotList.size() - 1),
            [self](int32_t id) {
                UIEpisodeDataContainer* s = self.Get();
                return s && s->AbleToBePlaced(id);
            },
            [self] {
                if (UIEpisodeDataContainer* s = self.Get())
                    s->ConfirmSlotItem();
            });
    }
    if (view)
        view->SetMySlotList(mySlotList);
    // The effect objects go to the end of their siblings after the items are made, which keeps the
    // clear animation in front.
    for (auto& ref : epClearEffectObjects)
        if (engine::GameObject* g = ref.Get())
            g->transform().SetAsLastSibling();
}

// Returns null if no living item has this ID; destroyed items and items without slot info are
// passed over.
UIEpisodeSlotItem* UIEpisodeDataContainer::SlotItemByID(int32_t slotID) const {
    for (const auto& ref : mySlotList)
        if (UIEpisodeSlotItem* item = ref.Get();
            item && item->MySlotInfo() && item->MySlotInfo()->slotID == slotID)
            return item;
    return nullptr;
}

// Puts each item except the one at nSlotIdx back to its default state and tells whether one of
// them was being selected. Passing -1 spares none.
bool UIEpisodeDataContainer::SetAsDefaultStateIfThereIsSelectedSlot(int32_t nSlotIdx) {
    bool wasSelecting = false;
    for (size_t i = 0; i < mySlotList.size(); ++i) {
        if (static_cast<int32_t>(i) == nSlotIdx)
            continue;
        if (UIEpisodeSlotItem* item = mySlotList[i].Get()) {
            // Read before the reset below, which may end the selection.
            wasSelecting = wasSelecting || item->IsNowSelected();
            item->SetSlotAsDefaultState();
        }
    }
    return wasSelecting;
}

void UIEpisodeDataContainer::SlotSelected(int32_t nSlotIdx) {
    // A tap while another slot is being selected only cancels that selection: the window closes,
    // and the tapped slot needs a second tap to open.
    if (SetAsDefaultStateIfThereIsSelectedSlot(nSlotIdx)) {
        if (UISlotItemSelectWindow* window = slotSelectWindow.Get(); window && window->IsSlotOpen())
            window->Close();
        LobbyScreenLinks::ShowObjects(false);
        return;
    }
    if (nSlotIdx >= 0 && nSlotIdx < static_cast<int32_t>(mySlotList.size()))
        if (UIEpisodeSlotItem* item = mySlotList[static_cast<size_t>(nSlotIdx)].Get())
            item->ClickCurrentState();
    // Run again after the click, so that the tapped item is the only one that can be away from its
    // default state.
    SetAsDefaultStateIfThereIsSelectedSlot(nSlotIdx);
}

void UIEpisodeDataContainer::ConfirmSlotItem() {
    // The offer is renewed first, so an item that asks AbleToBePlaced on its way back to the
    // default state gets the new answer.
    UpdateSlotPriority();
    SetAsDefaultStateIfThereIsSelectedSlot(-1);
    if (DataManager::EpisodeProgress().IsAbleToPlayEpilogueCutscene())
        PlayEpilogueEffect();
}

bool UIEpisodeDataContainer::IsActiveCutscene() const {
    const UICutscene* cutscene = uiCutscene.Get();
    return cutscene && cutscene->IsPlaying();
}

void UIEpisodeDataContainer::OnClickBackground() {
    // Background taps are ignored during a tutorial, so they cannot run the back handlers in the
    // middle of a step.
    if (LobbyScreenLinks::IsTutorialInProgress())
        return;
    BackButtonHandler::Instance()->ExecuteAll();
}

void UIEpisodeDataContainer::CheckScreenShotButtonActive() {
    const EpisodeProgressInfo* record = DataManager::EpisodeProgress().CurrentEpisodeProgressInfo();
    LobbyScreenLinks::SetCaptureButtonActive(record && record->IsClear());
}

// ---- Entry

void UIEpisodeDataContainer::PlayEpisodeEnterEffect(const EpisodeData& data, std::function<void()> next) {
    engine::WeakRef<UIEpisodeDataContainer> self = this;
    auto blueprint = [self, next = std::move(next)] {
        if (UIEpisodeDataContainer* s = self.Get())
            s->PlayBluePrintEffectOnEnterEpisode(next);
    };
    // Odd codes take the map route: 10011 shows the map if the option is on, while 10012 goes
    // straight to the blueprint.
    if (data.EpisodeCode() % 2 == 1 && GameOptionInfo::Episode_enter_map_on() == 1) {
        PopUpEpisodeEnterEffect::RegisterTemplate();
        auto* library = VexaFramework::Popup::PopupLibrary::Instance();
        auto* popup =
            library ? VexaFramework::Popup::PopupManager::Instance()->ShowPopup<PopUpEpisodeEnterEffect>(
                          library->PopUpEpisodeEnterEffect, false)
                    : nullptr;
        // The blueprint waits for the popup to close. If no popup could be shown, control falls
        // through to the direct call below, so the entry chain still goes on.
        if (popup) {
            popup->SetPopupClosedAction(blueprint);
            return;
        }
    }
    blueprint();
}

void UIEpisodeDataContainer::PlayBluePrintEffectOnEnterEpisode(std::function<void()> next) {
    LobbyScreenLinks::ShowBluePrintWhenEpisodeEnterEffect(std::move(next));
}

void UIEpisodeDataContainer::PlayPrologueEffect(std::function<void()> callBack) {
    myLog.Log("PlayPrologueEffect start");
    UICutscene* cutscene = uiCutscene.Get();
    if (!cutscene || !episodeData) {
        // With no cutscene or no episode there is nothing to play, but the callback still runs, so
        // the prologue is reported and the entry does not stall.
        if (callBack)
            callBack();
        return;
    }
    cutscene->SetCutSceneInfo(episodeData->cutscenePrologue);
    cutscene->UIOpen();
    cutscene->AddNextOrPlay({this, "OnPrologueEnd", std::move(callBack)});
}

void UIEpisodeDataContainer::PlayPrologueEffectForGeneral() {
    // The code is taken now and not in the callback, so the report names this episode even if
    // another one is loaded by then.
    const int32_t code = episodeData ? episodeData->EpisodeCode() : 0;
    PlayPrologueEffect(
        [code] { NetworkMessageFunctions::Net_SetEpisodePrologue(code, EPISODE_TYPE::CAREER); });
}

void UIEpisodeDataContainer::PlayPrologueEffectForNewUser() {
    const int32_t code = episodeData ? episodeData->EpisodeCode() : 0;
    engine::WeakRef<UIEpisodeDataContainer> self = this;
    PlayPrologueEffect([self, code] {
        AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("05. First Cutscene Ended");
        NetworkMessageFunctions::Net_SetEpisodePrologue(code, EPISODE_TYPE::CAREER);
        LobbyScreenLinks::HideObjects();
        UIEpisodeDataContainer* s = self.Get();
        // The tutorial points at the item in position 5, so the room needs at least six items;
        // with fewer, no tutorial is started.
        if (!s || s->mySlotList.size() <= 5)
            return;
        UIEpisodeSlotItem* target = s->mySlotList[5].Get();
        LobbyScreenLinks::StartFirstSlotTutorial(target ? target->gameObject() : nullptr, [self] {
            if (UIEpisodeDataContainer* c = self.Get())
                c->OnFirstSlotTutorialCallBack();
        });
    });
}

// ---- Clear sequence

void UIEpisodeDataContainer::PlayEpilogueEffect() {
    UICutscene* cutscene = uiCutscene.Get();
    NoteClearStep("epilogue asked");
    if (!cutscene) {
        // Without a cutscene object the later steps are called directly, so the clear is still
        // sent.
        EpilogueStart();
        return;
    }
    cutscene->AddNextOrPlay({this, "EpilogueStart", [this] { EpilogueStart(); }});
}

void UIEpisodeDataContainer::EpilogueStart() {
    NoteClearStep("epilogue");
    UICutscene* cutscene = uiCutscene.Get();
    if (!cutscene || !episodeData) {
        EpilogueEffectEnd();
        return;
    }
    cutscene->SetCutSceneInfo(episodeData->cutsceneEpilogue);
    cutscene->UIOpen();
    myLog.Log("EpisodeRewardPopup OnComplete.");
    cutscene->AddNextOrPlay({this, "EpilogueEffectEnd", [this] { EpilogueEffectEnd(); }});
}

void UIEpisodeDataContainer::EpilogueEffectEnd() {
    NoteClearStep("epilogue end");
    // The blocker stays up while the clear and the progress request are under way and is closed in
    // the reply to RequestEpisodeInfo.
    UILoadingBlocker::Instance()->ShowLoadingBlocker(false);
    RequestEpisodeClear();
}

void UIEpisodeDataContainer::RequestEpisodeClear() {
    if (UILobbyAllSlotButton* all = uiLobbyAllSlotButton.Get())
        all->ShowArrow();
    const int32_t code =
        episodeData ? episodeData->EpisodeCode() : DataManager::EpisodeProgress().currentEpisodeCode;
    engine::WeakRef<UIEpisodeDataContainer> self = this;
    NoteClearStep("clear sent");
    NetworkMessageFunctions::Net_EpisodeClear(code, [self, code](bool ok) {
        UIEpisodeDataContainer* s = self.Get();
        // A failed clear is only logged; progress is asked for in either case, so the sequence
        // goes on and the blocker gets closed.
        if (!ok)
            VexaFramework::TLog("UIEpisodeDataContainer").LogError("episode clear failed");
        if (s)
            s->RequestEpisodeInfo(code);
    });
    // The clear is queued to the server (and kept until it is delivered): only now is the epilogue
    // marked as played, so a game closed before this point plays the clear sequence again.
    DataManager::EpisodeProgress().SetAsPlayedEpilogueCutscene();
}

void UIEpisodeDataContainer::RequestEpisodeInfo(int32_t episodeCode) {
    NoteClearStep("progress asked");
    engine::WeakRef<UIEpisodeDataContainer> self = this;
    NetworkMessageFunctions::Net_EpisodeProgressInfo(
        [self, episodeCode](bool) {
            if (UILoadingBlocker::HasInstance())
                UILoadingBlocker::Instance()->CloseLoadingBlocker();
            if (UIEpisodeDataContainer* s = self.Get())
                s->PlayEpisodeClearEffect(episodeCode);
        },
        DataManager::AlteredDecorationItemSlotInfo().GetLastestSlotVersion());
}

void UIEpisodeDataContainer::PlayEpisodeClearEffect(int32_t episodeCode) {
    NoteClearStep("clear effect");
    LobbyScreenLinks::HideObjects();
    UIEpisodeClearEffect* effect = episodeClearEffect.Get();
    engine::WeakRef<UIEpisodeDataContainer> self = this;
    // Runs after the effect and chains the popups: reward, then review, then share. The review
    // popup is left out if its button had been clicked before the reward popup opened.
    auto afterEffect = [self, episodeCode] {
        UIEpisodeDataContainer* s = self.Get();
        if (!s)
            return;
        s->NoteClearStep("clear effect end");
        // Asked for before the reward popup is shown. An empty capture is not stored, and
        // EpisodeSharePopUp goes by what sc holds.
        LobbyScreenLinks::TakeScreenShot([self](const std::string& capture) {
            if (UIEpisodeDataContainer* c = self.Get(); c && !capture.empty())
                c->sc = capture;
        });
        const bool clickedReview = DataManager::StatisticInfo().ClickedReviewButton();
        s->NoteClearStep("reward popup");
        LobbyScreenLinks::ShowEpisodeRewardPopup(episodeCode, [self, clickedReview] {
            UIEpisodeDataContainer* c = self.Get();
            if (!c)
                return;
            if (clickedReview) {
                c->EpisodeSharePopUp();
                return;
            }
            c->NoteClearStep("review popup");
            LobbyScreenLinks::ShowReviewPopup([self] {
                if (UIEpisodeDataContainer* r = self.Get())
                    r->EpisodeSharePopUp();
            });
        });
    };
    // Without an effect object the popups follow at once, so the episode can still be finished.
    if (!effect) {
        afterEffect();
        return;
    }
    // Set before the coroutine starts, so it is in place however soon the effect ends.
    effect->onComplete = afterEffect;
    effect->StartCoroutine(effect->CoEpisodeClearEffect(mySlotList));
}

void UIEpisodeDataContainer::EpisodeSharePopUp() {
    // With no picture to share, the popup is skipped and the sequence goes straight to its last
    // step.
    if (sc.empty()) {
        OnAfterEpisodeEnd();
        return;
    }
    NoteClearStep("share popup");
    engine::WeakRef<UIEpisodeDataContainer> self = this;
    LobbyScreenLinks::ShowEpisodeSharePopup(sc, [self] {
        if (UIEpisodeDataContainer* s = self.Get())
            s->OnAfterEpisodeEnd();
    });
}

void UIEpisodeDataContainer::OnAfterEpisodeEnd() {
    NoteClearStep("after end");
    // The move comes first, so the episode window and the capture button are then handled with the
    // progress after the move.
    DataManager::EpisodeProgress().MoveToNextEpisode();
    LobbyScreenLinks::OpenEpisodeWindowOfCurrentType();
    CheckScreenShotButtonActive();
    CheckStarterPackPopUp();
}

void UIEpisodeDataContainer::CheckStarterPackPopUp() {
    LobbyScreenLinks::CheckStarterPackPopUp();
}

// ---- The player's way through a placement, for the headless drivers

bool UIEpisodeDataContainer::PlaceSlotItemAsPlayer(int32_t slotID, int32_t variant) {
    // Takes the same steps as a player: select the slot, drop it, choose a variant and confirm. It
    // returns false as soon as a step does not lead to the expected state, and steps already taken
    // are not undone.
    UIEpisodeSlotItem* item = SlotItemByID(slotID);
    UISlotItemSelectWindow* window = slotSelectWindow.Get();
    if (!item || !window || !item->MySlotInfo())
        return false;
    // A player cannot reach the room while a cutscene or a popup covers it.
    if (IsActiveCutscene() || VexaFramework::Popup::PopupManager::Instance()->currentPopup())
        return false;
    // The callbacks work with positions and not IDs. The item came from mySlotList, so the search
    // finds it.
    const int32_t index =
        static_cast<int32_t>(std::find_if(mySlotList.begin(), mySlotList.end(),
                                          [item](const auto& r) { return r.Get() == item; }) -
                             mySlotList.begin());
    if (item->currentState() == EnumEpisodeSlotState::IconActivated) {
        SlotSelected(index);  // the drag handle shows
        // If another slot was being selected, SlotSelected only cancelled that one, this item has
        // not moved on and the call ends here.
        if (item->currentState() != EnumEpisodeSlotState::IconSelectConfirm)
            return false;
        if (auto* state = dynamic_cast<UISlot_IconSelectConfirm*>(item->Fsm().CurrentState()))
            state->OnDropSuccess();
    } else if (item->currentState() == EnumEpisodeSlotState::ItemSelected) {
        SlotSelected(index);  // the variant window opens again
    }
    // A demolition slot can be finished without a variant to choose, so it counts as placed if it
    // is already in ItemSelected. Other slots must be waiting for a variant at this point.
    if (item->currentState() != EnumEpisodeSlotState::ItemSelectable)
        return item->currentState() == EnumEpisodeSlotState::ItemSelected &&
               item->MySlotInfo()->IsDemolitionSlot();
    if (!window->IsSlotOpen())
        return false;
    window->OnSelectObject(variant);
    window->OnConfirmButton();
    // Both signs are needed: the window has closed and the item has taken the variant.
    return !window->IsSlotOpen() && item->currentState() == EnumEpisodeSlotState::ItemSelected;
}
