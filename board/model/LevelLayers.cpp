/*
 * Turns the five layer texts of a level record into one LevelLayers and throws at the first fault.
 * Each layer has its own read function, which splits the text at "/", checks the entries through a
 * LayerReader that knows the record and layer for the error text, tests the codes where the layer
 * has them and stores the result. The block layer and the cover layer share CheckPieceCode, told
 * apart by a flag. The covers on pieces come last, because they are checked against the block
 * layer already read.
 */
#include "board/model/LevelLayers.h"

#include <set>
#include <utility>

#include "board/content/BlockContent.h"
#include "board/content/LevelText.h"
#include "board/model/BlockCode.h"
#include "data/defines/DataError.h"
#include "data/records/LevelData.h"

namespace {

// Marks a position without a cell. It is kept as it stands in the block layer, where
// ReadBlockCovers later finds it and refuses a cover there.
constexpr const char* kNoCell = "0";
constexpr const char* kLockedCell = "bla";

// Reports faults of one layer as "<record>: <layer>[<entry>]: "<text>": <reason>".
class LayerReader {
public:
    LayerReader(const LevelData& record, const char* layer) : _source(record.Name()), _layer(layer) {}

    // Never returns, so the callers may use an optional right after testing it. The index counts
    // from 0 and includes the empty entries that are skipped: in "a//b" the entry b is reported as
    // 2.
    [[noreturn]] void Fail(std::size_t index, std::string_view entry, const std::string& reason) const {
        throw DataError(_source, std::string(_layer) + "[" + std::to_string(index) + "]",
                        "\"" + std::string(entry) + "\": " + reason);
    }

    // Column and row of an entry's first two parts, checked to be on the board.
    std::pair<int32_t, int32_t> Position(std::size_t index, std::string_view entry,
                                         const std::vector<std::string_view>& parts) const {
        const std::optional<int32_t> col = LevelText::ReadDecimal(parts[0]);
        if (!col)
            Fail(index, entry, "the column \"" + std::string(parts[0]) + "\" is not a decimal number");
        const std::optional<int32_t> row = LevelText::ReadDecimal(parts[1]);
        if (!row)
            Fail(index, entry, "the row \"" + std::string(parts[1]) + "\" is not a decimal number");
        // The limit is the last valid index, not a count: column 8 passes and column 9 is refused.
        if (*col > GameDefine::CURRENT_MAX_COL)
            Fail(index, entry, "column " + std::to_string(*col) + " is outside the board (0 to 8)");
        if (*row > GameDefine::CURRENT_MAX_ROW)
            Fail(index, entry, "row " + std::to_string(*row) + " is outside the board (0 to 8)");
        return {*col, *row};
    }

    // An entry of column_row_code.
    LevelCellEntry CellCode(std::size_t index, std::string_view entry) const {
        // Exactly three parts are accepted, so a code that holds "_" itself cannot stand in these
        // layers: "3_4_R0_b3" gives four parts and is refused.
        const std::vector<std::string_view> parts = LevelText::Split(entry, '_');
        if (parts.size() != 3)
            Fail(index, entry, "expected column_row_code");
        auto [col, row] = Position(index, entry, parts);
        if (parts[2].empty())
            Fail(index, entry, "the code is empty");
        return {col, row, std::string(parts[2])};
    }

    // Refuses a second entry for one cell in the same layer (it would leave the first piece
    // without a cell).
    void Unique(std::set<std::pair<int32_t, int32_t>>& seen, std::size_t index, std::string_view entry,
                const LevelCellEntry& cell) const {
        // The set belongs to the read function of one layer, so a tile and a cover may name the
        // same cell. emplace reports false when the pair is already in it.
        if (!seen.emplace(cell.col, cell.row).second)
            Fail(index, entry,
                 "cell (" + std::to_string(cell.col) + ", " + std::to_string(cell.row) + ") is named twice");
    }

private:
    std::string _source;
    const char* _layer;
};

// Returns the empty text when the hit points are good or the kind has none, else the reason. `ice`
// selects the ice reader and its own error text.
std::string CheckHitPoints(const BlockContent& content, const std::string& specCode, const std::string& code,
                           bool ice) {
    const BlockCodeRules::HitPointRange* range = content.codeRules.FindHitPoints(specCode);
    if (!range)
        return {};
    // Only the one digit after the kind: "ot-1" or "obr12" must not be read as 1 or 2 hit points.
    const bool oneDigitAfterKind =
        code.compare(0, specCode.size(), specCode) == 0 && code.size() <= specCode.size() + 1;
    const std::optional<int32_t> hp =
        ice ? BlockCode::ReadIceHitPoints(code) : BlockCode::ReadHitPoints(code);
    // The one-digit test is left out for ice, whose form is judged by ReadIceHitPoints alone. For
    // the kind "ot", "ot2" has three characters and passes the length test, while "ot12" has four
    // and is refused even if a digit could be read.
    if (!hp || (!ice && !oneDigitAfterKind))
        return ice ? "an ice cover is \"th\" followed by its hit points as one digit"
                   : "the hit points of \"" + specCode + "\" are one digit right after it (" + specCode +
                         "2)";
    if (*hp < range->min || *hp > range->max)
        return "hit points " + std::to_string(*hp) + " are outside " + std::to_string(range->min) + " to " +
               std::to_string(range->max) + " for \"" + specCode + "\"";
    return {};
}

void ReadTiles(const LevelData& record, const BlockContent& content, LevelLayers& layers) {
    LayerReader reader(record, "tile");
    std::set<std::pair<int32_t, int32_t>> seen;
    // Kept apart from `seen`: this set holds the whole area of the sofas, not the cells that
    // entries name, so an ordinary tile entry may lie inside a sofa's area.
    std::set<std::pair<int32_t, int32_t>> underSofa;
    const std::vector<std::string_view> entries = LevelText::Split(record.tile, '/');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].empty())
            continue;
        LevelCellEntry cell = reader.CellCode(i, entries[i]);
        reader.Unique(seen, i, entries[i], cell);
        // The specification is found by the reduced code, but the entry keeps the full one, which
        // for a sofa also carries its size.
        const std::string specCode = BlockCode::GetTileSpecCode(cell.code);
        if (!content.tileSpecDB.getBlockSpec(specCode))
            reader.Fail(i, entries[i], "no tile has the code \"" + cell.code + "\"");
        // Tile covers have specifications in the same table, so the lookup above does not keep
        // them out of this layer.
        if (content.codeRules.IsTileCover(specCode))
            reader.Fail(i, entries[i],
                        "\"" + cell.code + "\" is a tile cover and belongs in tile_cover_data");
        if (specCode == GameDefine::TILE_HIDE_SOFA_CODE1 || specCode == GameDefine::TILE_HIDE_SOFA_CODE2) {
            // A sofa 2 wide and 3 high at (7, 2) ends at column 7 + 2 - 1 = 8 and row 2 - 3 + 1 =
            // 0 and just fits; the loops then claim columns 7 and 8 in rows 2, 1 and 0, six cells.
            // Anchored at column 8 it would reach column 9 and be refused.
            const std::optional<BlockCode::SofaShape> shape = BlockCode::ReadSofaShape(cell.code);
            if (!shape || shape->width < 1 || shape->height < 1)
                reader.Fail(i, entries[i],
                            "a sofa is \"" + specCode +
                                "\", a separator, then width and height as digits from 1 to 9");
            // The anchor is the area's top-left cell: the area runs right and down from it.
            if (cell.col + shape->width - 1 > GameDefine::CURRENT_MAX_COL ||
                cell.row - shape->height + 1 < GameDefine::CURRENT_MIN_ROW)
                reader.Fail(i, entries[i],
                            "a sofa " + std::to_string(shape->width) + " wide and " +
                                std::to_string(shape->height) + " high at (" + std::to_string(cell.col) +
                                ", " + std::to_string(cell.row) + ") reaches outside the board");
            // A cell keeps one hidden goal: under two sofas, one of them could never be collected.
            for (int32_t c = cell.col; c < cell.col + shape->width; ++c)
                for (int32_t r = cell.row; r > cell.row - shape->height; --r)
                    if (!underSofa.emplace(c, r).second)
                        reader.Fail(i, entries[i],
                                    "cell (" + std::to_string(c) + ", " + std::to_string(r) +
                                        ") is already under another sofa");
        }
        layers.tiles.push_back(std::move(cell));
    }
}

void ReadTileCovers(const LevelData& record, const BlockContent& content, LevelLayers& layers) {
    LayerReader reader(record, "tile_cover_data");
    std::set<std::pair<int32_t, int32_t>> seen;
    const std::vector<std::string_view> entries = LevelText::Split(record.tile_cover_data, '/');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].empty())
            continue;
        LevelCellEntry cell = reader.CellCode(i, entries[i]);
        reader.Unique(seen, i, entries[i], cell);
        const std::string specCode = BlockCode::GetTileSpecCode(cell.code);
        if (!content.codeRules.IsTileCover(specCode) || !content.tileSpecDB.getBlockSpec(specCode))
            reader.Fail(i, entries[i], "\"" + cell.code + "\" is not a tile cover");
        const std::string fault =
            CheckHitPoints(content, specCode, cell.code, specCode == GameDefine::TILE_COVER_ICE);
        if (!fault.empty())
            reader.Fail(i, entries[i], fault);
        layers.tileCovers.push_back(std::move(cell));
    }
}

void ReadGenerators(const LevelData& record, LevelLayers& layers) {
    LayerReader reader(record, "general_generator");
    std::set<std::pair<int32_t, int32_t>> seen;
    const std::vector<std::string_view> entries = LevelText::Split(record.general_generator, '/');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].empty())
            continue;
        const std::vector<std::string_view> parts = LevelText::Split(entries[i], '_');
        // Only the first two parts are used, so "3_8_x" names the spawner cell (3, 8) just as
        // "3_8" does, and the code stays empty.
        if (parts.size() < 2)
            reader.Fail(i, entries[i], "expected column_row");
        auto [col, row] = reader.Position(i, entries[i], parts);
        LevelCellEntry cell{col, row, {}};
        reader.Unique(seen, i, entries[i], cell);
        layers.generators.push_back(std::move(cell));
    }
}

void ReadBlocks(const LevelData& record, const BlockContent& content, LevelLayers& layers) {
    LayerReader reader(record, "block_data");
    const std::vector<std::string_view> entries = LevelText::Split(record.block_data, '/');
    if (entries.size() < static_cast<std::size_t>(LevelLayers::CELL_COUNT))
        throw DataError(record.Name(), "block_data",
                        "has " + std::to_string(entries.size()) + " entries; one per cell, 81, are needed");
    // The position in the text is the cell, so an empty entry is kept here instead of being
    // skipped. Entry 31 is column 31 / 9 = 3 and row 31 % 9 = 4, the index at which BlockAt(3, 4)
    // looks.
    for (std::size_t k = 0; k < static_cast<std::size_t>(LevelLayers::CELL_COUNT); ++k) {
        const std::string code(entries[k]);
        const bool marker = code.empty() || code == kLockedCell || code == kNoCell ||
                            code == GameDefine::BLOCK_RANDOM || BlockCode::IsRandomSpecialCode(code);
        if (!marker) {
            const std::string fault = LevelLayers::CheckPieceCode(code, content, false);
            if (!fault.empty())
                reader.Fail(k, code,
                            "cell (" + std::to_string(k / GameDefine::MAX_ROW) + ", " +
                                std::to_string(k % GameDefine::MAX_ROW) + "): " + fault);
        }
        layers.blocks[k] = code;
    }
}

void ReadBlockCovers(const LevelData& record, const BlockContent& content, LevelLayers& layers) {
    LayerReader reader(record, "block_cover_data");
    std::set<std::pair<int32_t, int32_t>> seen;
    const std::vector<std::string_view> entries = LevelText::Split(record.block_cover_data, '/');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entries without "_", the empty one included, are no cover entries.
        if (entries[i].find('_') == std::string_view::npos)
            continue;
        LevelCellEntry cell = reader.CellCode(i, entries[i]);
        reader.Unique(seen, i, entries[i], cell);
        const std::string fault = LevelLayers::CheckPieceCode(cell.code, content, true);
        if (!fault.empty())
            reader.Fail(i, entries[i], fault);
        // Needs the block layer filled in. Only "0" is refused; a cover over "bla" or an empty
        // entry passes this check.
        if (layers.BlockAt(cell.col, cell.row) == kNoCell)
            reader.Fail(i, entries[i],
                        "cell (" + std::to_string(cell.col) + ", " + std::to_string(cell.row) +
                            ") is \"0\" in block_data: there is no cell to hold the cover");
        layers.blockCovers.push_back(std::move(cell));
    }
}

}  // namespace

// Goes from the general to the particular: the spec code is found first, then its specification,
// then whether the layer fits, and only then the rest of the code, which is read according to the
// kind.
std::string LevelLayers::CheckPieceCode(const std::string& code, const BlockContent& content, bool asCover) {
    const std::optional<std::string> specCode = BlockCode::GetSpecCode(code, content.blockDefaultCodeTable);
    if (!specCode)
        return "no piece can be made from the code";
    if (!content.blockSpecDB.getBlockSpec(*specCode))
        return "no piece has the code";
    const bool isCover = content.codeRules.IsBlockCover(*specCode);
    if (asCover && !isCover)
        return "\"" + *specCode + "\" is not a cover";
    if (!asCover && isCover)
        return "\"" + *specCode + "\" is a cover and belongs in block_cover_data";

    // The length is tested first, so that reading code[2] stays inside the text. In "R0_b3" the
    // direction is 0, code[2] is "_" and the colour is b3.
    if (*specCode == GameDefine::ROCKET) {
        // R + direction + "_" + colour.
        if (code.size() != 5 || !BlockCode::ReadRocketDirection(code) || code[2] != '_' ||
            !BlockCode::IsGeneralBlockCode(BlockCode::ReadMatchingCode(code)))
            return "a rocket is R0_, R1_ or Rr_ followed by its colour b1 to b7 (R0_b3)";
    } else if (*specCode == GameDefine::TNT || *specCode == GameDefine::BOOMERANG) {
        if (code.size() != 4 || code[1] != '_' ||
            !BlockCode::IsGeneralBlockCode(BlockCode::ReadMatchingCode(code)))
            return "\"" + *specCode + "\" is followed by \"_\" and its colour b1 to b7 (" + *specCode +
                   "_b3)";
    }
    return CheckHitPoints(content, *specCode, code, false);
}

LevelLayers LevelLayers::Parse(const LevelData& record, const BlockContent& content) {
    LevelLayers layers;
    ReadTiles(record, content, layers);
    ReadTileCovers(record, content, layers);
    ReadGenerators(record, layers);
    ReadBlocks(record, content, layers);
    // Has to follow ReadBlocks: before it, each block text is still empty and the test for "0"
    // would never match. A throw leaves no half-read layers behind, since they are local until the
    // return.
    ReadBlockCovers(record, content, layers);
    return layers;
}
