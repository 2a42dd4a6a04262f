/*
 * Finds the topmost enabled canvas above a canvas and takes scale, size and, unless overridden,
 * sorting order from it. Enabling and disabling register the canvas with the world's UISystem, and
 * ResolveRoot turns the screen size into the root rectangle.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
Canvas* EnabledCanvasOn(const GameObject* go) {
    // The role tag identifies the component, which is what makes the static_cast valid without a
    // dynamic one.
    for (auto& c : go->components())
        if (c->uiRole() == UIRole::Canvas && !c->destroyed() && c->enabled())
            return static_cast<Canvas*>(c.get());
    return nullptr;
}
}  // namespace

bool Canvas::isRootCanvas() const {
    if (!gameObject())
        return true;
    // The walk starts at the parent, so the canvas's own enabled state plays no part.
    for (const Transform* t = gameObject()->transform().parent(); t; t = t->parent())
        if (EnabledCanvasOn(t->gameObject()))
            return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    if (!gameObject())
        return root;
    // Does not stop at the first match: the last one found is the highest.
    for (const Transform* t = gameObject()->transform().parent(); t; t = t->parent())
        if (Canvas* c = EnabledCanvasOn(t->gameObject()))
            root = c;
    return root;
}

float Canvas::scaleFactor() {
    Canvas* root = rootCanvas();
    // Recurses at most once, since the root's own root is itself.
    if (root != this)
        return root->scaleFactor();
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->ComputeScale(Input::screenSize());
    return constantScaleFactor > 0 ? constantScaleFactor : 1.f;
}

Vector2 Canvas::size() {
    Canvas* root = rootCanvas();
    float s = root->scaleFactor();
    // A 1920 x 1080 screen at scale 2 is 960 x 540 units.
    return Input::screenSize() / s;
}

int Canvas::effectiveSortingOrder() {
    if (overrideSorting)
        return sortingOrder;
    return rootCanvas()->sortingOrder;
}

void Canvas::ResolveRoot() {
    const Vector2 screen = Input::screenSize();
    const float s = scaleFactor();
    RectTransform::Ensure(gameObject())->ResolveAsRootCanvas(screen / s, screen, s);
}

void Canvas::ForceUpdateCanvases() {
    if (World* w = World::CurrentOrNull())
        if (UISystem* ui = UISystem::Of(w))
            ui->UpdateLayout();
}

void Canvas::Awake() {
    RectTransform::Ensure(gameObject());
}

void Canvas::OnEnable() {
    UISystem::Ensure(*gameObject()->world()).AddCanvas(this);
}

void Canvas::OnDisable() {
    // Of may find no system, in which case there is nothing to leave; Ensure would be wrong here,
    // as it is meant for joining.
    if (UISystem* ui = UISystem::Of(gameObject()->world()))
        ui->RemoveCanvas(this);
}

}  // namespace engine
