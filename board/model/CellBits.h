#pragma once
// A set of board positions, one bit per cell index col * 9 + row (the registry's grid order:
// column by column, rows bottom up). The drop step keeps what it knows of every cell in a few of
// these, so that a pass finds the cells it acts on without asking the others.
#include <bit>
#include <cstddef>
#include <cstdint>

class CellBits {
public:
    static constexpr size_t kCells = 81;
    static constexpr size_t kNone = kCells;  // Next: no index left

    static constexpr size_t Index(int32_t col, int32_t row) { return static_cast<size_t>(col * 9 + row); }

    constexpr void Set(size_t i) { _words[i >> 6] |= Bit(i); }
    constexpr void Assign(size_t i, bool on) {
        if (on)
            Set(i);
        else
            _words[i >> 6] &= ~Bit(i);
    }
    constexpr void Flip(size_t i) { _words[i >> 6] ^= Bit(i); }
    constexpr bool Test(size_t i) const { return (_words[i >> 6] & Bit(i)) != 0; }
    constexpr bool Any() const { return (_words[0] | _words[1]) != 0; }
    constexpr void Clear() { _words[0] = _words[1] = 0; }
    constexpr size_t Count() const {
        return static_cast<size_t>(std::popcount(_words[0]) + std::popcount(_words[1]));
    }
    // The first index at or after `from` in the set; kNone when there is none.
    constexpr size_t Next(size_t from) const {
        if (from >= kCells)
            return kNone;
        size_t w = from >> 6;
        uint64_t bits = _words[w] & (~uint64_t{0} << (from & 63));
        while (!bits) {
            if (++w == 2)
                return kNone;
            bits = _words[w];
        }
        return w * 64 + static_cast<size_t>(std::countr_zero(bits));
    }

    // How many members lie at indices from `from` up to, not including, `to` (to <= kCells).
    constexpr size_t CountBetween(size_t from, size_t to) const {
        if (from >= to)
            return 0;
        const uint64_t low = _words[0] & Below(to).first & ~Below(from).first;
        const uint64_t high = _words[1] & Below(to).second & ~Below(from).second;
        return BitCount(low) + BitCount(high);
    }

    // The set moved towards higher indices by n (0 < n < 64): index i holds what i - n held.
    constexpr CellBits Up(unsigned n) const {
        CellBits out;
        out._words[1] = ((_words[1] << n) | (_words[0] >> (64 - n))) & kHighMask;
        out._words[0] = _words[0] << n;
        return out;
    }
    // The set moved towards lower indices by n (0 < n < 64): index i holds what i + n held.
    constexpr CellBits Down(unsigned n) const {
        CellBits out;
        out._words[0] = (_words[0] >> n) | (_words[1] << (64 - n));
        out._words[1] = _words[1] >> n;
        return out;
    }

    constexpr CellBits operator&(const CellBits& o) const {
        return Of(_words[0] & o._words[0], _words[1] & o._words[1]);
    }
    constexpr CellBits operator|(const CellBits& o) const {
        return Of(_words[0] | o._words[0], _words[1] | o._words[1]);
    }
    // Every position of the board that is not in the set.
    constexpr CellBits operator~() const { return Of(~_words[0], ~_words[1] & kHighMask); }

    // The cells of one row, of one column, and every cell of the board.
    static constexpr CellBits Row(int32_t row) {
        CellBits out;
        for (int32_t c = 0; c < 9; ++c) out.Set(Index(c, row));
        return out;
    }
    static constexpr CellBits Column(int32_t col) {
        CellBits out;
        for (int32_t r = 0; r < 9; ++r) out.Set(Index(col, r));
        return out;
    }
    static constexpr CellBits All() { return Of(~uint64_t{0}, kHighMask); }

private:
    static constexpr uint64_t kHighMask = (uint64_t{1} << (kCells - 64)) - 1;
    static constexpr uint64_t Bit(size_t i) { return uint64_t{1} << (i & 63); }
    // The number of bits set, in a few instructions: the baseline instruction set has no popcount
    // instruction, and std::popcount is a library call there (the drop step counts every step).
    static constexpr size_t BitCount(uint64_t x) {
        x = x - ((x >> 1) & 0x5555555555555555ULL);
        x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        return static_cast<size_t>((x * 0x0101010101010101ULL) >> 56);
    }
    // The words of every index below n (n <= kCells).
    struct Words {
        uint64_t first;
        uint64_t second;
    };
    static constexpr Words Below(size_t n) {
        if (n >= 64)
            return {~uint64_t{0}, (uint64_t{1} << (n - 64)) - 1};
        return {(uint64_t{1} << n) - 1, 0};
    }
    static constexpr CellBits Of(uint64_t low, uint64_t high) {
        CellBits out;
        out._words[0] = low;
        out._words[1] = high;
        return out;
    }

    uint64_t _words[2] = {0, 0};
};
