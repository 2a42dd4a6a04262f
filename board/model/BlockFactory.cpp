/*
 * Turns codes into pooled pieces and takes them back. GetBlock wraps MakeBlock, which finds the
 * block record, takes a piece from the pool, sets it up and then applies the data of an extended
 * code. _activatedBlocks ties the two ends together: MakeBlock adds to it, ReturnBlock removes
 * from it, and LevelFinish empties it through ReturnBlock. The random draw only yields a code,
 * which goes through GetBlock like any other.
 */
#include "board/model/BlockFactory.h"

#include <algorithm>

#include "board/model/Block.h"
#include "board/model/BlockCode.h"
#include "board/model/BoardRandom.h"
#include "board/model/IBoardContext.h"
#include "board/model/IHPBlock.h"
#include "board/model/MapDataManager.h"
#include "board/model/SpecialBlock.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/services/NwPoolManager.h"

// The pool manager may not be there yet; MakeBlock and ReturnBlock ask again while the pointer is
// null.
void BlockFactory::Awake() {
    _poolManager = VexaFramework::NwPoolManager::instance();
}

// Each failure in MakeBlock derived from std::exception leaves here as BlockCreationError, so
// callers have one type to catch; the failing code itself appears only in the log.
Block* BlockFactory::GetBlock(const std::string& code) {
    try {
        return MakeBlock(code);
    } catch (const std::exception&) {
        _log.LogError("생성할려고 했던 블럭 코드: " + code);
        throw BlockCreationError("BlockFactory::GetBlock() 블럭 생성 실패");
    }
}

Block* BlockFactory::MakeBlock(const std::string& code) {
    std::optional<std::string> specCode = BlockCode::GetSpecCode(code, blockDefaultCodeTable);
    if (!specCode)
        throw std::invalid_argument("no spec code");
    // Code and record are checked before the pool is asked, so an unknown code takes no piece out.
    const BlockSpec* spec = blockSpecDB.getBlockSpec(*specCode);
    if (!spec)
        throw std::invalid_argument("no spec");
    if (!_poolManager)
        _poolManager = VexaFramework::NwPoolManager::instance();
    if (!_poolManager)
        throw std::runtime_error("no pool");
    engine::Transform* t = _poolManager->GetBlock(spec->prefab);
    Block* block = t ? t->gameObject()->GetComponent<Block>() : nullptr;
    if (!block)
        throw std::runtime_error("no block");

    // A missing context does not stop the making; the flag limits the warning to one per factory.
    if (!context)
        IBoardContext::MissingOptional("board scene for the pieces of a block factory made on its own",
                                       _reportedNoScene);
    // Context and record go in before ShowFromPool, because a cover's ShowFromPool restores the
    // sorting layer from its record.
    block->context = context;
    block->SetData(spec);
    _activatedBlocks.push_back(block);
    block->ShowFromPool();

    IHPBlock* hp = block->AsHPBlock();
    // A code equal to its spec code carries no extra data and is done, as with b3. Pieces with hit
    // points enter anyway, because a bare "ot" still has to be given its 1.
    if (*specCode != code || hp) {
        SpecialBlock* special = block->AsSpecialBlock();
        if (special && special->Kind() == PIECE_KIND::ROCKET) {
            std::optional<char> dir = BlockCode::ReadRocketDirection(code);
            // An empty optional equals none of these characters, so a rocket code without a
            // direction leaves the direction untouched.
            if (dir == '1')
                special->SetDirection(BLOCK_ROCKET_DIRECTION::ROW);
            else if (dir == '0')
                special->SetDirection(BLOCK_ROCKET_DIRECTION::COL);
            else if (dir == 'r')
                special->SetDirection(BoardRandom::Range(0, 2) == 0 ? BLOCK_ROCKET_DIRECTION::ROW
                                                                    : BLOCK_ROCKET_DIRECTION::COL);
        }
        // T_b2 hands "b2" to the special block. A single UFO takes no colour and falls through to
        // the hit point branch.
        if (special && special->Kind() != PIECE_KIND::UFO) {
            special->SetMatchingCode(std::string(BlockCode::ReadMatchingCode(code)));
        } else if (hp) {
            // ot3 sets 3. A code that ends in neither a digit nor a bare prefix throws, and
            // GetBlock reports it.
            std::optional<int32_t> points = BlockCode::ReadHitPoints(code);
            if (!points)
                throw std::invalid_argument("no hit points");
            hp->SetHP(*points);
        }
    }
    return block;
}

// A null piece, or one already marked as returned, is ignored, so it is not handed to the pool
// twice.
void BlockFactory::ReturnBlock(Block* block) {
    if (!block || block->IsReturnedPool)
        return;
    block->OnReturnToPool();
    block->gameObject()->transform().set_position({10, 10, 0});
    auto it = std::find(_activatedBlocks.begin(), _activatedBlocks.end(), block);
    if (it != _activatedBlocks.end())
        _activatedBlocks.erase(it);
    if (!_poolManager)
        _poolManager = VexaFramework::NwPoolManager::instance();
    if (_poolManager)
        _poolManager->ReturnBlock(block);
}

// With a total of 0 or less nothing is drawn and r stays 0.
std::string BlockFactory::GetGeneralBlockCodeByPercent() const {
    const MapDataManager* map = context ? context->map() : nullptr;
    if (!map || map->allGeneralBlockCodeAndCount.empty())
        return "b1";
    const int32_t total = map->dropGeneralBlockTotalPercent;
    const int32_t r = total > 0 ? BoardRandom::Range(0, total) : 0;
    return PickByWeight(map->allGeneralBlockCodeAndCount, r);
}

// With weights 30 and 50 the running sums are 30 and 80: r = 30 picks the first entry, r = 31 the
// second, and r = 90 falls past both and gives the last. The reference points into the list, so
// copy it if the list may change.
const std::string& BlockFactory::PickByWeight(const std::vector<BlockCodeAndCount>& entries, int32_t r) {
    static const std::string kNone;
    int32_t sum = 0;
    for (const BlockCodeAndCount& entry : entries) {
        sum += entry.percentage;
        if (r <= sum)
            return entry.code;
    }
    return entries.empty() ? kNone : entries.back().code;
}

bool BlockFactory::CanMake(const std::string& code) const {
    std::optional<std::string> specCode = BlockCode::GetSpecCode(code, blockDefaultCodeTable);
    const BlockSpec* spec = specCode ? blockSpecDB.getBlockSpec(*specCode) : nullptr;
    return spec && engine::World::HasTemplate(spec->prefab);
}

Block* BlockFactory::GetRandomGeneralBlock() {
    return GetBlock(GetGeneralBlockCodeByPercent());
}

void BlockFactory::LevelFinish() {
    // ReturnBlock erases from _activatedBlocks, which would invalidate the iterators of a loop
    // running over it directly.
    std::vector<Block*> copy = _activatedBlocks;
    for (Block* b : copy) ReturnBlock(b);
}
