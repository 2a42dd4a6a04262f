#include "level/flow/IngameScene.h"

#include <stdexcept>

#include "data/defines/EnumSceneNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/UILoadingBlocker.h"
#include "level/flow/IBoardSceneTool.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "level/items/StartItemController.h"

void IngameScene::Register(std::vector<ToolMaker> tools) {
    engine::World::RegisterScene(ToSceneName(EnumSceneNames::Ingame_LandScape),
                                 [tools = std::move(tools)](engine::World&) { Load(tools); });
}

void IngameScene::Load(const std::vector<ToolMaker>& tools) {
    // The store first: made now when nothing filled it, so that it never comes between the
    // board's own objects.
    NestwellGlobalDataStorage* store = NestwellGlobalDataStorage::Instance();
    if (!store)
        throw std::runtime_error("Ingame_LandScape: the level store is gone (the game is quitting)");
    auto* holder = engine::GameObject::Create("IngameScene")->AddComponent<IngameScene>();
    // The level flow's popups (start slide, offers, results) open on the board scene's own library.
    if (!VexaFramework::Popup::PopupLibrary::Instance())
        VexaFramework::Popup::PopupLibrary::Build();
    holder->content = BlockContent::LoadShipped();
    std::vector<IBoardSceneTool*> made;
    for (const ToolMaker& make : tools)
        if (IBoardSceneTool* tool = make ? make() : nullptr)
            made.push_back(tool);
    holder->scene = BoardScene::Build(holder->content);
    holder->scene.startItems->boosterTables = store;
    for (IBoardSceneTool* tool : made) tool->OnBoardSceneBuilt(holder->scene);
    holder->scene.StartLevel(store->loadLevelData);
    // The lobby's level-enter blocker closes once its animation has ended (at once when none
    // plays); the level does not wait for it.
    if (UILoadingBlocker* blocker = UILoadingBlocker::Instance())
        blocker->LetsLevelStart([] {});
}
