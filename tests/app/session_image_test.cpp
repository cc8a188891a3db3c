/*
 * Drives the session's interferogram operations from a synthetic picture and checks the image,
 * outlines, history and status panes that result. WritePicture saves the picture, and each test
 * opens it first, because the clicks, crop, filters and magnifier act on the opened picture. The
 * expected positions and colours follow from the drawn disc and its two grey levels, so changing
 * the picture means recomputing them. File names for saving and loading regions are queued on the
 * prompter before the call that needs them.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <numbers>

#include "session_fixture.h"

namespace qm::app {
namespace {

using SessionImageTest = SessionTest;

// A 200 x 150 grey picture with a bright disc of radius 50 at (100, 75).
std::string WritePicture(const std::string& path) {
  QImage picture(200, 150, QImage::Format_RGB32);
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) {
      // Distances are taken from pixel centres, hence the 0.5: on row 75, x = 149 is 49.5 from the
      // centre and inside, while x = 150 is 50.5 away and outside.
      const bool in = std::hypot(x + 0.5 - 100, y + 0.5 - 75) < 50;
      picture.setPixel(x, y, in ? qRgb(200, 200, 200) : qRgb(40, 40, 40));
    }
  }
  // A failed save is reported here but does not stop the test; the caller's ASSERT on opening the
  // file does.
  EXPECT_TRUE(picture.save(QString::fromStdString(path)));
  return path;
}

TEST_F(SessionImageTest, ClickTheEdgeCropAndKeepTheOutlineOnTheMirror) {
  AnalysisSession& s = Session();
  s.presentation().SetClientSize(400, 300);
  ASSERT_TRUE(s.interferogram().OpenInterferogramFile(WritePicture(Path("m.png"))));
  EXPECT_EQ(s.interferogram().igram().Zoom(), 2.0);  // client height / picture height
  EXPECT_EQ(s.interferogram().editMode(), EditMode::Outline);
  // Five clicks on the disc's edge, in screen pixels at zoom 2.
  for (int k = 0; k < 5; ++k) {
    const double a = 2 * std::numbers::pi * k / 5;
    // At k = 0 the edge point is (150, 75), which gives the click (299, 149). Five points are as
    // many as it takes to fix a general ellipse.
    s.interferogram().LeftButtonDown(2 * (100 + 50 * std::cos(a)) - 1,
                                     2 * (75 + 50 * std::sin(a)) - 1);
  }
  const image::EllipseOutline& m = s.interferogram().outlines().mirror.outline;
  EXPECT_NEAR(m.centreX, 100, 1.5);
  EXPECT_NEAR(m.centreY, 75, 1.5);
  EXPECT_NEAR(m.radiusX, 50, 1.5);
  EXPECT_NE(s.interferogram().OutlinePanelText().find("X Center"), std::string::npos);
  // Copied by value because m is a reference and the crop is about to move the outline.
  const double cx = m.centreX;
  s.interferogram().CropToOutline();
  EXPECT_LT(s.interferogram().igram().WorkingImage().width, 200);
  // The outline moved with the picture: it still sits on the disc.
  EXPECT_LT(s.interferogram().outlines().mirror.outline.centreX, cx);
  const int x = static_cast<int>(s.interferogram().outlines().mirror.outline.centreX);
  const int y = static_cast<int>(s.interferogram().outlines().mirror.outline.centreY);
  // The mask drops the alpha byte; 0xC8 is 200, the grey of the disc.
  EXPECT_EQ(s.interferogram().igram().WorkingImage().at(x, y) & 0xFFFFFF, 0xC8C8C8u);
  // The hover readout goes to the third status pane.
  s.interferogram().MouseMove(10, 10);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(s.presentation().statusBar().panes[2].rfind("(X:", 0), 0u);
}

TEST_F(SessionImageTest, ExcludedAreasRoundTripThroughTheirFile) {
  AnalysisSession& s = Session();
  ASSERT_TRUE(s.interferogram().OpenInterferogramFile(WritePicture(Path("m.png"))));
  s.interferogram().SetAreaMode(true);
  s.interferogram().SetAreaShape(image::ExcludedRegions::ShapeKind::Circle);
  // At zoom 1 the two clicks below lie 10 picture pixels apart, which keeps the circle well short
  // of x = 120, the outside point checked at the end.
  s.interferogram().SetZoom(1);
  s.interferogram().LeftButtonDown(99, 74);
  s.interferogram().LeftButtonDown(109, 74);
  s.interferogram().EndCurrentArea();
  ASSERT_EQ(s.interferogram().outlines().regions.size(), 1u);
  prompter.saveFiles.push_back(Path("a.rgn"));
  s.interferogram().SaveRegions();
  EXPECT_TRUE(prompter.messages.empty());
  // Emptied so that the region found after loading can only have come from the file.
  s.interferogram().RemoveRegion();
  EXPECT_EQ(s.interferogram().outlines().regions.size(), 0u);
  prompter.openFiles.push_back(Path("a.rgn"));
  s.interferogram().LoadRegions();
  ASSERT_EQ(s.interferogram().outlines().regions.size(), 1u);
  EXPECT_TRUE(s.interferogram().outlines().regions.Contains(100, 75));
  EXPECT_FALSE(s.interferogram().outlines().regions.Contains(120, 75));
}

}  // namespace
}  // namespace qm::app

namespace qm::app {
namespace {

TEST_F(SessionImageTest, FiltersReplaceTheWorkingImageWithAHistoryEntry) {
  AnalysisSession& s = Session();
  ASSERT_TRUE(s.interferogram().OpenInterferogramFile(WritePicture(Path("m.png"))));
  const size_t entries = s.interferogram().igram().History().size();
  s.interferogram().ChooseFilter(image::FilterMenuItem::k3x3);
  s.interferogram().ApplyFilter();
  ASSERT_EQ(s.interferogram().igram().History().size(), entries + 1);
  EXPECT_EQ(s.interferogram().igram().History().back().label, Path("m.png") + " GAUSSIAN");
  s.interferogram().ApplyThreshold(0.5);
  EXPECT_EQ(s.interferogram().igram().History().back().label, Path("m.png") + " Threshold");
  // The disc's 200 and the background's 40 lie on opposite sides of half of 255, so the threshold
  // turns one white and the other black.
  EXPECT_EQ(s.interferogram().igram().WorkingImage().at(100, 75) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(s.interferogram().igram().WorkingImage().at(5, 5) & 0xFFFFFF, 0u);
}

TEST_F(SessionImageTest, MagnifierKeysShowTheFactorInTheThirdPane) {
  AnalysisSession& s = Session();
  ASSERT_TRUE(s.interferogram().OpenInterferogramFile(WritePicture(Path("m.png"))));
  s.interferogram().ToggleMagnifier();  // B
  EXPECT_TRUE(s.interferogram().igram().MagnifierOn());
  EXPECT_EQ(s.presentation().statusBar().panes[2], "Magnify 2");
  s.interferogram().NextMagnification();  // Shift+B: the first press enters the cycle at 2
  EXPECT_EQ(s.presentation().statusBar().panes[2], "Magnify 2");
  s.interferogram().NextMagnification();
  EXPECT_EQ(s.presentation().statusBar().panes[2], "Magnify 3");
  EXPECT_EQ(s.presentation().statusBar().panes[0], "Ready");
  s.interferogram().ToggleMagnifier();
  EXPECT_FALSE(s.interferogram().igram().MagnifierOn());
}

}  // namespace
}  // namespace qm::app
