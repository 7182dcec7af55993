// The process-wide settings of dimension texts take only the four formats and
// the four units.
#include "model/dimensions/DimensionSettings.h"

#include <gtest/gtest.h>

TEST(DimensionSettings, OnlyTheFourFormatsAndUnitsAreTaken) {
    // Defaults are the format "0" and divisor 1. Every format in the refused list below leaves the
    // format at "0".
    EXPECT_EQ(DimensionFormat(), QStringLiteral("0"));
    EXPECT_EQ(DimensionDivisor(), 1);
    for (const char* refused : {"", "0.0000", "#.##", "0,0", " 0"})
        EXPECT_FALSE(SetDimensionFormat(QString::fromLatin1(refused))) << refused;
    EXPECT_EQ(DimensionFormat(), QStringLiteral("0"));
    EXPECT_TRUE(SetDimensionFormat(QStringLiteral("0.00")));
    EXPECT_EQ(DimensionDecimals(), 2);
    // Decimals map onto the format: 2 came from "0.00" and 3 gives "0.000". Both 4 and -1 are
    // refused.
    EXPECT_FALSE(SetDimensionDecimals(4));
    EXPECT_FALSE(SetDimensionDecimals(-1));
    EXPECT_TRUE(SetDimensionDecimals(3));
    EXPECT_EQ(DimensionFormat(), QStringLiteral("0.000"));
    EXPECT_TRUE(SetDimensionDecimals(0));

    // None of these divisors is taken. The unit table below gives 1, 10, 100 and 1000, and 0 for
    // an unknown or upper-case unit name.
    for (const int refused : {0, -1, 2, 25, 10000}) EXPECT_FALSE(SetDimensionDivisor(refused)) << refused;
    EXPECT_EQ(DimensionDivisor(), 1);
    const std::pair<const char*, int> units[] = {{"mm", 1}, {"cm", 10}, {"dm", 100}, {"m", 1000}, {"km", 0}, {"MM", 0}};
    for (const auto& [name, divisor] : units) EXPECT_EQ(DimensionDivisorOfUnit(QString::fromLatin1(name)), divisor) << name;
    EXPECT_TRUE(SetDimensionDivisor(100));
    EXPECT_EQ(DimensionDivisor(), 100);
    // Put back to the default divisor because the settings are process-wide.
    EXPECT_TRUE(SetDimensionDivisor(1));
}
