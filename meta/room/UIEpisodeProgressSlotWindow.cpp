/*
 * Fills the all-slot view with progress slots and keeps it in step with the variant window. Build
 * makes the layer and its gauge, Start subscribes to the window's open and close signals, and Open
 * shows one progress slot for each live slot item. Open draws on the pool first and instantiates
 * only when the pool runs out; HideSlotsOnExitWindow refills it. Both signal handlers work on the
 * list that Open filled, so each Open should be paired with one HideSlotsOnExitWindow before the
 * next.
 */
#include "meta/room/UIEpisodeProgressSlotWindow.h"

#include "data/episodes/DecorationItemSlot.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLayout.h"
#include "framework/services/TLog.h"
#include "meta/lobby/UITopEpisodeProgress.h"
#include "meta/room/UIEpisodeProgressSlot.h"
#include "meta/slots/UISlotItemSelectWindow.h"

UIEpisodeProgressSlotWindow* UIEpisodeProgressSlotWindow::Build(engine::GameObject& parent,
                                                                UISlotItemSelectWindow* window) {
    using namespace VexaFramework::Popup;
    // Open instantiates progress slots by template name, so the template has to be known before
    // the layer is used.
    UIEpisodeProgressSlot::RegisterTemplate();
    engine::GameObject* root = engine::GameObject::Create("UIEpisodeProgressSlotWindow", &parent);
    engine::RectTransform::Ensure(root)->set_sizeDelta({1920, 1440});
    engine::GameObject* container = engine::GameObject::Create("SlotContainer", root);
    engine::RectTransform::Ensure(container)->set_sizeDelta({1920, 1440});
    auto* layer = root->AddComponent<UIEpisodeProgressSlotWindow>();
    layer->uiSlotItemSelectWindow = window;
    layer->slotContainer = engine::RectTransform::Get(container);
    if (UITopEpisodeProgress* gauge = UITopEpisodeProgress::Build(&root->transform())) {
        if (auto* rect = engine::RectTransform::Get(gauge->gameObject()))
            rect->set_anchoredPosition({0, 330});
        layer->uiTopEpisodeProgress = gauge;
    }
    return layer;
}

void UIEpisodeProgressSlotWindow::Start() {
    UISlotItemSelectWindow* window = uiSlotItemSelectWindow.Get();
    if (!window)
        return;
    // Keeping the connection in a member lets the subscription last beyond Start.
    _windowOpened = window->OPEN_SLOT_WINDOW.Connect(this, [this](DecorationItemSlot*) {
        HideSlotsExceptSelectedSlot();
        if (engine::GameObject* back = goBackButton.Get())
            back->SetActive(false);
    });
    _windowClosed = window->CLOSE_SLOT_WINDOW.Connect(this, [this](DecorationItemSlot*) {
        ShowAllSlots();
        if (engine::GameObject* back = goBackButton.Get())
            back->SetActive(true);
    });
}

void UIEpisodeProgressSlotWindow::Open(const std::vector<engine::WeakRef<UIEpisodeSlotItem>>& slotList) {
    _openedSlotVaraitionWindow = false;
    // Only the list is emptied here; slots reach the pool through HideSlotsOnExitWindow alone.
    _currentUsedSlots.clear();
    gameObject()->SetActive(true);
    _isOpened = true;
    if (UITopEpisodeProgress* gauge = uiTopEpisodeProgress.Get()) {
        gauge->gameObject()->SetActive(true);
        gauge->UpdateProgress();
    }
    for (const auto& ref : slotList) {
        UIEpisodeSlotItem* item = ref.Get();
        if (!item)
            continue;
        UIEpisodeProgressSlot* slot = nullptr;
        // A pooled reference may point to a destroyed slot, so dead entries are dropped until a
        // live one turns up or the pool is empty.
        while (!slot && !_poolSlots.empty()) {
            slot = _poolSlots.front().Get();
            _poolSlots.pop_front();
        }
        if (!slot) {
            engine::RectTransform* container = slotContainer.Get();
            engine::GameObject* made = engine::World::Current().Instantiate(
                UIEpisodeProgressSlot::TemplateName, container ? container->transform() : transform());
            slot = made ? made->GetComponent<UIEpisodeProgressSlot>() : nullptr;
            if (!slot)
                continue;
            // This wiring is done once, at creation. A reused slot keeps its window, lobby and
            // listener, and only SetData changes its content.
            slot->slotSelectWindow = uiSlotItemSelectWindow;
            slot->lobby.Set(lobby.share());
            slot->AddOnClickListener([this](int32_t id) { OnClickSlotIcon(id); });
            _createdSlots.emplace_back(slot);
        }
        slot->gameObject()->SetActive(true);
        slot->SetData(item);
        _currentUsedSlots.emplace_back(slot);
    }
    // The variant window may have been open before these slots were shown, in which case its open
    // signal has already passed and the filter must be applied here.
    if (UISlotItemSelectWindow* window = uiSlotItemSelectWindow.Get(); window && window->IsSlotOpen())
        HideSlotsExceptSelectedSlot();
}

void UIEpisodeProgressSlotWindow::HideSlotsOnExitWindow() {
    // The list itself stays filled until the next Open, so a second call in between would put the
    // same slots into the pool twice.
    for (auto& ref : _currentUsedSlots)
        if (UIEpisodeProgressSlot* slot = ref.Get()) {
            slot->gameObject()->SetActive(false);
            _poolSlots.push_back(ref);
        }
    gameObject()->SetActive(false);
    _isOpened = false;
}

void UIEpisodeProgressSlotWindow::HideSlotsExceptSelectedSlot() {
    if (UITopEpisodeProgress* gauge = uiTopEpisodeProgress.Get())
        gauge->gameObject()->SetActive(false);
    UISlotItemSelectWindow* window = uiSlotItemSelectWindow.Get();
    // With slots 1, 2 and 3 and the window serving 2, slots 1 and 3 are hidden. Without a served
    // slot the value is 0, which hides every slot whose ID is not 0.
    const int32_t served = window && window->SlotInfo() ? window->SlotInfo()->slotID : 0;
    for (auto& ref : _currentUsedSlots)
        if (UIEpisodeProgressSlot* slot = ref.Get(); slot && slot->SlotID() != served)
            slot->gameObject()->SetActive(false);
}

void UIEpisodeProgressSlotWindow::ShowAllSlots() {
    if (UITopEpisodeProgress* gauge = uiTopEpisodeProgress.Get())
        gauge->gameObject()->SetActive(true);
    for (auto& ref : _currentUsedSlots)
        if (UIEpisodeProgressSlot* slot = ref.Get())
            slot->gameObject()->SetActive(true);
}

// The ID is only logged; which slot stays visible comes from the variant window, so that must
// already serve the tapped slot.
void UIEpisodeProgressSlotWindow::OnClickSlotIcon(int32_t slotID) {
    VexaFramework::TLog("UIEpisodeProgressSlotWindow").Log("slot " + std::to_string(slotID));
    HideSlotsExceptSelectedSlot();
}
