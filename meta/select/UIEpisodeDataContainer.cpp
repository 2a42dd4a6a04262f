/*
 * Builds the room's object tree and runs a career episode in it, from loading through the entry
 * effects to the clear sequence. Build wires one view, background, cutscene and variant window
 * into both the career and the special component. LoadEpsodeData then fills the room and picks the
 * entry path. When an epilogue ends, a chain of server replies and effects leads to
 * OnAfterEpisodeEnd, which moves progress on. Steps that finish later hold weak references to the
 * room, and the last function plays a placement through the same states a player passes.
 */
#include "meta/select/UIEpisodeDataContainer.h"

#include "data/DataManager.h"
#include "data/bundles/EpisodeAssetManager.h"
#include "data/defines/DataError.h"
#include "data/defines/DefineValues.h"
#include "data/episodes/AlteredDecorationItemSlotInfoContainer.h"
#include "data/episodes/EpisodeData.h"
#include "data/episodes/EpisodeProgressContainer.h"
#include "data/records/GameOptionInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/codes/Codes.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "meta/lobby/UICutscene.h"
#include "meta/lobby/UILobbyAllSlotButton.h"
#include "meta/popups/PopUpEpisodeEnterEffect.h"
#include "meta/room/ParticlePoolManager.h"
#include "meta/room/UIDragDrop.h"
#include "meta/room/UIDropArea.h"
#include "meta/room/UIEpisodeClearEffect.h"
#include "meta/room/UIEpisodeProgressSlotWindow.h"
#include "meta/room/UIEpisodeSlotItem.h"
#include "meta/room/UIEpisodeView.h"
#include "meta/select/UISpecialEpisodeDataContainer.h"
#include "meta/slots/UISlotItemSelectWindow.h"
#include "meta/slots/UISlotOutOfBoundaryChecker.h"
#include "meta/slots/UISlot_IconSelectConfirm.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventManager.h"

using AssetBundleManager::EpisodeAssetManager;
using VexaFramework::Network::NetworkMessageFunctions;

namespace {

// The room is 4:3 in canvas units. UIEpisodeView::SlideTargetY counts on the same 1920 width and
// 1440 height, so the values must change together.
constexpr engine::Vector2 kRoomSize{1920, 1440};

// Anchors on the parent's opposite corners with zero offsets make the child fill the parent and
// follow its size.
engine::GameObject* Stretched(engine::GameObject& parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    auto* rect = engine::RectTransform::Ensure(go);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->set_offsetMin({0, 0});
    rect->set_offsetMax({0, 0});
    return go;
}

// Unlike a stretched child, this one keeps its size in units whatever the screen.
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

int32_t CareerCode(int32_t no, int32_t sub) {
    return VexaFramework::EpisodeCode::FromParts(no, sub).Value();
}

}  // namespace

// Creates the whole room under `parent` and returns the career component. The special component,
// the view and the window are reached through it or through the lobby, which receives its pointers
// at the very end, once everything is wired.
UIEpisodeDataContainer* UIEpisodeDataContainer::Build(engine::GameObject& parent,
                                                      std::shared_ptr<LobbyContext> lobby) {
    using namespace VexaFramework::Popup;
    // Slot items and the enter popup are later made from template names, so the registrations come
    // before anything can ask for them.
    UIEpisodeSlotItem::RegisterTemplate();
    UIEpisodeClearEffect::RegisterAnimation();
    PopUpEpisodeEnterEffect::RegisterTemplate();
    ParticlePoolManager::RegisterTemplates();

    // A room built outside a lobby is a lobby of its own, without the lobby's other screens.
    if (!lobby)
        lobby = LobbyContext::Make();
    engine::GameObject* room = Stretched(parent, "EpisodeRoom");
    // An existing pool is kept, and in that case lobby->particles is left as it was.
    if (!ParticlePoolManager::Instance())
        lobby->particles = room->AddComponent<ParticlePoolManager>();
    // Background, view, progress slot layer and clear effect all hang under this one object, so a
    // transform applied to it carries them together. The overlay, variant window and cutscene
    // layers hang under the room instead and are not affected.
    engine::GameObject* zoom = Sized(*room, "RoomZoom", kRoomSize);
    auto* clear = zoom->AddComponent<UIEpisodeClearEffect>();
    clear->lobby.Set(lobby);
    engine::Image* background = BuildImage(*zoom, "MainBG", "", {0, 0}, kRoomSize, engine::Color::white());
    auto* backgroundTap = background->gameObject()->AddComponent<engine::Button>();
    backgroundTap->transition = engine::SelectableTransition::None;
    background->gameObject()->SetActive(false);
    engine::GameObject* viewObject = Sized(*zoom, "View", kRoomSize);
    // Above the lobby's own controls but under the lobby tutorial's dim (30), which must cover
    // the all-slot button and catch its taps while the tutorial runs.
    engine::GameObject* overlay = OverLayer(*room, "RoomOverlay", 20);
    // The orders stack the layers: all-slot button at 20, variant window at 60, cutscene at 70. A
    // cutscene thus covers the window, and the window covers the tutorial's dim.
    engine::GameObject* windowLayer = OverLayer(*room, "VariantWindowLayer", 60);
    UISlotItemSelectWindow* window = UISlotItemSelectWindow::Build(*windowLayer);
    window->lobby.Set(lobby);
    UIEpisodeProgressSlotWindow* layer = UIEpisodeProgressSlotWindow::Build(*zoom, window);
    layer->lobby.Set(lobby);
    engine::Button* back = BuildLabelButton(*layer->gameObject(), "BackButton", "<", {-820, 330}, {120, 120},
                                            {0.95f, 0.95f, 0.95f, 1});
    layer->goBackButton = back->gameObject();
    auto* view = viewObject->AddComponent<UIEpisodeView>();
    view->lobby.Set(lobby);
    view->uiEpisodeProgressSlotWindow = layer;
    view->SetSlotItemSelectWindow(window);
    // The view's Awake can hide only a layer it already knows, and the layer is assigned after the
    // component was added, so it is hidden here as well.
    layer->gameObject()->SetActive(false);
    back->onClick.AddListener(view, [view] { view->OnCloseAllProgressSlots(); });

    // The clear effect's own animation, drawn above every slot item.
    engine::Image* fx = BuildImage(*zoom, "EpisodeCompleteFx", "fx_episode_complete", {0, 0}, {900, 900},
                                   {1, 0.92f, 0.5f, 0.85f});
    fx->raycastTarget = false;
    auto* animator = fx->gameObject()->AddComponent<engine::Animator>();
    animator->SetController(UIEpisodeClearEffect::ControllerName);
    clear->clearEffectAnimator = animator;
    fx->gameObject()->SetActive(false);

    // Slot icons stay inside the visible part of the room.
    engine::GameObject* bounds = Stretched(*room, "SlotBoundary");
    auto* boundsRect = engine::RectTransform::Get(bounds);
    // The insets are 120 units on the left and right, 160 at the bottom and 200 at the top. A
    // parent of 1920x1080 leaves an area of 1680x720.
    boundsRect->set_offsetMin({120, 160});
    boundsRect->set_offsetMax({-120, -200});
    bounds->AddComponent<UISlotOutOfBoundaryChecker>()->boundaryTransform = boundsRect;

    UILobbyAllSlotButton* allSlots = UILobbyAllSlotButton::Build(*overlay, view);
    UICutscene* cutscene = UICutscene::Build(*OverLayer(*room, "CutsceneLayer", 70));
    cutscene->lobby.Set(lobby);

    // The career and special components sit on the same object and share the background, cutscene,
    // clear effect, view and window. A change to one of these is seen by both kinds of episode.
    auto* career = room->AddComponent<UIEpisodeDataContainer>();
    career->lobby.Set(lobby);
    career->uiLobbyAllSlotButton = allSlots;
    career->epClearEffectObjects.emplace_back(fx->gameObject());
    career->episodeClearEffect = clear;
    career->mainBG = background;
    career->uiCutscene = cutscene;
    career->View = view;
    career->prefSlotItem = UIEpisodeSlotItem::TemplateName;
    career->slotSelectWindow = window;
    backgroundTap->onClick.AddListener(career, [career] { career->OnClickBackground(); });

    auto* special = room->AddComponent<UISpecialEpisodeDataContainer>();
    special->lobby.Set(lobby);
    special->mainBG = background;
    special->uiCutscene = cutscene;
    special->epClearEffectObjects = career->epClearEffectObjects;
    special->episodeClearEffect = clear;
    special->View = view;
    special->slotSelectWindow = window;
    special->prefSlotItem = UIEpisodeSlotItem::TemplateName;
    career->specialRoom = special;
    lobby->room = career;
    lobby->specialRoom = special;
    lobby->slotSelectWindow = window;
    return career;
}

// Returns null when there is no world or no room in it, so callers must check the result.
UIEpisodeDataContainer* UIEpisodeDataContainer::Find() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->FindObjectOfType<UIEpisodeDataContainer>() : nullptr;
}

// ---- Loading

void UIEpisodeDataContainer::LoadEpisodeData(int32_t nEpisodeNo, int32_t nEpisodeSubNo,
                                             UISlotItemSelectWindow* selectWindow,
                                             std::function<void()> onLoadDone, bool isUserSwitch,
                                             std::function<void()> onLoadFailed) {
    // The bundle's file name and the episode code are derived from the same two numbers, so the
    // assets and the progress record refer to one episode. The two callbacks are moved on and are
    // empty here afterwards.
    LoadEpisodeBundle(EpisodeAssetManager::GetEpisodeAssetFileName(nEpisodeNo, nEpisodeSubNo),
                      CareerCode(nEpisodeNo, nEpisodeSubNo), selectWindow, std::move(onLoadDone),
                      isUserSwitch, std::move(onLoadFailed));
}

void UIEpisodeDataContainer::LoadEpsodeData(std::shared_ptr<EpisodeData> epData,
                                            UISlotItemSelectWindow* selectWindow,
                                            std::function<void()> onLoadDone, bool isUserSwitch) {
    // Without data the current room stays as it is, and onLoadDone is not called.
    if (!epData)
        return;
    slotSelectWindow = selectWindow;
    // The old room is cleared before the new data is stored. The slot list is then brought up to
    // its newer versions before progress, priorities and slot items read it.
    ClearAllData();
    epData->UpdateSlotList(
        DataManager::AlteredDecorationItemSlotInfo().GetNewerVersionSlotList(epData->EpisodeCode()));
    episodeData = epData;
    EpisodeProgressContainer& career = DataManager::EpisodeProgress();
    // Must precede the placed-slot, prologue and epilogue questions below, which are asked of the
    // current episode's progress.
    career.SetCurrentEpisodeData(epData);
    ShowMainBackground(*epData);
    UpdateSlotPriority();

    // The new-player path needs all three: the tutorial still available, no slot placed yet, and
    // episode 10011. One placed slot is enough to fall through to the ordinary prologue test.
    const bool firstSlotTutorial = lobby->IsFirstSlotTutorialAvailable() &&
                                   career.GetPlacedSlotCount() <= 0 && epData->EpisodeCode() == 10011;
    engine::WeakRef<UIEpisodeDataContainer> self = this;
    if (firstSlotTutorial) {
        AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("04. First Cutscene Started");
        // Cuts the priority list to its first entry. This has to happen after UpdateSlotPriority
        // has filled it and before GenerateSlots runs.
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
        // With no entry effect to wait for, the lobby's controls appear at once.
        lobby->ShowObjects(true);
    }
    // Runs on all three paths, without waiting for an entry effect to end, so the slot items exist
    // by the time a prologue callback looks for one.
    GenerateSlots(epData->listDecorationSlots, selectWindow);
    CheckScreenShotButtonActive();
    // Either the epilogue is still due and starts the clear sequence, or an earlier clear may have
    // stopped halfway and is completed. Doing both could advance the episode while its epilogue
    // plays.
    if (career.IsAbleToPlayEpilogueCutscene())
        PlayEpilogueEffect();
    else
        FinishReportedClear();
    if (isUserSwitch) {
        if (UILoadingBlocker* blocker = lobby->services.existingBlocker())
            blocker->CloseLoadingBlocker();
        // The arrow points a returning player at an episode that is cleared but has two stars or
        // fewer. With three it stays hidden.
        if (const EpisodeProgressInfo* record = career.CurrentEpisodeProgressInfo();
            record && record->IsThisEpisodeCleared() && record->episodeStars <= 2)
            if (UILobbyAllSlotButton* all = uiLobbyAllSlotButton.Get())
                all->ShowArrow();
    }
    // Called last, so the caller finds the background, slots and progress already in place. Entry
    // effects may still be running.
    if (onLoadDone)
        onLoadDone();
}

void UIEpisodeDataContainer::FinishReportedClear() {
    // A clear whose epilogue played was reported (it is must-send); when the game closed before the
    // reach moved on, the move happens now.
    EpisodeProgressContainer& career = DataManager::EpisodeProgress();
    const EpisodeProgressInfo* record = career.CurrentEpisodeProgressInfo();
    // All conditions must hold: a record exists, it is clear, and its epilogue has played. A clear
    // without a played epilogue is left to the epilogue path.
    if (!record || !record->IsClear() || !record->isEpiloguePlayed)
        return;
    // Different codes mean the reach has already moved past this episode, for example last 10012
    // with current 10011. Moving again would be one step too many.
    if (career.lastEpisodeCode != career.currentEpisodeCode)
        return;
    if (career.MoveToNextEpisode())
        myLog.Log("finished the advance of cleared episode " + std::to_string(career.currentEpisodeCode));
}

// ---- Slot items and taps

void UIEpisodeDataContainer::GenerateSlots(std::vector<DecorationItemSlot>& listSlots,
                                           UISlotItemSelectWindow* selectWindow) {
    CheckScreenShotButtonActive();
    UIEpisodeDataContainerBase::GenerateSlots(listSlots, selectWindow);
}

void UIEpisodeDataContainer::OnClickBackground() {
    // During a tutorial, background taps are dropped before the base class can react to them.
    if (lobby->IsTutorialInProgress())
        return;
    UIEpisodeDataContainerBase::OnClickBackground();
}

const EpisodeProgressInfo* UIEpisodeDataContainer::CurrentProgressRecord() const {
    return DataManager::EpisodeProgress().CurrentEpisodeProgressInfo();
}

bool UIEpisodeDataContainer::IsAbleToPlayEpilogueCutscene() const {
    return DataManager::EpisodeProgress().IsAbleToPlayEpilogueCutscene();
}

// ---- Entry

void UIEpisodeDataContainer::PlayEpisodeEnterEffect(const EpisodeData& data, std::function<void()> next) {
    // Runs up to three stages in a row: the map popup, the blueprint effect, then `next`. The
    // middle stage checks that the room still exists, and if it does not, `next` is dropped with
    // it.
    engine::WeakRef<UIEpisodeDataContainer> self = this;
    auto blueprint = [self, next = std::move(next)] {
        if (UIEpisodeDataContainer* s = self.Get())
            s->PlayBluePrintEffectOnEnterEpisode(next);
    };
    // Only odd codes show the popup, and only with the option set to 1. So 10011 can show it,
    // while 10012 goes straight to the blueprint.
    if (data.EpisodeCode() % 2 == 1 && GameOptionInfo::Episode_enter_map_on() == 1) {
        PopUpEpisodeEnterEffect::RegisterTemplate();
        auto* library = lobby->services.library();
        auto* popup = library ? lobby->services.popups().ShowPopup<PopUpEpisodeEnterEffect>(
                                    library->PopUpEpisodeEnterEffect, false)
                              : nullptr;
        if (popup) {
            popup->SetPopupClosedAction(blueprint);
            // The popup now owns the continuation and runs it on closing. Falling through would
            // play the blueprint twice. With no library or no popup, the code does fall through,
            // so the entry is not stuck.
            return;
        }
    }
    blueprint();
}

void UIEpisodeDataContainer::PlayBluePrintEffectOnEnterEpisode(std::function<void()> next) {
    lobby->ShowBluePrintWhenEpisodeEnterEffect(std::move(next));
}

void UIEpisodeDataContainer::PlayPrologueEffect(std::function<void()> callBack) {
    myLog.Log("PlayPrologueEffect start");
    PlayPrologueCutscene(std::move(callBack));
}

void UIEpisodeDataContainer::PlayPrologueEffectForGeneral() {
    // The code is read before the cutscene starts, so the report names the episode whose prologue
    // played even if another one is loaded meanwhile. It is 0 when no episode is loaded.
    const int32_t code = episodeData ? episodeData->EpisodeCode() : 0;
    PlayPrologueEffect(
        [code] { NetworkMessageFunctions::Net_SetEpisodePrologue(code, EPISODE_TYPE::CAREER); });
}

void UIEpisodeDataContainer::PlayPrologueEffectForNewUser() {
    const int32_t code = episodeData ? episodeData->EpisodeCode() : 0;
    engine::WeakRef<UIEpisodeDataContainer> self = this;
    // The event and the prologue report come first and do not need the room. Hiding the lobby's
    // controls and starting the tutorial do, so they follow the check.
    PlayPrologueEffect([self, code] {
        AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("05. First Cutscene Ended");
        NetworkMessageFunctions::Net_SetEpisodePrologue(code, EPISODE_TYPE::CAREER);
        UIEpisodeDataContainer* s = self.Get();
        if (s)
            s->lobby->HideObjects();
        // The tutorial points at index 5, the sixth item, so it needs at least six. With five or
        // fewer it does not start.
        if (!s || s->mySlotList.size() <= 5)
            return;
        UIEpisodeSlotItem* target = s->mySlotList[5].Get();
        // The list holds weak references, so the sixth item may be gone even when the index is
        // valid. The tutorial is then started with a null target.
        s->lobby->StartFirstSlotTutorial(target ? target->gameObject() : nullptr, [self] {
            if (UIEpisodeDataContainer* c = self.Get())
                c->OnFirstSlotTutorialCallBack();
        });
    });
}

// ---- Clear sequence

void UIEpisodeDataContainer::EpilogueEffectEnd() {
    NoteClearStep("epilogue end");
    // The blocker goes up before the request and stays while both server calls are pending. The
    // reply handler in RequestEpisodeInfo takes it down.
    lobby->services.blocker().ShowLoadingBlocker(false);
    RequestEpisodeClear();
}

void UIEpisodeDataContainer::RequestEpisodeClear() {
    if (UILobbyAllSlotButton* all = uiLobbyAllSlotButton.Get())
        all->ShowArrow();
    // Falls back to the current progress code when no episode is loaded. The code is then carried
    // through every later step, so they all concern the same episode.
    const int32_t code =
        episodeData ? episodeData->EpisodeCode() : DataManager::EpisodeProgress().currentEpisodeCode;
    engine::WeakRef<UIEpisodeDataContainer> self = this;
    NoteClearStep("clear sent");
    // A failed reply is logged but does not stop the sequence: the progress request and the clear
    // effect still follow. Only a destroyed room ends it here.
    NetworkMessageFunctions::Net_EpisodeClear(code, [self, code](bool ok) {
        UIEpisodeDataContainer* s = self.Get();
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
    // The result flag is ignored, so the clear effect plays after a failed request too.
    NetworkMessageFunctions::Net_EpisodeProgressInfo(
        [self, episodeCode](bool) {
            // The server's progress replaces the device's; the epilogue has played here whatever
            // that copy says, and a room's clear happens once.
            if (EpisodeProgressInfo* record = DataManager::EpisodeProgress().GetEpisodeInfo(episodeCode))
                record->SetAsPlayedEpilogueCutscene();
            // Done outside the room check, because a blocker left up after the room was destroyed
            // would keep covering the screen.
            if (UILoadingBlocker::HasInstance())
                UILoadingBlocker::Instance()->CloseLoadingBlocker();
            if (UIEpisodeDataContainer* s = self.Get())
                s->PlayEpisodeClearEffect(episodeCode);
        },
        DataManager::AlteredDecorationItemSlotInfo().GetLastestSlotVersion());
}

void UIEpisodeDataContainer::PlayEpisodeClearEffect(int32_t episodeCode) {
    NoteClearStep("clear effect");
    PlayClearEffectThenRewards(episodeCode);
}

void UIEpisodeDataContainer::OnAfterEpisodeEnd() {
    NoteClearStep("after end");
    // Progress moves on before the window opens, because the window is filled from the records at
    // that moment and would otherwise show the state before the advance.
    DataManager::EpisodeProgress().MoveToNextEpisode();
    lobby->OpenEpisodeWindowOfCurrentType();
    CheckScreenShotButtonActive();
    CheckStarterPackPopUp();
}

void UIEpisodeDataContainer::CheckStarterPackPopUp() {
    lobby->CheckStarterPackPopUp();
}

// ---- The player's way through a placement, for the headless drivers

namespace {

// The slot's drag handle dragged by a finger from where it rests onto its drop area, in one go.
void DragHandleOntoSlot(UIEpisodeSlotItem& item) {
    // The drag handle belongs to the one state class that confirms an icon choice; any other
    // current state of the slot has nothing to drag.
    auto* state = dynamic_cast<UISlot_IconSelectConfirm*>(item.Fsm().CurrentState());
    // Each pointer depends on the one before it, so a missing state, drag component, drop area or
    // handle ends in the return below without a drag.
    UIDragDrop* drag = state ? state->uiDragDrop.Get() : nullptr;
    UIDropArea* area = drag ? drag->targetDropArea.Get() : nullptr;
    engine::RectTransform* handle = drag ? drag->dragDropRect.Get() : nullptr;
    if (!area || !handle)
        return;
    const engine::Vector2 to = engine::RectTransform::Ensure(area->gameObject())->anchoredPosition();
    const engine::Vector2 from = handle->anchoredPosition();
    const float scale = DefineValues::CanvasScaleFactor() > 0 ? DefineValues::CanvasScaleFactor() : 1.0f;
    drag->OnDragBegin({0, 0});
    // The distance is in canvas units and OnDrag is given it multiplied by the canvas scale. With
    // a scale of 0.5, a move of (100, -50) units is passed as (50, -25). A scale of zero or less
    // counts as 1, so the drag still covers the distance.
    drag->OnDrag({(to.x - from.x) * scale, (to.y - from.y) * scale});
    drag->OnDragEnd();
}

}  // namespace

// Returns whether the placement went through, or is waiting for a video. An offered icon goes from
// IconActivated through IconSelectConfirm to ItemSelectable, and ends in ItemSelected. The state
// is read again after each step, because the click, the drop and the confirmation each may change
// it, and a step that did not take effect makes a later test fail.
bool UIEpisodeDataContainer::PlaceSlotItemAsPlayer(int32_t slotID, int32_t variant) {
    UIEpisodeSlotItem* item = SlotItemByID(slotID);
    UISlotItemSelectWindow* window = slotSelectWindow.Get();
    // An unknown slot ID, a missing window or an item without slot data counts as not placed.
    if (!item || !window || !item->MySlotInfo())
        return false;
    // A player cannot reach the room while a cutscene or a popup covers it.
    if (IsActiveCutscene() || lobby->services.popups().currentPopup())
        return false;
    // A tap on an offered icon shows the drag handle; on a placed item it opens the variant window.
    if (item->currentState() == EnumEpisodeSlotState::IconActivated ||
        item->currentState() == EnumEpisodeSlotState::ItemSelected)
        item->OnClickIcon();
    if (item->currentState() == EnumEpisodeSlotState::IconSelectConfirm)
        DragHandleOntoSlot(*item);
    // A demolition slot has no variants to choose: the drop itself places it.
    if (item->currentState() != EnumEpisodeSlotState::ItemSelectable)
        return item->currentState() == EnumEpisodeSlotState::ItemSelected &&
               item->MySlotInfo()->IsDemolitionSlot();
    // ItemSelectable alone is not enough: the window must actually be open for a slot before a
    // variant can be picked in it.
    if (!window->IsSlotOpen())
        return false;
    // The choice has to come before the confirmation, which acts on the selected variant.
    window->OnSelectObject(variant);
    window->OnConfirmButton();
    // A variant priced in a video is placed once the video has been watched: the window waits
    // for it open.
    if (window->IsSlotOpen())
        return item->MySlotInfo()->GetPayType(variant) == EnumSlotPayType::AD;
    // The window has closed, so the item's own state decides: anything but ItemSelected means the
    // variant was not placed.
    return item->currentState() == EnumEpisodeSlotState::ItemSelected;
}
