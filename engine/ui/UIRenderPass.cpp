/*
 * Passes the display list to the current world's UISystem; without a world or a UI it adds
 * nothing.
 */
#include "engine/ui/UIRenderPass.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"

namespace engine {

void UIRenderPass::Emit(DisplayList& list) {
    World* w = World::CurrentOrNull();
    if (!w)
        return;
    if (UISystem* ui = UISystem::Of(w))
        ui->Emit(list, w->PeekService<RenderSystem>());
}

}  // namespace engine
