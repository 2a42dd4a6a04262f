#pragma once
// The parent of a room's slot items, and the all-slot view over them: while it is open every slot
// has a progress slot and the lobby's controls stay hidden. On screens wider than 4:3 it slides
// the room up or down so that the slot the variant window serves stays visible above the window.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/events/Signal.h"
#include "meta/lobby/LobbyContext.h"

class DecorationItemSlot;
class UIEpisodeSlotItem;
class UIEpisodeProgressSlotWindow;
class UISlotItemSelectWindow;

class UIEpisodeView : public engine::Component {
public:
    static constexpr float SlideSeconds = 0.5f;
    // The canvas units the lobby's top bar (150) and bottom bar (220) take of the screen's height.
    static constexpr float LobbyBarsHeight = 370.f;

    // True from OnShowAllProgressSlots to OnCloseAllProgressSlots; false when a lobby starts.
    static bool IsAllSlotModeOn();

    void Awake() override;
    // Keeps the room framed for the screen (`FitScale`), also when the window changes size.
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // The variant window whose opening and closing the view follows while it is enabled.
    void SetSlotItemSelectWindow(UISlotItemSelectWindow* window);

    void OnShowAllProgressSlots();
    void OnCloseAllProgressSlots();
    // Destroys the room's slot items (before a rebuild).
    void ClearSlots();
    void SetMySlotList(const std::vector<engine::WeakRef<UIEpisodeSlotItem>>& mySlots) {
        mySlotList = mySlots;
    }
    // The room's target y for a slot at iconPos y on a screen of that size (0 on 4:3 and
    // narrower).
    static float SlideTargetY(float iconPosY, float screenWidth, float screenHeight);
    // The slot items' scale on a screen of that size: 1 up to 16:9; on wider screens the canvas
    // (matched to the width) is lower, so the band between the lobby's bars is too; the items draw
    // smaller, towards the room's centre, so that they keep clear of both bars as on 16:9.
    static float FitScale(float screenWidth, float screenHeight);
    void FitToScreen();
    void CheckMoveUpAndDown(DecorationItemSlot* const& slot);
    void CheckReturnDefaultPos(DecorationItemSlot* const& slot);

    engine::WeakRef<UIEpisodeProgressSlotWindow> uiEpisodeProgressSlotWindow;
    std::vector<engine::WeakRef<UIEpisodeSlotItem>> mySlotList;

    // The lobby this object is part of, handed in by whoever sets it up.
    LobbyContextRef lobby;

private:
    void SetAllSlotModeOn(bool on);
    void SlideTo(float y);

    void ListenToWindow();

    bool _allSlotModeOn = false;
    engine::WeakRef<UISlotItemSelectWindow> _slotItemSelectWindow;
    VexaFramework::Connection _windowOpened;
    VexaFramework::Connection _windowClosed;
};
