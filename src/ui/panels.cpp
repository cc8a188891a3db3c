#include "ui/panels.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDockWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMetaMethod>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <tuple>

#include "app/analysis_session.h"
#include "app/command_catalogue.h"
#include "ui/dialog_widgets.h"

namespace qm::ui {
namespace {

QString Id(int id) {
  return QString::number(id);
}

//! A static text of a panel; wrapped so the long instructions fit the panel's width.
QLabel* Text(const QString& text, QWidget* parent, int id = 0) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(true);
  if (id) l->setObjectName(Id(id));
  parent->layout()->addWidget(l);
  return l;
}

//! A row of controls inside `parent`'s vertical layout.
QHBoxLayout* Row(QWidget* parent) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  static_cast<QVBoxLayout*>(parent->layout())->addLayout(row);
  return row;
}

//! A box with a vertical layout, added to `parent`.
QGroupBox* Box(int id, const QString& title, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  if (id) box->setObjectName(Id(id));
  new QVBoxLayout(box);
  parent->layout()->addWidget(box);
  return box;
}

//! A plain group of controls without a frame, added to `parent`.
QWidget* Group(QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  parent->layout()->addWidget(w);
  return w;
}

void SetTextIfChanged(QLineEdit* e, const QString& text) {
  // An edit the user is typing into keeps its caret: only a different text is written.
  if (e && e->text() != text) e->setText(text);
}

void SetLabelIfChanged(QLabel* l, const QString& text) {
  if (l && l->text() != text) l->setText(text);
}

}  // namespace

// ---- CUpDown ---------------------------------------------------------------------------

CUpDown::CUpDown(int minimum, int maximum, int position, bool reversed, QWidget* parent)
    : QSpinBox(parent), reversed_(reversed) {
  // The toolkit's default range of an up-down control runs backwards (100 down to 0).
  setRange(std::min(minimum, maximum), std::max(minimum, maximum));
  setValue(position);
  lineEdit()->setReadOnly(true);
  setFixedWidth(44);
}

void CUpDown::stepBy(int steps) {
  QSpinBox::stepBy(reversed_ ? -steps : steps);
  emit stepped(reversed_ ? -steps : steps);
}

// ---- Loupe -----------------------------------------------------------------------------

QImage MagnifierPicture(const QImage& source, QSize area) {
  QImage out(area, QImage::Format_RGB32);
  out.fill(Qt::white);
  const int w = area.width() - 2;  // one pixel less at the left and at the right
  const int h = area.height();
  if (w <= 0 || h <= 0) return out;
  if (!source.isNull()) {
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
      const int sy = y * src.height() / h;
      for (int x = 0; x < w; ++x)
        out.setPixel(x + 1, y, src.pixel(x * src.width() / w, sy));
    }
  }
  const QRgb white = qRgb(255, 255, 255);
  const int cx = w / 2;
  const int cy = h / 2 - 2;
  for (int y = 0; y < h; ++y)
    out.setPixel(cx, y, white);
  if (cy >= 0 && cy < h)
    for (int x = 0; x < area.width(); ++x)
      out.setPixel(x, cy, white);
  return out;
}

// ---- Construction ------------------------------------------------------------------------

CPanels::CPanels(app::AnalysisSession& session, const app::CommandCatalogue& catalogue,
                 std::function<void(int)> runCommand, QMainWindow* window)
    : QObject(window),
      session_(session),
      catalogue_(catalogue),
      runCommand_(std::move(runCommand)),
      window_(window) {
  // The window puts the low-pass spin at its start position; the edit keeps "off".
  session_.wavefronts().SetLowPassSpinPosition(kLowPassStartPosition);
  BuildSurfacePanel();
  BuildEllipsePanel();
  BuildFringePanel();
  BuildFftPanel();
  BuildSidelobePanel();
  BuildSimulationPanel();
  BuildStarTestPanel();
  BuildKnifePanel();
  BuildInterferogramPanel();
  BuildZernikeListPanel();
  BuildWavefrontListPanel();
  BuildExcludedAreasPanel();
  Sync();
}

CPanels::~CPanels() = default;

QWidget* CPanels::NewPanel(app::Panel p, const QString& title) {
  const int index = static_cast<int>(p);
  auto* dock = new QDockWidget(title, window_);
  dock->setObjectName(Id(kResource[index]));
  // The panels come and go with the panel sets, never by the user's hand.
  dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  dock->setAllowedAreas(Qt::RightDockWidgetArea);
  // A long panel scrolls rather than making the window taller than the screen.
  auto* scroll = new QScrollArea(dock);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget(scroll);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(3);
  scroll->setWidget(body);
  dock->setWidget(scroll);
  window_->addDockWidget(Qt::RightDockWidgetArea, dock);
  docks_[index] = dock;
  return body;
}

void CPanels::Bind(QAbstractButton* b, int id) {
  bindings_.push_back({b, id});
  connect(b, &QAbstractButton::clicked, this, [this, id] {
    if (!syncing_) runCommand_(id);
  });
}

QAbstractButton* CPanels::Button(int id, const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(Id(id));
  Bind(b, id);
  if (parent->layout()) parent->layout()->addWidget(b);
  return b;
}

QAbstractButton* CPanels::Check(int id, const QString& text, QWidget* parent) {
  auto* b = new QCheckBox(text, parent);
  b->setObjectName(Id(id));
  Bind(b, id);
  if (parent->layout()) parent->layout()->addWidget(b);
  return b;
}

QAbstractButton* CPanels::Radio(int id, const QString& text, QWidget* parent) {
  auto* b = new QRadioButton(text, parent);
  b->setObjectName(Id(id));
  // The check marks come from the catalogue's rules, not from the toolkit's exclusivity.
  b->setAutoExclusive(false);
  Bind(b, id);
  if (parent->layout()) parent->layout()->addWidget(b);
  return b;
}

QLineEdit* CPanels::Edit(int id, const QString& text, QWidget* parent, bool readOnly) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(Id(id));
  e->setReadOnly(readOnly);
  if (parent->layout()) parent->layout()->addWidget(e);
  return e;
}

CUpDown* CPanels::UpDown(int id, int minimum, int maximum, int position, bool reversed,
                         QWidget* parent, std::function<void(int)> onStep) {
  auto* u = new CUpDown(minimum, maximum, position, reversed, parent);
  u->setObjectName(Id(id));
  if (onStep) {
    connect(u, &CUpDown::stepped, this, [this, onStep](int delta) {
      if (!syncing_) onStep(delta);
    });
  }
  if (parent->layout()) parent->layout()->addWidget(u);
  return u;
}

void CPanels::Forward(const std::function<void(app::AnalysisSession&)>& op) {
  if (syncing_) return;
  op(session_);
  // The window re-reads the session, these panels included; alone, they re-read it here.
  if (isSignalConnected(QMetaMethod::fromSignal(&CPanels::changed)))
    emit changed();
  else
    Sync();
}

// ---- The panels ----------------------------------------------------------------------------

void CPanels::BuildSurfacePanel() {
  QWidget* p = NewPanel(app::Panel::kSurface, "Surface");
  Text(" Surface Presentations", p);
  // The source switch: "FFT WaveFront" shows only while the layout offers it.
  Radio(1199, "Zernike Based", p);
  fftWavefrontButtons_.push_back(Radio(1200, "FFT WaveFront", p));
  Radio(1430, "3D", p);
  Radio(1429, "CONTOUR", p);
  Radio(1428, "Profile", p);
  Radio(1369, "Report", p);
  Check(32894, "All  3D/Contours", p);
  Check(32898, "3D Grey Limit", p);

  colourScale_ = Box(1235, "Color Scale", p);
  Check(1187, "Auto", colourScale_);
  {
    auto* row = new QWidget(colourScale_);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    colourScale_->layout()->addWidget(row);
    scaleEdit_ = Edit(1375, "Auto", row, true);
    UpDown(1374, 100, 0, 0, true, row, [this](int d) {
      Forward([d](app::AnalysisSession& s) { s.surface().SpinColourScale(d); });
    });
    Text("Scale in Waves", colourScale_);
  }

  scaleOffset_ = Group(p);
  {
    auto* row = new QWidget(scaleOffset_);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    scaleOffset_->layout()->addWidget(row);
    auto* label = new QLabel("Scale Offset", row);
    label->setObjectName(Id(1342));
    l->addWidget(label);
    UpDown(1257, 100, 0, 0, true, row, [this](int d) {
      Forward([d](app::AnalysisSession& s) { s.surface().SpinScaleOffset(d); });
    });
  }
  Radio(1147, "nm", p);
  Radio(1148, "waves", p);
  Check(1236, "Surface", p);

  // Profile options: they wait for the profile graph.
  Check(1162, "All", p);
  Check(1296, "16", p);
  Button(1191, "clear knife profiles", p);

  defocus_ = Group(p);
  {
    auto* row = new QWidget(defocus_);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    defocus_->layout()->addWidget(row);
    auto* label = new QLabel("Defocus:", row);
    label->setObjectName(Id(1359));
    l->addWidget(label);
    // The added defocus belongs to the profile graph, which the program does not draw yet.
    Dead(UpDown(1330, -30, 30, 0, false, row, nullptr));
    defocusText_ = new QLabel(row);
    defocusText_->setObjectName(Id(1358));
    l->addWidget(defocusText_);
    auto* units = new QWidget(defocus_);
    auto* ul = new QHBoxLayout(units);
    ul->setContentsMargins(0, 0, 0, 0);
    ul->addWidget(new QLabel("Waves", units));
    ul->addWidget(new QLabel("mm", units));
    defocus_->layout()->addWidget(units);
  }

  smoothing_ = Box(1282, "FFT Wavefront Smoothing", p);
  Button(1431, "Zernike Smoothing", smoothing_);
  {
    QGroupBox* lowPass = Box(1438, "Low Pass Filter", smoothing_);
    auto* row = new QWidget(lowPass);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    lowPass->layout()->addWidget(row);
    lowPassEdit_ = Edit(1271, "off", row);
    connect(lowPassEdit_, &QLineEdit::textEdited, this, [this](const QString& t) {
      Forward([t](app::AnalysisSession& s) { s.wavefronts().SetLowPassText(t.toStdString()); });
    });
    lowPassSpin_ = UpDown(1275, 0, 100, kLowPassStartPosition, false, row, [this](int d) {
      Forward([d](app::AnalysisSession& s) { s.wavefronts().SpinLowPass(d); });
    });
    Button(1285, "apply", lowPass);
  }

  ignoreEdge_ = Box(1388, "Ignore Edge", p);
  {
    auto edgeRow = [this](int labelId, const char* text, int editId, int spinId,
                          std::function<void(app::AnalysisSession&, int)> op) {
      auto* row = new QWidget(ignoreEdge_);
      auto* l = new QHBoxLayout(row);
      l->setContentsMargins(0, 0, 0, 0);
      ignoreEdge_->layout()->addWidget(row);
      auto* label = new QLabel(text, row);
      label->setObjectName(Id(labelId));
      l->addWidget(label);
      QLineEdit* e = Edit(editId, QString(), row, true);
      UpDown(spinId, 100, 0, 0, true, row,
             [this, op](int d) { Forward([op, d](app::AnalysisSession& s) { op(s, d); }); });
      return e;
    };
    edgeOutsideEdit_ = edgeRow(1387, "Outside", 1412, 1384, [](app::AnalysisSession& s, int d) {
      s.wavefronts().SpinEdgeIgnoreOutside(d);
    });
    edgeCenterEdit_ = edgeRow(1386, "Center", 1413, 1385, [](app::AnalysisSession& s, int d) {
      s.wavefronts().SpinEdgeIgnoreCenter(d);
    });
  }
  static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void CPanels::BuildEllipsePanel() {
  QWidget* p = NewPanel(app::Panel::kEllipse, "Edit Ellipse");
  Text("Edit Ellipse", p);
  Radio(1197, "Outside Ellipse", p);
  Radio(1198, "Obstructions", p);
  Button(1096, "Set Ellipse points", p);
  Button(1100, "Erase Ellipse", p);
  Button(1150, "Center and edge", p);
  Button(1151, "Edge and Edge", p);
  Button(1278, "Center Ellipse", p);
  Check(1361, "Rulers", p);
  Button(1348, "Switch Sidelobes", p);
  filterButtons_.push_back(Button(1106, image::FilterChoice::kInitialCaption, p));
  Button(1111, "Do Fringes", p);
  Text("Arrow keys will shift the ellipse.\n\n.  shift -,+ keys will reduce/enlarge the ellipse.",
       p);
  outlineText_ = Text(QString(), p, 1146);
  static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void CPanels::BuildFringePanel() {
  QWidget* p = NewPanel(app::Panel::kFringe, "Edit Fringes");
  Text("Edit Fringes", p);
  filterButtons_.push_back(Button(1106, image::FilterChoice::kInitialCaption, p));
  Button(1192, "Delete All Fringes", p);
  Button(1105, "FRINGES", p);
  Button(1097, "Increment Fringe", p);
  Button(1098, "Decrement Fringe", p);
  Button(1107, "ERASE_FRINGE", p);
  Radio(1109, "Dark", p);
  Radio(1110, "Light", p);
  Radio(1125, "Both", p);
  Button(1128, "Undo Fringe", p);
  Button(1129, "Redo Fringe", p);
  Button(1123, "Insert before current fringe", p);
  Button(1124, "Delete Current Fringe", p);
  Button(1099, "Auto TRACE/ Optomize", p);
  Button(1127, "Search for Fringes", p);
  Button(1117, "Calculate Zernikes", p);
  Button(1112, "Edit Elipse", p);
  static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void CPanels::BuildFftPanel() {
  QWidget* p = NewPanel(app::Panel::kFft, "FFT");
  Text("1. Outline Mirror with at least 5 points or select center and edge or edge and edge", p,
       1154);
  resizeButton_ = Button(1411, Q(session_.options().ResizeButtonText()), p);
  Button(32848, "2.    FFT", p);
  Text(
      "Adjust dark blue circle until it  almost touches the sidelobes.  This helps remove  noie "
      "from the background.",
      p);
  {
    auto* row = new QWidget(p);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    p->layout()->addWidget(row);
    spikeMaskEdit_ = Edit(1391, QString(), row, true);
    UpDown(1380, 100, 0, 0, true, row, [this](int d) {
      Forward([d](app::AnalysisSession& s) { s.fourier().StepSpikeMaskRadius(d); });
    });
    l->addWidget(new QLabel("Central Spike Mask", row));
  }
  Button(1410, "Switch to Manual Sidelobe Selection", p);
  Button(1389, "3. Compute Surface", p);
  Button(1390, "Invert wavefront", p);
  {
    auto* row = new QWidget(p);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    p->layout()->addWidget(row);
    l->addWidget(new QLabel("Possible unwrap errors", row));
    unwrapErrorsEdit_ = Edit(1443, "0", row, true);
    Button(1444, "View", row);
  }

  vortexDebug_ = Box(1422, "Vortex Debug", p);
  using B = fourier::VortexDebugBox;
  for (auto [id, box] : std::initializer_list<std::pair<int, B>>{{1396, B::kIm},
                                                                 {1392, B::kIm2},
                                                                 {1393, B::kFdom},
                                                                 {1394, B::kFdom2},
                                                                 {1395, B::kOrient},
                                                                 {1401, B::kFdom3},
                                                                 {1402, B::kWrapped}}) {
    auto* c = new QCheckBox(fourier::VortexDebugCaption(box), vortexDebug_);
    c->setObjectName(Id(id));
    vortexDebug_->layout()->addWidget(c);
    connect(c, &QCheckBox::toggled, this, [this, box](bool on) {
      Forward([box, on](app::AnalysisSession& s) { s.fourier().SetVortexDebugBox(box, on); });
    });
    vortexBoxes_.push_back({c, static_cast<int>(box)});
  }
  orientation_ = new QSlider(Qt::Horizontal, vortexDebug_);
  orientation_->setObjectName(Id(1400));
  orientation_->setRange(1, 100);
  orientation_->setPageStep(25);
  orientation_->setTickInterval(25);
  orientation_->setTickPosition(QSlider::TicksBelow);
  orientation_->setValue(session_.fourier().smoothOrientationSlider());
  vortexDebug_->layout()->addWidget(orientation_);
  connect(orientation_, &QSlider::valueChanged, this, [this](int v) {
    Forward([v](app::AnalysisSession& s) { s.fourier().SetSmoothOrientation(v); });
  });
  Text("Smooth Orientation", vortexDebug_, 1283);
  static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void CPanels::BuildSidelobePanel() {
  QWidget* p = NewPanel(app::Panel::kSidelobe, "Manual Sidelobe selection");
  QGroupBox* box = Box(0, "Manual Sidelobe selection", p);
  Text(
      "Select Side lobe by clicking on one and then press Center ellipse.  You may have to press "
      "erase ellipse first.",
      box, 1156);
  Button(1278, "Center Ellipse", box);
  Button(1100, "Erase Ellipse", box);
  Button(1150, "Center and edge", box);
  Button(1151, "Edge and Edge", box);
  Button(1348, "Switch Sidelobes", box);
  Radio(1305, "Circle", box);
  Radio(1306, "Half Plane", box);
  Button(32853, "Compute Surface", box);
  Button(1419, "X", box);
  Text(
      "Use Half Plane selector if possible.  Halfplane is more accurate at the edge than Circle "
      "but creates more small surface noise.",
      box);
  Button(1390, "Invert wavefront", box);
  static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void CPanels::BuildSimulationPanel() {
  QWidget* p = NewPanel(app::Panel::kSimulation, "Simulations");
  QGroupBox* source = Box(0, "Simulation Source", p);
  Radio(1199, "Zernike Based", source);
  Radio(1200, "FFT WaveFront", source);
  Button(1233, "Foucault", p);
  Button(1234, "Ronchi", p);
  Check(1338, "Mask", p);
  Check(1341, "Obs", p);
  Button(1238, "Star Test\nPSF\nMTF", p);
  Button(1243, "3D PSF", p);
  Check(1333, "Null Spherical", p);
  Button(1332, "Simulated Igram", p);
  static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void CPanels::BuildStarTestPanel() {
  QWidget* p = NewPanel(app::Panel::kStarTest, "Star Test");
  // The star test itself is not part of the program yet: its values are shown, not used.
  auto field = [this, p](const char* label, int id, const char* value) {
    auto* row = new QWidget(p);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    p->layout()->addWidget(row);
    l->addWidget(new QLabel(label, row));
    Dead(Edit(id, value, row));
  };
  field("Defocus in Waves", 1330, "10.0");
  field("Focused enlargment:", 1347, "10");
  field("Gama", 1331, "2.");
  Button(32924, "Load Obstruction File", p);
  Check(1341, "Use Obstruction File", p);
  Button(1329, "Apply", p);
  Button(1337, "Exit", p);
  static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void CPanels::BuildKnifePanel() {
  QWidget* p = NewPanel(app::Panel::kKnife, "knife/grid");
  // The Foucault and Ronchi simulations are not part of the program yet: the controls show
  // their start values and are disabled. "Exit" and "Mask" share the catalogue's commands.
  auto dead = [](QAbstractButton* b) {
    b->setEnabled(false);
    return b;
  };
  auto button = [p, dead](int id, const char* text) {
    auto* b = new QPushButton(text, p);
    b->setObjectName(Id(id));
    p->layout()->addWidget(b);
    return dead(b);
  };
  auto check = [dead](int id, const char* text, QWidget* parent, bool radio = false) {
    QAbstractButton* b = radio ? static_cast<QAbstractButton*>(new QRadioButton(text, parent))
                               : static_cast<QAbstractButton*>(new QCheckBox(text, parent));
    b->setObjectName(Id(id));
    b->setAutoExclusive(false);
    parent->layout()->addWidget(b);
    return dead(b);
  };
  auto labelled = [this, p](const char* label, int id, const char* value) {
    auto* row = new QWidget(p);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    p->layout()->addWidget(row);
    if (label) l->addWidget(new QLabel(label, row));
    return Dead(Edit(id, value, row));
  };
  button(1256, "Apply");
  Button(1337, "Exit", p);
  check(1260, "Use calculated Conic (Z8 based)", p, true)->setChecked(true);
  check(1259, "Use Conic constant", p, true);
  labelled(nullptr, 1261, "");
  check(1264, "Moving source", p);
  Check(1338, "Mask", p);
  labelled("Zones:", 1339, "4");
  check(1352, "Null Spherical", p);

  QGroupBox* grid = Box(0, "Ronchi Grid spacing", p);
  check(1225, "LPI", grid, true)->setChecked(true);
  check(1226, "LPmm", grid, true);
  Dead(Edit(1223, "100", grid));
  // Same identifier as "Apply to Wavefront" of the excluded-areas panel: not bound to it.
  check(1003, "White center", p);
  for (auto [id, text] :
       std::initializer_list<std::pair<int, const char*>>{{1288, "1X"}, {1289, "2X"}, {1290, "3X"}})
    check(id, text, p, true);

  // The static texts of the position box carry their identifiers too.
  auto label = [](int id, const char* text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(Id(id));
    parent->layout()->addWidget(l);
    return l;
  };
  QGroupBox* position = Box(0, "Knife/Grid Position", p);
  label(1165, "Offset From ROC", position);
  Dead(UpDown(1163, 100, 0, 0, true, position, nullptr));
  Dead(Edit(1164, "0", position));
  Dead(UpDown(1168, 100, 0, 0, true, position, nullptr));
  check(1242, "mm", position);
  label(1231, "Lateral position", position);
  Dead(UpDown(1230, 100, 0, 0, true, position, nullptr));
  Dead(Edit(1263, "0", position));
  check(1286, "Knife on Left", position, true);
  check(1287, "Knife on Right", position, true);
  label(1291, "Slit width", position);
  label(1292, "0.006", position);  // the slit width in inches or millimetres
  Dead(UpDown(1293, 100, 0, 0, true, position, nullptr));
  check(1353, "Metric Ruler", p);
  check(1354, "Inch Ruler", p);
  check(1166, "Show Null", p);
  button(1340, "Multiple images");  // opens the scan dialog
  labelled("Gama:", 1376, ".7");
  static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void CPanels::BuildInterferogramPanel() {
  QWidget* p = NewPanel(app::Panel::kInterferogram, "Interferogram");
  history_ = new QListWidget(p);
  history_->setObjectName(Id(1318));
  history_->setViewMode(QListView::IconMode);
  history_->setIconSize(
      QSize(image::Interferogram::kThumbnailWidth, image::Interferogram::kThumbnailHeight));
  history_->setWordWrap(true);
  history_->setMovement(QListView::Static);
  history_->setResizeMode(QListView::Adjust);
  p->layout()->addWidget(history_);
  connect(history_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int row = history_->row(item);
    Forward([row](app::AnalysisSession& s) { s.interferogram().SelectHistory(row); });
  });
  Button(1315, "Clear", p);
  magnifier_ = new QLabel(p);
  magnifier_->setObjectName(Id(1481));
  magnifier_->setFixedSize(kMagnifierSize, kMagnifierSize);
  magnifier_->setFrameShape(QFrame::Box);
  p->layout()->addWidget(magnifier_);
}

void CPanels::BuildZernikeListPanel() {
  QWidget* p = NewPanel(app::Panel::kZernikeList, "Zernike list");
  zernikeList_ = new QListWidget(p);
  zernikeList_->setObjectName(Id(1319));
  zernikeList_->setSelectionMode(QAbstractItemView::MultiSelection);
  p->layout()->addWidget(zernikeList_);
  connect(zernikeList_, &QListWidget::itemSelectionChanged, this, [this] {
    if (syncing_) return;
    Forward([this](app::AnalysisSession& s) {
      for (int i = 0; i < zernikeList_->count(); ++i) {
        const bool on = zernikeList_->item(i)->isSelected();
        if (on != s.zernikes().sets().IsSelected(i)) s.zernikes().SetZernikeLineSelected(i, on);
      }
    });
  });
  Button(1320, "AVERAGE", p);
  Button(1321, "Delete", p);
  Button(1323, "Select All", p);
  Button(1324, "Select None", p);
  ArrowButtons(1252, 1251, p);
}

void CPanels::ArrowButtons(int previousId, int nextId, QWidget* p) {
  QHBoxLayout* arrows = Row(p);
  for (auto [id, arrow, name] : {std::tuple{previousId, Qt::LeftArrow, "previous"},
                                 std::tuple{nextId, Qt::RightArrow, "next"}}) {
    auto* b = new QToolButton(p);
    b->setObjectName(Id(id));
    b->setArrowType(arrow);
    b->setAccessibleName(name);
    Bind(b, id);
    arrows->addWidget(b);
  }
}

void CPanels::BuildWavefrontListPanel() {
  QWidget* p = NewPanel(app::Panel::kWavefrontList, "Wave Front list");
  wavefrontList_ = new QListWidget(p);
  wavefrontList_->setObjectName(Id(1334));
  wavefrontList_->setSelectionMode(QAbstractItemView::MultiSelection);
  p->layout()->addWidget(wavefrontList_);
  // The caret line is the current wavefront.
  connect(wavefrontList_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) Forward([row](app::AnalysisSession& s) { s.wavefronts().SelectWavefront(row); });
  });
  Button(1325, "Average", p);
  Button(1326, "Select All", p);
  Button(1250, "Select None", p);
  Button(1336, "Delete", p);
  ArrowButtons(1252, 1253, p);
}

void CPanels::BuildExcludedAreasPanel() {
  QWidget* p = NewPanel(app::Panel::kExcludedAreas, "WaveFront Excluded Areas");
  Text("WaveFront Excluded Areas", p);
  Check(1003, "Apply to Wavefront", p);
  Button(1507, "Previous", p);
  Button(1459, "Next", p);
  Button(1508, "Remove", p);
  Radio(1511, "Circle center then edge", p);
  Radio(1512, "Polygon", p);
  Button(1509, "End Current Area", p);
  Button(1514, "Cancel", p);
  Button(1515, "Load", p);
  Button(1516, "Save File", p);
  static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

// A new set of panels shares the column: the list panels (the interferogram history, the
// Zernike and wavefront lists) get the height they ask for, the long panels share the rest
// and scroll. Without this the column keeps the split of the previous set, and a list
// panel can open a few pixels high.
void CPanels::ShareDockHeights() {
  if (!window_->isVisible() || !window_->centralWidget()) return;
  const QDockWidget* lists[] = {dock(app::Panel::kInterferogram), dock(app::Panel::kZernikeList),
                                dock(app::Panel::kWavefrontList)};
  QList<QDockWidget*> shown;
  std::vector<std::pair<int, int>> wishes;  // (height wanted, index in `shown`)
  for (QDockWidget* d : docks_) {
    if (d->isHidden()) continue;
    const bool list = std::find(std::begin(lists), std::end(lists), d) != std::end(lists);
    wishes.emplace_back(list ? d->sizeHint().height() : std::numeric_limits<int>::max(),
                        static_cast<int>(shown.size()));
    shown.append(d);
  }
  if (shown.empty()) return;
  // The column as wide as its widest panel asks, as the window makes it for a single panel
  // (resizing the heights alone would keep the width of the previous set).
  int width = 0;
  for (const QDockWidget* d : shown)
    width = std::max(width, d->sizeHint().width());
  window_->resizeDocks({shown.front()}, {width}, Qt::Horizontal);
  if (shown.size() < 2) return;
  std::sort(wishes.begin(), wishes.end());
  // The column is as high as the view beside it.
  int left = window_->centralWidget()->height();
  QList<int> heights(shown.size());
  for (size_t k = 0; k < wishes.size(); ++k) {
    const int h = std::min(wishes[k].first, left / static_cast<int>(wishes.size() - k));
    heights[wishes[k].second] = h;
    left -= h;
  }
  heights[wishes.back().second] += left;
  window_->resizeDocks(shown, heights, Qt::Vertical);
}

// ---- Reading the session ---------------------------------------------------------------------

void CPanels::Sync() {
  const bool wasSyncing = syncing_;
  syncing_ = true;
  const app::PanelLayout& layout = session_.presentation().panels();
  bool docksChanged = false;
  for (int i = 0; i < static_cast<int>(app::Panel::kCount); ++i) {
    const bool on = layout.IsShown(static_cast<app::Panel>(i));
    if (docks_[i]->isHidden() == on) {
      docks_[i]->setVisible(on);
      docksChanged = true;
    }
  }
  colourScale_->setVisible(layout.colourScaleGroupShown);
  colourScale_->setTitle(Q(layout.colourScaleGroupTitle));
  scaleOffset_->setVisible(layout.scaleOffsetGroupShown);
  defocus_->setVisible(layout.defocusGroupShown);
  smoothing_->setVisible(layout.smoothingGroupShown);
  ignoreEdge_->setVisible(layout.ignoreEdgeGroupShown);
  vortexDebug_->setVisible(session_.fourier().vortexDebugShown());
  for (QAbstractButton* b : fftWavefrontButtons_)
    b->setVisible(layout.fftWavefrontShown);
  // Once the window has laid out the new set.
  if (docksChanged) QTimer::singleShot(0, this, &CPanels::ShareDockHeights);

  for (const Binding& b : bindings_) {
    b.button->setEnabled(catalogue_.IsEnabled(b.id, session_));
    if (b.button->isCheckable()) b.button->setChecked(catalogue_.IsChecked(b.id, session_));
  }
  for (auto [box, which] : vortexBoxes_)
    box->setChecked(
        session_.fourier().VortexDebugBoxChecked(static_cast<fourier::VortexDebugBox>(which)));
  if (orientation_->value() != session_.fourier().smoothOrientationSlider())
    orientation_->setValue(session_.fourier().smoothOrientationSlider());
  if (lowPassSpin_->value() != session_.wavefronts().lowPassSpinPosition())
    lowPassSpin_->setValue(session_.wavefronts().lowPassSpinPosition());

  SyncTexts();
  SyncLists();
  SyncHistory();
  syncing_ = wasSyncing;
}

void CPanels::SyncTexts() {
  SetTextIfChanged(scaleEdit_, Q(session_.surface().colourScale().scaleText()));
  SetTextIfChanged(lowPassEdit_, Q(session_.wavefronts().lowPassText()));
  SetTextIfChanged(edgeOutsideEdit_, Q(session_.wavefronts().edgeIgnoreOutsideText()));
  SetTextIfChanged(edgeCenterEdit_, Q(session_.wavefronts().edgeIgnoreCenterText()));
  SetTextIfChanged(spikeMaskEdit_, Q(session_.fourier().SpikeMaskText()));
  SetTextIfChanged(unwrapErrorsEdit_, QString::number(session_.fourier().unwrapErrors()));
  SetLabelIfChanged(outlineText_, Q(session_.interferogram().OutlinePanelText()));
  const QString resize = Q(session_.options().ResizeButtonText());
  if (resizeButton_->text() != resize) resizeButton_->setText(resize);
  const QString filter = Q(session_.interferogram().filter().buttonCaption());
  for (QAbstractButton* b : filterButtons_)
    if (b->text() != filter) b->setText(filter);
}

void CPanels::SyncLists() {
  // The Zernike list box: the set names in list order, with the list's selection.
  const auto& sets = session_.zernikes().sets();
  bool same = zernikeList_->count() == static_cast<int>(sets.Size());
  for (int i = 0; same && i < zernikeList_->count(); ++i)
    same = zernikeList_->item(i)->text() == Q(sets.At(i).name);
  if (!same) {
    zernikeList_->clear();
    for (const optics::ZernikeSet& set : sets.Sets())
      zernikeList_->addItem(Q(set.name));
  }
  for (int i = 0; i < zernikeList_->count(); ++i)
    zernikeList_->item(i)->setSelected(sets.IsSelected(i));

  // The wavefront list box: one line per entry, the caret on the current entry.
  const wavefront::WavefrontList& list = session_.wavefronts().list();
  const std::vector<std::string>& lines = list.Lines();
  same = wavefrontList_->count() == static_cast<int>(lines.size());
  for (int i = 0; same && i < wavefrontList_->count(); ++i)
    same = wavefrontList_->item(i)->text() == Q(lines[i]);
  if (!same) {
    wavefrontList_->clear();
    for (const std::string& line : lines)
      wavefrontList_->addItem(Q(line));
  }
  const std::vector<bool>& selected = list.Selection();
  for (int i = 0; i < wavefrontList_->count(); ++i)
    wavefrontList_->item(i)->setSelected(i < static_cast<int>(selected.size()) && selected[i]);
  if (!list.Empty() && wavefrontList_->currentRow() != list.CurrentIndex())
    wavefrontList_->setCurrentRow(list.CurrentIndex(), QItemSelectionModel::NoUpdate);
}

void CPanels::SyncHistory() {
  const std::vector<image::HistoryEntry>& entries = session_.interferogram().igram().History();
  bool same = history_->count() == static_cast<int>(entries.size());
  for (int i = 0; same && i < history_->count(); ++i)
    same = history_->item(i)->text() == Q(entries[i].caption) &&
           history_->item(i)->data(Qt::UserRole).value<const void*>() ==
               static_cast<const void*>(entries[i].thumbnail.pixels.data());
  if (same) return;
  history_->clear();
  for (const image::HistoryEntry& e : entries) {
    const raster::ArgbImage& t = e.thumbnail;
    const QPixmap icon = QPixmap::fromImage(ToQImage(t));
    auto* item = new QListWidgetItem(QIcon(icon), Q(e.caption), history_);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<const void*>(t.pixels.data())));
  }
}

// ---- Loupe ---------------------------------------------------------------------------------

void CPanels::MagnifierTick(QWidget* view) {
  if (!view) return;
  const QPoint cursor = QCursor::pos();
  QWidget* under = QApplication::widgetAt(cursor);
  if (!under || (under != view && !view->isAncestorOf(under))) return;
  QScreen* screen = QGuiApplication::screenAt(cursor);
  if (!screen) return;
  const QPoint origin = cursor - screen->geometry().topLeft();
  const int half = kMagnifierSource / 2;
  const QPixmap shot = screen->grabWindow(0, origin.x() - half, origin.y() - half, kMagnifierSource,
                                          kMagnifierSource);
  if (shot.isNull()) return;
  magnifier_->setPixmap(
      QPixmap::fromImage(MagnifierPicture(shot.toImage(), magnifier_->contentsRect().size())));
}

}  // namespace qm::ui
