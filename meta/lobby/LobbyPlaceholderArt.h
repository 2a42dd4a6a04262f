#pragma once
// The placeholder looks of the lobby's own sprites, a table of rules for the engine's generated art
// (engine/PlaceholderArt.h). The lobby tutorial's dim ("ui_tutorial_circle") is a spotlight: the
// image's colour over the whole screen but a see-through circle where the tutorial points, so that
// the player sees what to tap; no sprite name is written on it. Decoration items' pictures and
// icons ("<item code>_img", "<item code>_icon") are drawn as what the item is, by the words of its
// name in the room shown ("Floor lamp" is a lamp); a slot's kind mark ("SlotIcon_<category>") as a
// plus to decorate or a hammer to clear away; the in-level items as rewards as the item.
//
//   LobbyPlaceholderArt::Register();   // before the lobby is drawn; harmless to repeat
class LobbyPlaceholderArt {
public:
    static constexpr const char* kTable = "lobby";
    static constexpr const char* kTutorialCircle = "ui_tutorial_circle";
    // The circle's radius as a fraction of the dim's side: 280 units of the 4000-unit dim, so that
    // the start button (520 x 160) and a slot's icon show whole.
    static constexpr float kTutorialHoleRadius = 0.07f;
    // The drag tutorial: the finger, the ring where it presses, the handle's pointer chevrons.
    static constexpr const char* kFinger = "fx_tuto_finger";
    static constexpr const char* kFingerPress = "fx_tuto_finger_press";
    static constexpr const char* kDragPointer = "ui_slot_drag_pointer";
    static void Register();
};
