/*
 * Paints the toolbar icons with QPainter instead of loading image files. ToolbarIcon() prepares a
 * transparent pixmap, and Draw() picks the shapes for the command id in a switch, with Arrow() and
 * Magnifier() serving the icons that share a shape. Later shapes cover earlier ones, so the order
 * of calls within a case matters. An id without a case makes Draw() return false, and the caller
 * gets a null icon.
 */
#include "ui/toolbar_icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <cmath>

#include "app/command_ids.h"

namespace qm::ui {
namespace {

// The shapes use fixed coordinates chosen for this size. Changing these constants would crop the
// icons or add an empty margin, not scale them.
constexpr int kWidth = 24;
constexpr int kHeight = 22;

const QColor kInk(40, 40, 40);
const QColor kBlue(30, 90, 200);

// Draws a shaft and a filled head whose tip is at `to`. The head is 4 long and 6 wide: from (4,
// 11) to (20, 11), u is (1, 0) and n is (0, 1), so its corners are (20, 11), (16, 14) and (16, 8).
// The painter keeps the head's brush afterwards.
void Arrow(QPainter& p, QPointF from, QPointF to) {
  p.drawLine(from, to);
  const QPointF d = to - from;
  const double len = std::hypot(d.x(), d.y());
  // Equal end points have no direction, and the division below would be by zero.
  if (len == 0) return;
  const QPointF u = d / len, n(-u.y(), u.x());
  // The head takes the pen's colour, so callers choose the arrow's colour by setting the pen
  // first.
  p.setBrush(p.pen().color());
  p.drawPolygon(QPolygonF({to, to - 4 * u + 3 * n, to - 4 * u - 3 * n}));
}

void Magnifier(QPainter& p, bool plus) {
  p.setPen(QPen(kInk, 2));
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(10, 9), 6, 6);
  // The handle starts just outside the rim, which at 45 degrees lies near (14.2, 13.2) for a
  // circle of radius 6 around (10, 9).
  p.drawLine(QPointF(14.5, 13.5), QPointF(20, 19));
  p.setPen(QPen(kBlue, 2));
  p.drawLine(QPointF(7, 9), QPointF(13, 9));
  // The vertical stroke crosses the horizontal one at the lens centre and turns the minus into a
  // plus.
  if (plus) p.drawLine(QPointF(10, 6), QPointF(10, 12));
}

//! Draws the pictogram of `id`; false when the command has none.
bool Draw(QPainter& p, int id) {
  // The painter's pen and brush carry over from one shape to the next, so each case sets its own
  // pen before it draws.
  switch (id) {
    case app::cmd::OpenInterferogram: {  // open: a folder
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(240, 200, 80));
      p.drawPolygon(QPolygonF({{3, 6}, {9, 6}, {11, 8}, {20, 8}, {20, 18}, {3, 18}}));
      break;
    }
    case app::cmd::Save: {  // save: a disk
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(90, 110, 160));
      p.drawRect(QRectF(4, 3, 16, 16));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(7, 3, 10, 6));
      break;
    }
    case app::cmd::SaveViewAsImage: {  // save the view as a picture: a framed landscape
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(170, 210, 250));
      p.drawRect(QRectF(3, 4, 18, 14));
      p.setBrush(QColor(60, 150, 60));
      // The hills stand on y = 18, the lower edge of the frame (4 + 14).
      p.drawPolygon(QPolygonF({{3, 18}, {9, 10}, {14, 15}, {17, 12}, {21, 18}}));
      break;
    }
    case app::cmd::ZoomIn:
      Magnifier(p, true);
      break;
    case app::cmd::ZoomOut:
      Magnifier(p, false);
      break;
    case app::cmd::BackgroundColour3D: {  // background colour: a filled square behind a small
                                          // surface
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(60, 60, 140));
      p.drawRect(QRectF(3, 3, 18, 16));
      p.setBrush(QColor(230, 120, 40));
      p.drawEllipse(QPointF(12, 13), 6, 3);
      break;
    }
    case app::cmd::LightProperties3D: {  // light: a sun
      p.setPen(QPen(QColor(210, 150, 0), 1.5));
      // Eight rays, 45 degrees apart, run from radius 6 to 9 and leave a gap round the disk of
      // radius 4.5. Since y grows downwards, k = 2 gives the ray from (12, 17) to (12, 20), below
      // the disk.
      for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4;
        p.drawLine(QPointF(12 + 6 * std::cos(a), 11 + 6 * std::sin(a)),
                   QPointF(12 + 9 * std::cos(a), 11 + 9 * std::sin(a)));
      }
      p.setBrush(QColor(255, 210, 0));
      p.drawEllipse(QPointF(12, 11), 4.5, 4.5);
      break;
    }
    case app::cmd::WireFrameSolid3D: {  // wire frame or solid: a mesh
      p.setPen(QPen(kInk, 1));
      // Five lines each way span the area exactly: x runs from 3 to 3 + 4.5 * 4 = 21 and y from 4
      // to 4 + 3.5 * 4 = 18.
      for (int k = 0; k <= 4; ++k) {
        p.drawLine(QPointF(3 + 4.5 * k, 4), QPointF(3 + 4.5 * k, 18));
        p.drawLine(QPointF(3, 4 + 3.5 * k), QPointF(21, 4 + 3.5 * k));
      }
      break;
    }
    case app::cmd::GreyOrColourSurface: {  // grey or colour: half rainbow, half grey
      // Gradient end points are in painter coordinates, so they must match the x range of the
      // rectangle they fill: 3 to 12 here, 12 to 21 for the grey half.
      QLinearGradient rainbow(3, 0, 12, 0);
      rainbow.setColorAt(0, Qt::blue);
      rainbow.setColorAt(0.5, Qt::green);
      rainbow.setColorAt(1, Qt::red);
      QLinearGradient grey(12, 0, 21, 0);
      grey.setColorAt(0, Qt::black);
      grey.setColorAt(1, Qt::white);
      p.setPen(Qt::NoPen);
      p.fillRect(QRectF(3, 4, 9, 14), rainbow);
      p.fillRect(QRectF(12, 4, 9, 14), grey);
      p.setPen(QPen(kInk, 1));
      // The frame comes after both fills and without a brush, so it outlines them and does not
      // cover them.
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(3, 4, 18, 14));
      break;
    }
    case app::cmd::PerspectiveOrtho: {  // perspective or orthographic: a box in perspective
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(200, 220, 240));
      // The near edge is 18 wide and the far edge 10, which gives the impression of depth.
      p.drawPolygon(QPolygonF({{3, 18}, {21, 18}, {17, 5}, {7, 5}}));
      p.drawLine(QPointF(12, 18), QPointF(12, 5));
      break;
    }
    case app::cmd::FlipViewTopToBottom:  // flip top to bottom
      p.setPen(QPen(kBlue, 1.5));
      Arrow(p, {9, 11}, {9, 3});
      Arrow(p, {15, 11}, {15, 19});
      p.setPen(QPen(kInk, 1));
      p.drawLine(QPointF(3, 11), QPointF(21, 11));
      break;
    case app::cmd::FlipViewLeftToRight:  // flip left to right
      p.setPen(QPen(kBlue, 1.5));
      Arrow(p, {12, 7}, {3, 7});
      Arrow(p, {12, 15}, {21, 15});
      p.setPen(QPen(kInk, 1));
      p.drawLine(QPointF(12, 2), QPointF(12, 20));
      break;
    case app::cmd::SubtractSet: {  // subtract one set from another
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(200, 220, 240));
      p.drawRect(QRectF(3, 3, 11, 11));
      p.setBrush(QColor(240, 200, 200));
      p.drawRect(QRectF(9, 8, 11, 11));
      p.setPen(QPen(QColor(190, 0, 0), 2.5));
      p.drawLine(QPointF(11, 14), QPointF(18, 14));
      break;
    }
    case app::cmd::PreviousSurface:  // previous surface
      p.setPen(QPen(kBlue, 2));
      Arrow(p, {20, 11}, {4, 11});
      break;
    case app::cmd::NextSurface:  // next surface
      p.setPen(QPen(kBlue, 2));
      Arrow(p, {4, 11}, {20, 11});
      break;
    case app::cmd::RemoveZernikeFile: {  // remove the current set: a sheet struck out
      p.setPen(QPen(kInk, 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(6, 3, 12, 16));
      p.setPen(QPen(QColor(190, 0, 0), 2.5));
      // Both strokes reach 2 beyond the sheet on either side, so the cross stays visible against
      // its outline.
      p.drawLine(QPointF(4, 4), QPointF(20, 18));
      p.drawLine(QPointF(20, 4), QPointF(4, 18));
      break;
    }
    default:
      return false;
  }
  return true;
}

}  // namespace

QIcon ToolbarIcon(int id) {
  QPixmap pixmap(kWidth, kHeight);
  // A new pixmap has undefined contents, so it must be filled before anything is drawn.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const bool drawn = Draw(p, id);
  // Painting must end before the pixmap is copied into the icon, because a painter should not be
  // active on a pixmap that is being shared.
  p.end();
  return drawn ? QIcon(pixmap) : QIcon();
}

}  // namespace qm::ui
