// SPDX-License-Identifier: GPL-3.0-or-later
// The document's tables come zeroed from the system instead of being written record by record:
// every record must still read as a value-initialised one, padding included, since records are
// written to files as bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "document/document.h"
#include "document/fixedarray.h"

using namespace terramold;

namespace {

// Defaults that are not zero bytes.
struct Defaulted {
    int32_t A = 7;
    uint8_t B = 0;
    float C = 1.5f;
};

template <class T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Every record of `table` has the bytes of T().
template <class Table>
::testing::AssertionResult AllEmpty(const Table& table, int first, int last) {
    using T = std::remove_cvref_t<decltype(table[first])>;
    const T empty = T();
    for (int k = first; k <= last; ++k)
        if (!SameBytes(table[k], empty)) return ::testing::AssertionFailure() << "record " << k;
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(FixedArrayTest, RecordsStartValueInitialisedWhateverTheirDefaults) {
    EXPECT_TRUE(ZeroBytesAreDefault<TSectorCell>());
    EXPECT_FALSE(ZeroBytesAreDefault<Defaulted>());
    const FixedArray<Defaulted> d(1000);
    ASSERT_EQ(d.size(), 1000u);
    for (const Defaulted& r : d) {
        EXPECT_EQ(r.A, 7);
        EXPECT_EQ(r.C, 1.5f);
    }
    const FixedArray<TSectorCell> cells(SectorGridSide * SectorGridSide);
    EXPECT_TRUE(AllEmpty(cells, 0, SectorGridSide * SectorGridSide - 1));
    EXPECT_EQ(FixedArray<uint8_t>(0).size(), 0u);
}

TEST(FixedArrayTest, CopiesAreDeepAndAMoveLeavesItsSourceEmpty) {
    FixedArray<Defaulted> a(3);
    a[1].A = 99;
    FixedArray<Defaulted> b = a;
    b[1].A = 5;
    EXPECT_EQ(a[1].A, 99);
    EXPECT_EQ(b[2].A, 7);
    b = a;
    EXPECT_EQ(b[1].A, 99);
    FixedArray<Defaulted> c = std::move(a);
    EXPECT_EQ(c[1].A, 99);
    EXPECT_EQ(a.size(), 0u);  // NOLINT(bugprone-use-after-move): what a move leaves
    c = std::move(b);
    EXPECT_EQ(c.size(), 3u);
}

// A fresh document reads as one whose every table was written with empty records.
TEST(FixedArrayTest, AFreshDocumentHoldsOnlyEmptyRecords) {
    const auto d = std::make_unique<Document>();
    EXPECT_TRUE(AllEmpty(d->Spawns, 0, MaxSpawns));
    EXPECT_TRUE(AllEmpty(d->Props, 0, MaxProps));
    EXPECT_TRUE(AllEmpty(d->Colliders, 0, MaxColliders));
    EXPECT_TRUE(AllEmpty(d->Map.Waypoints, 0, MaxWaypoints));
    EXPECT_TRUE(AllEmpty(d->Map.Vertices, 0, MaxPolygons));
    EXPECT_TRUE(AllEmpty(d->Map.Normals, 0, MaxPolygons));
    EXPECT_TRUE(AllEmpty(d->Map.PolyTypes, 0, MaxPolygons));
    for (int i = -SectorsNum; i <= SectorsNum; ++i)
        for (int j = -SectorsNum; j <= SectorsNum; ++j)
            ASSERT_TRUE(SameBytes(d->Map.SectorGrid.Cell(i, j), TSectorCell())) << i << ", " << j;

    // A copy is a document of its own.
    auto copy = std::make_unique<Document>(*d);
    copy->Props[3].Active = 1;
    copy->Map.Vertices[2][1].X = 4.0f;
    copy->Map.SectorGrid.Cell(0, 0).Count = 1;
    EXPECT_TRUE(AllEmpty(d->Props, 0, MaxProps));
    EXPECT_EQ(d->Map.Vertices[2][1].X, 0.0f);
    EXPECT_EQ(d->Map.SectorGrid.Cell(0, 0).Count, 0);
    EXPECT_EQ(copy->Props[3].Active, 1);
}
