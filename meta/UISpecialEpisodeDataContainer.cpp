/*
 * Builds a special episode's decoration room and runs it to its end. The numbered load fetches the
 * asset bundle, reads the episode data from it and hands that to the second load, which clears the
 * old room, tells the progress container about the new episode and makes the slots. Taps and
 * confirmations return through callbacks given to each slot, and a confirmation can start the
 * ending: epilogue cutscene, clear message, clear effect, capture, then the popups. The steps
 * share episodeData, so it must be set before priorities, slots or cutscenes are prepared.
 */
#include "meta/UISpecialEpisodeDataContainer.h"

#include <algorithm>

#include "data/AssetBundleDataManager.h"
#include "data/DataManager.h"
#include "data/EpisodeAssetManager.h"
#include "data/EpisodeData.h"
#include "data/SpecialEpisodeProgressContainer.h"
#include "data/UserStatisticInfo.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/World.h"
#include "framework/BackButtonHandler.h"
#include "framework/GlobalFunctions.h"
#include "framework/PopUpHelper.h"
#include "framework/UILoadingBlocker.h"
#include "meta/LobbyScreenLinks.h"
#include "meta/UICutscene.h"
#include "meta/UIEpisodeClearEffect.h"
#include "meta/UIEpisodeDataContainer.h"
#include "meta/UIEpisodeSlotItem.h"
#include "meta/UIEpisodeView.h"
#include "meta/UISlotItemSelectWindow.h"
#include "net/NetworkMessageFunctions.h"

using AssetBundleManager::AssetBundleDataManager;
using AssetBundleManager::EpisodeAssetManager;
using VexaFramework::Network::NetworkMessageFunctions;

// Only the fetch starts here. The room on screen is first touched after the new episode data has
// been read, so a failure before that leaves it whole. Without a bundle manager the failure path
// runs at once.
void UISpecialEpisodeDataContainer::LoadEpsodeData(int32_t nEpisodeNo, int32_t nEpisodeSubNo,
                                                   UISlotItemSelectWindow* selectWindow,
                                                   std::function<void()> onLoadDone, bool isUserSwitch,
                                                   std::function<void()> onLoadFailed) {
    const std::string name = EpisodeAssetManager::GetSpecialEpisodeAssetFileName(nEpisodeNo, nEpisodeSubNo);
    if (!AssetBundleDataManager::HasInstance()) {
        OnEpisodeBundleMissing(name, onLoadFailed);
        return;
    }
    // The room or the variant window may be gone when the bundle arrives, and weak references let
    // the callbacks notice. If the room is gone, neither onLoadDone nor onLoadFailed runs.
    engine::WeakRef<UISpecialEpisodeDataContainer> self = this;
    engine::WeakRef<UISlotItemSelectWindow> window = selectWindow;
    AssetBundleDataManager::Instance()->GetAssetBundle(
        name,
        [self](float p) {
            if (UISpecialEpisodeDataContainer* s = self.Get())
                s->OnProgress(p);
        },
        [self, window, name, onLoadDone = std::move(onLoadDone), isUserSwitch,
         onLoadFailed](AssetBundleManager::BundlePtr bundle) {
            UISpecialEpisodeDataContainer* s = self.Get();
            if (!s)
                return;
            std::shared_ptr<EpisodeData> data;
            if (bundle) {
                try {
                    data = EpisodeData::LoadFromBundle(*bundle);
                } catch (const std::exception& e) {
                    // Data stays null after this, so a bundle that arrives but cannot be read
                    // takes the same failure path as one that never came.
                    s->myLog.LogError(std::string("episode record: ") + e.what());
                }
            }
            if (!data) {
                s->OnEpisodeBundleMissing(name, onLoadFailed);
                return;
            }
            // The old name must be compared before it is overwritten below. Going from bundle A to
            // bundle B unloads A, while loading A again keeps it.
            if (!s->currentEpisodeAssetBundleName.empty() && s->currentEpisodeAssetBundleName != name)
                AssetBundleDataManager::Instance()->UnloadAssetBundle(s->currentEpisodeAssetBundleName);
            s->currentEpisodeAssetBundleName = name;
            s->LoadEpsodeData(data, window.Get(), onLoadDone, isUserSwitch);
        },
        VexaFramework::GlobalFunctions::GetEpisodeCode(nEpisodeNo, nEpisodeSubNo));
}

void UISpecialEpisodeDataContainer::OnProgress(float fProgress) {
    myLog.LogError("special episode bundle " + std::to_string(fProgress));
}

void UISpecialEpisodeDataContainer::OnEpisodeBundleMissing(const std::string& bundleName,
                                                           const std::function<void()>& onLoadFailed) {
    myLog.LogError("episode bundle " + bundleName + " did not come; the room stays as it was");
    // The blocker closes before the callback or the popup runs, so neither has to deal with it.
    if (UILoadingBlocker::HasInstance())
        UILoadingBlocker::Instance()->CloseLoadingBlocker();
    if (onLoadFailed)
        onLoadFailed();
    else
        PopUpHelper::PopUpNetworkError();
}

// Null data returns before anything changes, and onLoadDone is then not called. ClearAllData drops
// episodeData, so it must run before the new pointer is stored. The progress container must hold
// the new episode before it is asked about cutscenes further down.
void UISpecialEpisodeDataContainer::LoadEpsodeData(std::shared_ptr<EpisodeData> epData,
                                                   UISlotItemSelectWindow* selectWindow,
                                                   std::function<void()> onLoadDone, bool isUserSwitch) {
    if (!epData)
        return;
    slotSelectWindow = selectWindow;
    ClearAllData();
    episodeData = epData;
    SpecialEpisodeProgressContainer& special = DataManager::SpecialEpisodeProgress();
    special.SetCurrentEpisodeData(epData);
    if (engine::Image* bg = mainBG.Get()) {
        bg->sprite = epData->spriteMainBG;
        bg->gameObject()->SetActive(!epData->spriteMainBG.empty());
    }
    UpdateSlotPriority();
    if (special.HaveToPlayPrologueCutscene()) {
        // The code is copied into the callback, so the message names this episode even if the room
        // holds another one when the prologue ends.
        const int32_t code = epData->EpisodeCode();
        PlayPrologueEffect(
            [code] { NetworkMessageFunctions::Net_SetEpisodePrologue(code, EPISODE_TYPE::SPECIAL); });
    } else {
        LobbyScreenLinks::ShowObjects(true);
    }
    GenerateSlots(epData->listDecorationSlots, selectWindow);
    CheckScreenShotButtonActive();
    // Asked on load as well as after each confirmed item, so an ending that is still due when the
    // room opens is played too.
    if (special.IsAbleToPlayEpilogueCutscene())
        PlayEpilogueEffect();
    // After a switch by the player, the lobby objects are hidden for the clear effect and shown
    // again by its end callback. Without an effect object PlayClearEffect calls back at once, so
    // they do not stay hidden.
    if (isUserSwitch) {
        LobbyScreenLinks::HideObjects();
        PlayClearEffect([] { LobbyScreenLinks::ShowObjects(false); });
    }
    if (onLoadDone)
        onLoadDone();
}

// Leaves currentEpisodeAssetBundleName alone on purpose of order: the numbered load stores it just
// before this runs, and clearing it here would keep the next switch from unloading that bundle.
// The slot list holds weak references, so emptying it destroys no slot object by itself.
void UISpecialEpisodeDataContainer::ClearAllData() {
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

// The result is a snapshot that AbleToBePlaced searches, so it must be computed again whenever
// slot states change, as after a confirmation. With no episode it becomes empty and no item can be
// placed.
void UISpecialEpisodeDataContainer::UpdateSlotPriority() {
    if (LobbyScreenLinks::IsTutorialInProgress())
        LobbyScreenLinks::MoveFirstSlotTutorialNextStep();
    slotPriority = episodeData ? UIEpisodeDataContainer::ComputeSlotPriority(episodeData->listDecorationSlots)
                               : std::vector<int32_t>{};
}

bool UISpecialEpisodeDataContainer::AbleToBePlaced(int32_t nItemID) const {
    return std::find(slotPriority.begin(), slotPriority.end(), nItemID) != slotPriority.end();
}

// The list must be the one inside episodeData, because each slot item is given a pointer to its
// element. Resizing the list while slot items hold such pointers would leave them dangling.
void UISpecialEpisodeDataContainer::GenerateSlots(std::vector<DecorationItemSlot>& listSlots,
                                                  UISlotItemSelectWindow* selectWindow) {
    UIEpisodeView* view = View.Get();
    mySlotList.clear();
    for (int32_t index : UIEpisodeDataContainer::DrawingOrder(listSlots)) {
        // An index outside the list is skipped, since it would otherwise be used to address an
        // element below.
        if (index < 0 || index >= static_cast<int32_t>(listSlots.size()))
            continue;
        engine::GameObject* made =
            engine::World::Current().Instantiate(prefSlotItem, view ? view->transform() : transform());
        UIEpisodeSlotItem* item = made ? made->GetComponent<UIEpisodeSlotItem>() : nullptr;
        if (!item)
            continue;
        mySlotList.emplace_back(item);
        engine::WeakRef<UISpecialEpisodeDataContainer> self = this;
        // This pointer aims at one element but shares ownership of the whole episode, so the
        // element stays valid for as long as a copy of the pointer lives, even after ClearAllData
        // has reset episodeData.
        std::shared_ptr<DecorationItemSlot> slot(episodeData, &listSlots[static_cast<size_t>(index)]);
        // The number passed on is the position in mySlotList, which SlotSelected uses for its
        // lookup, not the index in listSlots. With a drawing order of 2, 0, 1, data slot 2 gets
        // position 0. If its item could not be made, data slot 0 would get position 0 instead.
        item->Init(
            slot, selectWindow, uiCutscene.Get(),
            [self](int32_t i) {
                if (UISpecialEpisodeDataContainer* s = self.Get())
                    s->SlotSelected(i);
            },
            static_cast<int32_t>(mySlotList.size() - 1),
            [self](int32_t id) {
                UISpecialEpisodeDataContainer* s = self.Get();
                return s && s->AbleToBePlaced(id);
            },
            [self] {
                if (UISpecialEpisodeDataContainer* s = self.Get())
                    s->ConfirmSlotItem();
            });
    }
    if (view)
        view->SetMySlotList(mySlotList);
    // Where the effect objects share the slots' parent, the slots just made come after them, so
    // they are moved to the end again.
    for (auto& ref : epClearEffectObjects)
        if (engine::GameObject* g = ref.Get())
            g->transform().SetAsLastSibling();
}

// Resets every live slot except nSlotIdx and returns whether one of those was selected. An index
// of -1 matches no slot, so all of them are reset.
bool UISpecialEpisodeDataContainer::SetAsDefaultStateIfThereIsSelectedSlot(int32_t nSlotIdx) {
    bool wasSelecting = false;
    for (size_t i = 0; i < mySlotList.size(); ++i) {
        if (static_cast<int32_t>(i) == nSlotIdx)
            continue;
        if (UIEpisodeSlotItem* item = mySlotList[i].Get()) {
            // The selection has to be read before the reset on the next line, which may change it.
            wasSelecting = wasSelecting || item->IsNowSelected();
            item->SetSlotAsDefaultState();
        }
    }
    return wasSelecting;
}

// While another slot is selected, a tap only cancels that selection. With slot 1 selected, a tap
// on slot 3 resets slot 1, closes an open variant window and brings the lobby objects back; a
// second tap on slot 3 then reaches ClickCurrentState.
void UISpecialEpisodeDataContainer::SlotSelected(int32_t nSlotIdx) {
    if (SetAsDefaultStateIfThereIsSelectedSlot(nSlotIdx)) {
        if (UISlotItemSelectWindow* window = slotSelectWindow.Get(); window && window->IsSlotOpen())
            window->Close();
        LobbyScreenLinks::ShowObjects(false);
        return;
    }
    if (nSlotIdx >= 0 && nSlotIdx < static_cast<int32_t>(mySlotList.size()))
        if (UIEpisodeSlotItem* item = mySlotList[static_cast<size_t>(nSlotIdx)].Get())
            item->ClickCurrentState();
    SetAsDefaultStateIfThereIsSelectedSlot(nSlotIdx);
}

// A confirmed item can change which ids may be placed next, so the priorities are refreshed before
// the slots are reset. It can also be the one that makes the epilogue due.
void UISpecialEpisodeDataContainer::ConfirmSlotItem() {
    UpdateSlotPriority();
    SetAsDefaultStateIfThereIsSelectedSlot(-1);
    if (DataManager::SpecialEpisodeProgress().IsAbleToPlayEpilogueCutscene())
        PlayEpilogueEffect();
}

bool UISpecialEpisodeDataContainer::IsActiveCutscene() const {
    const UICutscene* cutscene = uiCutscene.Get();
    return cutscene && cutscene->IsPlaying();
}

void UISpecialEpisodeDataContainer::OnClickBackground() {
    BackButtonHandler::Instance()->ExecuteAll();
}

// A missing progress record counts as not clear, so the button is switched off.
void UISpecialEpisodeDataContainer::CheckScreenShotButtonActive() {
    const EpisodeProgressInfo* record = DataManager::SpecialEpisodeProgress().CurrentEpisodeProgressInfo();
    LobbyScreenLinks::SetCaptureButtonActive(record && record->IsClear());
}

void UISpecialEpisodeDataContainer::PlayPrologueEffect(std::function<void()> callBack) {
    myLog.Log("처음으로 에피소드 열림. 연출 해야되지 않겠니? ");
    UICutscene* cutscene = uiCutscene.Get();
    // With nothing to play the callback still runs, so the prologue is reported to the server and
    // not asked for on that account again.
    if (!cutscene || !episodeData) {
        if (callBack)
            callBack();
        return;
    }
    cutscene->SetCutSceneInfo(episodeData->cutscenePrologue);
    cutscene->UIOpen();
    if (callBack)
        cutscene->AddNextOrPlay({this, "OnPrologueEnd", std::move(callBack)});
}

void UISpecialEpisodeDataContainer::PlayEpilogueEffect() {
    UICutscene* cutscene = uiCutscene.Get();
    // Player and episode are looked up when this runs, not when it is queued, because either may
    // have changed while another cutscene was playing. Both branches lead to EpilogueEffectEnd, so
    // the clear is sent even if no epilogue can be shown.
    auto start = [this] {
        UICutscene* player = uiCutscene.Get();
        if (!player || !episodeData) {
            EpilogueEffectEnd();
            return;
        }
        player->SetCutSceneInfo(episodeData->cutsceneEpilogue);
        player->UIOpen();
        myLog.Log("EpisodeRewardPopup OnComplete.");
        player->AddNextOrPlay({this, "EpilogueEffectEnd", [this] { EpilogueEffectEnd(); }});
    };
    if (!cutscene) {
        start();
        return;
    }
    cutscene->AddNextOrPlay({this, "EpilogueStart", start});
}

void UISpecialEpisodeDataContainer::PlayClearEffect(std::function<void()> onEnd) {
    UIEpisodeClearEffect* effect = episodeClearEffect.Get();
    if (!effect) {
        if (onEnd)
            onEnd();
        return;
    }
    // The slot list goes to the effect, so GenerateSlots must have filled it first.
    effect->PlayEpisodeClearEffect(mySlotList, std::move(onEnd));
}

void UISpecialEpisodeDataContainer::EpilogueEffectEnd() {
    // Kept in a local so the message and the reward popup name the same episode, even if the room
    // changes in between. It is 0 when no episode is set.
    const int32_t code = episodeData ? episodeData->EpisodeCode() : 0;
    NetworkMessageFunctions::Net_EpisodeClear(code, [](bool ok) {
        if (!ok)
            VexaFramework::TLog("UISpecialEpisodeDataContainer").LogError("episode clear failed");
    });
    // Marked once the clear is queued to the server (it is must-send).
    DataManager::SpecialEpisodeProgress().SetAsPlayedEpilogueCutscene();
    LobbyScreenLinks::HideObjects();
    engine::WeakRef<UISpecialEpisodeDataContainer> self = this;
    PlayClearEffect([self, code] {
        UISpecialEpisodeDataContainer* s = self.Get();
        if (!s)
            return;
        // The picture comes back through a callback and is stored in sc, which EpisodeSharePopUp
        // reads later. An empty capture does not overwrite sc.
        LobbyScreenLinks::TakeScreenShot([self](const std::string& capture) {
            if (UISpecialEpisodeDataContainer* c = self.Get(); c && !capture.empty())
                c->sc = capture;
        });
        // Read before the reward popup opens, so the value at that moment decides the route: true
        // goes straight to sharing, false shows the review popup first and shares when it calls
        // back.
        const bool clickedReview = DataManager::StatisticInfo().ClickedReviewButton();
        LobbyScreenLinks::ShowEpisodeRewardPopup(code, [self, clickedReview] {
            UISpecialEpisodeDataContainer* c = self.Get();
            if (!c)
                return;
            if (clickedReview) {
                c->EpisodeSharePopUp();
                return;
            }
            LobbyScreenLinks::ShowReviewPopup([self] {
                if (UISpecialEpisodeDataContainer* r = self.Get())
                    r->EpisodeSharePopUp();
            });
        });
    });
}

// Without a picture there is nothing to share, so the popup is skipped. Both routes end in
// OnAfterEpisodeEnd.
void UISpecialEpisodeDataContainer::EpisodeSharePopUp() {
    if (sc.empty()) {
        OnAfterEpisodeEnd();
        return;
    }
    engine::WeakRef<UISpecialEpisodeDataContainer> self = this;
    LobbyScreenLinks::ShowEpisodeSharePopup(sc, [self] {
        if (UISpecialEpisodeDataContainer* s = self.Get())
            s->OnAfterEpisodeEnd();
    });
}

// Repeats the check made on load, because the record may have become clear since then.
void UISpecialEpisodeDataContainer::OnAfterEpisodeEnd() {
    CheckScreenShotButtonActive();
}
