/*
 * Registers a build recipe for each obstacle and cover under its prefab name. Register first sees
 * to the placeholder art and the sorting layers, then passes each piece class with a shared look
 * to RegisterPiece, and leaves the brick shapes to BlockBrickStorage. The recipes run later, when
 * an object is made from a template.
 */
#include "blocks/obstacles/ObstacleTemplates.h"

#include <algorithm>
#include <string>
#include <vector>

#include "blocks/BlockPlaceholderArt.h"
#include "blocks/obstacles/BlockAcrylic.h"
#include "blocks/obstacles/BlockBrickGray.h"
#include "blocks/obstacles/BlockBrickRed.h"
#include "blocks/obstacles/BlockBrickStorage.h"
#include "blocks/obstacles/BlockBubble.h"
#include "blocks/obstacles/BlockCherry.h"
#include "blocks/obstacles/BlockCushion.h"
#include "blocks/obstacles/BlockFlamingo.h"
#include "blocks/obstacles/BlockPopCorn.h"
#include "blocks/obstacles/BlockPudding.h"
#include "blocks/obstacles/BlockRope.h"
#include "blocks/obstacles/BlockToaster.h"
#include "blocks/obstacles/BlockWood.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

namespace {

struct Look {
    const char* layer;
    int order;
    float size;
    float alpha;
};

// Standing pieces fill 0.9 of a unit and covers 0.98, so a cover reaches slightly past the block
// beneath it.
constexpr Look kStanding{"Block", 0, 0.9f, 1.0f};
constexpr Look kCover{"BlockCover", 0, 0.98f, 1.0f};

template <class T>
void RegisterPiece(const std::string& name, Look look) {
    if (engine::World::HasTemplate(name))
        return;
    // The look is captured by value because the recipe outlives this call.
    engine::World::RegisterTemplate(name, [look](engine::GameObject& go) {
        auto* icon = go.AddComponent<engine::SpriteRenderer>();
        icon->SetSorting(look.layer, look.order);
        icon->size = {look.size, look.size};
        icon->color.a = look.alpha;
        go.AddComponent<T>();
    });
}

// Leaves a name that is already listed where it is. If the anchor is missing, the name goes to the
// end, in front of everything else.
void InsertAfter(std::vector<std::string>& names, const std::string& name, const std::string& after) {
    if (std::find(names.begin(), names.end(), name) != names.end())
        return;
    auto it = std::find(names.begin(), names.end(), after);
    names.insert(it == names.end() ? names.end() : it + 1, name);
}

}  // namespace

void ObstacleTemplates::EnsureSortingLayers() {
    if (engine::SortingLayers::Exists("BlockCover") && engine::SortingLayers::Exists("TileCover"))
        return;
    // Works on a copy of the whole list, since SetNames takes the full order. For example Tile,
    // Block becomes Tile, TileCover, Block, BlockCover.
    std::vector<std::string> names = engine::SortingLayers::names();
    InsertAfter(names, "TileCover", "Tile");
    InsertAfter(names, "BlockCover", "Block");
    engine::SortingLayers::SetNames(std::move(names));
}

void ObstacleTemplates::Register() {
    BlockPlaceholderArt::Register();
    EnsureSortingLayers();
    // The first template registered below serves as the mark that the set is done, so BlockWood
    // has to stay in this list.
    if (engine::World::HasTemplate("BlockWood"))
        return;
    RegisterPiece<BlockWood>("BlockWood", kStanding);
    RegisterPiece<BlockToaster>("BlockToaster", kStanding);
    RegisterPiece<BlockCushion>("BlockCushion", kStanding);
    RegisterPiece<BlockBrickGray>("BlockBrickGray", kStanding);
    RegisterPiece<BlockBrickRed>("BlockBrickRed", kStanding);
    RegisterPiece<BlockPopCorn>("BlockPopCorn", kStanding);
    RegisterPiece<BlockCherry>("BlockCherry", kStanding);
    RegisterPiece<BlockFlamingo>("BlockFlamingo", kStanding);
    RegisterPiece<BlockPudding>("BlockPudding", kCover);
    RegisterPiece<BlockRope>("BlockRope", kCover);
    RegisterPiece<BlockAcrylic>("BlockAcrylic", kCover);
    // The bubble's block shows through it.
    RegisterPiece<BlockBubble>("BlockBubble", {"BlockCover", 0, 0.98f, 0.55f});
    BlockBrickStorage::RegisterTemplates();
}
