/*
 * Gives the world a named template for each obstacle piece, from which objects of that kind are
 * built. Register sets up the placeholder art and the sorting layers first, then hands every piece
 * type with its look to RegisterPiece, and leaves the brick shapes to BlockBrickStorage. The work
 * of a template happens later, in its callback, when an object is built. Calling Register again
 * adds nothing that is already there.
 */
#include "blocks/ObstacleTemplates.h"

#include <algorithm>
#include <string>
#include <vector>

#include "blocks/BlockAcrylic.h"
#include "blocks/BlockBrickGray.h"
#include "blocks/BlockBrickRed.h"
#include "blocks/BlockBrickStorage.h"
#include "blocks/BlockBubble.h"
#include "blocks/BlockCherry.h"
#include "blocks/BlockCushion.h"
#include "blocks/BlockFlamingo.h"
#include "blocks/BlockPlaceholderArt.h"
#include "blocks/BlockPopCorn.h"
#include "blocks/BlockPudding.h"
#include "blocks/BlockRope.h"
#include "blocks/BlockToaster.h"
#include "blocks/BlockWood.h"
#include "engine/GameObject.h"
#include "engine/SortingLayers.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

namespace {

// The layer is kept as a bare pointer and the struct is copied into template callbacks that
// outlive the call, so the text must be a string literal or live as long.
struct Look {
    const char* layer;
    int order;
    float size;
    float alpha;
};

constexpr Look kStanding{"Block", 0, 0.9f, 1.0f};
constexpr Look kCover{"BlockCover", 0, 0.98f, 1.0f};

template <class T>
void RegisterPiece(const std::string& name, Look look) {
    if (engine::World::HasTemplate(name))
        return;
    // The look is captured by value because the callback runs after RegisterPiece has returned.
    // The renderer is configured before T is added, so T joins an object that already has its
    // picture.
    engine::World::RegisterTemplate(name, [look](engine::GameObject& go) {
        auto* icon = go.AddComponent<engine::SpriteRenderer>();
        icon->SetSorting(look.layer, look.order);
        icon->size = {look.size, look.size};
        icon->color.a = look.alpha;
        go.AddComponent<T>();
    });
}

// A name already in the list keeps its place. For example, Tile, Block becomes Tile, TileCover,
// Block, BlockCover after the two calls below.
void InsertAfter(std::vector<std::string>& names, const std::string& name, const std::string& after) {
    if (std::find(names.begin(), names.end(), name) != names.end())
        return;
    auto it = std::find(names.begin(), names.end(), after);
    // With no anchor in the list the name goes to the end; the test also keeps end() from being
    // advanced.
    names.insert(it == names.end() ? names.end() : it + 1, name);
}

}  // namespace

void ObstacleTemplates::EnsureSortingLayers() {
    // Both layers must exist to skip the work; if just one does, InsertAfter adds the other alone.
    if (engine::SortingLayers::Exists("BlockCover") && engine::SortingLayers::Exists("TileCover"))
        return;
    std::vector<std::string> names = engine::SortingLayers::names();
    InsertAfter(names, "TileCover", "Tile");
    InsertAfter(names, "BlockCover", "Block");
    engine::SortingLayers::SetNames(std::move(names));
}

void ObstacleTemplates::Register() {
    BlockPlaceholderArt::Register();
    EnsureSortingLayers();
    // BlockWood is the first piece registered below, so its presence stands for the whole set.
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
