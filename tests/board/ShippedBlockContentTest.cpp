// The block content shipped in content/blocks: it loads, and it holds what the board's rules
// ask of it (a record for every code the pieces name, break effects per colour, run times for
// the effects and triggers the pieces play, tables that point at existing records).
#include <gtest/gtest.h>

#include <string>

#include "board/content/BlockContent.h"
#include "board/model/BlockCode.h"
#include "data/defines/GameDefine.h"

namespace {

// Loads the shipped block content once and checks that its tables agree with each other, without
// building a board. A piece or tile code is first reduced to a spec code, which must then lead to
// a record; the hit-point, cover, goal and effect tables are followed in the same way to the
// entries they name. The tests share one static content object, created before the first of them
// and deleted after the last, so a test must only read it.
class ShippedBlockContentTest : public ::testing::Test {
protected:
    // gtest calls this once for the whole suite, which is why the pointer is static. The suite
    // owns the copy made here until TearDownTestSuite deletes it.
    static void SetUpTestSuite() { content = new BlockContent(BlockContent::LoadShipped()); }
    static void TearDownTestSuite() {
        delete content;
        content = nullptr;
    }
    static BlockContent* content;
};
BlockContent* ShippedBlockContentTest::content = nullptr;

}  // namespace

TEST_F(ShippedBlockContentTest, EveryPieceCodeHasARecord) {
    const std::string codes[] = {
        "b1",
        "b2",
        "b3",
        "b4",
        "b5",
        "b6",
        "b7",
        GameDefine::ROCKET,
        GameDefine::TNT,
        GameDefine::UFO,
        GameDefine::BOOMERANG,
        GameDefine::RocketX2,
        GameDefine::TNT_Rocket,
        GameDefine::TNTX2,
        GameDefine::UFO_Rocket,
        GameDefine::UFO_TNT,
        GameDefine::UFOX2,
        GameDefine::UFO_Boomerang,
        GameDefine::UFO_General,
        GameDefine::BOOMERANG_X2,
        GameDefine::RocketBoomerang,
        GameDefine::TNTBoomerang,
        GameDefine::BLOCK_WOOD_DEFAULT_CODE,
        GameDefine::BLOCK_TOASTER_DEFAULT_CODE,
        GameDefine::BLOCK_CUSHION,
        GameDefine::BLOCK_BRICK_RED_DEFAULT_CODE,
        GameDefine::BLOCK_BRICK_GRAY_DEFAULT_CODE,
        GameDefine::BLOCK_ACRYLIC_DEFAULT_CODE,
        GameDefine::BLOCK_PUDDING_DEFAULT_CODE,
        GameDefine::BLOCK_ROPE_DEFAULT_CODE,
        GameDefine::BLOCK_POPCORN,
        GameDefine::BLOCK_FLAMINGO,
    };
    for (const std::string& code : codes) {
        // Two lookups can fail separately: reducing the code and finding its record. The first is
        // an ASSERT because *spec may not be read from an empty optional, so a code that cannot be
        // reduced ends the test. A missing record only marks a failure, and the loop goes on to
        // report the others.
        const auto spec = BlockCode::GetSpecCode(code, content->blockDefaultCodeTable);
        ASSERT_TRUE(spec.has_value()) << code;
        EXPECT_NE(content->blockSpecDB.getBlockSpec(*spec), nullptr) << code;
    }
    // Every level code the default-code table knows resolves to a record, UFO colours included.
    for (const auto& [from, to] : content->blockDefaultCodeTable.codeTable)
        EXPECT_NE(content->blockSpecDB.getBlockSpec(to), nullptr) << from << " -> " << to;
    // Here the reduced code itself is compared: each UFO colour has to become the one UFO code,
    // not merely some code that has a record.
    for (const std::string& ufo : GameDefine::UFO_CODES)
        EXPECT_EQ(BlockCode::GetSpecCode(ufo, content->blockDefaultCodeTable), GameDefine::UFO);
    // Puddings carry hit points in a code no prefix rule reduces.
    EXPECT_EQ(BlockCode::GetSpecCode("opu6", content->blockDefaultCodeTable), "opu");
}

TEST_F(ShippedBlockContentTest, EveryTileCodeHasARecord) {
    for (const char* code : {"tsp", "th2", "tsf1x22", "tsf2x21"}) {
        // Tile codes have their own reduction and their own database. The sofa codes carry a size
        // after the x, as in tsf1x22, while the records below are looked up as tsf1 and tsf2.
        const BlockSpec* spec = content->tileSpecDB.getBlockSpec(BlockCode::GetTileSpecCode(code));
        EXPECT_NE(spec, nullptr) << code;
    }
    // Sofas count under their type's goal key, the one the level reader makes of "tsf1".
    EXPECT_EQ(content->tileSpecDB.getBlockSpec("tsf1")->goal_code, "tsf1g");
    EXPECT_EQ(content->tileSpecDB.getBlockSpec("tsf2")->goal_code, "tsf2g");
    EXPECT_EQ(content->tileSpecDB.getBlockSpec("tsp")->goal_code, GameDefine::TILE_SPLASH_CODE);
    // Ice covers have hit points; the tile-cover layer takes nothing else.
    EXPECT_TRUE(content->codeRules.IsTileCover("th"));
    // FindHitPoints gives null for a code without a range. A cover such as th2 carries its hit
    // count in the code, so th needs a range besides its place among the tile covers.
    EXPECT_NE(content->codeRules.FindHitPoints("th"), nullptr);
}

TEST_F(ShippedBlockContentTest, RulesAndGoalsPointAtRecords) {
    // The hit-point table mixes piece and tile codes, so a code passes when either database knows
    // it.
    for (const auto& [code, range] : content->codeRules.hitPoints) {
        const bool isPiece = content->blockSpecDB.getBlockSpec(code) != nullptr;
        const bool isTile = content->tileSpecDB.getBlockSpec(code) != nullptr;
        EXPECT_TRUE(isPiece || isTile) << code;
        // Bricks are drawn from at least five shapes, one per hit point.
        if (code == "obr" || code == "obg") {
            EXPECT_LE(range.max, 5) << code;
        }
    }
    // Being listed as a cover is not enough: the record must also name the BlockCover layer, or
    // the rules and the record would disagree about where the piece belongs.
    for (const std::string& cover : content->codeRules.blockCoverCodes) {
        const BlockSpec* spec = content->blockSpecDB.getBlockSpec(cover);
        ASSERT_NE(spec, nullptr) << cover;
        EXPECT_EQ(spec->default_layer_name, "BlockCover") << cover;
    }
    for (const auto& [from, goal] : content->goalCodeTable.codeTable) {
        bool counted = false;
        // The goal code is a field of the records and not the key they are looked up by, so the
        // whole list is scanned. One record with that goal is enough, and several may share it.
        // Only piece records are searched: a mapped goal that just a tile record carries would
        // fail here.
        for (const BlockSpec& spec : content->blockSpecDB.blockSpecList) counted |= spec.goal_code == goal;
        EXPECT_TRUE(counted) << from << " -> " << goal;
    }
}

TEST_F(ShippedBlockContentTest, ColouredBlocksBreakWithAnEffectOfTheirColour) {
    for (int i = 1; i <= 7; ++i) {
        const std::string colour = "b" + std::to_string(i);
        const BlockSpec* spec = content->blockSpecDB.getBlockSpec(colour);
        ASSERT_NE(spec, nullptr);
        EXPECT_EQ(spec->goal_code, colour);
        EXPECT_TRUE(spec->IsDropEnable && spec->ISMatchingBlock);
        // Break effects are keyed by colour, so the record of b3 must have an entry under b3. The
        // iterator is asserted before it->second is read, and the effect named there must in turn
        // be found among the durations.
        auto it = spec->dicBreaakEffect.find(colour);
        ASSERT_NE(it, spec->dicBreaakEffect.end()) << colour;
        EXPECT_NE(content->effectDurations.Find(it->second), nullptr) << it->second;
    }
}

// Each pair names an effect and a trigger played on it. Some triggers join their parts without a
// separator, as Block_TxTActionb4 does beside Block_RxTAction_b6, so an entry has to be written
// exactly as the piece composes it; evening out the spelling would test a trigger that is not
// played.
TEST_F(ShippedBlockContentTest, EffectsThePiecesPlayHaveRunTimes) {
    // Triggers as the pieces compose them: a prefix, then direction, colour, side or hit points.
    const std::pair<const char*, const char*> triggers[] = {
        {"FX_Block_R", "Block_R_b3a"},
        {"FX_Block_R", "Block_R1_b3b"},
        {"FX_Block_RAction", "Block_RAction0_b7"},
        {"FX_Block_T", "Block_T_b2b"},
        {"FX_Block_TActionA", "Block_TActionA1_b2"},
        {"FX_Block_TActionA", "Block_TActionA2_b5"},
        {"FX_Block_TActionB", "Block_TActionB2_b1"},
        {"FX_Block_RxR", "Block_RxR_U"},
        {"FX_Block_TxT", "Block_TxT_L"},
        {"FX_Block_BxB", "Block_BxB_R"},
        {"FX_Block_WxW", "Block_WxW_D"},
        {"FX_Block_TxTAction", "Block_TxTActionb4"},
        {"FX_Block_RxT", "Block_RxT_D"},
        {"FX_Block_RxTAction", "Block_RxTAction_b6"},
        {"FX_Block_W", "Block_Wa"},
        {"FX_Block_W", "Block_Wc"},
        {"FX_Block_W", "Block_Wc_b3"},
        {"FX_Block_W", "Block_W_b3b"},
        {"FX_Block_WActionBIlde_saltmere", "Block_WActionBIldeb3"},
        {"FX_Block_WActionBIlde_saltmere", "Block_WActionBIldeR1b4"},
        {"FX_Block_WActionBIlde_saltmere", "Block_WActionBIldeTb7"},
        {"FX_Block_WxWAction", "Block_WxWAction_UD"},
        {"FX_Block_B", "Block_B_b1a"},
        {"FX_Block_BAction", "Block_BAction_b2"},
        {"FX_Hint", "Hint_b3"},
        {"FX_Hint", "Hint_R0_b3"},
        {"FX_Hint", "Hint_W_b"},
        {"FX_Cushion", "Cushion2"},
        {"FX_Popcorn", "popcorn_lv5"},
        {"FX_Pudding", "Pudding6"},
        {"FX_Pudding", "Pudding3_1"},
        {"FX_PuddingCollect", "PuddingCollect1"},
        {"FX_Tick", "Tick4"},
        {"FX_Acrylic", "Acrylic1"},
        {"FX_Bubble", "BubblePop_A"},
        {"FX_Bubble", "BubbleDropEnd"},
        {"FX_Bringdown", "Bringdown02"},
        {"FX_Bringdown", "Bringdown03"},
        {"FX_Sofa_saltmere", "SofaA_Y2"},
        {"FX_Sofa_saltmere", "SofaB_G1"},
        {"FX_FloorTile", "FloorTile_L"},
    };
    // Only the presence of a time is checked, not its length. Several triggers of one effect are
    // tried because a form with a further suffix, such as Pudding3_1, could fail where Pudding6
    // succeeds.
    for (const auto& [effect, trigger] : triggers)
        EXPECT_TRUE(content->effectDurations.GetTriggerTime(effect, trigger).has_value())
            << effect << " " << trigger;
    // These effects are looked up by name alone, with no trigger.
    for (const char* effect : {"FX_BlockSwap", "FX_BlockSwapmis", "FX_BlockTouch", "FX_WoodB", "FX_ToasterA",
                               "FX_ToasterB", "FX_BrickA", "FX_BrickB", "FX_IceTile", "FX_Pipe", "FX_PipeB",
                               "FX_Generator", "FX_BringdownWater", "FX_Block_WActionTail"})
        EXPECT_NE(content->effectDurations.Find(effect), nullptr) << effect;
    // The merge effects run for the delays after which the combination step fires the piece.
    EXPECT_FLOAT_EQ(*content->effectDurations.GetTriggerTime("FX_Block_RxR", "Block_RxR_L"), 0.717f);
    // The length matters here, unlike in the loop above. A new time in the content has to be
    // matched by the combination step's delay, or the piece fires before the merge effect has
    // ended or after a gap.
    EXPECT_FLOAT_EQ(*content->effectDurations.GetTriggerTime("FX_Block_WxW", "Block_WxW_L"), 1.183f);
}
