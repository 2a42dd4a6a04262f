/*
 * Builds one piece or tile record from JSON and answers whether an item may be used on it.
 * Required texts are checked for being empty, while the optional fields fall back to defaults, so
 * a short record still gives a complete BlockSpec.
 */
#include "board/content/BlockSpec.h"

#include <algorithm>

#include "data/defines/JsonReader.h"

namespace {

// Ids of `Enum_ItemIID`, plus 0 for an unused slot.
bool IsKnownItemId(int32_t id) {
    return id == 0 || (id >= 2 && id <= 5);
}

}  // namespace

bool BlockSpec::IsAttackEnableByItem(int32_t itemId) const {
    // 0 marks an unused slot, and the default list is four zeros. Without this test, asking about
    // item 0 would find such a slot and answer true.
    if (itemId == 0)
        return false;
    return std::find(AttackEnableHardItemList.begin(), AttackEnableHardItemList.end(), itemId) !=
           AttackEnableHardItemList.end();
}

BlockSpec BlockSpec::FromJson(const JsonReader& reader) {
    reader.RequireObject();
    reader.RejectUnknownKeys({"code", "goal_code", "default_layer_name", "default_order_in_layer",
                              "AttackEnableHardItemList", "prefab", "blockAtlas", "IsDropEnable",
                              "ISBringDownBlock", "ISMatchingBlock", "ISWindPressure1", "CanBoomerangTarget",
                              "CanSwap", "SplitPrefabWithProject", "dicBreaakEffect"});
    BlockSpec spec;
    spec.code = reader.String("code");
    if (spec.code.empty())
        reader.Fail("code", "must not be empty");
    spec.goal_code = reader.String("goal_code", "");
    spec.default_layer_name = reader.String("default_layer_name", "");
    spec.default_order_in_layer = reader.Int("default_order_in_layer", 0);
    // When the field is absent the four zeros stay, so no item may be used on the piece.
    if (reader.Has("AttackEnableHardItemList")) {
        JsonReader list = reader.Array("AttackEnableHardItemList");
        // Drops the four default zeros, so the list holds just what the record names. It may then
        // have any length, and an empty one allows no item.
        spec.AttackEnableHardItemList.clear();
        for (std::size_t i = 0; i < list.Size(); ++i) {
            JsonReader element = list.At(i);
            const int32_t id = element.AsInt();
            if (!IsKnownItemId(id))
                element.Fail("not an in-level item id (0, 2, 3, 4 or 5)");
            spec.AttackEnableHardItemList.push_back(id);
        }
    }
    spec.prefab = reader.String("prefab");
    if (spec.prefab.empty())
        reader.Fail("prefab", "must not be empty");
    spec.blockAtlas = reader.String("blockAtlas", "");
    // These fallbacks repeat the member initialisers in BlockSpec.h. Change both together, or a
    // record built in code will differ from one read from JSON with the field left out.
    spec.IsDropEnable = reader.Bool("IsDropEnable", false);
    spec.ISBringDownBlock = reader.Bool("ISBringDownBlock", false);
    spec.ISMatchingBlock = reader.Bool("ISMatchingBlock", true);
    spec.ISWindPressure1 = reader.Bool("ISWindPressure1", false);
    spec.CanBoomerangTarget = reader.Bool("CanBoomerangTarget", true);
    spec.CanSwap = reader.Bool("CanSwap", true);
    spec.SplitPrefabWithProject = reader.Bool("SplitPrefabWithProject", true);
    if (reader.Has("dicBreaakEffect")) {
        for (const auto& [matchingCode, effect] : reader.Object("dicBreaakEffect").Members()) {
            std::string name = effect.AsString();
            if (name.empty())
                effect.Fail("must name an effect template");
            spec.dicBreaakEffect.emplace(matchingCode, std::move(name));
        }
    }
    return spec;
}
