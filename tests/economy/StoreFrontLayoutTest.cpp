// What the product store lays out from the catalogue: the line-up's packages on the recommended
// page, the full list's package order by payer, the packs in rows of two, and catalogues the
// server sent short or wrong (empty line-up or lists, ids that do not parse or name no package).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/storefront/StoreFrontLayout.h"
#include "framework/util/EnumGoodsType.h"

namespace {

// The amount is derived from the id, so pack 3 holds 30; fields not named here keep their
// defaults.
ShopGoodsInfo Pack(int32_t cid, int32_t goodsType) {
    return {.cid = cid, .name = "pack_" + std::to_string(cid), .amount = 10 * cid, .goods_type = goodsType};
}

// One line-up row carries the given pids text, next to packages 2 to 5 and four packs in each of
// the three goods lists. A case varies only the text, so a difference in the recommended page
// comes from parsing it.
ShopInfo Catalogue(std::string pids) {
    ShopInfo shop;
    shop.shopLineUp = {{.cid = 1, .cond_from = 0, .cond_to = 10, .pids = std::move(pids)}};
    for (int32_t pid : {2, 3, 4, 5}) shop.shopPackageList.push_back({.pid = pid, .cash = 100 * pid});
    for (int32_t cid : {1, 2, 3, 4}) {
        shop.shopCashList.push_back(Pack(cid, 1));
        shop.shopCoinList.push_back(Pack(cid, 0));
        shop.shopBatteryList.push_back(Pack(cid, 2));
    }
    return shop;
}

// Each pointer is read without a check, so a package with no row has to be absent from the
// layout's list, not present as null.
std::vector<int32_t> Pids(const std::vector<const PackageShopInfo*>& packages) {
    std::vector<int32_t> ids;
    for (const PackageShopInfo* p : packages) ids.push_back(p->pid);
    return ids;
}

TEST(StoreFrontLayoutTest, TheRecommendedPageShowsTheLineUpsPackagesThatExistInItsOrder) {
    struct Case {
        const char* pids;
        std::vector<int32_t> shown;
    };
    const Case cases[] = {
        {"4,2", {4, 2}},   {"4, x,2", {4, 2}},  // a piece that does not parse is skipped
        {"3,9,5", {3, 5}},                      // 9 has no package row: no cell
        {"", {}},          {",,", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pids);
        const ShopInfo shop = Catalogue(c.pids);
        EXPECT_EQ(Pids(BuildStoreFrontLayout(shop, 0.f, false, false).recommended), c.shown);
    }
}

TEST(StoreFrontLayoutTest, TheFullListOrdersPackagesByPayerAndLeavesOutMissingRows) {
    ShopInfo shop = Catalogue("2");
    EXPECT_EQ(Pids(BuildStoreFrontLayout(shop, 0.f, false, false).allPackages),
              (std::vector<int32_t>{2, 3, 4, 5}));
    // The third argument is the payer flag: the same four rows come out in reverse.
    EXPECT_EQ(Pids(BuildStoreFrontLayout(shop, 0.f, true, false).allPackages),
              (std::vector<int32_t>{5, 4, 3, 2}));
    // The rows were pushed as 2, 3, 4, 5, so index 1 is package 3. The gap closes up: 5, 4, 2.
    shop.shopPackageList.erase(shop.shopPackageList.begin() + 1);  // no row for 3
    EXPECT_EQ(Pids(BuildStoreFrontLayout(shop, 0.f, true, false).allPackages),
              (std::vector<int32_t>{5, 4, 2}));
}

TEST(StoreFrontLayoutTest, GoodsListsPairUpAndASecondRowOfNoGoodsTypeIsTheMoreCell) {
    const std::vector<ShopGoodsInfo> four = {Pack(1, 1), Pack(2, 1), Pack(3, 1), Pack(4, 1)};
    const std::vector<StorePackRow> rows = PairGoodsRows(four);
    // The size is asserted first because indexing past the end of a vector would be undefined.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].first->cid, 3);
    EXPECT_EQ(rows[1].second->cid, 4);

    const std::vector<ShopGoodsInfo> odd = {Pack(1, 1), Pack(2, 1), Pack(3, 1)};
    // Three packs make (1, 2) and (3, nothing). The half-filled row must not be taken for the more
    // cell, so its flag stays false.
    ASSERT_EQ(PairGoodsRows(odd).size(), 2u);
    EXPECT_EQ(PairGoodsRows(odd)[1].second, nullptr);
    EXPECT_FALSE(PairGoodsRows(odd)[1].secondIsMore);

    // An entry of goods type NONE is a marker, not a pack: it sets secondIsMore and leaves the
    // second pointer null, so a reader has to test the flag before dereferencing.
    const std::vector<ShopGoodsInfo> more = {Pack(1, 0), Pack(0, static_cast<int32_t>(EnumGoodsType::NONE))};
    ASSERT_EQ(PairGoodsRows(more).size(), 1u);
    EXPECT_TRUE(PairGoodsRows(more)[0].secondIsMore);
    EXPECT_EQ(PairGoodsRows(more)[0].second, nullptr);
}

TEST(StoreFrontLayoutTest, AnEmptyCatalogueLaysOutOnlyTheMoreCell) {
    // The last argument asks for the offer wall cell. It is laid out even with no goods, and the
    // coin row still keeps its more cell.
    const StoreFrontLayout layout = BuildStoreFrontLayout(ShopInfo{}, 0.f, false, true);
    EXPECT_TRUE(layout.recommended.empty());
    EXPECT_TRUE(layout.allPackages.empty());
    EXPECT_TRUE(layout.packRows.empty());
    EXPECT_EQ(layout.recommendedGems.first, nullptr);
    EXPECT_EQ(layout.recommendedGems.second, nullptr);
    EXPECT_EQ(layout.recommendedCoins.first, nullptr);
    EXPECT_TRUE(layout.recommendedCoins.secondIsMore);
    EXPECT_TRUE(layout.offerWallCell);
}

TEST(StoreFrontLayoutTest, TheFullListRunsJewelsThenCoinsThenBatteries) {
    const ShopInfo shop = Catalogue("2");
    const StoreFrontLayout layout = BuildStoreFrontLayout(shop, 0.f, false, false);
    // Three lists of four packs, two to a row, give 3 * 4 / 2 = 6 rows, so each goods type starts
    // at an even index: 0, 2 and 4.
    ASSERT_EQ(layout.packRows.size(), 6u);
    EXPECT_EQ(layout.packRows[0].first->goods_type, 1);
    EXPECT_EQ(layout.packRows[2].first->goods_type, 0);
    EXPECT_EQ(layout.packRows[4].first->goods_type, 2);
    // The recommended page mixes types where the full list does not: its first row pairs a jewel
    // pack with a battery pack.
    EXPECT_EQ(layout.recommendedGems.first->goods_type, 1);
    EXPECT_EQ(layout.recommendedGems.second->goods_type, 2);
    EXPECT_EQ(layout.recommendedCoins.first->goods_type, 0);
}

}  // namespace
