#pragma once
// Episode, slot and item codes as small value types. The codes travel as plain int32 in records,
// files and messages; these types are where they are made and taken apart, for the game and the
// server alike.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace VexaFramework {

class SlotId;

// An episode: career numbers (1 to 999; anything up to 2000 is made as career) give
// number * 10 + sub + 10000, so career codes lie in 10010 to 19999; special numbers (2001 on) give
// number * 10 + sub, from 20010 upward. The sub-number is one decimal digit.
class EpisodeCode {
public:
    static constexpr int32_t CareerNoLimit = 2000;
    static constexpr int32_t CareerOffset = 10000;
    static constexpr int32_t FirstCareerValue = 10010;
    static constexpr int32_t LastCareerValue = 19999;
    static constexpr int32_t FirstSpecialValue = 20010;

    constexpr EpisodeCode() = default;
    constexpr explicit EpisodeCode(int32_t value) : _value(value) {}

    // True for numbers that make a career code (2000 or less).
    static constexpr bool IsCareerNo(int32_t episodeNo) { return episodeNo <= CareerNoLimit; }
    // The code of a number and sub-number; the kind follows from the number.
    static constexpr EpisodeCode FromParts(int32_t episodeNo, int32_t episodeSubNo) {
        const int32_t code = episodeNo * 10 + episodeSubNo;
        return EpisodeCode(IsCareerNo(episodeNo) ? code + CareerOffset : code);
    }
    // Episode 1 part 1 and episode 2001 part 1: where each kind starts.
    static constexpr EpisodeCode FirstCareer() { return FromParts(1, 1); }
    static constexpr EpisodeCode FirstSpecial() { return FromParts(CareerNoLimit + 1, 1); }

    constexpr int32_t Value() const { return _value; }
    // The two ranges never meet; a code in neither (below 10010, or 20000 to 20009) is no episode.
    constexpr bool IsCareer() const { return _value >= FirstCareerValue && _value <= LastCareerValue; }
    constexpr bool IsSpecial() const { return _value >= FirstSpecialValue; }

    // Career decoding, (code / 10) mod 1000: keeps the last three digits of the number, so it
    // also answers for a special code (20011 gives 1).
    constexpr int32_t CareerNo() const { return _value / 10 - (_value / 10000) * 1000; }
    // Special decoding: the code without its last digit.
    constexpr int32_t SpecialNo() const { return _value / 10; }
    // The number by the code's own kind: special codes decode as special, all others as career.
    constexpr int32_t EpisodeNo() const { return IsSpecial() ? SpecialNo() : CareerNo(); }
    constexpr int32_t SubNo() const { return _value % 10; }
    // Part 1 of the next episode number (20012 gives 20021).
    constexpr EpisodeCode NextNumberFirstPart() const { return EpisodeCode((_value + 10) / 10 * 10 + 1); }

    // The slot at a 0-based index of this episode.
    constexpr SlotId Slot(int32_t slotIndex) const;

    friend constexpr bool operator==(EpisodeCode, EpisodeCode) = default;
    friend constexpr auto operator<=>(EpisodeCode, EpisodeCode) = default;

private:
    int32_t _value = 0;
};

class ItemCode;

// A decoration slot: episode code * 100 + slot index + 1, so an episode holds at most 99 slots.
class SlotId {
public:
    constexpr SlotId() = default;
    constexpr explicit SlotId(int32_t value) : _value(value) {}
    static constexpr SlotId FromParts(EpisodeCode episode, int32_t slotIndex) {
        return SlotId(episode.Value() * 100 + slotIndex + 1);
    }

    constexpr int32_t Value() const { return _value; }
    constexpr EpisodeCode Episode() const { return EpisodeCode(_value / 100); }
    // 0-based; -1 for a slot number of 0.
    constexpr int32_t SlotIndex() const { return _value % 100 - 1; }
    // The item of a 0-based variant index.
    constexpr ItemCode Item(int32_t variantIndex) const;
    // slot id * 10: the name of the slot's picture before anything is placed in it.
    constexpr ItemCode DefaultImage() const;

    friend constexpr bool operator==(SlotId, SlotId) = default;
    friend constexpr auto operator<=>(SlotId, SlotId) = default;

private:
    int32_t _value = 0;
};

// An item variant of a slot: slot id * 10 + variant index + 1 (variants 0 to 4 end in 1 to 5; a
// last digit of 0 is the slot's default image).
class ItemCode {
public:
    constexpr ItemCode() = default;
    constexpr explicit ItemCode(int32_t value) : _value(value) {}
    static constexpr ItemCode FromParts(SlotId slot, int32_t variantIndex) {
        return ItemCode(slot.Value() * 10 + variantIndex + 1);
    }
    // The item of an episode number, sub-number, 0-based slot index and 0-based variant index.
    static constexpr ItemCode FromParts(int32_t episodeNo, int32_t episodeSubNo, int32_t slotIndex,
                                        int32_t variantIndex) {
        return FromParts(SlotId::FromParts(EpisodeCode::FromParts(episodeNo, episodeSubNo), slotIndex),
                         variantIndex);
    }

    constexpr int32_t Value() const { return _value; }
    constexpr SlotId Slot() const { return SlotId(_value / 10); }
    // 0-based; -1 for a default image.
    constexpr int32_t VariantIndex() const { return _value % 10 - 1; }

    friend constexpr bool operator==(ItemCode, ItemCode) = default;
    friend constexpr auto operator<=>(ItemCode, ItemCode) = default;

private:
    int32_t _value = 0;
};

constexpr SlotId EpisodeCode::Slot(int32_t slotIndex) const {
    return SlotId::FromParts(*this, slotIndex);
}
constexpr ItemCode SlotId::Item(int32_t variantIndex) const {
    return ItemCode::FromParts(*this, variantIndex);
}
constexpr ItemCode SlotId::DefaultImage() const {
    return ItemCode(_value * 10);
}

}  // namespace VexaFramework

template <>
struct std::hash<VexaFramework::EpisodeCode> {
    std::size_t operator()(VexaFramework::EpisodeCode code) const noexcept {
        return std::hash<int32_t>{}(code.Value());
    }
};
template <>
struct std::hash<VexaFramework::SlotId> {
    std::size_t operator()(VexaFramework::SlotId id) const noexcept {
        return std::hash<int32_t>{}(id.Value());
    }
};
template <>
struct std::hash<VexaFramework::ItemCode> {
    std::size_t operator()(VexaFramework::ItemCode code) const noexcept {
        return std::hash<int32_t>{}(code.Value());
    }
};
