/*
 * Names, registers and instantiates the shape objects with which bricks draw themselves. ForCode
 * builds the name tables of both colours on first use; RegisterTemplates turns these names into
 * templates, and must have run before GetObject instantiates one of them.
 */
#include "blocks/obstacles/BlockBrickStorage.h"

#include <map>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace {
// Indexed by BRICK_POS_TYPE, so the order must stay the same as in the enum.
const char* const kPositionNames[4] = {"only", "mid", "left", "right"};
const char* const kColours[2] = {"obg", "obr"};
}  // namespace

engine::GameObject* BlockBrickStorage::GetObject(BRICK_POS_TYPE posType, int32_t hp) const {
    const std::vector<std::string>& list = shapes.at(static_cast<size_t>(posType));
    // Tested before the subtraction below, because hp 0 would become a huge index. With five
    // shapes per position, 1 to 5 pass.
    if (hp < 1 || static_cast<size_t>(hp) > list.size())
        throw std::out_of_range("BlockBrickStorage: no shape for " + std::to_string(hp) + " hit points");
    return engine::Instantiate(list[static_cast<size_t>(hp - 1)]);
}

// For example, obg with 3 hit points at MID gives obg3_mid.
std::string BlockBrickStorage::ShapeName(const std::string& specCode, BRICK_POS_TYPE posType, int32_t hp) {
    return specCode + std::to_string(hp) + "_" + kPositionNames[static_cast<size_t>(posType)];
}

const BlockBrickStorage& BlockBrickStorage::ForCode(const std::string& specCode) {
    // Built once and constant afterwards, so references to its entries stay valid for callers that
    // keep them.
    static const std::map<std::string, BlockBrickStorage> storages = [] {
        std::map<std::string, BlockBrickStorage> made;
        for (const char* colour : kColours) {
            BlockBrickStorage& s = made[colour];
            for (size_t pos = 0; pos < 4; ++pos)
                for (int32_t hp = 1; hp <= SHAPES_PER_POSITION; ++hp)
                    s.shapes[pos].push_back(ShapeName(colour, static_cast<BRICK_POS_TYPE>(pos), hp));
        }
        return made;
    }();
    auto it = storages.find(specCode);
    if (it == storages.end())
        throw std::out_of_range("BlockBrickStorage: no shapes for " + specCode);
    return it->second;
}

void BlockBrickStorage::RegisterTemplates() {
    // Two colours with four positions and five hit point values give 40 names. The inner lambda
    // flattens the four lists of a colour into one temporary vector, which the range loop keeps
    // alive until it ends.
    for (const char* colour : kColours)
        for (const std::string& name : [&] {
                 std::vector<std::string> all;
                 for (const auto& list : ForCode(colour).shapes)
                     all.insert(all.end(), list.begin(), list.end());
                 return all;
             }()) {
            if (engine::World::HasTemplate(name))
                continue;
            // A wall is drawn edge to edge: the shapes fill the whole cell.
            engine::World::RegisterTemplate(name, [name](engine::GameObject& go) {
                auto* r = go.AddComponent<engine::SpriteRenderer>(name);
                r->SetSorting("Block", 0);
                r->size = {1.0f, 0.9f};
            });
        }
}
