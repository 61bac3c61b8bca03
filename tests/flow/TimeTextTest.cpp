// The clock text: every part truncated, single precision.
#include <gtest/gtest.h>

#include "game/flow/TimeText.h"

namespace {

// Compares FormatTime with fixed minutes:seconds.hundredths texts; there is no hour part, so 3600
// s reads 60:00.00.
TEST(TimeText, TruncatesEveryPart) {
    // 12.29f is stored just under 12.29, so truncating its hundredths gives 28.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {0.f, "0:00.00"},      {75.456f, "1:15.45"}, {59.999f, "0:59.99"}, {12.29f, "0:12.28"},
        {605.5f, "10:05.50"},  {3600.f, "60:00.00"}, {0.2f, "0:00.20"},   {41.52f, "0:41.52"},
    };
    for (const auto& c : cases) EXPECT_EQ(quorvel::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST(TimeText, OddValuesReadAsZero) {
    EXPECT_EQ(quorvel::FormatTime(-3.f), "0:00.00");
    EXPECT_EQ(quorvel::FormatTime(std::numeric_limits<float>::quiet_NaN()), "0:00.00");
}

}  // namespace
