/*
 * Pins the table that turns a height into a colour: its size, its opacity, its identity between
 * calls and eight sampled entries. A change to the colour curve shows up here first.
 */
#include "display/colour_table.h"

#include <gtest/gtest.h>

namespace qm::display {
namespace {

TEST(ColourTable, HasEntriesZeroToThreeHundredAllOpaque) {
  const ColourTableArray& table = ColourTable();
  // Indices 0 to 300 are both valid, hence 301 entries.
  ASSERT_EQ(table.size(), 301u);
  for (raster::Argb c : table)
    EXPECT_EQ(raster::AlphaOf(c), 255);
  EXPECT_EQ(&table, &ColourTable());  // built once
}

TEST(ColourTable, EntryZeroIsBlackAndTheRainbowRunsVioletToPurple) {
  struct Case {
    int index;
    int r, g, b;
  };
  const Case cases[] = {
      {0, 0, 0, 0},         // replaced by the black marker
      {1, 84, 57, 250},     // violet-blue
      {50, 32, 151, 209},   // blue-cyan
      {100, 60, 216, 116},  // green
      {150, 149, 201, 41},  // yellow-green
      {200, 231, 119, 41},  // orange
      {250, 246, 30, 116},  // red-magenta
      {300, 181, 2, 209},   // purple
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const raster::Argb e = ColourTable()[static_cast<std::size_t>(c.index)];
    // Exact equality: one channel off by a single step fails.
    EXPECT_EQ(e, raster::MakeArgb(255, c.r, c.g, c.b));
  }
}

}  // namespace
}  // namespace qm::display
