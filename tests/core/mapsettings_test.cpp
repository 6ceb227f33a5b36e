// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstdint>

#include "document/mapsettings.h"
#include "editing/tabs/map/mappanel.h"

using namespace terramold;

TEST(MapSettingsTest, WholeNumbersAsTheBoxesTakeThem) {
    struct Case {
        const char* Text;
        bool Ok;
        int32_t Value;
    };
    const Case cases[] = {
        {"5", true, 5},
        {"  12 ", true, 12},
        {"-3", true, -3},
        {"+7", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"1 2", false, 0},
        {"0x10", false, 0},
        {"five", false, 0},
        {"-", false, 0},
    };
    for (const Case& c : cases) {
        int32_t v = 0;
        EXPECT_EQ(ParseWholeNumber(c.Text, v), c.Ok) << '"' << c.Text << '"';
        if (c.Ok) {
            EXPECT_EQ(v, c.Value) << c.Text;
        }
    }
}

TEST(MapSettingsTest, JetAmountFollowsTheItemOrTheBar) {
    JetControls s;
    EXPECT_EQ(JetAmountToWrite(s), 190);  // "Normal"
    s.JetItem = JetItemInfinite;
    EXPECT_EQ(JetAmountToWrite(s), 32766);
    s.JetItem = JetItemCustom;
    s.JetBarPosition = 321;
    EXPECT_EQ(JetAmountToWrite(s), 321);
}

TEST(MapSettingsTest, BarAt800ReadsAsCustomAfterCustomWasChosen) {
    JetControls s;
    SpreadJetAmount(s, 800);
    EXPECT_EQ(s.JetItem, 6);  // "Maximum"
    s.JetCustom = true;
    SpreadJetAmount(s, 800);
    EXPECT_EQ(s.JetItem, JetItemCustom);
    EXPECT_EQ(JetAmountToWrite(s), 800);
}

TEST(MapSettingsTest, SpreadingAnAmountLeavesTheInfiniteBarBehind) {
    JetControls s;
    SpreadJetAmount(s, JetAmountInfinite);
    EXPECT_EQ(s.JetItem, JetItemInfinite);
    EXPECT_FALSE(s.JetBarEnabled);
    SpreadJetAmount(s, 500);
    EXPECT_EQ(s.JetItem, JetItemCustom);
    EXPECT_TRUE(s.JetBarEnabled);
    EXPECT_EQ(s.JetBarMax, JetBarDefaultMax);
    EXPECT_EQ(s.JetBarPosition, 500);
    SpreadJetAmount(s, JetAmountInfinite);
    SpreadJetAmount(s, 1000);  // beyond the bar once it is back at 800: kept
    EXPECT_EQ(JetAmountToWrite(s), 1000);
    EXPECT_EQ(s.JetBarPosition, JetBarDefaultMax);
}
