#pragma once
// The TNT, made from an L or T shape. It blasts the eight cells around it twice: a first blast
// when it fires (0.9 s after it), after which it stays on the board as a digging TNT that falls
// with the board and ignores hits, and a second blast around the cell it has fallen to once the
// board has settled (BoomDigging, called by the drop step). A TNT made by the player's swap blasts
// once at its key cell at creation, without digging, and is then placed on the board.
#include <cstdint>
#include <string>

#include "board/effects/SpecialBlockEffects.h"
#include "board/model/IDiggingBlock.h"
#include "board/model/SpecialBlock.h"
#include "board/turn/ShakeBoardData.h"

enum class TNT_DIGGING_STATE : int32_t { IDLE = 0, DIGGING = 1 };

class BlockTNT : public SpecialBlock, public IDiggingBlock {
public:
    PIECE_KIND Kind() const override { return PIECE_KIND::TNT; }
    static inline const std::string SHOOT_SOUND = "zk_sfx_in_tnt_shoot";
    static inline const std::string SHOOT_SOUND_2 = "zk_sfx_in_tnt_shoot_2";
    static inline const std::string RECREATION_SOUND = "zk_sfx_in_tnt_recreation";
    static constexpr float FIRST_BLAST_DELAY = 0.9f;
    static constexpr float SECOND_BLAST_DELAY = 0.2f;
    static constexpr float PLACE_DELAY = 0.36f;
    static constexpr float START_ITEM_PLACE_DELAY = 0.5f;

    // The board shake of every blast; TNT each time the TNT is taken from the pool.
    ShakeType shakeType = ShakeType::TNT;

    TNT_DIGGING_STATE currentDiggingState() const { return _currentDiggingState; }

    bool IsMatchingBlock() const override;
    void ShowFromPool() override;
    void OnDamageByItem(HardItemController* controller) override { OnDamageBy(nullptr); }
    void OnDamageBy(Block* block) override;
    void OnMatching(bool useEffect) override;
    void OnReturnToPool() override;

    void Run() override;
    void Run(int32_t col, int32_t row) override { Attack(col, row); }
    void SetMatchingCode(const std::string& code) override;
    void PlayPlaceReadyEffect() override;
    void PlaceOnBoardByStartItem() override;
    void PlaceOnBoard() override;
    void OnCreateAttack() override;
    // The first blast and the start of digging.
    void Attack(int32_t col, int32_t row) override;
    // The second blast, around the cell the TNT stands on now; then it leaves the board.
    void BoomDigging() override;

    // Off the drop step's digging list and the second blast at once (a new piece needs the cell).
    void ForceBoomWhenSuper() override;
    // A digging TNT blasts its second blast now and leaves, so that its later blast cannot take
    // the placed piece and the TNT is not left without a cell.
    void GiveWayToPlacedPiece(TileSlot* cell, Block* placed) override {
        if (currentState == BLOCK_STATE::IDLE)
            ForceOneStepBoomAndDestory();
        else
            ForceBoomWhenSuper();
    }
    // One blast around its cell and off the board (a piece is placed onto its cell).
    virtual void ForceOneStepBoomAndDestory();
    // The wake-up of a TNT made SUPER by the TNT-and-UFO combination.
    void OnAttackFromWild();

    void PlayBoomEffect(int32_t col, int32_t row, bool isFirstBoom);
    void PlayDiggingEffect();
    // Locks the cell and the eight around it for TNT_LOCK_TIME at once and hits the eight after
    // `delay` seconds (the centre is not hit); painted when the centre is a splash cell then.
    void AttackTargetSlots(int32_t col, int32_t row, float delay);
    void ShakeBoard();

protected:
    void FireInsteadOfPlacing() override { ForceOneStepBoomAndDestory(); }

private:
    TNT_DIGGING_STATE _currentDiggingState = TNT_DIGGING_STATE::IDLE;
    HeldEffect _placeEffect;
    HeldEffect _diggingEffect;
};
