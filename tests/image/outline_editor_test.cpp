// Editing the mirror and obstruction outlines by panel commands, keys and mouse.
#include "image/outline_editor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "image/ellipse_outline.h"
#include "raster/argb_image.h"

namespace qm::image {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Edge points whose pixel centres lie on the circle of radius 100 about (200.5, 150.5).
const std::vector<IntPoint> kCirclePoints = {
    {300, 150}, {100, 150}, {200, 250}, {200, 50}, {260, 230}};

// Google Test builds a new fixture object for each TEST_F, so no test sees points, outlines or
// modes left behind by another.
class OutlineEditorTest : public ::testing::Test {
 protected:
  // A left click adds an edge point to the mirror only while outline editing is selected, so
  // without this line ClickAt would return PressResult::None and FitMirror would fit nothing.
  OutlineEditorTest() { editor.editMode = EditMode::Outline; }

  // A left click that lands on image point p at the given zoom: the click stores
  // (trunc(s / zoom) + 1, …), so the screen position is (p − 1) × zoom.
  PressResult ClickAt(IntPoint p, double zoom = 1) {
    // Point (300, 150) at zoom 2 is sent as screen (598, 298), which comes back as 299 + 1 and 149
    // + 1. The image size of 1000 × 1000 leaves room for the points used in these tests.
    return editor.LeftButtonDown((p.x - 1) * zoom, (p.y - 1) * zoom, zoom, 1000, 1000);
  }

  // The mirror fitted through kCirclePoints by five clicks.
  void FitMirror() {
    // The order fixes the indices in edgePoints: (300, 150) is 0 and (200, 50) is 3, which later
    // tests rely on. The fifth click triggers the fit.
    for (const IntPoint& p : kCirclePoints)
      ClickAt(p);
  }

  OutlineEditor editor;
};

TEST_F(OutlineEditorTest, EdgeAndEdgeBuildsTheCircleThroughTwoOppositePoints) {
  // Only the first two points define the circle. The midpoint (200, 100) plus half a pixel gives
  // the centre (200.5, 100.5), and half the distance of 200 gives the radius. The third point has
  // no influence, yet it is cleared with the others.
  editor.mirror.edgePoints = {{100, 100}, {300, 100}, {200, 5}};
  ASSERT_TRUE(editor.EdgeAndEdge());
  const EllipseOutline& o = editor.mirror.outline;
  EXPECT_DOUBLE_EQ(o.centreX, 200.5);
  EXPECT_DOUBLE_EQ(o.centreY, 100.5);
  EXPECT_DOUBLE_EQ(o.radiusX, 100);
  EXPECT_DOUBLE_EQ(o.radiusY, 100);
  EXPECT_THAT(editor.mirror.edgePoints, IsEmpty());
  // Angles 0, 0.01, … below 2π: 629 points, starting at (trunc(300.5), trunc(100.5)).
  ASSERT_THAT(o.polyline, SizeIs(629));
  // The size is asserted first, so reading element 0 here cannot run off an empty polyline.
  EXPECT_EQ(o.polyline[0], (IntPoint{300, 100}));
  EXPECT_EQ(o.polyline, CirclePolyline(200.5, 100.5, 100));
  for (const IntPoint& p : o.polyline) {
    // Truncation shifts each coordinate by less than 1, so a point can leave the true circle by
    // less than √2 ≈ 1.41, which the tolerance of 1.5 covers.
    ASSERT_NEAR(std::hypot(p.x - 200.5, p.y - 100.5), 100, 1.5);
  }
}

TEST_F(OutlineEditorTest, CenterAndEdgeCentresOnTheFirstPoint) {
  // The second point is 60 across and 80 down from the first, so the radius is √(3600 + 6400) =
  // 100. Neither point is a midpoint here, unlike in EdgeAndEdge.
  editor.mirror.edgePoints = {{200, 150}, {260, 230}};
  ASSERT_TRUE(editor.CenterAndEdge());
  const EllipseOutline& o = editor.mirror.outline;
  EXPECT_DOUBLE_EQ(o.centreX, 200.5);
  EXPECT_DOUBLE_EQ(o.centreY, 150.5);
  EXPECT_DOUBLE_EQ(o.radiusX, 100);  // 60-80-100 triangle
  EXPECT_DOUBLE_EQ(o.radiusY, 100);
  EXPECT_THAT(editor.mirror.edgePoints, IsEmpty());
  // The polyline is drawn about the point itself, not the pixel centre.
  EXPECT_EQ(o.polyline, CirclePolyline(200, 150, 100));
  // A polyline about (200.5, 150.5) would start at the same pixel, because 300.5 truncates to 300.
  // The comparison of all points above is what tells the two centres apart.
  EXPECT_EQ(o.polyline[0], (IntPoint{300, 150}));
}

// A refused construction must return false and change nothing, so that a single point already
// entered is kept and a second can be added to it.
TEST_F(OutlineEditorTest, CircleConstructionsNeedTwoPoints) {
  struct Case {
    const char* name;
    std::vector<IntPoint> points;
    bool edgeAndEdge;
  } cases[] = {
      {"edge and edge, none", {}, true},
      {"edge and edge, one", {{5, 5}}, true},
      {"centre and edge, none", {}, false},
      {"centre and edge, one", {{5, 5}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutlineEditor e;
    // The outline starts with a real ellipse, so a construction that cleared or overwrote it
    // before counting the points would be noticed.
    e.mirror.outline = EllipseOutline(50, 60, 20, 10);
    e.mirror.edgePoints = c.points;
    // This is a copy, not a reference; it holds outline and points together for the comparison
    // after the call.
    const EditedOutline before = e.mirror;
    EXPECT_FALSE(c.edgeAndEdge ? e.EdgeAndEdge() : e.CenterAndEdge());
    EXPECT_EQ(e.mirror, before);
  }
}

// The obstruction points lie 20 pixels apart, giving radius 10. The mirror's 150 must survive,
// which shows that the choice redirects the whole construction.
TEST_F(OutlineEditorTest, TheConstructionsActOnTheChosenOutline) {
  editor.mirror.outline = EllipseOutline(200, 200, 150, 150);
  editor.ChooseOutline(OutlineChoice::Obstruction);
  editor.obstruction.edgePoints = {{190, 200}, {210, 200}};
  ASSERT_TRUE(editor.EdgeAndEdge());
  EXPECT_DOUBLE_EQ(editor.obstruction.outline.radiusX, 10);
  EXPECT_DOUBLE_EQ(editor.mirror.outline.radiusX, 150);
}

TEST_F(OutlineEditorTest, LeftClicksAppendAndRefitFromTheFifthPoint) {
  const double zoom = 2;
  for (std::size_t i = 0; i < kCirclePoints.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ClickAt(kCirclePoints[i], zoom), PressResult::EdgePointAdded);
    // Getting the same point back at zoom 2 confirms that ClickAt is the inverse of the editor's
    // own conversion.
    EXPECT_EQ(editor.mirror.edgePoints.back(), kCirclePoints[i]);
    // Indices 0 to 3 are the first four clicks. A radius of 0 stands for an outline that has not
    // been built yet.
    if (i < 4) {
      EXPECT_EQ(editor.mirror.outline.radiusX, 0) << "no fit before the fifth point";
    }
  }
  const EllipseOutline& o = editor.mirror.outline;
  EXPECT_NEAR(o.centreX, 200.5, 1e-9);
  EXPECT_NEAR(o.centreY, 150.5, 1e-9);
  // The five pixel centres lie exactly on the circle, for example (260.5, 230.5) is 60 and 80 away
  // from the centre. The tolerances therefore only absorb rounding in the fit.
  EXPECT_NEAR(o.radiusX, 100, 1e-6);
  EXPECT_NEAR(o.radiusY, 100, 1e-6);
  // A fitted outline carries 500 polyline points, against 629 after a two-point construction and
  // 1000 after a move, so the count also tells which path built it.
  EXPECT_THAT(o.polyline, SizeIs(500));
  EXPECT_EQ(editor.obstruction.edgePoints.size(), 0u);
}

TEST_F(OutlineEditorTest, LeftClickConvertsScreenToImageWithTheOffsetOfOne) {
  // trunc(sx / zoom) + 1: screen (7.9, 3.2) at zoom 0.5 is image (16, 7).
  EXPECT_EQ(editor.LeftButtonDown(7.9, 3.2, 0.5, 100, 100), PressResult::EdgePointAdded);
  // 7.9 / 0.5 = 15.8 truncates to 15 and becomes 16; rounding would have given 17. In the same way
  // 3.2 / 0.5 = 6.4 gives 6 and then 7.
  EXPECT_THAT(editor.mirror.edgePoints, ElementsAre(IntPoint{16, 7}));
}

TEST_F(OutlineEditorTest, LeftClickOutsideOutlineEditingAddsNothing) {
  for (EditMode mode : {EditMode::None, EditMode::Fringes}) {
    editor.editMode = mode;
    EXPECT_EQ(ClickAt({50, 50}), PressResult::None);
  }
  EXPECT_THAT(editor.mirror.edgePoints, IsEmpty());
  // A zoom that is not positive never divides.
  editor.editMode = EditMode::Outline;
  // The mode is back to Outline, so the zoom of 0 is the only reason left for refusing the click.
  EXPECT_EQ(editor.LeftButtonDown(10, 10, 0, 100, 100), PressResult::None);
  EXPECT_FALSE(editor.RightButtonDown(10, 10, -1));
  EXPECT_THAT(editor.mirror.edgePoints, IsEmpty());
}

TEST_F(OutlineEditorTest, InAreaModeClicksEnterAreaPoints) {
  // This mirror point is the bait for the right click below: it lies exactly under the click,
  // while the area point (40, 41) is one pixel away.
  editor.mirror.edgePoints = {{40, 40}};
  editor.areaMode = true;
  EXPECT_EQ(ClickAt({40, 41}), PressResult::AreaPointAdded);
  EXPECT_EQ(ClickAt({60, 70}), PressResult::AreaPointAdded);
  EXPECT_THAT(editor.regions.areaPoints(), ElementsAre(IntPoint{40, 41}, IntPoint{60, 70}));
  EXPECT_THAT(editor.mirror.edgePoints, SizeIs(1));
  // A right click removes an area point, never a mirror point.
  EXPECT_TRUE(editor.RightButtonDown(40, 40, 1));
  // A right click converts without the offset of one, so screen (40, 40) is image (40, 40). The
  // area point at distance 1 goes, and (60, 70), about 36 away, is out of reach.
  EXPECT_THAT(editor.regions.areaPoints(), ElementsAre(IntPoint{60, 70}));
  EXPECT_THAT(editor.mirror.edgePoints, SizeIs(1));
}

// At zoom 0.5 the reach is trunc(8) = 8. At zoom 2 the quotient 2 is raised to 4, so the reach in
// image pixels does not shrink below 4 when zoomed in.
TEST_F(OutlineEditorTest, RightClickToleranceDependsOnTheZoom) {
  // d = trunc(4 / zoom), raised to 4 when 3 or less; a point goes when trunc(distance) < d.
  struct Case {
    double zoom;
    int dx, dy;  // image offset of the click from the point
    bool removed;
  } cases[] = {
      {0.5, 7, 0, true},   {0.5, 8, 0, false},   {0.5, 5, 5, true},  // 7.07 → 7
      {0.5, 6, 6, false},                                            // 8.49 → 8
      {2, 3, 0, true},     {2, 4, 0, false},     {2, 2, 2, true},    // 2.83
      {2, 3, 3, false},                                              // 4.24 → 4
      {1, 3, 2, true},     {1, 4, 0, false},                         // d = 4
      {0.25, 15, 0, true}, {0.25, 16, 0, false},                     // d = 16
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " offset " << c.dx << "," << c.dy);
    OutlineEditor e;
    // The first point is more than 80 pixels from each click and must survive in every case; only
    // the second one is being tested.
    e.mirror.edgePoints = {{20, 20}, {100, 100}};
    // p = (trunc(sx / zoom), trunc(sy / zoom)) is exactly (100 + dx, 100 + dy).
    const bool removed = e.RightButtonDown((100 + c.dx) * c.zoom, (100 + c.dy) * c.zoom, c.zoom);
    EXPECT_EQ(removed, c.removed);
    EXPECT_THAT(e.mirror.edgePoints, SizeIs(c.removed ? 1 : 2));
    // The first point keeps index 0 whether or not the second was removed, so this access is valid
    // in both outcomes.
    EXPECT_EQ(e.mirror.edgePoints[0], (IntPoint{20, 20}));
  }
}

TEST_F(OutlineEditorTest, RightClickRemovesTheFirstPointInReachAndRefitsFromFive) {
  FitMirror();
  ClickAt({300, 152});  // a sixth point, near the first one
  // The copy is needed because the removal below refits editor.mirror.outline in place.
  const EllipseOutline six = editor.mirror.outline;
  // Both (300, 150) and (300, 152) are in reach of (301, 151); the first one goes.
  ASSERT_TRUE(editor.RightButtonDown(301, 151, 1));
  ASSERT_THAT(editor.mirror.edgePoints, SizeIs(5));
  EXPECT_EQ(editor.mirror.edgePoints[0], (IntPoint{100, 150}));
  EXPECT_EQ(editor.mirror.edgePoints.back(), (IntPoint{300, 152}));
  EllipseOutline expected;
  // A fit on a fresh outline must equal the editor's own result exactly, which requires that the
  // refit depends on the remaining points and not on the earlier ellipse.
  expected.FitToPoints(editor.mirror.edgePoints);
  EXPECT_EQ(editor.mirror.outline, expected);
  // Without this check, a removal that skipped the refit could only be told apart by the
  // comparison above.
  EXPECT_NE(editor.mirror.outline, six);

  // With four left there is no refit: the outline stays as it was.
  const EllipseOutline five = editor.mirror.outline;
  // The former second point now heads the list. Removing it leaves four points, one short of the
  // five that a fit requires.
  ASSERT_TRUE(editor.RightButtonDown(100, 150, 1));
  EXPECT_THAT(editor.mirror.edgePoints, SizeIs(4));
  EXPECT_EQ(editor.mirror.outline, five);
}

// Image y grows downwards, so Up subtracts 1 from y and Down adds 1. No point has been hovered
// over, hence the keys move the outline and its points as one.
TEST_F(OutlineEditorTest, ArrowKeysMoveTheChosenOutlineWithItsPoints) {
  struct Case {
    ArrowKey key;
    int dx, dy;
  } cases[] = {{ArrowKey::Left, -1, 0},
               {ArrowKey::Right, 1, 0},
               {ArrowKey::Up, 0, -1},
               {ArrowKey::Down, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    OutlineEditor e;
    e.mirror.outline = EllipseOutline(200.5, 150.5, 100, 90);
    e.mirror.edgePoints = {{300, 150}, {200, 60}};
    ASSERT_TRUE(e.MoveKey(c.key));
    EXPECT_DOUBLE_EQ(e.mirror.outline.centreX, 200.5 + c.dx);
    EXPECT_DOUBLE_EQ(e.mirror.outline.centreY, 150.5 + c.dy);
    EXPECT_DOUBLE_EQ(e.mirror.outline.radiusX, 100);
    EXPECT_THAT(e.mirror.outline.polyline, SizeIs(1000));  // dense polyline after a move
    EXPECT_THAT(e.mirror.edgePoints,
                ElementsAre(IntPoint{300 + c.dx, 150 + c.dy}, IntPoint{200 + c.dx, 60 + c.dy}));
  }
}

TEST_F(OutlineEditorTest, ArrowKeysMoveThePointUnderTheCursorAndRefitTheMirror) {
  // The mirror must have its five points before the hover, so that moving one of them can trigger
  // a refit.
  FitMirror();
  editor.ChooseOutline(OutlineChoice::Obstruction);  // the point is a mirror point anyway
  // Hover 5 pixels from (200, 50): it becomes the point under the cursor.
  const HoverResult hover = editor.MouseMove(203, 54, 1, 1000, 1000);
  EXPECT_EQ(hover.cursor, EditorCursor::Grab);
  // Index 3 is (200, 50), the fourth of kCirclePoints. The cursor is 3 across and 4 down from it,
  // a distance of 5.
  ASSERT_EQ(editor.pointUnderCursor(), std::optional<std::size_t>(3));

  ASSERT_TRUE(editor.MoveKey(ArrowKey::Up));
  EXPECT_EQ(editor.mirror.edgePoints[3], (IntPoint{200, 49}));
  EllipseOutline expected;
  expected.FitToPoints(editor.mirror.edgePoints);
  EXPECT_EQ(editor.mirror.outline, expected);
  // The obstruction was the chosen outline, but a point under the cursor takes precedence over
  // that choice.
  EXPECT_EQ(editor.obstruction.outline.radiusX, 0);

  // Eight or more pixels away nothing is under the cursor.
  EXPECT_EQ(editor.MouseMove(208, 50, 1, 1000, 1000).cursor, EditorCursor::Outline);
  EXPECT_FALSE(editor.pointUnderCursor().has_value());
}

TEST_F(OutlineEditorTest, InAreaModeTheArrowKeysMoveAnAreaPointAndRefitNothing) {
  FitMirror();
  editor.Grow();  // the mirror no longer equals the fit of its points
  // This snapshot is taken after Grow. A refit triggered by the arrow key would pull the outline
  // back to the points and break the equality at the end.
  const EditedOutline mirror = editor.mirror;
  editor.areaMode = true;
  editor.regions.AddAreaPoint({200, 52});  // beside the mirror point (200, 50)
  editor.MouseMove(200, 53, 1, 1000, 1000);
  // Index 0 would also be valid in the mirror's list. The checks after the key press show that in
  // area mode it refers to the area points.
  ASSERT_EQ(editor.pointUnderCursor(), std::optional<std::size_t>(0));
  ASSERT_TRUE(editor.MoveKey(ArrowKey::Left));
  EXPECT_THAT(editor.regions.areaPoints(), ElementsAre(IntPoint{199, 52}));
  EXPECT_EQ(editor.mirror, mirror);
}

TEST_F(OutlineEditorTest, ArrowKeysNeedAMirrorOrAPointUnderTheCursor) {
  editor.ChooseOutline(OutlineChoice::Obstruction);
  // The obstruction is chosen and has an ellipse, yet the keys stay disabled, because it is the
  // mirror outline that enables moving.
  editor.obstruction.outline = EllipseOutline(50, 50, 10, 10);
  EXPECT_FALSE(editor.CanMove());
  EXPECT_FALSE(editor.MoveKey(ArrowKey::Left));
  EXPECT_DOUBLE_EQ(editor.obstruction.outline.centreX, 50);

  // A point under the cursor enables the keys even without a mirror outline.
  editor.mirror.edgePoints = {{10, 10}};
  editor.MouseMove(11, 11, 1, 100, 100);
  ASSERT_TRUE(editor.CanMove());
  EXPECT_TRUE(editor.MoveKey(ArrowKey::Right));
  EXPECT_EQ(editor.mirror.edgePoints[0], (IntPoint{11, 10}));
  // Only the hovered point moved; the chosen obstruction outline stays where it was.
  EXPECT_DOUBLE_EQ(editor.obstruction.outline.centreX, 50);
}

// The remembered index 0 lies past the end once the list is empty. MoveKey has to check it against
// the current size before use and otherwise fall back to moving the outline.
TEST_F(OutlineEditorTest, AStalePointUnderTheCursorIsNeverUsed) {
  editor.mirror.outline = EllipseOutline(100, 100, 50, 50);
  editor.mirror.edgePoints = {{150, 100}};
  editor.MouseMove(150, 100, 1, 300, 300);
  ASSERT_TRUE(editor.pointUnderCursor().has_value());
  editor.mirror.edgePoints.clear();  // e.g. a caller emptied the list
  EXPECT_TRUE(editor.MoveKey(ArrowKey::Down));
  EXPECT_DOUBLE_EQ(editor.mirror.outline.centreY, 101);  // the outline moved instead
}

TEST_F(OutlineEditorTest, GrowAndShrinkActOnTheChosenOutlineWhenAMirrorExists) {
  editor.ChooseOutline(OutlineChoice::Obstruction);
  editor.obstruction.outline = EllipseOutline(100, 100, 20, 20);
  EXPECT_FALSE(editor.Grow());  // no mirror polyline yet
  EXPECT_DOUBLE_EQ(editor.obstruction.outline.radiusX, 20);

  // The mirror only unlocks the command here; the growth itself goes to the chosen obstruction.
  editor.mirror.outline = EllipseOutline(100, 100, 80, 80);
  editor.obstruction.edgePoints = {{120, 100}};
  ASSERT_TRUE(editor.Grow());
  EXPECT_DOUBLE_EQ(editor.obstruction.outline.radiusX, 21);
  // Edge points travel with the ellipse: 20 pixels right of the centre becomes 21. Two shrinks
  // then take the radius from 21 to 19.
  EXPECT_EQ(editor.obstruction.edgePoints[0], (IntPoint{121, 100}));
  ASSERT_TRUE(editor.Shrink());
  ASSERT_TRUE(editor.Shrink());
  EXPECT_DOUBLE_EQ(editor.obstruction.outline.radiusY, 19);
  EXPECT_DOUBLE_EQ(editor.mirror.outline.radiusX, 80);
}

TEST_F(OutlineEditorTest, EraseKeepsTheCentreAndSelectsOutlineEditingForTheMirror) {
  FitMirror();
  // Starting from Fringes makes the switch to Outline visible, since the fixture already begins in
  // outline editing.
  editor.editMode = EditMode::Fringes;
  editor.EraseEllipse();
  const EllipseOutline& o = editor.mirror.outline;
  EXPECT_EQ(o.radiusX, 0);
  EXPECT_EQ(o.radiusY, 0);
  EXPECT_NEAR(o.centreX, 200.5, 1e-9);
  EXPECT_THAT(o.polyline, IsEmpty());
  EXPECT_THAT(editor.mirror.edgePoints, IsEmpty());
  EXPECT_EQ(editor.editMode, EditMode::Outline);
  // The panel is blank although the centre is still stored, so a kept centre alone does not count
  // as an outline to show.
  EXPECT_EQ(editor.PanelText(), "");

  editor.editMode = EditMode::Fringes;
  editor.ChooseOutline(OutlineChoice::Obstruction);
  editor.obstruction.outline = EllipseOutline(10, 10, 5, 5);
  editor.EraseEllipse();
  EXPECT_EQ(editor.obstruction.outline.radiusX, 0);
  // Erasing the obstruction leaves the edit mode alone; only erasing the mirror selects outline
  // editing.
  EXPECT_EQ(editor.editMode, EditMode::Fringes);
}

TEST_F(OutlineEditorTest, PanelTextShowsTheChosenOutline) {
  EXPECT_EQ(editor.PanelText(), "");
  editor.mirror.outline = EllipseOutline(200.5, 100.5, 100, 99.25);
  EXPECT_EQ(editor.PanelText(),
            "X Center   200.500\nY Center   100.500\n\nX Radius   100.000\nY Radius   99.250");
  editor.ChooseOutline(OutlineChoice::Obstruction);
  EXPECT_EQ(editor.PanelText(), "");
  // Values are rounded to three decimals, so 3.14159 reads 3.142. A vertical radius of 0 does not
  // blank the text.
  editor.obstruction.outline = EllipseOutline(3.14159, 2, 1.5, 0);
  EXPECT_EQ(editor.PanelText(),
            "X Center   3.142\nY Center   2.000\n\nX Radius   1.500\nY Radius   0.000");
}

TEST_F(OutlineEditorTest, HoverReadoutWithAndWithoutAnOutline) {
  raster::ArgbImage working(200, 200, 0xFF000000);
  // The bytes after the alpha are 0A, 14 and 1E, that is 10, 20 and 30, printed with three digits
  // each. The hover position truncates without the offset of one that a left click adds.
  working.at(130, 140) = 0xFF0A141E;
  // Zoom 2: screen (260.9, 281.7) is pixel (130, 140).
  EXPECT_EQ(editor.HoverReadout(260.9, 281.7, 2, working, 200),
            "(X:130, Y:140, R:010 G:020 B:030) ");

  // Centre (100.5, 100.5), radius 50 px on a 200 mm mirror: 0.5 px per mm.
  // dx = |trunc(100.5 − 130)| = 29, dy = |trunc(100.5 − 140)| = 39: √2362 / 0.5 = 97.20 mm.
  editor.mirror.outline = EllipseOutline(100.5, 100.5, 50, 50);
  EXPECT_EQ(editor.HoverReadout(260.9, 281.7, 2, working, 200),
            "(X:130, Y:140, R:010 G:020 B:030)  Radius:  97.20");
  // This overload takes the pixel position and colour directly. From (100.5, 100.5) to pixel 100
  // the difference of 0.5 truncates to 0 on both axes, so the radius is zero, padded to the width
  // of 97.20.
  EXPECT_EQ(OutlineEditor::HoverReadout(100, 100, 0xFFFFFFFF, editor.mirror.outline, 200),
            "(X:100, Y:100, R:255 G:255 B:255)  Radius:   0.00");

  // Outside the picture there is no pixel to report.
  EXPECT_EQ(editor.HoverReadout(400, 10, 2, working, 200), "");
  EXPECT_EQ(editor.HoverReadout(-3, 10, 1, working, 200), "");
  // An empty image has no pixel at all, so even a position near the origin gives an empty text.
  EXPECT_EQ(editor.HoverReadout(10, 10, 1, raster::ArgbImage(), 200), "");
}

class RulerDragTest : public OutlineEditorTest {
 protected:
  // A 200 × 100 image at zoom 2: the picture is 400 × 200 screen pixels; the free rulers
  // start at image 10, screen 20.
  static constexpr double kZoom = 2;
  static constexpr int kW = 200, kH = 100;
  // The base fixture has already selected outline editing. That matters here, because a press that
  // misses a handle must add a point and not be ignored.
  RulerDragTest() { editor.rulersOn = true; }
  PressResult Press(double sx, double sy) { return editor.LeftButtonDown(sx, sy, kZoom, kW, kH); }
  HoverResult Move(double sx, double sy) { return editor.MouseMove(sx, sy, kZoom, kW, kH); }
};

TEST_F(RulerDragTest, TheVerticalRulerIsDraggedByItsHandleAtTheBottom) {
  // The press is 5 screen pixels from the ruler line at 20 and 5 above the picture's bottom at
  // 200, which is inside the handle.
  EXPECT_EQ(Press(25, 195), PressResult::RulerDragStarted);
  EXPECT_EQ(editor.rulerDrag(), RulerDrag::Vertical);
  EXPECT_THAT(editor.mirror.edgePoints, IsEmpty());  // the press added no point
  const HoverResult moved = Move(101, 150);
  EXPECT_TRUE(moved.redraw);
  EXPECT_EQ(moved.cursor, EditorCursor::Arrow);
  EXPECT_EQ(editor.rulerX, 50);  // trunc(101 / 2)
  EXPECT_EQ(editor.rulerY, 10);
  // Dragged past the picture's edge it stays on the last column.
  Move(-40, 150);
  // Screen −40 would be column −20, so it is held at 0. Screen 900 would be column 450 and is held
  // at 199.
  EXPECT_EQ(editor.rulerX, 0);
  Move(900, 150);
  EXPECT_EQ(editor.rulerX, kW - 1);
  editor.LeftButtonUp();
  EXPECT_EQ(editor.rulerDrag(), RulerDrag::None);
  // This move would put the ruler at column 150 if the drag were still active; after the button is
  // released it must have no effect.
  Move(300, 150);
  EXPECT_EQ(editor.rulerX, kW - 1);
}

TEST_F(RulerDragTest, TheHorizontalRulerIsDraggedByItsHandleAtTheRight) {
  // The roles of the axes are swapped: 5 pixels from the line at y = 20 and 5 from the right edge
  // at x = 400.
  EXPECT_EQ(Press(395, 15), PressResult::RulerDragStarted);
  EXPECT_EQ(editor.rulerDrag(), RulerDrag::Horizontal);
  Move(200, 61);
  EXPECT_EQ(editor.rulerY, 30);
  // The pointer's x of 200 would be column 100, but a horizontal drag changes rulerY alone.
  EXPECT_EQ(editor.rulerX, 10);
}

// Each of the first three cases misses by one measure: 11 pixels beside the line, 11 above the
// bottom, or 11 from the right edge. The last is inside the handle but has the rulers switched
// off.
TEST_F(RulerDragTest, PressesOutsideTheHandlesOrWithRulersOffAddPoints) {
  struct Case {
    const char* name;
    bool rulersOn;
    double sx, sy;
  } cases[] = {
      {"beside the vertical handle", true, 31, 195},
      {"above the bottom zone", true, 25, 189},
      {"left of the right zone", true, 389, 15},
      {"rulers off", false, 25, 195},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutlineEditor e;
    e.editMode = EditMode::Outline;
    e.rulersOn = c.rulersOn;
    EXPECT_EQ(e.LeftButtonDown(c.sx, c.sy, kZoom, kW, kH), PressResult::EdgePointAdded);
    EXPECT_EQ(e.rulerDrag(), RulerDrag::None);
    // Hovering must agree with pressing: where a press adds a point, no highlight may promise a
    // drag.
    EXPECT_EQ(e.MouseMove(c.sx, c.sy, kZoom, kW, kH).rulerHighlighted, false);
  }
}

TEST_F(RulerDragTest, HoveringOverAHandleHighlightsTheRulers) {
  HoverResult h = Move(22, 199);
  EXPECT_TRUE(h.rulerHighlighted);
  EXPECT_TRUE(h.redraw);
  EXPECT_EQ(h.cursor, EditorCursor::Arrow);
  EXPECT_TRUE(editor.rulerHighlighted());
  h = Move(23, 198);
  // The editor keeps the highlight state between moves and asks for a redraw only when it changes,
  // on entering and on leaving the handle.
  EXPECT_FALSE(h.redraw);  // no change, no redraw
  h = Move(150, 100);
  EXPECT_FALSE(h.rulerHighlighted);
  EXPECT_TRUE(h.redraw);
  EXPECT_EQ(h.cursor, EditorCursor::Outline);
}

TEST_F(OutlineEditorTest, ASidelobeTargetTakesThePanelKeysAndMouse) {
  FitMirror();
  const EditedOutline mirror = editor.mirror;
  EllipseOutline selector;
  std::vector<IntPoint> selectorPoints;
  // The editor works directly on these two local objects, as the checks on them below show, so
  // they must outlive their use as the target.
  editor.SetSidelobeTarget(selector, selectorPoints);
  editor.editMode = EditMode::Fringes;  // the spectrum takes clicks whatever the edit mode
  EXPECT_TRUE(editor.sidelobeMode());

  EXPECT_EQ(ClickAt({60, 64}), PressResult::EdgePointAdded);
  EXPECT_EQ(ClickAt({100, 64}), PressResult::EdgePointAdded);
  EXPECT_THAT(selectorPoints, SizeIs(2));
  ASSERT_TRUE(editor.EdgeAndEdge());
  // The points (60, 64) and (100, 64) give the midpoint 80 plus 0.5 and half of 40 as the radius.
  // The later steps build on this: Grow makes it 21, and Left moves the centre to 79.5.
  EXPECT_DOUBLE_EQ(selector.centreX, 80.5);
  EXPECT_DOUBLE_EQ(selector.radiusX, 20);
  EXPECT_EQ(editor.PanelText(),
            "X Center   80.500\nY Center   64.500\n\nX Radius   20.000\nY Radius   20.000");
  ASSERT_TRUE(editor.Grow());
  EXPECT_DOUBLE_EQ(selector.radiusX, 21);
  ASSERT_TRUE(editor.MoveKey(ArrowKey::Left));
  EXPECT_DOUBLE_EQ(selector.centreX, 79.5);
  editor.EraseEllipse();
  EXPECT_EQ(selector.radiusX, 0);
  // Unlike erasing the mirror, erasing the sidelobe outline does not switch to outline editing.
  EXPECT_EQ(editor.editMode, EditMode::Fringes);
  EXPECT_EQ(editor.mirror, mirror);  // the mirror was never touched

  editor.ClearSidelobeTarget();
  EXPECT_FALSE(editor.sidelobeMode());
  // Comparing addresses shows that TargetOutline refers to the mirror's own outline again, not to
  // an equal copy.
  EXPECT_EQ(&editor.TargetOutline(), &editor.mirror.outline);
}

TEST_F(OutlineEditorTest, RememberedOutlinesComeBackOnLoad) {
  FitMirror();
  editor.obstruction.outline = EllipseOutline(200, 150, 20, 20);
  editor.obstruction.edgePoints = {{220, 150}};
  editor.RememberOutlines();
  const EditedOutline mirror = editor.mirror, obstruction = editor.obstruction;

  // The state is disturbed in three ways: the mirror is rescaled, its points are dropped and the
  // obstruction is reset. Restoring must bring back outlines and points alike.
  editor.mirror.outline.Scale(2);
  editor.mirror.edgePoints.clear();
  editor.obstruction = {};
  editor.RestoreRememberedOutlines();
  EXPECT_EQ(editor.mirror, mirror);
  EXPECT_EQ(editor.obstruction, obstruction);
}

TEST_F(OutlineEditorTest, ANonExistentRememberedOutlineLeavesTheCurrentOne) {
  editor.mirror.outline = EllipseOutline(50, 50, 30, 30);
  editor.RememberOutlines();  // no obstruction remembered
  // The obstruction is set after remembering, so restoring an empty one over it would lose the
  // user's current outline.
  editor.obstruction.outline = EllipseOutline(50, 50, 5, 5);
  editor.RestoreRememberedOutlines();
  EXPECT_DOUBLE_EQ(editor.obstruction.outline.radiusX, 5);
  EXPECT_DOUBLE_EQ(editor.mirror.outline.radiusX, 30);

  OutlineEditor fresh;  // nothing remembered at all
  fresh.mirror.outline = EllipseOutline(1, 2, 3, 4);
  fresh.RestoreRememberedOutlines();
  EXPECT_DOUBLE_EQ(fresh.mirror.outline.radiusX, 3);
}

TEST_F(OutlineEditorTest, ANewImagePutsTheRulersBackAndStartsOutlineEditing) {
  // A separate editor is used because the fixture's own is already in outline editing, which would
  // hide whether the reset selects it.
  OutlineEditor e;
  e.rulerX = 77;
  e.rulerY = 5;
  e.ResetForNewImage();
  EXPECT_EQ(e.rulerX, 10);
  EXPECT_EQ(e.rulerY, 10);
  EXPECT_EQ(e.editMode, EditMode::Outline);
  e.editMode = EditMode::Fringes;
  e.ResetForNewImage();
  // A reset does not override a mode already in use: Fringes stays selected when the next image
  // arrives.
  EXPECT_EQ(e.editMode, EditMode::Fringes);
}

}  // namespace
}  // namespace qm::image
