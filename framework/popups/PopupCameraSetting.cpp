/*
 * Points the canvas at the marked camera once, on waking; if the canvas, marker or camera is
 * missing, worldCamera keeps its value.
 */
#include "framework/popups/PopupCameraSetting.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/TempCamera.h"

void PopupCameraSetting::Awake() {
    auto* canvas = GetComponent<engine::Canvas>();
    TempCamera* marker = TempCamera::_instance.Get();
    if (!canvas || !marker)
        return;
    if (auto* camera = marker->GetComponent<engine::Camera>())
        canvas->worldCamera = camera;
}
