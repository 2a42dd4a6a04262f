/*
 * On waking, hands the canvas beside it the camera found on the TempCamera marker's object. If any
 * of them is missing, the canvas stays as it was.
 */
#include "framework/PopupCameraSetting.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "framework/TempCamera.h"

void PopupCameraSetting::Awake() {
    auto* canvas = GetComponent<engine::Canvas>();
    TempCamera* marker = TempCamera::_instance.Get();
    if (!canvas || !marker)
        return;
    if (auto* camera = marker->GetComponent<engine::Camera>())
        canvas->worldCamera = camera;
}
