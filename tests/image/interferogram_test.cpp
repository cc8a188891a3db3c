/*
 * Exercises the interferogram object through loading, channel choice, rotating, resizing,
 * cropping, history, brightness, averaging, background subtraction, masks and display settings.
 * Pictures mostly enter through PNG files in a scratch folder, and results are read back from the
 * working picture, the history and the returned outcomes. State carries over between commands: a
 * load enables repeating the last crop and a crop disables it, while averaging sets the background
 * that subtraction later uses. Refused commands are checked as closely as successful ones, since
 * they have to leave the state alone.
 */
#include "image/interferogram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "interferogram_fixture.h"
#include "optics/mirror_config.h"
#include "raster/image_file.h"
#include "support/scratch_folder.h"

namespace qm::image {
namespace {

namespace fs = std::filesystem;
using raster::Argb;
using raster::ArgbImage;

// A picture whose pixels encode their own position: red = x, green = y.
ArgbImage Positions(int w, int h) {
  // Each position has its own colour as long as both coordinates fit a byte. The wider pictures of
  // the crop tests are compared with the same source at shifted positions, so they do not rely on
  // that.
  ArgbImage picture(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      picture.at(x, y) = raster::MakeArgb(255, x, y, 7);
  }
  return picture;
}

// ---- Loading -------------------------------------------------------------------------------

TEST_F(InterferogramTest, LoadAppliesTheFlipsRowsFirstThenEachRow) {
  // Unequal sides and unique pixels make a wrong axis or an exchange of rows and columns visible.
  const ArgbImage source = Positions(5, 3);
  const std::string path = Save("flips.png", source);
  struct Case {
    const char* name;
    bool vertical, leftRight;
  };
  const Case cases[] = {{"none", false, false},
                        {"vertical", true, false},
                        {"left-right", false, true},
                        {"both: a 180 degree turn", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    optics::MirrorConfig mirror;
    mirror.flipVertical = c.vertical;
    mirror.flipLeftRight = c.leftRight;
    Interferogram igram;
    const CommandOutcome outcome = igram.LoadFromFile(path, mirror);
    ASSERT_TRUE(outcome.changed);
    EXPECT_TRUE(outcome.messages.empty());
    const ArgbImage& loaded = igram.LoadedImage();
    ASSERT_EQ(loaded.width, 5);
    ASSERT_EQ(loaded.height, 3);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        // Maps a loaded position back to its source: with both flips, (0, 0) comes from (4, 2).
        const int sx = c.leftRight ? 4 - x : x;
        const int sy = c.vertical ? 2 - y : y;
        EXPECT_EQ(loaded.at(x, y), source.at(sx, sy));
      }
    }
    EXPECT_EQ(igram.WorkingImage(), loaded);
  }
}

TEST_F(InterferogramTest, LoadSetsLabelHistoryAndCropAgain) {
  Interferogram igram;
  EXPECT_FALSE(igram.HasImage());
  Load(igram, Positions(8, 6), "first.png");
  const std::string path = Path("first.png");
  EXPECT_EQ(igram.Label(), path);
  ASSERT_EQ(igram.History().size(), 1u);
  // A history label is the picture's label, a space and a text. For a load the text is the path
  // again, so the path appears twice.
  EXPECT_EQ(igram.History()[0].label, path + " " + path);
  EXPECT_EQ(igram.History()[0].image, igram.LoadedImage());
  EXPECT_TRUE(igram.CropAgainAvailable());
  EXPECT_EQ(igram.SizeText(), "8 x 6");
}

TEST_F(InterferogramTest, UndecodableFilesGiveTheMessageAndChangeNothing) {
  std::string png;
  ASSERT_TRUE(raster::EncodeImage(Positions(60, 60), "image/png", png));
  // The first half of a real PNG: its header is intact and the data breaks off, so a decoder that
  // checks no more than the header would accept it.
  Write("truncated.png", png.substr(0, png.size() / 2));
  Write("notes.jpg", "not a picture at all");

  Interferogram igram;
  Load(igram, Positions(4, 4));
  // A copy taken before the failing loads, to prove that they leave both the working and the
  // loaded picture as they were.
  const ArgbImage before = igram.WorkingImage();
  const std::string label = igram.Label();
  // No file is written under the third name, so a missing file has to give the same message as an
  // undecodable one.
  for (const char* name : {"truncated.png", "notes.jpg", "missing.bmp"}) {
    SCOPED_TRACE(name);
    const CommandOutcome outcome = igram.LoadFromFile(Path(name), optics::MirrorConfig{});
    EXPECT_FALSE(outcome.changed);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0], Path(name) + " is not a valid image.");
    EXPECT_EQ(igram.WorkingImage(), before);
    EXPECT_EQ(igram.LoadedImage(), before);
    EXPECT_EQ(igram.Label(), label);
    EXPECT_EQ(igram.History().size(), 1u);
  }
}

// ---- Channel and intensities -----------------------------------------------------------------

TEST(InterferogramIntensity, ChannelRule) {
  struct Case {
    Channel channel;
    int expected;
  };
  // All: trunc(0.299 × 16 + 0.587 × 32 + 0.114 × 48) = trunc(29.04) = 29.
  const Case cases[] = {
      {Channel::kRed, 0x10}, {Channel::kGreen, 0x20}, {Channel::kBlue, 0x30}, {Channel::kAll, 29}};
  // No picture is loaded: the channel rule works on the pixel or picture handed in.
  Interferogram igram;
  EXPECT_EQ(igram.CurrentChannel(), Channel::kAll);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.channel));
    igram.SetChannel(c.channel);
    EXPECT_EQ(igram.Intensity(0xFF102030), c.expected);
    ArgbImage picture(2, 1, 0xFF102030);
    EXPECT_EQ(igram.ToIntensities(picture), (std::vector<int>{c.expected, c.expected}));
  }
}

TEST(InterferogramIntensity, FromIntensitiesClampsToOpaqueGrey) {
  const ArgbImage grey = Interferogram::FromIntensities({-5, 0, 128, 255, 300, 77}, 3, 2);
  ASSERT_EQ(grey.width, 3);
  ASSERT_EQ(grey.height, 2);
  const Argb expected[] = {0xFF000000, 0xFF000000, 0xFF808080, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF4D4D4D};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(grey.pixels[i], expected[i]) << i;
  // Three values cannot fill 2 × 2 pixels, so the count mismatch gives an empty picture.
  EXPECT_TRUE(Interferogram::FromIntensities({1, 2, 3}, 2, 2).empty());
  EXPECT_TRUE(Interferogram::FromIntensities({}, 0, 0).empty());
}

// ---- Rotate and resize -----------------------------------------------------------------------

TEST_F(InterferogramTest, RotateClockwise) {
  Interferogram igram;
  EXPECT_FALSE(igram.RotateClockwise90());
  const ArgbImage source = Positions(4, 3);
  Load(igram, source);
  ASSERT_TRUE(igram.RotateClockwise90());
  const ArgbImage& once = igram.WorkingImage();
  ASSERT_EQ(once.width, 3);
  ASSERT_EQ(once.height, 4);
  // A source pixel (x, y) moves to (height − 1 − y, x): the top-left corner (0, 0) lands at (2,
  // 0), the top right of the 3 × 4 result.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(once.at(3 - 1 - y, x), source.at(x, y));
  }
  EXPECT_EQ(igram.History().size(), 1u);  // no history entry

  igram.RotateClockwise90();
  // Two quarter turns equal a half turn, built here independently by reversing the rows and then
  // mirroring each one.
  ArgbImage turned = source;
  raster::FlipRows(turned);
  raster::MirrorRows(turned);
  EXPECT_EQ(igram.WorkingImage(), turned);
  // Two more turns complete the circle, and the picture must return without any loss.
  igram.RotateClockwise90();
  igram.RotateClockwise90();
  EXPECT_EQ(igram.WorkingImage(), source);
  EXPECT_EQ(igram.LoadedImage(), source);
}

TEST_F(InterferogramTest, ResizeToOutlineScalesTheMirrorToTheTargetDiameter) {
  Interferogram igram;
  const EllipseOutline mirror(100, 50, 50, 40);
  EXPECT_FALSE(igram.ResizeToOutline(mirror, 640));  // no picture
  Load(igram, Grey(200, 100, 90));
  EXPECT_FALSE(igram.ResizeToOutline(EllipseOutline(), 640));                  // no outline
  // A diameter of 2e-6 would need a factor of 3.2e8, making the 200-pixel picture 6.4e10 pixels
  // wide, so the request is refused.
  EXPECT_FALSE(igram.ResizeToOutline(EllipseOutline(1, 1, 1e-6, 1e-6), 640));  // too large
  EXPECT_EQ(igram.WorkingImage().width, 200);

  const std::optional<double> f = igram.ResizeToOutline(mirror, 640);
  ASSERT_TRUE(f);
  // The target 640 over the horizontal diameter 2 × 50 gives 6.4, and 200 × 100 pixels become 1280
  // × 640.
  EXPECT_DOUBLE_EQ(*f, 6.4);
  EXPECT_EQ(igram.WorkingImage().width, 1280);
  EXPECT_EQ(igram.WorkingImage().height, 640);
  // Resampling a uniform picture must keep its level: 90 is 0x5A.
  EXPECT_EQ(igram.WorkingImage().at(640, 320), 0xFF5A5A5Au);
  ASSERT_EQ(igram.History().size(), 2u);
  EXPECT_EQ(igram.History()[1].label, igram.Label() + " resized");

  // The caller moves its outline with the picture.
  EllipseOutline moved = mirror;
  std::vector<IntPoint> edge = {{150, 50}, {100, 10}};
  // Changes the outline and the edge points in place by the factor that ResizeToOutline returned:
  // the centre (100, 50) goes to (640, 320) and the radii 50 and 40 to 320 and 256.
  ScaleOutlineWithImage(moved, edge, *f);
  EXPECT_DOUBLE_EQ(moved.centreX, 640);
  EXPECT_DOUBLE_EQ(moved.centreY, 320);
  EXPECT_DOUBLE_EQ(moved.radiusX, 320);
  EXPECT_DOUBLE_EQ(moved.radiusY, 256);
  EXPECT_EQ(moved.polyline.size(), 500u);
  EXPECT_EQ(edge[0], (IntPoint{960, 320}));
  EXPECT_EQ(edge[1].x, 640);
  EXPECT_NEAR(edge[1].y, 64, 1);
  EllipseOutline none;  // no obstruction: unchanged
  ScaleOutlineWithImage(none, edge, *f);
  EXPECT_EQ(none, EllipseOutline());
}

// ---- Crop ------------------------------------------------------------------------------------

TEST_F(InterferogramTest, CropKeepsTheSmallestMarginUpTo21Pixels) {
  struct Case {
    const char* name;
    int w, h;
    EllipseOutline mirror;
    CropResult expected;
  };
  // Expected fields are origin x and y, width, height and border. First case: the origin is (105 −
  // 100 − 5, 120 − 100 − 5) = (0, 15) and each side is 2 × 100 + 2 × 5 = 210. Fractional case:
  // margins 20.5, 19.5, 20.25 and 19.75 truncate to 20, 19, 20 and 19, so the border is 19, the
  // origin (1, 1) and the size 80 + 38 by 60 + 38.
  const Case cases[] = {
      // margins 5 (left), 95, 20, 30: a 5-pixel border on every side
      {"5-pixel margin on one side",
       300,
       250,
       EllipseOutline(105, 120, 100, 100),
       {0, 15, 210, 210, 5}},
      // margins of 100 everywhere: the border stops at 21
      {"wide margins", 300, 300, EllipseOutline(150, 150, 50, 50), {79, 79, 142, 142, 21}},
      // fractional margins are truncated one by one
      {"fractional", 120, 100, EllipseOutline(60.5, 50.25, 40, 30), {1, 1, 118, 98, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Interferogram igram;
    const ArgbImage source = Positions(c.w, c.h);
    Load(igram, source);
    const std::vector<IntPoint> edge = {{static_cast<int>(c.mirror.centreX + c.mirror.radiusX),
                                         static_cast<int>(c.mirror.centreY)}};
    const std::optional<CropResult> crop = igram.CropToOutline(c.mirror, edge);
    ASSERT_TRUE(crop);
    EXPECT_EQ(*crop, c.expected);
    const ArgbImage& out = igram.WorkingImage();
    ASSERT_EQ(out.width, c.expected.width);
    ASSERT_EQ(out.height, c.expected.height);
    // Samples every seventh pixel in both directions; a wrong crop origin would already shift
    // these.
    for (int y = 0; y < out.height; y += 7) {
      for (int x = 0; x < out.width; x += 7) {
        ASSERT_EQ(out.at(x, y), source.at(x + crop->originX, y + crop->originY));
      }
    }
    EXPECT_EQ(igram.History().back().label, igram.Label() + " Cropped");
    // The crop uses up the permission that the load gave, so the same crop cannot be repeated on
    // the already cropped picture.
    EXPECT_FALSE(igram.CropAgainAvailable());
    // The outline and points are remembered in the coordinates before the crop, which is what a
    // repeat on the next picture needs.
    EXPECT_EQ(igram.LastCropOutline(), c.mirror);
    EXPECT_EQ(igram.LastCropEdgePoints(), edge);

    // Moved with the picture, the outline has the border as its margin.
    EllipseOutline moved = c.mirror;
    std::vector<IntPoint> points = edge;
    ShiftOutlineWithImage(moved, points, -crop->originX, -crop->originY);
    // The origin is a whole number, so the outline keeps its fraction: in the fractional case 60.5
    // − 1 − 40 = 19.5. The margin thus lies between the border and one pixel more.
    EXPECT_GE(moved.centreX - moved.radiusX, c.expected.border);
    EXPECT_LT(moved.centreX - moved.radiusX, c.expected.border + 1);
    EXPECT_GE(moved.centreY - moved.radiusY, c.expected.border);
    EXPECT_EQ(points[0], (IntPoint{static_cast<int>(moved.centreX + moved.radiusX),
                                   static_cast<int>(moved.centreY)}));
  }
}

TEST_F(InterferogramTest, CropDoesNothingWhenTheOutlineLeavesThePicture) {
  const EllipseOutline outlines[] = {
      EllipseOutline(99, 100, 100, 50),  // left margin −1
      EllipseOutline(100, 60, 100, 50),  // touching both side borders is still inside
      EllipseOutline(150, 60, 50, 61),   // top margin −1
      EllipseOutline(),                  // no outline
  };
  Interferogram igram;
  // This outline would be accepted with a picture loaded, so the refusal comes from the missing
  // picture alone.
  EXPECT_FALSE(igram.CropToOutline(outlines[1], {}));  // no picture
  Load(igram, Positions(200, 120));
  const ArgbImage before = igram.WorkingImage();
  for (size_t i = 0; i < std::size(outlines); ++i) {
    SCOPED_TRACE(i);
    const bool inside = (i == 1);
    EXPECT_EQ(igram.CropToOutline(outlines[i], {}).has_value(), inside);
    if (inside) break;
    EXPECT_EQ(igram.WorkingImage(), before);
    EXPECT_EQ(igram.History().size(), 1u);
    EXPECT_TRUE(igram.CropAgainAvailable());
  }
}

TEST_F(InterferogramTest, CropSameAsLastRepeatsTheCropOnTheNextPicture) {
  Interferogram igram;
  Load(igram, Positions(300, 250), "a.png");
  // The margins are 50, 50, 30 and 40, all above 21, so the border is 21 and the crop origin (150
  // − 100 − 21, 120 − 90 − 21) = (29, 9).
  const EllipseOutline mirror(150, 120, 100, 90);
  const std::vector<IntPoint> edge = {{250, 120}, {150, 30}, {50, 120}};
  const std::optional<CropResult> first = igram.CropToOutline(mirror, edge);
  ASSERT_TRUE(first);
  EXPECT_FALSE(igram.CanCropSameAsLast());  // cleared by the crop
  EXPECT_FALSE(igram.CropSameAsLast());

  // Loading the next picture makes the repeat available again, while the outline of the last crop
  // is still remembered.
  Load(igram, Positions(300, 250), "b.png");
  ASSERT_TRUE(igram.CanCropSameAsLast());
  const std::optional<CropAgainResult> again = igram.CropSameAsLast();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->crop, *first);
  EXPECT_EQ(igram.WorkingImage().at(0, 0), Positions(300, 250).at(first->originX, first->originY));
  // The returned mirror is already in the coordinates of the cropped picture: the centre moves
  // from (150, 120) to (121, 111) and the radii stay.
  EXPECT_DOUBLE_EQ(again->mirror.centreX, 150 - first->originX);
  EXPECT_DOUBLE_EQ(again->mirror.centreY, 120 - first->originY);
  EXPECT_DOUBLE_EQ(again->mirror.radiusX, 100);
  ASSERT_EQ(again->mirrorEdgePoints.size(), 3u);
  EXPECT_EQ(again->mirrorEdgePoints[0], (IntPoint{250 - first->originX, 120 - first->originY}));
  EXPECT_FALSE(igram.CanCropSameAsLast());
}

// ---- History ---------------------------------------------------------------------------------

TEST_F(InterferogramTest, HistoryKeepsTheLastFiveWithThumbnails) {
  Interferogram igram;
  Load(igram, Grey(40, 30, 10), "0.png");
  for (int i = 1; i <= 5; ++i)
    igram.AddHistory(Grey(40, 30, 10 * (i + 1)), "step" + std::to_string(i));
  const auto& history = igram.History();
  // One load and five added entries make six, and the limit of five drops the oldest, so entry 0
  // is "step1" with level 20.
  ASSERT_EQ(history.size(), 5u);  // the load entry was pushed out by the sixth
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(history[i].label, igram.Label() + " step" + std::to_string(i + 1));
    EXPECT_EQ(history[i].image.at(0, 0), Grey(1, 1, 10 * (i + 2)).at(0, 0));
    // The 40 × 30 picture is enlarged by 2.5 to a width of 100, which gives a height of 75.
    ASSERT_EQ(history[i].thumbnail.width, 100);
    ASSERT_EQ(history[i].thumbnail.height, 75);
    // The corner shows a fixed colour and not the picture's grey, whereas the middle of the
    // thumbnail shows the picture.
    EXPECT_EQ(history[i].thumbnail.at(0, 0), 0xFF009696u);
    EXPECT_EQ(history[i].thumbnail.at(50, 37), history[i].image.at(0, 0));
  }
  for (int i = 0; i < 20; ++i)
    igram.AddHistory(igram.WorkingImage(), "more");
  EXPECT_EQ(igram.History().size(), 5u);

  // The entry is a copy: changing the working picture later leaves it alone.
  igram.AddHistory(igram.WorkingImage(), "kept");
  igram.SetWorkingImage(Grey(2, 2, 0));
  // AddHistory does not touch the working picture, so the entry holds the level 10 from the load
  // and not the grey of the steps added since.
  EXPECT_EQ(igram.History().back().image, Grey(40, 30, 10));

  igram.ClearHistory();
  EXPECT_TRUE(igram.History().empty());
}

TEST_F(InterferogramTest, SelectHistoryRestoresPictureAndLabel) {
  Interferogram igram;
  Load(igram, Positions(30, 20));
  igram.AddHistory(Grey(8, 8, 200), "bright");
  // Entry 0 is the load and entry 1 the picture added after it.
  ASSERT_TRUE(igram.SelectHistory(1));
  EXPECT_EQ(igram.WorkingImage(), Grey(8, 8, 200));
  // Selecting replaces the loaded picture as well as the working one, and the label becomes the
  // entry's complete text.
  EXPECT_EQ(igram.LoadedImage(), Grey(8, 8, 200));
  EXPECT_EQ(igram.Label(), igram.History()[1].label);
  // Going back to an entry adds none of its own.
  EXPECT_EQ(igram.History().size(), 2u);
  // Two entries exist, so 2 is one past the end; a refused index leaves the picture alone.
  EXPECT_FALSE(igram.SelectHistory(2));
  EXPECT_FALSE(igram.SelectHistory(-1));
  EXPECT_EQ(igram.WorkingImage(), Grey(8, 8, 200));
}

TEST(ThumbnailCaption, BreaksPathsAfterEveryBackslash) {
  // A space follows each backslash, and the spaces already in the text remain. Forward slashes get
  // none, as the second case shows.
  EXPECT_EQ(ThumbnailCaption("C:\\tests\\mirror 8in.jpg C:\\tests\\mirror 8in.jpg"),
            "C:\\ tests\\ mirror 8in.jpg C:\\ tests\\ mirror 8in.jpg");
  EXPECT_EQ(ThumbnailCaption("/home/u/a.png resized"), "/home/u/a.png resized");
}

// ---- Brightness ------------------------------------------------------------------------------

TEST_F(InterferogramTest, BrightnessScalesTheColoursAndKeepsAlpha) {
  Interferogram igram;
  ArgbImage source(3, 1);
  source.pixels = {0xFF102030, 0x80C86432, 0x00FFFFFF};
  igram.InstallLoadedImage(source, "p.png");
  struct Case {
    int position;
    std::vector<Argb> expected;
  };
  // The gain is position / 50 and the result is rounded to nearest: at 25 the byte 255 becomes
  // 127.5 and then 128 = 0x80. At 100 the byte 0xC8 = 200 would become 400 and stops at 255.
  const Case cases[] = {
      {50, {0xFF102030, 0x80C86432, 0x00FFFFFF}},   // gain 1: unchanged
      {0, {0xFF000000, 0x80000000, 0x00000000}},    // black, alpha kept
      {100, {0xFF204060, 0x80FFC864, 0x00FFFFFF}},  // doubled, saturating at 255
      {25, {0xFF081018, 0x80643219, 0x00808080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    ASSERT_TRUE(igram.SetBrightness(c.position));
    // The result goes to the secondary picture. The loaded picture stays the source for each
    // position, so the gains do not accumulate from one case to the next.
    EXPECT_EQ(igram.SecondaryImage().pixels, c.expected);
    EXPECT_EQ(igram.LoadedImage(), source);
  }
  EXPECT_FALSE(Interferogram().SetBrightness(50));
}

// ---- Averaging and background ----------------------------------------------------------------

// Records what a command reports to the progress display.
struct RecordingSink : ProgressSink {
  void Range(int low, int high) override { ranges.push_back({low, high}); }
  void Position(int value) override { positions.push_back(value); }
  void Text(const std::string& text) override { texts.push_back(text); }
  void Hide() override { ++hides; }
  // Turns true once `cancelAfter` positions have been reported; the default −1 never cancels. With
  // 1, the command sees the request after its first file.
  bool Cancelled() const override {
    return cancelAfter >= 0 && int(positions.size()) >= cancelAfter;
  }
  std::vector<std::pair<int, int>> ranges;
  std::vector<int> positions;
  std::vector<std::string> texts;
  int hides = 0;
  int cancelAfter = -1;
};

TEST_F(InterferogramTest, AverageSkipsOddFilesAndDividesByThePicturesUsed) {
  Write("junk.gif", "GIF89a but nothing else");
  const std::vector<std::string> files = {
      Save("a.png", Grey(6, 4, 10)), Path("junk.gif"), Save("b.png", Grey(6, 4, 20)),
      Save("wide.png", Grey(7, 4, 250)), Save("c.png", Grey(6, 4, 41))};
  Interferogram igram;
  // The loaded 9 × 9 picture has no say in the size the files must have; that comes from the first
  // usable file, 6 × 4.
  Load(igram, Positions(9, 9));
  RecordingSink sink;
  const CommandOutcome outcome = igram.AverageImages(files, sink);
  ASSERT_TRUE(outcome.changed);
  EXPECT_EQ(outcome.messages, (std::vector<std::string>{
                                  Path("junk.gif") + " is not a valid image.",
                                  Path("wide.png") + " has a different size and was skipped."}));
  // Skipped files are missing from the divisor too: 71 / 3 = 23, whereas dividing by the five
  // names would give 14.
  EXPECT_EQ(igram.WorkingImage(), Grey(6, 4, 23));  // (10 + 20 + 41) / 3, integer division
  EXPECT_EQ(igram.BackgroundImage(), igram.WorkingImage());
  EXPECT_EQ(igram.History().size(), 1u);  // no history entry
  // Progress counts each name in the list, including the two that are skipped, so the positions
  // run up to 5 without a gap.
  EXPECT_EQ(sink.ranges, (std::vector<std::pair<int, int>>{{0, 5}}));
  EXPECT_EQ(sink.positions, (std::vector<int>{1, 2, 3, 4, 5}));
  // The progress text is the bare file name, without its folder.
  EXPECT_EQ(sink.texts.front(), "a.png");
  EXPECT_EQ(sink.hides, 1);
}

TEST_F(InterferogramTest, AverageUsesTheChannelAndChangesNothingWhenNothingIsUsable) {
  Interferogram igram;
  Load(igram, Positions(9, 9));
  const ArgbImage before = igram.WorkingImage();
  RecordingSink sink;
  Write("junk.png", "nope");
  const CommandOutcome none = igram.AverageImages({Path("junk.png")}, sink);
  EXPECT_FALSE(none.changed);
  EXPECT_EQ(none.messages.size(), 1u);
  EXPECT_FALSE(igram.AverageImages({}, sink).changed);
  RecordingSink cancel;
  cancel.cancelAfter = 1;
  const std::string a = Save("a.png", ArgbImage(2, 2, 0xFF102030));
  // One usable picture has been offered when the cancel takes effect, yet a cancelled run keeps no
  // partial average.
  EXPECT_FALSE(igram.AverageImages({a, a}, cancel).changed);
  EXPECT_EQ(igram.WorkingImage(), before);
  EXPECT_FALSE(igram.HasBackgroundImage());

  igram.SetChannel(Channel::kBlue);
  // The average is taken over intensities of the current channel, so the blue byte 0x30 becomes
  // the grey level.
  ASSERT_TRUE(igram.AverageImages({a}, sink).changed);
  EXPECT_EQ(igram.WorkingImage(), Grey(2, 2, 0x30));
}

TEST_F(InterferogramTest, SubtractingTheBackgroundFromItselfGivesZero) {
  Interferogram igram;
  ArgbImage fringes(16, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x)
      fringes.at(x, y) = Grey(1, 1, (x * 37 + y * 11) % 256).at(0, 0);
  }
  const std::string path = Save("f.png", fringes);
  EXPECT_FALSE(igram.SubtractBackground().changed);  // nothing loaded
  Load(igram, fringes);
  EXPECT_FALSE(igram.SubtractBackground().changed);  // no background yet
  RecordingSink sink;
  // The average of one file is that picture itself, so picture and background are equal, the sums
  // match and the scale is 1. Each difference is then 0.
  ASSERT_TRUE(igram.AverageImages({path}, sink).changed);
  const CommandOutcome outcome = igram.SubtractBackground();
  ASSERT_TRUE(outcome.changed);
  EXPECT_TRUE(outcome.messages.empty());
  EXPECT_EQ(igram.WorkingImage(), Grey(16, 8, 0));
  EXPECT_EQ(igram.History().back().label, igram.Label() + " back removed");
}

TEST_F(InterferogramTest, SubtractBackgroundScalesByTheSums) {
  Interferogram igram;
  RecordingSink sink;
  ArgbImage background(2, 1);
  background.pixels = {Grey(1, 1, 10).at(0, 0), Grey(1, 1, 30).at(0, 0)};  // ΣB = 40
  ASSERT_TRUE(igram.AverageImages({Save("bg.png", background)}, sink).changed);
  ArgbImage picture(2, 1);
  picture.pixels = {Grey(1, 1, 100).at(0, 0), Grey(1, 1, 60).at(0, 0)};  // ΣI = 160
  // Averaging has put the background into the working picture, so the picture to correct must be
  // set afterwards.
  igram.SetWorkingImage(picture);
  ASSERT_TRUE(igram.SubtractBackground().changed);
  // 100 − 4 × 10 = 60; 60 − 4 × 30 = −60, clamped to 0.
  EXPECT_EQ(igram.WorkingImage().pixels, (std::vector<Argb>{0xFF3C3C3C, 0xFF000000}));
}

TEST_F(InterferogramTest, BlackOrMismatchedBackgroundChangesNothing) {
  Interferogram igram;
  RecordingSink sink;
  // A black background has the sum 0, and the scale ΣI / ΣB would divide by it. The command has to
  // refuse before that.
  ASSERT_TRUE(igram.AverageImages({Save("black.png", Grey(4, 4, 0))}, sink).changed);
  igram.SetWorkingImage(Grey(4, 4, 90));
  CommandOutcome outcome = igram.SubtractBackground();
  EXPECT_FALSE(outcome.changed);
  EXPECT_EQ(outcome.messages,
            std::vector<std::string>{"The background image is black; nothing was subtracted."});
  EXPECT_EQ(igram.WorkingImage(), Grey(4, 4, 90));

  // The background is still 4 × 4, so the picture no longer matches it in width.
  igram.SetWorkingImage(Grey(5, 4, 90));
  outcome = igram.SubtractBackground();
  EXPECT_FALSE(outcome.changed);
  EXPECT_EQ(outcome.messages.size(), 1u);
  EXPECT_EQ(igram.WorkingImage(), Grey(5, 4, 90));
  // Neither averaging, setting the working picture nor a refused subtraction adds a history entry.
  EXPECT_TRUE(igram.History().empty());
}

// ---- Obstruction mask ------------------------------------------------------------------------

TEST_F(InterferogramTest, ObstructionMaskMarksDarkPixels) {
  ArgbImage picture(3, 2);
  picture.pixels = {0xFF000000, 0xFFFFFFFF, 0xFF646464, 0xFFC8C8C8, 0xFF00FF00, 0xFFFF0000};
  // luminance 0, 255, 100, 200, 149, 76
  Interferogram igram;
  EXPECT_FALSE(igram.ToggleObstructionMask());  // nothing to use yet
  ASSERT_TRUE(igram.LoadObstructionMask(Save("mask.png", picture)).changed);
  // Row by row, 1 marks a dark pixel: luminance 0, 100 and 76 are marked, while 149, 200 and 255
  // are not.
  const ObstructionMask expected{3, 2, {1, 0, 1, 0, 0, 1}};
  EXPECT_EQ(igram.Mask(), expected);
  // Loading a mask does not switch its use on; the toggle does, and it refuses while no mask is
  // present.
  EXPECT_FALSE(igram.UseObstructionMask());
  EXPECT_TRUE(igram.ToggleObstructionMask());
  EXPECT_FALSE(igram.ToggleObstructionMask());

  Write("bad.bmp", "BM but not really");
  const CommandOutcome bad = igram.LoadObstructionMask(Path("bad.bmp"));
  EXPECT_FALSE(bad.changed);
  EXPECT_EQ(bad.messages, std::vector<std::string>{Path("bad.bmp") + " is not a valid image."});
  // A file that cannot be decoded leaves the earlier mask in place.
  EXPECT_EQ(igram.Mask(), expected);
  EXPECT_FALSE(igram.HasImage());  // the mask picture is not kept
}

// ---- Display ---------------------------------------------------------------------------------

TEST_F(InterferogramTest, ZoomAndZoomToFit) {
  Interferogram igram;
  igram.SetZoom(2);
  igram.ZoomIn();
  EXPECT_DOUBLE_EQ(igram.Zoom(), 3);
  igram.ZoomOut();
  EXPECT_DOUBLE_EQ(igram.Zoom(), 2);
  EXPECT_EQ(igram.ZoomFit(1000, 500, EllipseOutline(400, 300, 200, 200)), ScrollPosition{});
  EXPECT_DOUBLE_EQ(igram.Zoom(), 2);  // no picture: unchanged

  Load(igram, Grey(800, 600, 1));
  // zoom = 500 / 410; x = (975.6 − 1000) × 400 / 800 = −12.2; y = 0.2 × trunc(115.85) = 23.
  EXPECT_EQ(igram.ZoomFit(1000, 500, EllipseOutline(400, 300, 200, 200)),
            (ScrollPosition{-12, 23}));
  // The divisor is the outline's diameter of 400 plus 10, fitted into the 500-pixel side of the
  // view.
  EXPECT_DOUBLE_EQ(igram.Zoom(), 500.0 / 410.0);
  EXPECT_EQ(igram.Scroll(), (ScrollPosition{-12, 23}));
  // Without an outline the picture width fits.
  EXPECT_EQ(igram.ZoomFit(400, 1000, EllipseOutline()), (ScrollPosition{0, 0}));
  // 400 / 800 = 0.5. The picture is then 300 pixels high in a view of 1000, so there is nothing to
  // scroll.
  EXPECT_DOUBLE_EQ(igram.Zoom(), 0.5);
}

TEST(InterferogramMagnifier, ToggleAndFactorCycle) {
  Interferogram igram;
  EXPECT_FALSE(igram.MagnifierOn());
  EXPECT_EQ(igram.Magnification(), 2);
  EXPECT_TRUE(igram.ToggleMagnifier());
  EXPECT_FALSE(igram.ToggleMagnifier());
  // Nine calls go past the seven steps of the cycle to show the return from 10 to 1. The first
  // call gives 2, although 2 is already the factor at the start.
  std::vector<int> factors;
  for (int i = 0; i < 9; ++i)
    factors.push_back(igram.NextMagnification());
  EXPECT_EQ(factors, (std::vector<int>{2, 3, 4, 6, 8, 10, 1, 2, 3}));
  EXPECT_EQ(igram.MagnifierText(), "Magnify 3");
}

}  // namespace
}  // namespace qm::image
