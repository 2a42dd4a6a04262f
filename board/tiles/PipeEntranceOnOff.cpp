/*
 * Switches the two openings of a pipe effect on or off to suit the tile's place in its run. On
 * finds or adds the component on the effect and fills in whichever entrances are unset, so that
 * the SetType call after it has both to work with.
 */
#include "board/tiles/PipeEntranceOnOff.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace {
engine::GameObject* MakeEntrance(engine::GameObject* parent, const char* name, float y) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform().set_localPosition({0, y, 0});
    auto* renderer = go->AddComponent<engine::SpriteRenderer>(name);
    renderer->SetSorting("Effect", 1);
    renderer->size = {0.9f, 0.2f};
    return go;
}
}  // namespace

void PipeEntranceOnOff::SetType(TILE_PIPE_POS pos) {
    // The effect comes from a pool and may still show the openings of its last tile, so both go
    // off first. For MID they stay off.
    if (topEntrance)
        topEntrance->SetActive(false);
    if (botEntrance)
        botEntrance->SetActive(false);
    const bool top = pos == TILE_PIPE_POS::TOP || pos == TILE_PIPE_POS::ONLY;
    const bool bot = pos == TILE_PIPE_POS::BOT || pos == TILE_PIPE_POS::ONLY;
    if (top && topEntrance)
        topEntrance->SetActive(true);
    if (bot && botEntrance)
        botEntrance->SetActive(true);
}

PipeEntranceOnOff* PipeEntranceOnOff::On(engine::GameObject* effect) {
    if (!effect)
        return nullptr;
    PipeEntranceOnOff* onOff = effect->GetComponent<PipeEntranceOnOff>();
    if (!onOff)
        onOff = effect->AddComponent<PipeEntranceOnOff>();
    onOff->MakeMissingEntrances();
    return onOff;
}

void PipeEntranceOnOff::MakeMissingEntrances() {
    if (!topEntrance)
        topEntrance = MakeEntrance(gameObject(), "PipeEntranceTop", 0.5f);
    if (!botEntrance)
        botEntrance = MakeEntrance(gameObject(), "PipeEntranceBot", -0.5f);
}
