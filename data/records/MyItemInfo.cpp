#include "data/records/MyItemInfo.h"

#include <algorithm>

MyItemInfo::MyItemInfo(int32_t id, int32_t count, int32_t expireRemainTime)
    : iid(id),
      item_cnt(std::max(count, 0)),
      expire_remain_time(expireRemainTime),
      itemCountObserver(item_cnt) {}

void MyItemInfo::UpdateCount(int32_t delta) {
    const int64_t next = static_cast<int64_t>(item_cnt) + delta;
    item_cnt = static_cast<int32_t>(std::clamp<int64_t>(next, 0, INT32_MAX));
    itemCountObserver.SetValue(item_cnt);
}

void MyItemInfo::SetItemCount(int32_t total) {
    item_cnt = std::max(total, 0);
    // Screens showing the count must see a count set from a server reply too.
    itemCountObserver.SetValue(item_cnt);
}
