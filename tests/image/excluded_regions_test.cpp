// Excluded areas: entry, the list rules, the inside test and the ".rgn" file.
#include "image/excluded_regions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/binary_archive.h"
#include "base/file_io.h"
#include "support/scratch_folder.h"

namespace qm::image {

// Defined with the outline tests of this test program.
void PrintTo(const IntPoint& p, std::ostream* os);

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

ExcludedRegion Circle(int x, int y, int r) {
  return ExcludedRegion::MakeCircle({x, y}, r);
}

// The corners run from the top left round to the bottom left. RecordLayout compares the bytes of a
// square, so it depends on this order.
ExcludedRegion Square(int x, int y, int side) {
  return ExcludedRegion::MakePolygon({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}

// Three regions told apart by their radius.
ExcludedRegions Three() {
  ExcludedRegions r;
  r.Append(Circle(10, 10, 1));
  r.Append(Circle(10, 10, 2));
  r.Append(Circle(10, 10, 3));
  return r;
}

// Needs at least one region: an empty list also reports index 0, and reading there would be out of
// bounds.
int CurrentRadius(const ExcludedRegions& r) {
  return r.regions()[r.currentIndex()].radius;
}

// A circle needs its centre and a second point for the radius, a polygon three corners. An attempt
// with too few points returns false and keeps what was entered, while a success adds the shape to
// the list and clears the points. Cancelling is possible from the first point on.
TEST(ExcludedRegions, EndCurrentAreaNeedsTwoPointsForACircleAndThreeForAPolygon) {
  struct Case {
    ExcludedRegions::ShapeKind kind;
    int points;
    bool enabled;
  } cases[] = {
      {ExcludedRegions::ShapeKind::Circle, 0, false},
      {ExcludedRegions::ShapeKind::Circle, 1, false},
      {ExcludedRegions::ShapeKind::Circle, 2, true},
      {ExcludedRegions::ShapeKind::Polygon, 2, false},
      {ExcludedRegions::ShapeKind::Polygon, 3, true},
      {ExcludedRegions::ShapeKind::Polygon, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " with " << c.points);
    ExcludedRegions r;
    r.shapeKind = c.kind;
    for (int i = 0; i < c.points; ++i)
      r.AddAreaPoint({10 * i, i * i});
    EXPECT_EQ(r.CanEndArea(), c.enabled);
    EXPECT_EQ(r.CanCancel(), c.points > 0);
    EXPECT_EQ(r.EndCurrentArea(), c.enabled);
    EXPECT_THAT(r.regions(), SizeIs(c.enabled ? 1 : 0));
    EXPECT_THAT(r.areaPoints(), SizeIs(c.enabled ? 0 : c.points));
  }
}

TEST(ExcludedRegions, EndCurrentAreaBuildsTheShape) {
  ExcludedRegions r;
  r.shapeKind = ExcludedRegions::ShapeKind::Circle;
  r.AddAreaPoint({50, 40});
  r.AddAreaPoint({57, 45});  // distance 8.60: radius 8
  r.AddAreaPoint({0, 0});    // ignored by the circle
  ASSERT_TRUE(r.EndCurrentArea());
  EXPECT_EQ(r.regions()[0], Circle(50, 40, 8));

  // The circle has cleared all the entered points, the ignored third included, so the polygon
  // holds exactly the three added here.
  r.shapeKind = ExcludedRegions::ShapeKind::Polygon;
  r.AddAreaPoint({1, 2});
  r.AddAreaPoint({30, 2});
  r.AddAreaPoint({15, 20});
  ASSERT_TRUE(r.EndCurrentArea());
  EXPECT_EQ(r.regions()[1].kind, ExcludedRegion::Kind::Polygon);
  EXPECT_THAT(r.regions()[1].points,
              ElementsAre(IntPoint{1, 2}, IntPoint{30, 2}, IntPoint{15, 20}));
  EXPECT_EQ(r.currentIndex(), 0u);  // appending does not move the current region

  r.AddAreaPoint({3, 3});
  r.CancelArea();
  EXPECT_THAT(r.areaPoints(), IsEmpty());
  EXPECT_THAT(r.regions(), SizeIs(2));
}

TEST(ExcludedRegions, RemovingTheLastOfThreeMakesTheFirstCurrent) {
  ExcludedRegions r = Three();
  r.Next();
  r.Next();
  ASSERT_EQ(CurrentRadius(r), 3);
  // Two regions are left and index 2 would be past the end, so the position goes back to 0.
  r.RemoveCurrent();
  ASSERT_THAT(r.regions(), SizeIs(2));
  EXPECT_EQ(r.currentIndex(), 0u);
  EXPECT_EQ(CurrentRadius(r), 1);
}

// After the first removal the index stays at 1 and names the region that followed. The second
// removal takes the end of the list, which resets the index to 0, and it stays 0 once the list is
// empty.
TEST(ExcludedRegions, RemovingAnotherKeepsThePosition) {
  ExcludedRegions r = Three();
  r.Next();
  r.RemoveCurrent();  // the middle one
  EXPECT_EQ(r.currentIndex(), 1u);
  EXPECT_EQ(CurrentRadius(r), 3);
  r.RemoveCurrent();
  EXPECT_EQ(CurrentRadius(r), 1);
  r.RemoveCurrent();
  EXPECT_TRUE(r.empty());
  EXPECT_FALSE(r.CanRemove());
  r.RemoveCurrent();  // nothing left: no effect
  EXPECT_EQ(r.currentIndex(), 0u);
}

TEST(ExcludedRegions, PreviousAndNextWrapAround) {
  ExcludedRegions r = Three();
  EXPECT_TRUE(r.CanStep());
  r.Previous();  // from the first to the last
  EXPECT_EQ(CurrentRadius(r), 3);
  r.Next();  // from the last to the first
  EXPECT_EQ(CurrentRadius(r), 1);
  r.Next();
  EXPECT_EQ(CurrentRadius(r), 2);
  r.Previous();
  EXPECT_EQ(CurrentRadius(r), 1);

  ExcludedRegions one;
  one.Append(Circle(1, 1, 1));
  EXPECT_FALSE(one.CanStep());
  one.Next();
  one.Previous();
  EXPECT_EQ(one.currentIndex(), 0u);
}

// For pixel (13, 13) the centre is 3.5 away from (10, 10) on both axes, which gives 4.95 and is
// inside the radius of 5. The polygon has whole-number corners and axis-parallel edges, so no
// pixel centre falls on an edge and the cases do not depend on how edges are treated.
TEST(ExcludedRegions, ContainsTestsPixelCentres) {
  ExcludedRegions r;
  r.Append(Circle(10, 10, 5));
  // An L-shaped (concave) polygon: the square 40..60 × 40..60 without its top-right quarter.
  r.Append(
      ExcludedRegion::MakePolygon({{40, 40}, {50, 40}, {50, 50}, {60, 50}, {60, 60}, {40, 60}}));
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {
      // The circle: pixel centres at +0.5, inside when nearer than 5 to (10, 10).
      {10, 10, true},
      {14, 10, true},   // 4.5 away
      {15, 10, false},  // 5.5
      {5, 10, true},    // 4.5
      {4, 10, false},   // 5.5
      {13, 13, true},   // 4.95
      {14, 14, false},  // 6.36
      // The L: inside its two arms, outside the missing quarter and around it.
      {40, 40, true},
      {49, 49, true},
      {50, 45, false},
      {55, 55, true},
      {59, 59, true},
      {60, 55, false},
      {45, 60, false},
      {39, 45, false},
      {30, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(r.Contains(c.x, c.y), c.inside);
    EXPECT_EQ(r.ExcludesFromWavefront(c.x, c.y), c.inside);
  }
  // The switch is on by default. Turned off, it changes the answer for the wavefront and leaves
  // the plain region test as it was.
  r.applyToWavefront = false;
  EXPECT_TRUE(r.Contains(10, 10));
  EXPECT_FALSE(r.ExcludesFromWavefront(10, 10));
}

TEST(ExcludedRegions, MaskAgreesWithContains) {
  ExcludedRegions r;
  r.Append(Circle(10, 10, 6));
  r.Append(ExcludedRegion::MakePolygon({{20, 2}, {38, 8}, {25, 28}}));
  r.Append(Circle(38, 28, 9));  // runs past the picture's corner
  r.Append(Circle(-5, -5, 0));
  const int w = 40, h = 30;
  // The mask is stored row by row. The circle about (38, 28) reaches x = 47 and y = 37 in a
  // picture of 40 by 30, and that part has to be dropped, as a write there would land in another
  // row or past the end.
  const std::vector<uint8_t> mask = r.Mask(w, h);
  ASSERT_THAT(mask, SizeIs(w * h));
  int inside = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      ASSERT_EQ(mask[y * w + x] != 0, r.Contains(x, y)) << x << "," << y;
      inside += mask[y * w + x];
    }
  }
  // Without this, a mask of zeros beside a Contains that is false everywhere would pass the loop.
  // The first circle alone covers about 113 pixels.
  EXPECT_GT(inside, 100);
  EXPECT_THAT(r.Mask(0, 5), IsEmpty());
}

// Halves round up here: 2.5 becomes 3, 12.5 becomes 13 and 22.5 becomes 23, where rounding to even
// would give 2, 12 and 22. Points of an area still being entered follow too, and Translate leaves
// the radius alone.
TEST(ExcludedRegions, ScaleAndTranslateFollowTheImage) {
  ExcludedRegions r;
  r.Append(Circle(10, 20, 5));
  r.Append(ExcludedRegion::MakePolygon({{1, 1}, {3, 1}, {3, 4}}));
  r.AddAreaPoint({7, 9});
  r.Scale(2.5);
  EXPECT_EQ(r.regions()[0], Circle(25, 50, 13));  // 12.5 rounds to 13
  EXPECT_THAT(r.regions()[1].points, ElementsAre(IntPoint{3, 3}, IntPoint{8, 3}, IntPoint{8, 10}));
  EXPECT_THAT(r.areaPoints(), ElementsAre(IntPoint{18, 23}));
  r.Translate(-5, 2);
  EXPECT_EQ(r.regions()[0], Circle(20, 52, 13));
  EXPECT_THAT(r.regions()[1].points, ElementsAre(IntPoint{-2, 5}, IntPoint{3, 5}, IntPoint{3, 12}));
  EXPECT_THAT(r.areaPoints(), ElementsAre(IntPoint{13, 25}));
  const std::vector<ExcludedRegion> before = r.regions();
  r.Scale(0);  // a meaningless factor changes nothing
  // NaN is neither above nor below 0, so a check for factor <= 0 alone would let it through.
  r.Scale(std::nan(""));
  EXPECT_EQ(r.regions(), before);
}

// --- the ".rgn" file ---

std::string Le32(uint32_t v) {
  // The byte order comes from BinaryWriter; the literal bytes in RecordLayout pin that order
  // independently.
  BinaryWriter w;
  w.Int32(static_cast<int32_t>(v));
  return w.bytes();
}

// The length counts the payload and not its own four bytes.
std::string Record(const std::string& payload) {
  return Le32(static_cast<uint32_t>(payload.size())) + payload;
}

class RegionFileTest : public testing_support::ScratchFolderTest {};

// Records follow each other with no file header in front. A circle is kind 1, x, y and radius: 4
// numbers, 16 bytes. A polygon is kind 2, the point count and the points as x, y pairs: 2 + 4 * 2
// = 10 numbers, 40 bytes for the square.
TEST_F(RegionFileTest, RecordLayout) {
  ExcludedRegions r;
  r.Append(Circle(300, -2, 17));
  r.Append(Square(1, 2, 3));
  const std::string bytes = r.Serialize();
  const std::string circle = Le32(1) + Le32(300) + Le32(static_cast<uint32_t>(-2)) + Le32(17);
  const std::string square = Le32(2) + Le32(4) + Le32(1) + Le32(2) + Le32(4) + Le32(2) + Le32(4) +
                             Le32(5) + Le32(1) + Le32(5);
  EXPECT_EQ(bytes, Record(circle) + Record(square));
  // 0x10 is the circle's payload length, 16, with the low byte first, and then comes kind 1. The
  // explicit size of 8 is needed because the literal contains zero bytes.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x10\x00\x00\x00\x01\x00\x00\x00", 8));
}

TEST_F(RegionFileTest, RoundTripAppendsToTheRegionsPresent) {
  ExcludedRegions saved;
  saved.Append(Circle(120, 80, 25));
  saved.Append(ExcludedRegion::MakePolygon({{5, 5}, {90, 7}, {60, 70}, {2, 40}}));
  saved.Append(Circle(0, 0, 0));
  std::string error;
  ASSERT_TRUE(saved.Save(Path("a.rgn"), &error)) << error;

  ExcludedRegions loaded;
  // A region already present shows that Load adds behind it, so saved region i is found at i + 1.
  // The circle of radius 0 has to survive the trip as well.
  loaded.Append(Square(1, 1, 2));
  const RegionFileResult result = loaded.Load(Path("a.rgn"));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.regionsRead, 3);
  EXPECT_EQ(result.recordsSkipped, 0);
  EXPECT_FALSE(result.truncated);
  ASSERT_THAT(loaded.regions(), SizeIs(4));
  EXPECT_EQ(loaded.regions()[0], Square(1, 1, 2));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(loaded.regions()[i + 1], saved.regions()[i]) << i;
}

// With no header, a list of no regions is a file of 0 bytes; reading it is a success and not a
// cut-off record.
TEST_F(RegionFileTest, AnEmptyFileLoadsNothing) {
  ExcludedRegions empty;
  ASSERT_TRUE(empty.Save(Path("empty.rgn")));
  EXPECT_EQ(fs::file_size(Path("empty.rgn")), 0u);
  ExcludedRegions r;
  const RegionFileResult result = r.Load(Path("empty.rgn"));
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.regionsRead, 0);
  EXPECT_FALSE(result.truncated);
  EXPECT_TRUE(r.empty());
}

TEST_F(RegionFileTest, ARecordRunningPastTheEndKeepsTheEarlierOnes) {
  ExcludedRegions two;
  two.Append(Circle(10, 10, 4));
  two.Append(Square(20, 20, 5));
  const std::string good = two.Serialize();
  // A cut-off record stops the reading, yet ok stays true and truncated is set. The first tail
  // promises 16 bytes and has 8. The second length is -1 when read as signed and could wrap a
  // 32-bit sum of position and length, so it has to be treated as larger than the bytes left.
  struct Case {
    const char* name;
    std::string tail;
  } cases[] = {
      {"length beyond the end", Le32(16) + Le32(1) + Le32(5)},
      {"huge length", Le32(0xFFFFFFFFu) + Le32(1)},
      {"cut length field", std::string("\x10\x00", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExcludedRegions r;
    const RegionFileResult result = r.Load(Write("cut.rgn", good + c.tail));
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.truncated);
    EXPECT_EQ(result.regionsRead, 2);
    EXPECT_EQ(r.regions(), two.regions());
  }
}

// The bad record stands between two good circles. Its length prefix still tells where the next
// record starts, so one record is skipped and both circles are read.
TEST_F(RegionFileTest, ARecordThatDoesNotDecodeIsSkipped) {
  const std::string circle = Record(ExcludedRegions::EncodeRegion(Circle(7, 8, 9)));
  // The count of 0x7FFFFFFF comes with just 8 bytes of points, so it has to be checked against the
  // payload before memory is reserved for it. The last case is the reverse, 3 points claimed and
  // 32 bytes for 4 present: leftover bytes reject a record just as missing ones do.
  struct Case {
    const char* name;
    std::string payload;
  } cases[] = {
      {"empty record", ""},
      {"unknown kind", Le32(3) + Le32(1) + Le32(2) + Le32(3)},
      {"negative radius", Le32(1) + Le32(1) + Le32(2) + Le32(static_cast<uint32_t>(-3))},
      {"circle too short", Le32(1) + Le32(1) + Le32(2)},
      {"circle with trailing bytes", Le32(1) + Le32(1) + Le32(2) + Le32(3) + "x"},
      {"coordinate out of range", Le32(1) + Le32(1u << 30) + Le32(2) + Le32(3)},
      {"polygon of two points", Le32(2) + Le32(2) + Le32(0) + Le32(0) + Le32(5) + Le32(5)},
      {"polygon count above the bytes", Le32(2) + Le32(0x7FFFFFFF) + Le32(0) + Le32(0)},
      {"polygon count below the bytes", Le32(2) + Le32(3) + std::string(4 * 8, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExcludedRegions r;
    const RegionFileResult result = r.AppendFromBytes(circle + Record(c.payload) + circle);
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.truncated);
    EXPECT_EQ(result.recordsSkipped, 1);
    EXPECT_EQ(result.regionsRead, 2);
    ASSERT_THAT(r.regions(), SizeIs(2));
    EXPECT_EQ(r.regions()[1], Circle(7, 8, 9));
  }
}

TEST_F(RegionFileTest, AFileThatCannotBeReadChangesNothing) {
  ExcludedRegions r;
  r.Append(Circle(1, 2, 3));
  const RegionFileResult result = r.Load(Path("missing.rgn"));
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(r.regions(), std::vector<ExcludedRegion>{Circle(1, 2, 3)});
}

// The file begins with a valid circle, so the empty list shows that the size alone leads to the
// refusal; one byte above the limit is enough.
TEST_F(RegionFileTest, AnOversizedFileIsRefused) {
  const std::string path = Write("big.rgn", Record(ExcludedRegions::EncodeRegion(Circle(1, 1, 1))));
  fs::resize_file(path, ExcludedRegions::kMaxFileBytes + 1);  // sparse: cheap to make
  ExcludedRegions r;
  const RegionFileResult result = r.Load(path);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  EXPECT_TRUE(r.empty());
}

TEST_F(RegionFileTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
  ExcludedRegions r;
  r.Append(Circle(1, 2, 3));
  std::string error;
  EXPECT_FALSE(r.Save(Path("no such folder/a.rgn"), &error));
  EXPECT_FALSE(error.empty());

  // A folder where the file should go: the rename fails, the folder stays.
  fs::create_directories(dir_ / "taken.rgn" / "inside");
  // The error pointer may be left out. The inner folder would be lost if Save cleared the target
  // before renaming, which is why it is checked afterwards.
  EXPECT_FALSE(r.Save(Path("taken.rgn")));
  EXPECT_TRUE(fs::is_directory(dir_ / "taken.rgn" / "inside"));
}

}  // namespace
}  // namespace qm::image
