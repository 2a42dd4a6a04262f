/*
 * Adds the current world's UI to the display list, or nothing without a world or a UI system.
 */
#include "engine/UIRenderPass.h"

#include "engine/RenderSystem.h"
#include "engine/UISystem.h"
#include "engine/World.h"

namespace engine {

void UIRenderPass::Emit(DisplayList& list) {
    World* w = World::CurrentOrNull();
    if (!w)
        return;
    if (UISystem* ui = UISystem::Of(w))
        ui->Emit(list, w->PeekService<RenderSystem>());
}

}  // namespace engine
