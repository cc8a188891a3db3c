#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "session_fixture.h"

namespace qm::app {
namespace {

using SessionImageTest = SessionTest;

// A 200 x 150 grey picture with a bright disc of radius 50 at (100, 75).
std::string WritePicture(const std::string& path) {
  QImage picture(200, 150, QImage::Format_RGB32);
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) {
      const bool in = std::hypot(x + 0.5 - 100, y + 0.5 - 75) < 50;
      picture.setPixel(x, y, in ? qRgb(200, 200, 200) : qRgb(40, 40, 40));
    }
  }
  EXPECT_TRUE(picture.save(QString::fromStdString(path)));
  return path;
}

TEST_F(SessionImageTest, ClickTheEdgeCropAndKeepTheOutlineOnTheMirror) {
  AnalysisSession& s = Session();
  s.presentation().SetClientSize(400, 300);
  ASSERT_TRUE(s.OpenInterferogramFile(WritePicture(Path("m.png"))));
  EXPECT_EQ(s.igram.Zoom(), 2.0);  // client height / picture height
  EXPECT_EQ(s.editMode, EditMode::Outline);
  // Five clicks on the disc's edge, in screen pixels at zoom 2.
  for (int k = 0; k < 5; ++k) {
    const double a = 2 * M_PI * k / 5;
    s.LeftButtonDown(2 * (100 + 50 * std::cos(a)) - 1, 2 * (75 + 50 * std::sin(a)) - 1);
  }
  const image::EllipseOutline& m = s.outlines.mirror.outline;
  EXPECT_NEAR(m.centreX, 100, 1.5);
  EXPECT_NEAR(m.centreY, 75, 1.5);
  EXPECT_NEAR(m.radiusX, 50, 1.5);
  EXPECT_NE(s.OutlinePanelText().find("X Center"), std::string::npos);
  const double cx = m.centreX;
  s.CropToOutline();
  EXPECT_LT(s.igram.WorkingImage().width, 200);
  // The outline moved with the picture: it still sits on the disc.
  EXPECT_LT(s.outlines.mirror.outline.centreX, cx);
  const int x = static_cast<int>(s.outlines.mirror.outline.centreX);
  const int y = static_cast<int>(s.outlines.mirror.outline.centreY);
  EXPECT_EQ(s.igram.WorkingImage().at(x, y) & 0xFFFFFF, 0xC8C8C8u);
  // The hover readout goes to the third status pane.
  s.MouseMove(10, 10);
  EXPECT_EQ(s.presentation().statusBar().panes[2].rfind("(X:", 0), 0u);
}

TEST_F(SessionImageTest, ExcludedAreasRoundTripThroughTheirFile) {
  AnalysisSession& s = Session();
  ASSERT_TRUE(s.OpenInterferogramFile(WritePicture(Path("m.png"))));
  s.outlines.areaMode = true;
  s.outlines.regions.shapeKind = image::ExcludedRegions::ShapeKind::Circle;
  s.igram.SetZoom(1);
  s.LeftButtonDown(99, 74);
  s.LeftButtonDown(109, 74);
  s.EndCurrentArea();
  ASSERT_EQ(s.outlines.regions.size(), 1u);
  prompter.saveFiles.push_back(Path("a.rgn"));
  s.SaveRegions();
  EXPECT_TRUE(prompter.messages.empty());
  s.RemoveRegion();
  EXPECT_EQ(s.outlines.regions.size(), 0u);
  prompter.openFiles.push_back(Path("a.rgn"));
  s.LoadRegions();
  ASSERT_EQ(s.outlines.regions.size(), 1u);
  EXPECT_TRUE(s.outlines.regions.Contains(100, 75));
  EXPECT_FALSE(s.outlines.regions.Contains(120, 75));
}

}  // namespace
}  // namespace qm::app

namespace qm::app {
namespace {

TEST_F(SessionImageTest, FiltersReplaceTheWorkingImageWithAHistoryEntry) {
  AnalysisSession& s = Session();
  ASSERT_TRUE(s.OpenInterferogramFile(WritePicture(Path("m.png"))));
  const size_t entries = s.igram.History().size();
  s.ChooseFilter(image::FilterMenuItem::k3x3);
  s.ApplyFilter();
  ASSERT_EQ(s.igram.History().size(), entries + 1);
  EXPECT_EQ(s.igram.History().back().label, Path("m.png") + " GAUSSIAN");
  s.ApplyThreshold(0.5);
  EXPECT_EQ(s.igram.History().back().label, Path("m.png") + " Threshold");
  EXPECT_EQ(s.igram.WorkingImage().at(100, 75) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(s.igram.WorkingImage().at(5, 5) & 0xFFFFFF, 0u);
}

TEST_F(SessionImageTest, MagnifierKeysShowTheFactorInTheThirdPane) {
  AnalysisSession& s = Session();
  ASSERT_TRUE(s.OpenInterferogramFile(WritePicture(Path("m.png"))));
  s.ToggleMagnifier();  // B
  EXPECT_TRUE(s.igram.MagnifierOn());
  EXPECT_EQ(s.presentation().statusBar().panes[2], "Magnify 2");
  s.NextMagnification();  // Shift+B: the first press enters the cycle at 2
  EXPECT_EQ(s.presentation().statusBar().panes[2], "Magnify 2");
  s.NextMagnification();
  EXPECT_EQ(s.presentation().statusBar().panes[2], "Magnify 3");
  EXPECT_EQ(s.presentation().statusBar().panes[0], "Ready");
  s.ToggleMagnifier();
  EXPECT_FALSE(s.igram.MagnifierOn());
}

}  // namespace
}  // namespace qm::app
