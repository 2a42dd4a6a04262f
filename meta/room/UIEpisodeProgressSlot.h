#pragma once
// One progress slot of the all-slot view: how many of its slot's variants the player has bought
// ("2/3"), and, once one is bought, a way to re-open the slot's variant window to change what the
// room shows. The window starts on the placed variant, and a confirm without a change saves
// nothing.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystemHandlers.h"
#include "framework/events/Signal.h"
#include "meta/lobby/LobbyContext.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class UIEpisodeSlotItem;
class UISlotItemSelectWindow;

class UIEpisodeProgressSlot : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr const char* TemplateName = "UIEpisodeProgressSlot";
    static void RegisterTemplate();

    void Start() override;

    void SetData(UIEpisodeSlotItem* slotInfo);
    void OnPointerClick(engine::PointerEventData& e) override { OnClick(); }
    void OnClick();
    // A report of the variant window.
    void OnSelectObject(int32_t idx);
    void RequestInstall();
    void PlayObjectSelectEffect();
    void PlayInstallCompletedEffect();
    virtual void PlayCloseAnimation(std::function<void()> endAnimation);
    void AddOnClickListener(std::function<void(int32_t)> listener) { _OnClickListener = std::move(listener); }
    int32_t SlotID() const;
    UIEpisodeSlotItem* SlotItem() const { return _uiEpisodeSlotItem.Get(); }

    engine::WeakRef<UISlotItemSelectWindow> slotSelectWindow;
    engine::WeakRef<engine::GameObject> goLock;
    engine::WeakRef<engine::GameObject> goProgress;
    engine::WeakRef<engine::GameObject> goComplete;
    engine::WeakRef<engine::Text> txtProgress;
    bool CanClick = false;
    int32_t nLastSelectedIdx = 0;

    // The lobby this object is part of, handed in by whoever sets it up.
    LobbyContextRef lobby;

private:
    void Refresh();
    void PlayPooled(const std::string& name);
    engine::WeakRef<UIEpisodeSlotItem> _uiEpisodeSlotItem;
    std::function<void(int32_t)> _OnClickListener;
    VexaFramework::Connection _progressChanged;
};
