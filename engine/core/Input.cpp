/*
 * Keeps a single input state that backends fill through the Push functions and game code reads
 * through the getters. Press and release edges last until the next BeginFrame, so a frame's events
 * must be pushed after that call and before the game reads them. Left-button events also go
 * through PushFinger, which lets the mouse share the touch path. No lock guards the state, so
 * calls belong on one thread.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <set>

namespace engine {

namespace {
struct InputState {
    std::vector<Touch> touches;
    std::set<int> takenFingers;
    bool button[3] = {false, false, false};
    bool buttonDown[3] = {false, false, false};
    bool buttonUp[3] = {false, false, false};
    Vector2 mouse;
    std::set<int32_t> keys, keysDown, keysUp;
    Vector2 screen{1280, 720};
};
// A function-local static is built on first use, so the state exists even if another static
// initialiser asks for input.
InputState& S() {
    static InputState s;
    return s;
}
// The pointer is good only until touches grows or has entries erased.
Touch* FindTouch(int id) {
    for (auto& t : S().touches)
        if (t.fingerId == id)
            return &t;
    return nullptr;
}
constexpr int kMouseFinger = 0;
}  // namespace

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int index) {
    auto& v = S().touches;
    // An index out of range yields a default Touch, whose phase is Began, so check touchCount
    // first rather than the phase.
    return (index >= 0 && index < static_cast<int>(v.size())) ? v[static_cast<size_t>(index)] : Touch{};
}
const std::vector<Touch>& Input::touches() {
    return S().touches;
}

int Input::touchCountForWorld() {
    int n = 0;
    for (auto& t : S().touches)
        if (!t.takenByUI)
            ++n;
    return n;
}
Touch Input::GetTouchForWorld(int index) {
    for (auto& t : S().touches)
        if (!t.takenByUI && index-- == 0)
            return t;
    return Touch{};
}

bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < 3 && S().buttonDown[b];
}
bool Input::GetMouseButton(int b) {
    return b >= 0 && b < 3 && S().button[b];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < 3 && S().buttonUp[b];
}
Vector2 Input::mousePosition() {
    return S().mouse;
}

bool Input::GetKeyDown(KeyCode k) {
    return S().keysDown.count(static_cast<int32_t>(k)) > 0;
}
bool Input::GetKey(KeyCode k) {
    return S().keys.count(static_cast<int32_t>(k)) > 0;
}
bool Input::GetKeyUp(KeyCode k) {
    return S().keysUp.count(static_cast<int32_t>(k)) > 0;
}

Vector2 Input::screenSize() {
    return S().screen;
}
void Input::SetScreenSize(Vector2 size) {
    S().screen = size;
}

void Input::BeginFrame() {
    auto& s = S();
    // Removal waits until here so that an Ended or Canceled touch can be read for the rest of its
    // frame.
    std::erase_if(s.touches, [&](const Touch& t) {
        bool gone = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (gone)
            s.takenFingers.erase(t.fingerId);
        return gone;
    });
    for (auto& t : s.touches) {
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved)
            t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (int i = 0; i < 3; ++i) s.buttonDown[i] = s.buttonUp[i] = false;
    s.keysDown.clear();
    s.keysUp.clear();
}

void Input::PushFinger(int id, TouchPhase phase, Vector2 pos) {
    auto& s = S();
    Touch* t = FindTouch(id);
    if (phase == TouchPhase::Began) {
        if (t) {
            // A new press of a finger whose release we have not seen: treat as a fresh touch.
            t->phase = TouchPhase::Began;
            t->position = pos;
            t->deltaPosition = {};
            t->takenByUI = false;
            s.takenFingers.erase(id);
            return;
        }
        s.touches.push_back(Touch{id, pos, {}, TouchPhase::Began, false});
        return;
    }
    // Without a Began there is no touch to update, so a move or release that arrives after Reset
    // is dropped.
    if (!t)
        return;
    // Added up, since several moves can arrive in one frame: x going 10, 12, 15 gives 2 + 3 = 5.
    // The old position is needed here, so it is overwritten only afterwards.
    t->deltaPosition += pos - t->position;
    t->position = pos;
    if (phase == TouchPhase::Moved) {
        // A touch that began this frame stays Began so that its press is not lost.
        if (t->phase != TouchPhase::Began)
            t->phase = TouchPhase::Moved;
    } else {
        t->phase = phase;
    }
}

void Input::PushMouseButton(int b, bool down, Vector2 pos) {
    auto& s = S();
    s.mouse = pos;
    if (b < 0 || b >= 3)
        return;
    // A press and release within one frame leave buttonDown and buttonUp both true and button
    // false, so a quick click still shows in the edges.
    if (down) {
        s.button[b] = true;
        s.buttonDown[b] = true;
    } else {
        s.button[b] = false;
        s.buttonUp[b] = true;
    }
    if (b == 0)
        PushFinger(kMouseFinger, down ? TouchPhase::Began : TouchPhase::Ended, pos);
}

void Input::PushMouseMove(Vector2 pos) {
    auto& s = S();
    s.mouse = pos;
    // Moving with the left button up changes mousePosition but creates no touch.
    if (s.button[0])
        PushFinger(kMouseFinger, TouchPhase::Moved, pos);
}

void Input::PushKey(KeyCode k, bool down) {
    auto& s = S();
    auto code = static_cast<int32_t>(k);
    if (down) {
        // Repeated down events for a held key make no new edge.
        if (!s.keys.count(code))
            s.keysDown.insert(code);
        s.keys.insert(code);
    } else {
        s.keys.erase(code);
        s.keysUp.insert(code);
    }
}

void Input::TakeTouch(int id) {
    auto& s = S();
    s.takenFingers.insert(id);
    if (Touch* t = FindTouch(id))
        t->takenByUI = true;
}

// This also returns the screen to 1280 by 720, so a different size has to be set again.
void Input::Reset() {
    S() = InputState{};
}

}  // namespace engine
