/*
 * Copies the path of a TweenPath on the same object into its own fields, flattened to screen
 * coordinates, and flies it on request. Awake and Fly both call TakePath, which succeeds in
 * copying only once. Both forms of Do go through Fly, and the longer one adds a way point callback
 * to the tween it returns.
 */
#include "framework/effects/GlidePathControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Tweens.h"

void GlidePathControl::Awake() {
    TakePath();
}

bool GlidePathControl::TakePath() {
    // Once a path is taken the stored fields are left alone, so later changes to them survive.
    if (taken_)
        return true;
    TweenPath* path = GetComponent<TweenPath>();
    if (!path)
        return false;
    taken_ = true;
    wayPoints = path->wayPoints;
    duration = path->duration;
    pathType = path->pathType;
    pathMode = path->pathMode;
    delay = path->delay;
    // Without a main camera the points stay as the template holds them.
    if (engine::Camera* camera = engine::Camera::main()) {
        for (engine::Vector3& p : wayPoints) {
            engine::Vector3 screen = camera->WorldToScreenPoint(p);
            p = {screen.x, screen.y, 0};
        }
    }
    engine::Destroy(path);
    return true;
}

engine::Tween GlidePathControl::Fly(std::function<void()> onComplete) {
    TakePath();  // a template that added its path after this component
    engine::Tween t = engine::Tweens::Path(transform(), wayPoints, duration, pathType, 10);
    t.SetDelay(delay).OnComplete([done = std::move(onComplete)] {
        if (done)
            done();
    });
    return t;
}

void GlidePathControl::Do(std::function<void()> onComplete) {
    Fly(std::move(onComplete));
}

void GlidePathControl::Do(int32_t wayPointIndex, std::function<void()> OnWayPointChange,
                          std::function<void()> onComplete) {
    Fly(std::move(onComplete))
        .OnWaypointChange([wayPointIndex, change = std::move(OnWayPointChange)](int index) {
            if (index == wayPointIndex && change)
                change();
        });
}
