// The kind every piece reports to the board's steps (dumps, hints, combinations, the cascade's key
// cell, the goal counts) agrees with what the piece is: a combination is never taken for the
// single piece it is made from; and each piece answers for itself whether it is a hit-point
// piece, a special block, an obstacle or a cover, whether it reacts to a match beside it or under
// it, and whether it is a combination. Every tile reports the kind of its class likewise.
#include <functional>
#include <string>

#include "ObstacleFixture.h"
#include "blocks/GeneralBlock.h"
#include "blocks/obstacles/BlockBrick.h"
#include "blocks/obstacles/BlockBubble.h"
#include "blocks/obstacles/BlockCherry.h"
#include "blocks/obstacles/BlockFlamingo.h"
#include "blocks/obstacles/BlockToaster.h"
#include "blocks/special/BlockBoomerang.h"
#include "blocks/special/BlockMix.h"
#include "blocks/special/BlockRocket.h"
#include "blocks/special/BlockTNT.h"
#include "blocks/special/BlockUFO.h"
#include "board/model/BlockCover.h"
#include "board/model/BlockFactory.h"
#include "board/model/BlockObstacle.h"
#include "board/model/IHPBlock.h"
#include "board/model/IMatchingAroundObs.h"
#include "board/model/IMatchingDirectObs.h"
#include "board/model/SpecialBlock.h"
#include "board/tiles/TileFactory.h"
#include "board/tiles/TileHideCover.h"
#include "board/tiles/TileHideGoal.h"
#include "board/tiles/TilePipe.h"
#include "board/tiles/TileSplash.h"
#include "board/tiles/TileWater.h"
#include "data/defines/GameDefine.h"

namespace obstacletest {
namespace {

struct KindCase {
    std::string code;
    PIECE_KIND kind;
    std::function<bool(const Block*)> isClass;
};

template <class T>
std::function<bool(const Block*)> Is() {
    return [](const Block* b) { return dynamic_cast<const T*>(b) != nullptr; };
}

template <class T>
std::function<bool(Tile*)> IsTile() {
    return [](Tile* t) { return dynamic_cast<T*>(t) != nullptr; };
}

std::function<bool(const Block*)> None() {
    return [](const Block*) { return true; };
}

class BlockKindTest : public ObstacleFixture {};

TEST_F(BlockKindTest, EveryPieceMadeByCodeReportsTheKindOfItsClass) {
    Play(Stripes());
    const KindCase cases[] = {
        {"b1", PIECE_KIND::GENERAL, Is<GeneralBlock>()},
        {"R1_b4", PIECE_KIND::ROCKET, Is<BlockRocket>()},
        {"T_b2", PIECE_KIND::TNT, Is<BlockTNT>()},
        {"B_b3", PIECE_KIND::BOOMERANG, Is<BlockBoomerang>()},
        {"UFO", PIECE_KIND::UFO, Is<BlockUFO>()},
        {"brf", PIECE_KIND::FLAMINGO, Is<BlockFlamingo>()},
        {"och", PIECE_KIND::CHERRY, Is<BlockCherry>()},
        {"oto", PIECE_KIND::TOASTER, Is<BlockToaster>()},
        {"obg2", PIECE_KIND::BRICK, Is<BlockBrick>()},
        {"obr2", PIECE_KIND::BRICK, Is<BlockBrick>()},
        {"obu", PIECE_KIND::BUBBLE, Is<BlockBubble>()},
        // Obstacles and covers the steps do not tell apart, and the combinations.
        {"ot3", PIECE_KIND::OTHER, None()},
        {"ocu", PIECE_KIND::OTHER, None()},
        {"opo2", PIECE_KIND::OTHER, None()},
        {"opu2", PIECE_KIND::OTHER, None()},
        {"oro2", PIECE_KIND::OTHER, None()},
        {"oac2", PIECE_KIND::OTHER, None()},
        {GameDefine::RocketX2, PIECE_KIND::OTHER, None()},
        {GameDefine::TNT_Rocket, PIECE_KIND::OTHER, None()},
        {GameDefine::TNTX2, PIECE_KIND::OTHER, None()},
        {GameDefine::UFO_Rocket, PIECE_KIND::OTHER, None()},
        {GameDefine::UFO_TNT, PIECE_KIND::OTHER, None()},
        {GameDefine::UFOX2, PIECE_KIND::OTHER, None()},
        {GameDefine::UFO_Boomerang, PIECE_KIND::OTHER, None()},
        {GameDefine::BOOMERANG_X2, PIECE_KIND::OTHER, None()},
        {GameDefine::RocketBoomerang, PIECE_KIND::OTHER, None()},
        {GameDefine::TNTBoomerang, PIECE_KIND::OTHER, None()},
    };
    for (const KindCase& c : cases) {
        Block* piece = scene.blockFactory->GetBlock(c.code);
        ASSERT_NE(piece, nullptr) << c.code;
        EXPECT_EQ(piece->Kind(), c.kind) << c.code;
        EXPECT_TRUE(c.isClass(piece)) << c.code;
        // What the piece answers of its own kind, the factory and the board's counts read.
        EXPECT_EQ(piece->AsHPBlock(), dynamic_cast<IHPBlock*>(piece)) << c.code;
        EXPECT_EQ(piece->AsSpecialBlock(), dynamic_cast<SpecialBlock*>(piece)) << c.code;
        EXPECT_EQ(piece->AsObstacle(), dynamic_cast<BlockObstacle*>(piece)) << c.code;
        EXPECT_EQ(piece->AsCover(), dynamic_cast<BlockCover*>(piece)) << c.code;
        EXPECT_EQ(piece->AsMatchingAroundObs(), dynamic_cast<IMatchingAroundObs*>(piece)) << c.code;
        EXPECT_EQ(piece->AsMatchingDirectObs(), dynamic_cast<IMatchingDirectObs*>(piece)) << c.code;
        EXPECT_EQ(IsCombinationPiece(piece), dynamic_cast<BlockMix*>(piece) != nullptr) << c.code;
        scene.blockFactory->ReturnBlock(piece);
    }
}

TEST_F(BlockKindTest, EveryTileMadeByCodeReportsTheKindOfItsClass) {
    Play(Stripes());
    struct TileCase {
        std::string code;
        TILE_KIND kind;
        std::function<bool(Tile*)> isClass;
    };
    const TileCase cases[] = {
        {"tsp", TILE_KIND::SPLASH, IsTile<TileSplash>()},
        {"th1", TILE_KIND::HIDE_COVER, IsTile<TileHideCover>()},
        {"tsf1x22", TILE_KIND::HIDE_GOAL, IsTile<TileHideGoal>()},
        {"twa", TILE_KIND::WATER, IsTile<TileWater>()},
        {"tpi", TILE_KIND::PIPE, IsTile<TilePipe>()},
    };
    TileFactory* factory = TileFactory::Instance();
    ASSERT_NE(factory, nullptr);
    for (const TileCase& c : cases) {
        Tile* tile = factory->GetTileByName(c.code);
        ASSERT_NE(tile, nullptr) << c.code;
        EXPECT_EQ(tile->Kind(), c.kind) << c.code;
        EXPECT_TRUE(c.isClass(tile)) << c.code;
        factory->ReturnTile(tile);
    }
}

}  // namespace
}  // namespace obstacletest
