// The store catalogue as the game data carries it: the line-up choice by average payment, the
// special offer's level gate, and rows the server got wrong, which are left out instead of
// failing the game data or crashing a store.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/records/ShopInfo.h"

namespace {

ShopInfo LineUps(std::vector<std::pair<float, float>> ranges) {
    ShopInfo info;
    int cid = 0;
    for (auto [from, to] : ranges) {
        info.shopLineUp.push_back({++cid, from, to, "", "2"});
        info.shopSPOLineUp.push_back({cid, from, to, std::to_string(cid)});
    }
    return info;
}

TEST(ShopInfoTest, TheLineUpIsTheFirstRangeHoldingTheAverageElseTheLast) {
    struct Case {
        std::vector<std::pair<float, float>> ranges;
        float average;
        int cid;  // 0: none
    };
    const Case cases[] = {
        {{{0, 0}, {0.01f, 9.99f}, {10, 10000}}, 0, 1},
        {{{0, 0}, {0.01f, 9.99f}, {10, 10000}}, 5.5f, 2},
        {{{0, 0}, {0.01f, 9.99f}, {10, 10000}}, 10000, 3},
        {{{0, 0}, {0.01f, 9.99f}, {10, 10000}}, 20000, 3},  // above every range: the last
        {{{0, 10}, {5, 20}}, 7, 1},                         // overlapping: the earliest
        {{{0, 1}, {5, 20}}, 3, 2},                          // in a gap: the last
        {{}, 3, 0},                                         // no line-up at all
    };
    for (const Case& c : cases) {
        const ShopInfo info = LineUps(c.ranges);
        const ShopLineUp* store = info.GetProperShopLineUp(c.average);
        const ShopSPOLineUp* offer = info.GetProperShopSPOLineUp(c.average);
        EXPECT_EQ(store ? store->cid : 0, c.cid) << c.average;
        EXPECT_EQ(offer ? offer->cid : 0, c.cid) << c.average;
    }
}

TEST(ShopInfoTest, ALineUpShowsOnlyThePackagesThatParseAndExist) {
    ShopInfo info;
    info.shopPackageList = {{.pid = 2}, {.pid = 3}, {.pid = 5}};
    struct Case {
        const char* pids;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"2,3", {2, 3}}, {"5, 2", {5, 2}}, {"2,x,3", {2, 3}},   {"4,2", {2}},
        {"", {}},        {",,", {}},       {"99999999999", {}},
    };
    for (const Case& c : cases) {
        std::vector<int> shown;
        for (const PackageShopInfo* row : info.LineUpPackages({1, 0, 0, "", c.pids}))
            shown.push_back(row->pid);
        EXPECT_EQ(shown, c.shown) << c.pids;
    }
}

TEST(ShopInfoTest, TheSpecialOfferWaitsForItsPackagesUnlockLevel) {
    ShopInfo info;
    info.shopSPOLineUp = {{1, 0, 100000, "3"}};
    info.shopPackageSPOList = {{.pid = 3, .unlock_level = 30}};
    EXPECT_FALSE(info.IsAvailableLevelToShowSPO(0, 29));
    EXPECT_TRUE(info.IsAvailableLevelToShowSPO(0, 30));
    // A line-up naming no package, or a text that is not a package id, never shows it.
    info.shopSPOLineUp = {{1, 0, 100000, "4"}};
    EXPECT_FALSE(info.IsAvailableLevelToShowSPO(0, 99));
    info.shopSPOLineUp = {{1, 0, 100000, "three"}};
    EXPECT_FALSE(info.IsAvailableLevelToShowSPO(0, 99));
    EXPECT_FALSE(ShopInfo{}.IsAvailableLevelToShowSPO(0, 99));
}

TEST(ShopInfoTest, RowsOfTheWrongShapeAreLeftOutAndTheRestKept) {
    const auto value = nlohmann::json::parse(R"({
        "shopCashList": [{"cid": 1, "name": "jewel_299", "amount": 60, "goods_type": 1},
                         {"cid": "two", "name": "jewel_499"},
                         7,
                         {"cid": 3, "name": "jewel_999", "amount": 240, "goods_type": 1}],
        "shopLineUp": "not a list",
        "shopPackageList": [{"pid": 2, "cash": 100}]
    })");
    const ShopInfo info = value.get<ShopInfo>();
    ASSERT_EQ(info.shopCashList.size(), 2u);
    EXPECT_EQ(info.shopCashList[1].PrductID(), "qx_a_jewel_999");
    EXPECT_TRUE(info.shopLineUp.empty());
    ASSERT_NE(info.GetPackageShopInfo(2), nullptr);
    EXPECT_EQ(info.GetPackageShopInfo(2)->cash, 100);
    // What is kept is written and read back the same.
    EXPECT_EQ(nlohmann::json(info).get<ShopInfo>(), info);
}

}  // namespace
