#pragma once
// What the event system tells UI components about a pointer (a touch or the mouse), and the
// interfaces a component implements to hear it. A handler is found from the topmost touched
// graphic upwards: the first object (the graphic's own, or an ancestor) with an active component
// that implements the interface gets the event.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;                           // screen pixels, origin bottom-left
    Vector2 delta;                              // movement since the last event of this pointer
    Vector2 pressPosition;                      // where it went down
    WeakRef<GameObject> pointerCurrentRaycast;  // the topmost graphic's object under the pointer now
    WeakRef<GameObject> pointerPressRaycast;    // ... when it went down
    WeakRef<GameObject> pointerPress;           // the object that got the down (and may get the click)
    WeakRef<GameObject> pointerDrag;            // the object that gets the drag events
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;  // a drag handler may clear it in OnInitializePotentialDrag
    float clickTime = 0;           // unscaled time of the last click
    int clickCount = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// A click: down and up on the same handler, with no drag begun in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// A drag released over this object.
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};

}  // namespace engine
