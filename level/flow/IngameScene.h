#pragma once
// The board scene "Ingame_LandScape" as the game loads it: it takes its block content from the
// shipped content, its level record and start boosters from the cross-scene level store
// (NestwellGlobalDataStorage), builds the board scene, lets the added tools see it, and starts
// the level the game's way (the board appears, then the first drop).
//
//   IngameScene::Register({makeRunner});          // in the app's list of scenes
//   NestwellGlobalDataStorage::Instance()->loadLevelData = record;
//   world.LoadScene("Ingame_LandScape");
#include <functional>
#include <vector>

#include "board/content/BlockContent.h"
#include "engine/core/Component.h"
#include "level/flow/BoardScene.h"

class IBoardSceneTool;

class IngameScene : public engine::Component {
public:
    // Makes one tool (its object and component) in the scene being loaded.
    using ToolMaker = std::function<IBoardSceneTool*()>;

    // Registers the scene under its game name; every load makes the tools first, in order.
    static void Register(std::vector<ToolMaker> tools = {});

    BlockContent content;  // outlives the scene's objects that point into it
    BoardScene scene;

private:
    static void Load(const std::vector<ToolMaker>& tools);
};
