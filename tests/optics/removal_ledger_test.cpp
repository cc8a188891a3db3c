#include "optics/removal_ledger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

namespace qm::optics {
namespace {

ZernikeTermFlags KeptExcept(std::initializer_list<int> removed) {
  ZernikeTermFlags kept{};
  kept.fill(true);
  for (int j : removed)
    kept[j] = false;
  return kept;
}

// The short text the headlines print: runs of three or more terms as a range, two
// neighbours listed, the null and the Bath astigmatism after the terms.
TEST(RemovalLedgerTest, ShortTextOfWhatWasRemoved) {
  struct Case {
    std::initializer_list<int> terms;
    double nullZ8;
    double bath;
    const char* text;
  } cases[] = {
      {{0, 1, 2, 3, 6, 7}, -0.8, 0, "terms 0-3, 6, 7 and null removed"},
      {{0, 1, 2, 3, 4, 5, 6, 7}, -0.8, 0, "terms 0-7 and null removed"},
      {{0, 1, 2}, 0, 0, "terms 0-2 removed"},
      {{6, 7}, 0, 0, "terms 6 and 7 removed"},
      {{4}, 0, 0, "term 4 removed"},
      {{0, 1, 2, 8, 9, 10, 20}, 0, 0.3, "terms 0-2, 8-10, 20 and Bath astigmatism removed"},
      {{}, -0.8, 0.3, "null and Bath astigmatism removed"},
      {{}, 0, 0, "nothing removed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SourceLedger l = MakeSourceLedger(CurrentMetrics{}, 0, ZernikeCoefficients{},
                                            KeptExcept(c.terms), c.nullZ8, c.bath, 1.0);
    EXPECT_EQ(RemovedText(l), c.text);
  }
}

// Each removed term carries its coefficient and the RMS it accounts for over the disc,
// |c| / sqrt(divisor) in waves at 550 nm; kept terms are not listed.
TEST(RemovalLedgerTest, RemovedTermsCarryTheirCoefficientAndRms) {
  ZernikeCoefficients c{};
  c[1] = 3.0;   // tilt: divisor 4
  c[3] = -0.5;  // defocus: divisor 3
  c[4] = 0.5;   // astigmatism: divisor 6
  c[8] = -0.2;  // spherical: divisor 5, kept
  c[15] = 0.1;  // second spherical: divisor 7
  const double scale = 650.0 / 550.0;
  CurrentMetrics m;
  m.rms = 0.1;
  m.strehl = 0.67;
  m.pvZernike = 0.4;
  m.pvr = 0.45;
  const SourceLedger l = MakeSourceLedger(m, 0.9, c, KeptExcept({1, 3, 4, 15}), -0.8, 0.25, scale);
  EXPECT_TRUE(l.valid);
  EXPECT_DOUBLE_EQ(l.rms, 0.1);
  EXPECT_DOUBLE_EQ(l.pv, 0.9);
  EXPECT_DOUBLE_EQ(l.pvZernike, 0.4);
  EXPECT_DOUBLE_EQ(l.pvr, 0.45);
  EXPECT_DOUBLE_EQ(l.strehl, 0.67);
  struct Row {
    int term;
    double coefficient;
    double divisor;
  } rows[] = {{1, 3.0, 4}, {3, -0.5, 3}, {4, 0.5, 6}, {15, 0.1, 7}};
  ASSERT_EQ(l.removed.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].term);
    EXPECT_EQ(l.removed[i].term, rows[i].term);
    EXPECT_DOUBLE_EQ(l.removed[i].coefficient, rows[i].coefficient);
    EXPECT_NEAR(l.removed[i].rms,
                std::fabs(rows[i].coefficient) / std::sqrt(rows[i].divisor) * scale, 1e-12);
  }
  EXPECT_DOUBLE_EQ(l.nullZ8, -0.8);
  EXPECT_NEAR(l.nullRms, 0.8 / std::sqrt(5.0) * scale, 1e-12);
  EXPECT_DOUBLE_EQ(l.bathAstig, 0.25);
  EXPECT_NEAR(l.bathRms, 0.25 / std::sqrt(6.0) * scale, 1e-12);
}

}  // namespace
}  // namespace qm::optics
