/*
 * Checks how a wavefront grid is turned into text, read back and loaded from disk as a complete
 * entry. The tests share one sample grid, and most of them format it with FormatWavefrontFile and
 * pass the text to ParseWavefrontFile, either directly or through a file in a scratch folder.
 * Progress sinks are passed along to record the reported steps and, in one test, to cancel the
 * parse. The failure tests also check what is left in the caller's output object.
 */
#include "wavefront/wavefront_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "support/scratch_folder.h"

namespace qm::wavefront {
namespace {

// A 20 x 16 grid with a tilted, curved surface inside an inscribed ellipse and 0 outside.
WavefrontGrid SampleGrid() {
  // Inside the ellipse the formula stays above 0.33, as the y term takes off at most 0.00225. An
  // exact 0 therefore marks a pixel outside, which the round trip relies on to compare masks.
  WavefrontGrid g(20, 16);
  const image::EllipseOutline outline(10, 8, 10, 8);
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      if (outline.IsInside(x + 0.5, y + 0.5, 0)) {
        g.at(x, y) = 0.123456789 * x - 1e-5 * y * y + 1.0 / 3.0;
      }
    }
  }
  return g;
}

// Counts calls to Position and ignores their values, so a test can tell how often progress was
// reported whatever the scale. Cancelled turns true once that count reaches cancelAfterPositions;
// the default of -1 turns cancelling off, while 0 would cancel at once.
class CountingSink : public ProgressSink {
 public:
  int cancelAfterPositions = -1;
  int positions = 0, high = 0;
  void Range(int, int h) override { high = h; }
  void Position(int) override { ++positions; }
  bool Cancelled() const override {
    return cancelAfterPositions >= 0 && positions >= cancelAfterPositions;
  }
};

TEST(WavefrontFile, RoundTripKeepsTheMaskAndSixDigits) {
  const WavefrontGrid g = SampleGrid();
  const image::EllipseOutline outline(10, 8, 10, 8), obstruction(10, 8, 2.5, 2.5);
  ProgressSink quiet;
  const std::string text = FormatWavefrontFile(g, outline, obstruction, 200, 2000, 632.8, quiet);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: width first, then height.
  EXPECT_EQ(text.rfind("20\r\n16\r\n", 0), 0u);
  EXPECT_NE(text.find("\r\nobstruction ellipse 10 8 2.5 2.5\r\n"), std::string::npos);
  EXPECT_NE(text.find("DIAM 200\r\nROC 2000\r\nLambda 632.8\r\n"), std::string::npos);
  WavefrontFileContent c;
  ASSERT_EQ(ParseWavefrontFile(text, c, quiet, WavefrontProgress::kPercent),
            WavefrontReadStatus::kOk);
  ASSERT_EQ(c.grid.width, 20);
  ASSERT_EQ(c.grid.height, 16);
  for (size_t i = 0; i < g.values.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c.grid.values[i] == 0.0, g.values[i] == 0.0);
    // Rounding to six significant digits costs at most half a unit in the sixth, relative to the
    // value. Pixel (9, 0) holds 1.444444434 and may come back as 1.44444: the error of 4.4e-6 is
    // under the limit of 7.2e-6.
    EXPECT_LE(std::abs(c.grid.values[i] - g.values[i]), 0.5e-5 * std::abs(g.values[i]) + 1e-300);
  }
  EXPECT_TRUE(c.hasOutline && c.hasObstruction && c.hasDiameter && c.hasRoc && c.hasLambda);
  EXPECT_EQ(c.obstruction.radiusX, 2.5);
  EXPECT_FALSE(c.obstruction.polyline.empty());  // regenerated
  EXPECT_EQ(c.lambda, 632.8);

  // The same file with LF line ends reads the same.
  std::string lf;
  for (char ch : text) {
    if (ch != '\r') lf += ch;
  }
  WavefrontFileContent d;
  ASSERT_EQ(ParseWavefrontFile(lf, d, quiet, WavefrontProgress::kRows), WavefrontReadStatus::kOk);
  // Both grids come from the same decimal text, so they must agree exactly, without a tolerance.
  EXPECT_EQ(d.grid, c.grid);
}

TEST(WavefrontFile, NoObstructionLineWithoutObstruction) {
  ProgressSink quiet;
  const std::string text = FormatWavefrontFile(SampleGrid(), image::EllipseOutline(10, 8, 10, 8),
                                               image::EllipseOutline(), 200, 2000, 650, quiet);
  EXPECT_EQ(text.find("obstruction"), std::string::npos);
  EXPECT_NE(text.find("outside ellipse 10 8 10 8\r\n"), std::string::npos);
}

TEST(WavefrontFile, UnknownKeywordsAreSkippedWordByWord) {
  ProgressSink quiet;
  WavefrontFileContent c;
  // The header 2 1 takes two values, and keywords follow. Here "obstruction" is not followed by
  // "ellipse", so it must set no obstruction and must not keep the parser from reaching DIAM.
  ASSERT_EQ(ParseWavefrontFile("2 1\n0.5\n0.25\nColour blue\nobstruction circle\nDIAM 150\n", c,
                               quiet, WavefrontProgress::kPercent),
            WavefrontReadStatus::kOk);
  EXPECT_TRUE(c.hasDiameter);
  EXPECT_EQ(c.diameter, 150);
  EXPECT_FALSE(c.hasObstruction);
  EXPECT_FALSE(c.hasOutline);
}

TEST(WavefrontFile, MalformedFilesAreRejected) {
  // The last two headers differ in kind: 1e10 values overflow a 32-bit count, but 4e8 fit, so an
  // overflow check alone would let the second one through.
  const char* cases[] = {
      "",                       // empty
      "abc 2\n1\n2\n",          // no width
      "0 2\n",                  // zero width
      "-3 2\n1 2 3\n",          // negative
      "2 2\n1\n2\n3\n",         // one value short
      "2 2\n1\n2\nx\n4\n",      // a value that is not a number
      "2 1\nnan\n1\n",          // not finite
      "100000 100000\n1\n",     // announces 1e10 values
      "20000 20000\n1\n2\n3\n"  // 4e8 values in a tiny file
  };
  ProgressSink quiet;
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    WavefrontFileContent c;
    // A marker value that none of the texts contains, to show that a rejected parse leaves the
    // caller's content alone.
    c.diameter = 42;
    std::string reason;
    EXPECT_EQ(ParseWavefrontFile(text, c, quiet, WavefrontProgress::kPercent, &reason),
              WavefrontReadStatus::kInvalid);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(c.diameter, 42);  // untouched
  }
}

TEST(WavefrontFile, CancelBetweenRowsDiscardsTheFile) {
  ProgressSink quiet;
  const std::string text = FormatWavefrontFile(SampleGrid(), image::EllipseOutline(10, 8, 10, 8),
                                               image::EllipseOutline(), 200, 2000, 650, quiet);
  CountingSink sink;
  sink.cancelAfterPositions = 3;
  WavefrontFileContent c;
  EXPECT_EQ(ParseWavefrontFile(text, c, sink, WavefrontProgress::kRows),
            WavefrontReadStatus::kCancelled);
  // Exactly 3 means that no further row is reported once the sink asks to cancel.
  EXPECT_EQ(sink.positions, 3);
  EXPECT_TRUE(c.grid.empty());
  CountingSink rows;
  ASSERT_EQ(ParseWavefrontFile(text, c, rows, WavefrontProgress::kPercent),
            WavefrontReadStatus::kOk);
  EXPECT_EQ(rows.high, 100);
  // Percent mode changes the range to 100 but still reports once for each of the 16 rows.
  EXPECT_EQ(rows.positions, 16);
}

TEST(WavefrontFile, FailedWriteKeepsTheOldFile) {
  const std::filesystem::path dir = testing_support::FreshScratchFolder();
  const std::string path = (dir / "a.wft").string();
  ASSERT_TRUE(WriteWavefrontFile(path, "1\r\n1\r\n0.5\r\n"));
  std::string error;
  // The parent folder does not exist, so the write must fail and give a reason instead of creating
  // the folder.
  EXPECT_FALSE(WriteWavefrontFile((dir / "missing" / "a.wft").string(), "x", &error));
  EXPECT_FALSE(error.empty());
  WavefrontFileContent c;
  ProgressSink quiet;
  ASSERT_EQ(ReadWavefrontFile(path, c, quiet, WavefrontProgress::kPercent),
            WavefrontReadStatus::kOk);
  EXPECT_EQ(c.grid.values[0], 0.5);
}

TEST(WavefrontFile, LoadTakesTheFileAsItIsWithDefaultGeometry) {
  const std::filesystem::path dir = testing_support::FreshScratchFolder();
  ProgressSink quiet;
  const WavefrontGrid g = SampleGrid();
  // No outline and no obstruction lines, mirror data far from any configuration.
  std::string bare = FormatWavefrontFile(g, image::EllipseOutline(10, 8, 10, 8),
                                         image::EllipseOutline(), 999, 9999, 450, quiet);
  // The second argument of erase is a length, hence the difference of the two positions. It cuts
  // everything from the outline line up to DIAM.
  bare.erase(bare.find("outside ellipse"), bare.find("DIAM") - bare.find("outside ellipse"));
  const std::string path = (dir / "bare.wft").string();
  ASSERT_TRUE(WriteWavefrontFile(path, bare));

  struct Sink : ProgressSink {
    std::string text;
    int high = 0, last = 0;
    void Range(int, int h) override { high = h; }
    void Position(int p) override { last = p; }
    void Text(const std::string& t) override { text = t; }
  } sink;
  LoadedWavefront entry;
  ASSERT_EQ(LoadWavefrontFile(path, 50, 200, entry, sink), WavefrontReadStatus::kOk);
  EXPECT_EQ(sink.text, "Loading " + path);
  EXPECT_EQ(sink.high, 16);  // one step per row
  EXPECT_EQ(entry.name, path);
  EXPECT_EQ(entry.grid.width, 20);
  EXPECT_EQ(entry.grid.height, 16);
  // The inscribed ellipse about (w/2, h/2), and the configured obstruction scaled by the
  // file's own mean radius: (9.5 + 7.5) / 2 × 50 / 200.
  EXPECT_DOUBLE_EQ(entry.outline.centreX, 10);
  EXPECT_DOUBLE_EQ(entry.outline.centreY, 8);
  // Each default radius is half the side less half a pixel: 20 / 2 - 0.5 = 9.5 and 16 / 2 - 0.5 =
  // 7.5.
  EXPECT_DOUBLE_EQ(entry.outline.radiusX, 9.5);
  EXPECT_DOUBLE_EQ(entry.outline.radiusY, 7.5);
  EXPECT_DOUBLE_EQ(entry.obstruction.radiusX, 2.125);
  EXPECT_DOUBLE_EQ(entry.obstruction.centreX, 10);

  // A file's own obstruction wins; no configured obstruction means none.
  const std::string withObs = (dir / "obs.wft").string();
  ASSERT_TRUE(WriteWavefrontFile(
      withObs, FormatWavefrontFile(g, image::EllipseOutline(10, 8, 10, 8),
                                   image::EllipseOutline(10, 8, 3, 3), 200, 2000, 650, quiet)));
  ASSERT_EQ(LoadWavefrontFile(withObs, 50, 200, entry, quiet), WavefrontReadStatus::kOk);
  EXPECT_DOUBLE_EQ(entry.obstruction.radiusX, 3);
  // The entry still holds radius 3 from the previous load, so a 0 here also shows that the old
  // obstruction is replaced.
  ASSERT_EQ(LoadWavefrontFile(path, 0, 200, entry, quiet), WavefrontReadStatus::kOk);
  EXPECT_EQ(entry.obstruction.radiusX, 0);

  // A malformed file leaves the entry as it was.
  const std::string bad = (dir / "bad.wft").string();
  // The header announces 20 x 16 = 320 values, but only two follow.
  ASSERT_TRUE(WriteWavefrontFile(bad, "20\r\n16\r\n1\r\n2\r\n"));
  LoadedWavefront kept = entry;
  EXPECT_EQ(LoadWavefrontFile(bad, 50, 200, entry, quiet), WavefrontReadStatus::kInvalid);
  EXPECT_EQ(entry.name, kept.name);
  EXPECT_EQ(entry.grid.values, kept.grid.values);
}

}  // namespace
}  // namespace qm::wavefront
