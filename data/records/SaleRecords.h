#pragma once
// The current sale as the login reply sends it, stored in the player's cache file
// (`ev_saleInfo`), with its box and purchase rows.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/Json.h"

// One box of the sale: index 0 the free box, then the paid packages.
struct ExposeList {
    int32_t pid = 0;
    int32_t package_type = 0;
    std::string name;
    int32_t cash = 0;
    int32_t unlock_level = 0;
    int32_t bundle_1_id = 0;
    int32_t bundle_1_cnt = 0;
    int32_t bundle_2_id = 0;
    int32_t bundle_2_cnt = 0;
    int32_t bundle_3_id = 0;
    int32_t bundle_3_cnt = 0;
    int32_t bundle_4_id = 0;
    int32_t bundle_4_cnt = 0;
    int32_t bundle_5_id = 0;
    int32_t bundle_5_cnt = 0;
    int32_t bundle_6_id = 0;
    int32_t bundle_6_cnt = 0;
    int32_t bundle_7_id = 0;
    int32_t bundle_7_cnt = 0;
    int32_t bundle_8_id = 0;
    int32_t bundle_8_cnt = 0;
    std::string discountrate_tag;
};
NESTWELL_JSON(ExposeList, pid, package_type, name, cash, unlock_level, bundle_1_id, bundle_1_cnt, bundle_2_id,
              bundle_2_cnt, bundle_3_id, bundle_3_cnt, bundle_4_id, bundle_4_cnt, bundle_5_id, bundle_5_cnt,
              bundle_6_id, bundle_6_cnt, bundle_7_id, bundle_7_cnt, bundle_8_id, bundle_8_cnt,
              discountrate_tag)

// One box already taken.
struct PurchaseList {
    int32_t pay_id = 0;
};
NESTWELL_JSON(PurchaseList, pay_id)

struct SaleSpec {
    int32_t remain_time = 0;
    std::vector<ExposeList> expose_list;
    std::string expose_group;
    std::vector<PurchaseList> purchase_list;
    int32_t expose_playcount = 0;
    std::string title_url;
    std::string bg_url;
    std::string icon_url;
    std::string illust_url;
    std::string tag_url;
    int32_t unlock_level = 0;
};
NESTWELL_JSON(SaleSpec, remain_time, expose_list, expose_group, purchase_list, expose_playcount, title_url,
              bg_url, icon_url, illust_url, tag_url, unlock_level)
