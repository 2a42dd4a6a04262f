#pragma once
// One owned item of the player (`myItemList`) or one unlimited-life entry (`myLifeList`): item id,
// count and seconds of unlimited use left. The observable count follows every change of the count
// (screens that show a count subscribe to it), also when the record is read from a file.
#include <cstdint>

#include "engine/io/Json.h"
#include "engine/reactive/ReactiveProperty.h"

struct MyItemInfo {
    int32_t iid = 0;
    int32_t item_cnt = 0;
    int32_t expire_remain_time = 0;
    engine::ReactiveProperty<int32_t> itemCountObserver{0};

    MyItemInfo() = default;
    MyItemInfo(int32_t id, int32_t count, int32_t expireRemainTime = 0);

    int32_t IID() const { return iid; }
    int32_t ItemCount() const { return item_cnt; }
    int32_t ExpireRemainTime() const { return expire_remain_time; }

    // item_cnt = max(item_cnt + delta, 0).
    void UpdateCount(int32_t delta);
    // item_cnt = max(total, 0).
    void SetItemCount(int32_t total);
};

// The same layout; only the stored fields are used.
using MyLifeInfo = MyItemInfo;

template <class BasicJsonType,
          std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
inline void to_json(BasicJsonType& j, const MyItemInfo& item) {
    j = BasicJsonType::object();
    j["iid"] = item.iid;
    j["item_cnt"] = item.item_cnt;
    j["expire_remain_time"] = item.expire_remain_time;
}

template <class BasicJsonType,
          std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
inline void from_json(const BasicJsonType& j, MyItemInfo& item) {
    ::engine::json_detail::ReadField(j, "iid", item.iid);
    ::engine::json_detail::ReadField(j, "item_cnt", item.item_cnt);
    ::engine::json_detail::ReadField(j, "expire_remain_time", item.expire_remain_time);
    item.itemCountObserver.SetValue(item.item_cnt);
}
