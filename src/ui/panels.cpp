/*
 * Builds twelve docked panels and keeps them in step with the analysis session. A click on a bound
 * button hands its command id to the window's callback, while steps, typed text and list choices
 * go through Send or Forward to the session; both routes count on Sync running afterwards. Sync
 * copies visibility, enabled states, check marks, texts and lists back into the widgets, with
 * syncing_ set so that the signals this causes are not taken for user input. All panels have to be
 * built before the first Sync, which dereferences their widgets. The loupe is separate: each tick
 * grabs the screen around the cursor and draws it enlarged.
 */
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

// The decimal command id serves as object name. Some ids occur on several panels, such as "Center
// Ellipse" on the ellipse and sidelobe panels, so a search by name has to start from the right
// dock to find a particular button.
QString Id(int id) {
  return QString::number(id);
}

//! A static text of a panel; wrapped so the long instructions fit the panel's width.
QLabel* Text(const QString& text, QWidget* parent, int id = 0) {
  // The parent must already have a layout, because the label is added to it unconditionally. An id
  // of 0 means the text gets no object name.
  auto* l = new QLabel(text, parent);
  l->setWordWrap(true);
  if (id) l->setObjectName(Id(id));
  parent->layout()->addWidget(l);
  return l;
}

//! A row of controls, added to `parent`'s vertical layout: the controls made with the row as
//! their parent line up from the left.
QWidget* Row(QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* l = new QHBoxLayout(row);
  // Without this the row's own margins would add to those of the panel and indent its controls
  // against the ones above and below.
  l->setContentsMargins(0, 0, 0, 0);
  parent->layout()->addWidget(row);
  return row;
}

//! A static text on one line, added to `parent`'s layout, with its identifier when it has one.
QLabel* Label(const QString& text, QWidget* parent, int id = 0) {
  auto* l = new QLabel(text, parent);
  if (id) l->setObjectName(Id(id));
  parent->layout()->addWidget(l);
  return l;
}

//! A box with a vertical layout, added to `parent`.
QGroupBox* Box(int id, const QString& title, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  if (id) box->setObjectName(Id(id));
  // Constructing the layout with the box as parent installs it, so the helpers that add a control
  // to `parent->layout()` work on the box at once.
  new QVBoxLayout(box);
  parent->layout()->addWidget(box);
  return box;
}

//! A plain group of controls without a frame, added to `parent`.
QWidget* Group(QWidget* parent) {
  // Putting controls into one plain widget lets Sync show or hide them together with a single
  // setVisible.
  auto* w = new QWidget(parent);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  parent->layout()->addWidget(w);
  return w;
}

// A null edit is ignored. setText does not emit textEdited, so writing the session's text here
// does not send it back as typed input.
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
  // Has to follow setRange, because a spin box clamps its value to the current range: a start
  // value of 100 would become 99 under Qt's default range of 0 to 99.
  setValue(position);
  // Typing a number would change the value without passing through stepBy, and no `stepped` signal
  // would tell the session. The arrows still work.
  lineEdit()->setReadOnly(true);
  setFixedWidth(44);
}

// Emits the signed step that was requested, not the distance moved. With `reversed` set, stepBy(1)
// at 5 moves to 4 and emits -1; at the lower limit 0 the value stays put but -1 is still emitted.
// Commands can therefore count steps beyond the range of the spin box. setValue does not come
// through here, so Sync causes no step.
void CUpDown::stepBy(int steps) {
  QSpinBox::stepBy(reversed_ ? -steps : steps);
  emit stepped(reversed_ ? -steps : steps);
}

// ---- Loupe -----------------------------------------------------------------------------

QImage MagnifierPicture(const QImage& source, QSize area) {
  // Scales the source to the area by picking the nearest lower source pixel, then draws a white
  // cross over it. The white fill also supplies the one-pixel borders at the left and right.
  QImage out(area, QImage::Format_RGB32);
  out.fill(Qt::white);
  const int w = area.width() - 2;  // one pixel less at the left and at the right
  const int h = area.height();
  // An area without room for a picture column or row comes back without picture or cross.
  if (w <= 0 || h <= 0) return out;
  if (!source.isNull()) {
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
      // Integer division keeps the index inside the source, since y is below h. Columns work
      // alike: for an area 100 wide, w is 98, and with a source 49 wide the last x, 97, reads
      // column 97 * 49 / 98 = 48.
      const int sy = y * src.height() / h;
      for (int x = 0; x < w; ++x)
        out.setPixel(x + 1, y, src.pixel(x * src.width() / w, sy));
    }
  }
  const QRgb white = qRgb(255, 255, 255);
  const int cx = w / 2;
  // The horizontal line lies two pixels above the middle: row 48 for a height of 100. For heights
  // below 4 this is negative, and the test before the drawing loop leaves the line out.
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
  // The docks stack in the right-hand column in the order they are added, so the order of these
  // calls is the order from top to bottom.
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
  // Replaces the placeholder texts given while building and hides the panels that the current
  // layout does not show.
  Sync();
}

CPanels::~CPanels() = default;

// Creates the dock for one panel, files it in docks_ under the panel's enum value and returns the
// body that the caller fills. The body already has a vertical layout, which the control helpers
// and the closing addStretch calls depend on.
QWidget* CPanels::NewPanel(app::Panel p, const QString& title) {
  const int index = static_cast<int>(p);
  auto* dock = new QDockWidget(title, window_);
  dock->setObjectName(Id(kResource[index]));
  // The panels come and go with the panel sets, never by the user's hand.
  dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  dock->setAllowedAreas(Qt::RightDockWidgetArea);
  // A long panel scrolls rather than making the window taller than the screen.
  auto* scroll = new QScrollArea(dock);
  // Makes the body follow the width of the scroll area. As the horizontal scroll bar is switched
  // off, this is what lets long texts wrap instead of running out of reach.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget(scroll);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(3);
  // The body needs its layout before this call: a scroll area does not show a widget whose layout
  // is set later. Controls may still be added to that layout afterwards.
  scroll->setWidget(body);
  dock->setWidget(scroll);
  window_->addDockWidget(Qt::RightDockWidgetArea, dock);
  docks_[index] = dock;
  return body;
}

// Records the button so that Sync can set its enabled state and check mark, and runs the command
// on a click. Several buttons may share an id and then stay in step. Unlike Forward, this route
// does not refresh the panels itself; the callback has to bring about a Sync.
void CPanels::Bind(QAbstractButton* b, int id) {
  bindings_.push_back({b, id});
  // `clicked` is not emitted by setChecked, so the check marks that Sync writes do not run
  // commands.
  connect(b, &QAbstractButton::clicked, this, [this, id] {
    if (!syncing_) runCommand_(id);
  });
}

// A parent without a layout is accepted here; the button is then created but left for the caller
// to place.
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

// With exclusivity off, a click on a radio button that is already checked unchecks it on screen.
// The Sync after the command puts the mark back to what the catalogue reports, so the catalogue
// must report one choice of each set as checked.
QAbstractButton* CPanels::Radio(int id, const QString& text, QWidget* parent) {
  auto* b = new QRadioButton(text, parent);
  b->setObjectName(Id(id));
  // The check marks come from the catalogue's rules, not from the toolkit's exclusivity.
  b->setAutoExclusive(false);
  Bind(b, id);
  if (parent->layout()) parent->layout()->addWidget(b);
  return b;
}

// Connects nothing and records no binding: a caller that accepts typing has to connect textEdited,
// and Sync does not manage the enabled state.
QLineEdit* CPanels::Edit(int id, const QString& text, QWidget* parent, bool readOnly) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(Id(id));
  e->setReadOnly(readOnly);
  if (parent->layout()) parent->layout()->addWidget(e);
  return e;
}

// `onStep` receives the signed step from CUpDown, not the new position. A null function leaves the
// control without any effect on the session.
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

// For commands that need more than their id: a step, a text or a list line. It calls the catalogue
// directly instead of runCommand_, which takes just the id.
void CPanels::Send(int id, const app::ControlInput& input) {
  Forward([this, id, input](app::AnalysisSession& s) { catalogue_.Run(id, s, input); });
}

// Applies one change to the session and has the panels re-read it. Changes that arrive while Sync
// is writing are dropped; otherwise selecting list lines or moving the slider from Sync would run
// commands and start another refresh.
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
  Radio(app::cmd::ZernikeBased, "Zernike Based", p);
  // Kept in a list of its own because Sync shows or hides it by the layout. The button of the same
  // name on the simulation panel is not in the list and stays visible there.
  fftWavefrontButtons_.push_back(Radio(app::cmd::FftWavefront, "FFT WaveFront", p));
  Radio(app::cmd::Show3D, "3D", p);
  Radio(app::cmd::Contour, "CONTOUR", p);
  Radio(app::cmd::Profile, "Profile", p);
  Radio(app::cmd::Report, "Report", p);
  Check(app::cmd::AllSurfacesAndContours, "All  3D/Contours", p);
  Check(app::cmd::GreyLimit3D, "3D Grey Limit", p);

  colourScale_ = Box(app::cmd::ColourScaleGroup, "Color Scale", p);
  Check(app::cmd::AutoScale, "Auto", colourScale_);
  {
    QWidget* row = Row(colourScale_);
    // Read-only: the steps of the spin box beside it go to the session, and SyncTexts brings back
    // the resulting text. "Auto" stands here until the first Sync.
    scaleEdit_ = Edit(app::cmd::ColourScaleEdit, "Auto", row, true);
    // The limits 100 and 0 are put in order by CUpDown, giving 0 to 100, and `reversed` turns the
    // direction: an upward step sends the value -1 to the command.
    UpDown(app::cmd::ColourScaleSpin, 100, 0, 0, true, row,
           [this](int d) { Send(app::cmd::ColourScaleSpin, app::ControlInput::Value(d)); });
    Text("Scale in Waves", colourScale_);
  }

  // Label and spin box share a group so that the layout can hide both at once.
  scaleOffset_ = Group(p);
  {
    QWidget* row = Row(scaleOffset_);
    Label("Scale Offset", row, app::cmd::ScaleOffsetLabel);
    UpDown(app::cmd::ScaleOffsetSpin, 100, 0, 0, true, row,
           [this](int d) { Send(app::cmd::ScaleOffsetSpin, app::ControlInput::Value(d)); });
  }
  Radio(app::cmd::UnitsNm, "nm", p);
  Radio(app::cmd::UnitsWaves, "waves", p);
  Check(app::cmd::SurfaceMode, "Surface", p);

  // Profile options: they wait for the profile graph.
  Check(app::cmd::ProfileAll, "All", p);
  Check(app::cmd::Profile16, "16", p);
  Button(app::cmd::ClearKnifeProfiles, "clear knife profiles", p);

  defocus_ = Group(p);
  {
    QWidget* row = Row(defocus_);
    Label("Defocus:", row, app::cmd::DefocusLabel);
    // The added defocus belongs to the profile graph, which the program does not draw yet.
    Dead(UpDown(app::cmd::DefocusSpin, -30, 30, 0, false, row, nullptr));
    defocusText_ = Label(QString(), row, app::cmd::DefocusText);
    QWidget* units = Row(defocus_);
    Label("Waves", units);
    Label("mm", units);
  }

  smoothing_ = Box(app::cmd::SmoothingGroup, "FFT Wavefront Smoothing", p);
  Button(app::cmd::ZernikeSmoothing, "Zernike Smoothing", smoothing_);
  {
    QGroupBox* lowPass = Box(app::cmd::LowPassGroup, "Low Pass Filter", smoothing_);
    QWidget* row = Row(lowPass);
    lowPassEdit_ = Edit(app::cmd::LowPassEdit, "off", row);
    // Sends the whole text after each keystroke. The refresh that follows leaves the edit alone as
    // long as the session reports the same text, so the caret stays where it is.
    connect(lowPassEdit_, &QLineEdit::textEdited, this, [this](const QString& t) {
      Send(app::cmd::LowPassEdit, app::ControlInput::Text(t.toStdString()));
    });
    // Starts at the position the constructor has already given the session, so the first Sync
    // finds the two equal. This spin box is not reversed: up sends +1.
    lowPassSpin_ =
        UpDown(app::cmd::LowPassSpin, 0, 100, kLowPassStartPosition, false, row,
               [this](int d) { Send(app::cmd::LowPassSpin, app::ControlInput::Value(d)); });
    Button(app::cmd::ApplyLowPass, "apply", lowPass);
  }

  ignoreEdge_ = Box(app::cmd::IgnoreEdgeGroup, "Ignore Edge", p);
  {
    // Builds one line of label, read-only edit and spin box, and returns the edit for SyncTexts to
    // fill. The step handler copies spinId because it outlives this call.
    auto edgeRow = [this](int labelId, const char* text, int editId, int spinId) {
      QWidget* row = Row(ignoreEdge_);
      Label(text, row, labelId);
      QLineEdit* e = Edit(editId, QString(), row, true);
      UpDown(spinId, 100, 0, 0, true, row,
             [this, spinId](int d) { Send(spinId, app::ControlInput::Value(d)); });
      return e;
    };
    edgeOutsideEdit_ = edgeRow(app::cmd::EdgeOutsideLabel, "Outside", app::cmd::EdgeOutsideEdit,
                               app::cmd::EdgeOutsideSpin);
    edgeCenterEdit_ = edgeRow(app::cmd::EdgeCenterLabel, "Center", app::cmd::EdgeCenterEdit,
                              app::cmd::EdgeCenterSpin);
  }
  // The stretch takes up spare height at the bottom, which keeps the controls together at the top
  // of a tall dock. The cast holds because NewPanel installs a QVBoxLayout.
  static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void CPanels::BuildEllipsePanel() {
  QWidget* p = NewPanel(app::Panel::kEllipse, "Edit Ellipse");
  Text("Edit Ellipse", p);
  Radio(app::cmd::OutsideEllipse, "Outside Ellipse", p);
  Radio(app::cmd::Obstructions, "Obstructions", p);
  Button(app::cmd::SetEllipsePoints, "Set Ellipse points", p);
  Button(app::cmd::EraseEllipse, "Erase Ellipse", p);
  Button(app::cmd::CenterAndEdge, "Center and edge", p);
  Button(app::cmd::EdgeAndEdge, "Edge and Edge", p);
  Button(app::cmd::CenterEllipse, "Center Ellipse", p);
  Check(app::cmd::Rulers, "Rulers", p);
  Button(app::cmd::SwitchSidelobes, "Switch Sidelobes", p);
  // The fringe panel has a second button for the same command. Both are collected so that
  // SyncTexts can give them the same caption when the filter choice changes.
  filterButtons_.push_back(Button(app::cmd::Filter, image::FilterChoice::kInitialCaption, p));
  Button(app::cmd::DoFringes, "Do Fringes", p);
  Text("Arrow keys will shift the ellipse.\n\n.  shift -,+ keys will reduce/enlarge the ellipse.",
       p);
  // Created empty; SyncTexts fills it with the outline description from the interferogram.
  outlineText_ = Text(QString(), p, app::cmd::OutlineText);
  static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void CPanels::BuildFringePanel() {
  QWidget* p = NewPanel(app::Panel::kFringe, "Edit Fringes");
  Text("Edit Fringes", p);
  filterButtons_.push_back(Button(app::cmd::Filter, image::FilterChoice::kInitialCaption, p));
  Button(app::cmd::DeleteAllFringes, "Delete All Fringes", p);
  Button(app::cmd::Fringes, "FRINGES", p);
  Button(app::cmd::IncrementFringeOrder, "Increment Fringe", p);
  Button(app::cmd::DecrementFringeOrder, "Decrement Fringe", p);
  Button(app::cmd::EraseFringe, "ERASE_FRINGE", p);
  // These three are independent for the toolkit; which one carries the mark is decided by the
  // catalogue at each Sync.
  Radio(app::cmd::DarkFringes, "Dark", p);
  Radio(app::cmd::LightFringes, "Light", p);
  Radio(app::cmd::BothFringes, "Both", p);
  Button(app::cmd::UndoFringe, "Undo Fringe", p);
  Button(app::cmd::RedoFringe, "Redo Fringe", p);
  Button(app::cmd::InsertFringeBeforeCurrent, "Insert before current fringe", p);
  Button(app::cmd::DeleteCurrentFringe, "Delete Current Fringe", p);
  Button(app::cmd::TraceOrOptimiseFringe, "Auto TRACE/ Optomize", p);
  Button(app::cmd::SearchForFringes, "Search for Fringes", p);
  Button(app::cmd::CalculateZernikes, "Calculate Zernikes", p);
  Button(app::cmd::EditEllipse, "Edit Elipse", p);
  static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void CPanels::BuildFftPanel() {
  QWidget* p = NewPanel(app::Panel::kFft, "FFT");
  Text("1. Outline Mirror with at least 5 points or select center and edge or edge and edge", p,
       app::cmd::FftOutlineHint);
  // The caption depends on the options, so the button is kept and SyncTexts renames it when they
  // change.
  resizeButton_ =
      Button(app::cmd::CenterAndResizeImage, Q(session_.options().ResizeButtonText()), p);
  Button(app::cmd::Fft, "2.    FFT", p);
  Text(
      "Adjust dark blue circle until it  almost touches the sidelobes.  This helps remove  noie "
      "from the background.",
      p);
  {
    QWidget* row = Row(p);
    spikeMaskEdit_ = Edit(app::cmd::SpikeMaskEdit, QString(), row, true);
    UpDown(app::cmd::SpikeMaskSpin, 100, 0, 0, true, row,
           [this](int d) { Send(app::cmd::SpikeMaskSpin, app::ControlInput::Value(d)); });
    Label("Central Spike Mask", row);
  }
  Button(app::cmd::ManualSidelobeSelection, "Switch to Manual Sidelobe Selection", p);
  Button(app::cmd::ComputeVortexSurface, "3. Compute Surface", p);
  Button(app::cmd::InvertWavefront, "Invert wavefront", p);
  {
    QWidget* row = Row(p);
    Label("Possible unwrap errors", row);
    unwrapErrorsEdit_ = Edit(app::cmd::UnwrapErrorsEdit, "0", row, true);
    Button(app::cmd::ViewUnwrapErrors, "View", row);
  }

  vortexDebug_ = Box(app::cmd::VortexDebugGroup, "Vortex Debug", p);
  // The boxes' captions, actions and check marks are the catalogue's.
  for (int id :
       {app::cmd::VortexIm, app::cmd::VortexIm2, app::cmd::VortexFdom, app::cmd::VortexFdom2,
        app::cmd::VortexOrient, app::cmd::VortexFdom3, app::cmd::VortexWrapped}) {
    // An id the catalogue does not know gives an empty caption instead of a null dereference.
    const app::Command* command = catalogue_.Find(id);
    auto* c = new QCheckBox(command ? Q(command->text) : QString(), vortexDebug_);
    c->setObjectName(Id(id));
    vortexDebug_->layout()->addWidget(c);
    // `toggled` also fires when Sync sets the mark, unlike `clicked`; the syncing_ test in Forward
    // is what stops those from being sent.
    connect(c, &QCheckBox::toggled, this,
            [this, id](bool on) { Send(id, app::ControlInput::Value(on)); });
    // Kept apart from bindings_, so Sync updates the check marks of these boxes but leaves their
    // enabled state alone.
    vortexBoxes_.push_back({c, id});
  }
  orientation_ = new QSlider(Qt::Horizontal, vortexDebug_);
  orientation_->setObjectName(Id(app::cmd::SmoothOrientationSlider));
  // The range comes before the value, since a slider clamps to its current range and its default
  // ends at 99.
  orientation_->setRange(1, 100);
  orientation_->setPageStep(25);
  orientation_->setTickInterval(25);
  orientation_->setTickPosition(QSlider::TicksBelow);
  // Set before valueChanged is connected, so building the panel does not send the session its own
  // value.
  orientation_->setValue(session_.fourier().smoothOrientationSlider());
  vortexDebug_->layout()->addWidget(orientation_);
  connect(orientation_, &QSlider::valueChanged, this,
          [this](int v) { Send(app::cmd::SmoothOrientationSlider, app::ControlInput::Value(v)); });
  Text("Smooth Orientation", vortexDebug_, app::cmd::SmoothOrientationLabel);
  static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void CPanels::BuildSidelobePanel() {
  QWidget* p = NewPanel(app::Panel::kSidelobe, "Manual Sidelobe selection");
  // An id of 0 leaves the box without an object name. The same holds for the other boxes created
  // with 0.
  QGroupBox* box = Box(0, "Manual Sidelobe selection", p);
  Text(
      "Select Side lobe by clicking on one and then press Center ellipse.  You may have to press "
      "erase ellipse first.",
      box, app::cmd::SidelobeHint);
  // The ellipse buttons repeat commands of the "Edit Ellipse" panel. Each copy is bound by itself,
  // so both are enabled and disabled by the same catalogue rule.
  Button(app::cmd::CenterEllipse, "Center Ellipse", box);
  Button(app::cmd::EraseEllipse, "Erase Ellipse", box);
  Button(app::cmd::CenterAndEdge, "Center and edge", box);
  Button(app::cmd::EdgeAndEdge, "Edge and Edge", box);
  Button(app::cmd::SwitchSidelobes, "Switch Sidelobes", box);
  Radio(app::cmd::CircleSidelobeFilter, "Circle", box);
  Radio(app::cmd::HalfPlaneSidelobeFilter, "Half Plane", box);
  Button(app::cmd::ComputeSidelobeSurface, "Compute Surface", box);
  Button(app::cmd::LeaveManualSidelobes, "X", box);
  Text(
      "Use Half Plane selector if possible.  Halfplane is more accurate at the edge than Circle "
      "but creates more small surface noise.",
      box);
  Button(app::cmd::InvertWavefront, "Invert wavefront", box);
  static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void CPanels::BuildSimulationPanel() {
  QWidget* p = NewPanel(app::Panel::kSimulation, "Simulations");
  QGroupBox* source = Box(0, "Simulation Source", p);
  Radio(app::cmd::ZernikeBased, "Zernike Based", source);
  // Not added to fftWavefrontButtons_, so the layout's switch for the surface panel does not hide
  // it here.
  Radio(app::cmd::FftWavefront, "FFT WaveFront", source);
  Button(app::cmd::Foucault, "Foucault", p);
  Button(app::cmd::Ronchi, "Ronchi", p);
  Check(app::cmd::KnifeMask, "Mask", p);
  Check(app::cmd::UseObstructionMask, "Obs", p);
  Button(app::cmd::StarTest, "Star Test\nPSF\nMTF", p);
  Button(app::cmd::Psf3D, "3D PSF", p);
  Check(app::cmd::SimulationNullSpherical, "Null Spherical", p);
  Button(app::cmd::SimulatedIgram, "Simulated Igram", p);
  static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void CPanels::BuildStarTestPanel() {
  QWidget* p = NewPanel(app::Panel::kStarTest, "Star Test");
  // The star test itself is not part of the program yet: its values are shown, not used.
  auto field = [this, p](const char* label, int id, const char* value) {
    QWidget* row = Row(p);
    Label(label, row);
    Dead(Edit(id, value, row));
  };
  field("Defocus in Waves", app::cmd::StarTestDefocus, "10.0");
  field("Focused enlargment:", app::cmd::FocusedEnlargement, "10");
  field("Gama", app::cmd::StarTestGamma, "2.");
  Button(app::cmd::UseImageObstructionMask, "Load Obstruction File", p);
  // Shares its command with "Obs" on the simulation panel; after either is clicked, Sync gives
  // both the same mark.
  Check(app::cmd::UseObstructionMask, "Use Obstruction File", p);
  Button(app::cmd::StarTestApply, "Apply", p);
  Button(app::cmd::StarTestExit, "Exit", p);
  static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void CPanels::BuildKnifePanel() {
  QWidget* p = NewPanel(app::Panel::kKnife, "knife/grid");
  // The Foucault and Ronchi simulations are not part of the program yet: the controls show
  // their start values and are disabled. "Exit" and "Mask" share the catalogue's commands.
  auto dead = [](QAbstractButton* b) {
    // These controls are made by hand rather than with Button, Check or Radio because those record
    // a binding, and Sync would then set the enabled state from the catalogue and could switch the
    // control on again.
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
    // The radio buttons placed directly on the panel have one parent, so automatic exclusivity
    // would treat the conic choices and the 1X to 3X choices as a single group.
    b->setAutoExclusive(false);
    parent->layout()->addWidget(b);
    return dead(b);
  };
  auto labelled = [this, p](const char* label, int id, const char* value) {
    QWidget* row = Row(p);
    // A null label gives a row with just the edit, as for the conic constant.
    if (label) Label(label, row);
    return Dead(Edit(id, value, row));
  };
  button(app::cmd::KnifeApply, "Apply");
  // Bound, unlike its neighbours: it carries the same command as "Exit" on the star test panel and
  // follows the catalogue. "Mask" below is bound as well.
  Button(app::cmd::StarTestExit, "Exit", p);
  check(app::cmd::UseCalculatedConic, "Use calculated Conic (Z8 based)", p, true)->setChecked(true);
  check(app::cmd::UseConicConstant, "Use Conic constant", p, true);
  labelled(nullptr, app::cmd::ConicConstant, "");
  check(app::cmd::MovingSource, "Moving source", p);
  Check(app::cmd::KnifeMask, "Mask", p);
  labelled("Zones:", app::cmd::KnifeZones, "4");
  check(app::cmd::KnifeNullSpherical, "Null Spherical", p);

  QGroupBox* grid = Box(0, "Ronchi Grid spacing", p);
  check(app::cmd::RonchiLpi, "LPI", grid, true)->setChecked(true);
  check(app::cmd::RonchiLpmm, "LPmm", grid, true);
  Dead(Edit(app::cmd::RonchiSpacing, "100", grid));
  // Same identifier as "Apply to Wavefront" of the excluded-areas panel: not bound to it.
  check(app::cmd::WhiteCenter, "White center", p);
  for (auto [id, text] : std::initializer_list<std::pair<int, const char*>>{
           {app::cmd::Enlarge1X, "1X"}, {app::cmd::Enlarge2X, "2X"}, {app::cmd::Enlarge3X, "3X"}})
    check(id, text, p, true);

  // The static texts of the position box carry their identifiers too.
  QGroupBox* position = Box(0, "Knife/Grid Position", p);
  Label("Offset From ROC", position, app::cmd::OffsetFromRocLabel);
  Dead(UpDown(app::cmd::OffsetFromRocSpin, 100, 0, 0, true, position, nullptr));
  Dead(Edit(app::cmd::OffsetFromRocEdit, "0", position));
  Dead(UpDown(app::cmd::OffsetFromRocFineSpin, 100, 0, 0, true, position, nullptr));
  check(app::cmd::KnifeMillimetres, "mm", position);
  Label("Lateral position", position, app::cmd::LateralPositionLabel);
  Dead(UpDown(app::cmd::LateralPositionSpin, 100, 0, 0, true, position, nullptr));
  Dead(Edit(app::cmd::LateralPositionEdit, "0", position));
  check(app::cmd::KnifeOnLeft, "Knife on Left", position, true);
  check(app::cmd::KnifeOnRight, "Knife on Right", position, true);
  Label("Slit width", position, app::cmd::SlitWidthLabel);
  Label("0.006", position, app::cmd::SlitWidthText);  // the slit width in inches or millimetres
  Dead(UpDown(app::cmd::SlitWidthSpin, 100, 0, 0, true, position, nullptr));
  check(app::cmd::KnifeMetricRuler, "Metric Ruler", p);
  check(app::cmd::KnifeInchRuler, "Inch Ruler", p);
  check(app::cmd::ShowNull, "Show Null", p);
  button(app::cmd::MultipleImages, "Multiple images");  // opens the scan dialog
  labelled("Gama:", app::cmd::KnifeGamma, ".7");
  static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void CPanels::BuildInterferogramPanel() {
  QWidget* p = NewPanel(app::Panel::kInterferogram, "Interferogram");
  history_ = new QListWidget(p);
  history_->setObjectName(Id(app::cmd::HistoryList));
  history_->setViewMode(QListView::IconMode);
  history_->setIconSize(
      QSize(image::Interferogram::kThumbnailWidth, image::Interferogram::kThumbnailHeight));
  history_->setWordWrap(true);
  history_->setMovement(QListView::Static);
  history_->setResizeMode(QListView::Adjust);
  p->layout()->addWidget(history_);
  // itemClicked comes from the mouse alone, so rebuilding the list in SyncHistory cannot trigger
  // it. The row is looked up at the time of the click, because items move when the list is
  // rebuilt.
  connect(history_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int row = history_->row(item);
    Send(app::cmd::HistoryList, app::ControlInput::Line(row, true));
  });
  Button(app::cmd::ClearHistory, "Clear", p);
  magnifier_ = new QLabel(p);
  magnifier_->setObjectName(Id(app::cmd::Magnifier));
  // The fixed size keeps the loupe from shrinking or growing with the dock; the list above takes
  // the remaining height.
  magnifier_->setFixedSize(kMagnifierSize, kMagnifierSize);
  magnifier_->setFrameShape(QFrame::Box);
  p->layout()->addWidget(magnifier_);
}

void CPanels::BuildZernikeListPanel() {
  QWidget* p = NewPanel(app::Panel::kZernikeList, "Zernike list");
  zernikeList_ = new QListWidget(p);
  zernikeList_->setObjectName(Id(app::cmd::ZernikeList));
  // In this mode each click toggles one line and leaves the others selected, as averaging or
  // deleting several sets requires.
  zernikeList_->setSelectionMode(QAbstractItemView::MultiSelection);
  p->layout()->addWidget(zernikeList_);
  connect(zernikeList_, &QListWidget::itemSelectionChanged, this, [this] {
    if (syncing_) return;
    // The signal does not say which lines changed, so each line is compared with the session and a
    // command runs just for the differences. If the session has set 0 selected and the list shows
    // 0 and 2, one command selects 2. Doing all of this in one Forward gives a single refresh at
    // the end, not one in the middle of the loop that would reset lines not yet handled.
    Forward([this](app::AnalysisSession& s) {
      for (int i = 0; i < zernikeList_->count(); ++i) {
        const bool on = zernikeList_->item(i)->isSelected();
        if (on != s.zernikes().sets().IsSelected(i))
          catalogue_.Run(app::cmd::ZernikeList, s, app::ControlInput::Line(i, on));
      }
    });
  });
  Button(app::cmd::AverageZernikeSets, "AVERAGE", p);
  Button(app::cmd::DeleteZernikeSets, "Delete", p);
  Button(app::cmd::SelectAllZernikeSets, "Select All", p);
  Button(app::cmd::SelectNoZernikeSets, "Select None", p);
  // Both list panels use the same command for the left arrow, but each has its own for the right.
  ArrowButtons(app::cmd::PreviousListEntry, app::cmd::NextZernikeSet, p);
}

void CPanels::ArrowButtons(int previousId, int nextId, QWidget* p) {
  QWidget* arrows = Row(p);
  for (auto [id, arrow, name] : {std::tuple{previousId, Qt::LeftArrow, "previous"},
                                 std::tuple{nextId, Qt::RightArrow, "next"}}) {
    auto* b = new QToolButton(arrows);
    b->setObjectName(Id(id));
    b->setArrowType(arrow);
    // An arrow button has no text, so this name is what a screen reader can announce.
    b->setAccessibleName(name);
    // Bound directly because Button would create a push button; enabled state and clicks work the
    // same way.
    Bind(b, id);
    arrows->layout()->addWidget(b);
  }
}

void CPanels::BuildWavefrontListPanel() {
  QWidget* p = NewPanel(app::Panel::kWavefrontList, "Wave Front list");
  wavefrontList_ = new QListWidget(p);
  wavefrontList_->setObjectName(Id(app::cmd::WavefrontList));
  wavefrontList_->setSelectionMode(QAbstractItemView::MultiSelection);
  p->layout()->addWidget(wavefrontList_);
  // The caret line is the current wavefront.
  connect(wavefrontList_, &QListWidget::currentRowChanged, this, [this](int row) {
    // The row is -1 when no line is current, for example after the list is cleared, and there is
    // then no wavefront to choose.
    if (row >= 0) Send(app::cmd::WavefrontList, app::ControlInput::Line(row, true));
  });
  Button(app::cmd::AverageWavefronts, "Average", p);
  Button(app::cmd::SelectAllWavefronts, "Select All", p);
  Button(app::cmd::SelectNoWavefronts, "Select None", p);
  Button(app::cmd::DeleteWavefronts, "Delete", p);
  ArrowButtons(app::cmd::PreviousListEntry, app::cmd::NextWavefront, p);
}

void CPanels::BuildExcludedAreasPanel() {
  QWidget* p = NewPanel(app::Panel::kExcludedAreas, "WaveFront Excluded Areas");
  Text("WaveFront Excluded Areas", p);
  // All controls of this panel are bound, so their enabled states and check marks follow the
  // catalogue and need no code of their own in Sync.
  Check(app::cmd::ApplyRegionsToWavefront, "Apply to Wavefront", p);
  Button(app::cmd::PreviousRegion, "Previous", p);
  Button(app::cmd::NextRegion, "Next", p);
  Button(app::cmd::RemoveRegion, "Remove", p);
  Radio(app::cmd::CircleRegion, "Circle center then edge", p);
  Radio(app::cmd::PolygonRegion, "Polygon", p);
  Button(app::cmd::EndCurrentArea, "End Current Area", p);
  Button(app::cmd::CancelArea, "Cancel", p);
  Button(app::cmd::LoadRegions, "Load", p);
  Button(app::cmd::SaveRegions, "Save File", p);
  static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

// A new set of panels shares the column: the list panels (the interferogram history, the
// Zernike and wavefront lists) get the height they ask for, the long panels share the rest
// and scroll. Without this the column keeps the split of the previous set, and a list
// panel can open a few pixels high.
void CPanels::ShareDockHeights() {
  // Before the window is shown its sizes are not yet meaningful, and without a central widget
  // there is no height to divide.
  if (!window_->isVisible() || !window_->centralWidget()) return;
  const QDockWidget* lists[] = {dock(app::Panel::kInterferogram), dock(app::Panel::kZernikeList),
                                dock(app::Panel::kWavefrontList)};
  QList<QDockWidget*> shown;
  std::vector<std::pair<int, int>> wishes;  // (height wanted, index in `shown`)
  for (QDockWidget* d : docks_) {
    if (d->isHidden()) continue;
    const bool list = std::find(std::begin(lists), std::end(lists), d) != std::end(lists);
    // A long panel asks for the largest int, which sorts it behind the list panels and makes it
    // take whatever share is offered. The index leads back to its place in `shown` after sorting.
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
  // Docks in one column share their width, so resizing the first is enough.
  window_->resizeDocks({shown.front()}, {width}, Qt::Horizontal);
  if (shown.size() < 2) return;
  // Smallest wish first, so that what a modest panel leaves unused is still there to be divided
  // among those that want more.
  std::sort(wishes.begin(), wishes.end());
  // The column is as high as the view beside it.
  int left = window_->centralWidget()->height();
  QList<int> heights(shown.size());
  for (size_t k = 0; k < wishes.size(); ++k) {
    // Each panel gets its wish or an equal share of what is left, whichever is less. With 900
    // pixels, a list wanting 200 and two long panels: the list gets min(200, 300) = 200, the next
    // min(max, 700 / 2) = 350 and the last the remaining 350.
    const int h = std::min(wishes[k].first, left / static_cast<int>(wishes.size() - k));
    heights[wishes[k].second] = h;
    left -= h;
  }
  // Something remains when just list panels are shown and they ask for less than the column. Lists
  // wanting 200 and 250 of 900 leave 450, and the larger one ends up with 700. A long panel in
  // last place has already taken everything.
  heights[wishes.back().second] += left;
  window_->resizeDocks(shown, heights, Qt::Vertical);
}

// ---- Reading the session ---------------------------------------------------------------------

void CPanels::Sync() {
  // The previous flag is restored at the end instead of being cleared, so a nested call does not
  // lift the protection while the outer one is still writing.
  const bool wasSyncing = syncing_;
  syncing_ = true;
  const app::PanelLayout& layout = session_.presentation().panels();
  bool docksChanged = false;
  for (int i = 0; i < static_cast<int>(app::Panel::kCount); ++i) {
    const bool on = layout.IsShown(static_cast<app::Panel>(i));
    // True when the dock's state differs from the layout. isHidden is used because isVisible is
    // also false for a dock whose window is not shown yet, which would make each early Sync look
    // like a change.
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
  // This group depends on the Fourier settings of the session and not on the panel layout like the
  // groups above.
  vortexDebug_->setVisible(session_.fourier().vortexDebugShown());
  for (QAbstractButton* b : fftWavefrontButtons_)
    b->setVisible(layout.fftWavefrontShown);
  // Once the window has laid out the new set.
  if (docksChanged) QTimer::singleShot(0, this, &CPanels::ShareDockHeights);

  for (const Binding& b : bindings_) {
    // Asked again for each binding after each change, since one command can alter the state of
    // buttons on other panels.
    b.button->setEnabled(catalogue_.IsEnabled(b.id, session_));
    if (b.button->isCheckable()) b.button->setChecked(catalogue_.IsChecked(b.id, session_));
  }
  for (auto [box, id] : vortexBoxes_)
    box->setChecked(catalogue_.IsChecked(id, session_));
  // valueChanged fires for this write too; syncing_ keeps it from being sent back as a command.
  if (orientation_->value() != session_.fourier().smoothOrientationSlider())
    orientation_->setValue(session_.fourier().smoothOrientationSlider());
  if (lowPassSpin_->value() != session_.wavefronts().lowPassSpinPosition())
    lowPassSpin_->setValue(session_.wavefronts().lowPassSpinPosition());

  // These three run before the flag is restored, because selecting lines and moving the caret emit
  // the same signals as the user's own actions.
  SyncTexts();
  SyncLists();
  SyncHistory();
  syncing_ = wasSyncing;
}

// Brings the shown texts up to date, writing just those that differ. The edits filled here include
// the low-pass field, which the user can type in; the others are read-only displays of values
// changed by spin boxes or calculations.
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
  // The lines are rebuilt only if the count or a name differs; the loop stops at the first
  // mismatch. Clearing on each refresh would lose the scroll position and the caret.
  bool same = zernikeList_->count() == static_cast<int>(sets.Size());
  for (int i = 0; same && i < zernikeList_->count(); ++i)
    same = zernikeList_->item(i)->text() == Q(sets.At(i).name);
  if (!same) {
    zernikeList_->clear();
    for (const optics::ZernikeSet& set : sets.Sets())
      zernikeList_->addItem(Q(set.name));
  }
  // Selection is copied even when the names are unchanged, since commands such as "Select All"
  // alter nothing else. The signals this emits are dropped because syncing_ is set.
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
  // The bounds test treats a line beyond the end of the selection vector as not selected.
  for (int i = 0; i < wavefrontList_->count(); ++i)
    wavefrontList_->item(i)->setSelected(i < static_cast<int>(selected.size()) && selected[i]);
  // NoUpdate moves the caret alone. A plain setCurrentRow would also select the line and so undo
  // the selection just copied from the session. An empty list has no current entry to move to.
  if (!list.Empty() && wavefrontList_->currentRow() != list.CurrentIndex())
    wavefrontList_->setCurrentRow(list.CurrentIndex(), QItemSelectionModel::NoUpdate);
}

void CPanels::SyncHistory() {
  // An entry counts as unchanged when both its caption and the address of its thumbnail pixels
  // match what the item stored. The address is a mark to compare with and is not dereferenced
  // through the item.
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
    // Constructing the item with the list as parent appends it and hands over ownership, so
    // clear() above also deletes the old items.
    auto* item = new QListWidgetItem(QIcon(icon), Q(e.caption), history_);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<const void*>(t.pixels.data())));
  }
}

// ---- Loupe ---------------------------------------------------------------------------------

void CPanels::MagnifierTick(QWidget* view) {
  // Updates the loupe from the screen around the cursor; each early return leaves the previous
  // picture in place.
  if (!view) return;
  const QPoint cursor = QCursor::pos();
  QWidget* under = QApplication::widgetAt(cursor);
  // The cursor has to be over the view itself or one of its children. Another widget covering the
  // view at that point stops the update, so the loupe does not show foreign content.
  if (!under || (under != view && !view->isAncestorOf(under))) return;
  QScreen* screen = QGuiApplication::screenAt(cursor);
  if (!screen) return;
  // grabWindow counts from the corner of its own screen, while the cursor position is global. On a
  // second screen starting at x = 1920, a cursor at 2000 becomes 80.
  const QPoint origin = cursor - screen->geometry().topLeft();
  const int half = kMagnifierSource / 2;
  // Window 0 means the whole screen, so the picture includes whatever is drawn there. Subtracting
  // half the size puts the cursor in the middle of the square.
  const QPixmap shot = screen->grabWindow(0, origin.x() - half, origin.y() - half, kMagnifierSource,
                                          kMagnifierSource);
  // The platform may refuse a screen grab, which gives a null pixmap.
  if (shot.isNull()) return;
  // contentsRect leaves out the label's frame, so the enlarged picture fits inside the box without
  // being cut.
  magnifier_->setPixmap(
      QPixmap::fromImage(MagnifierPicture(shot.toImage(), magnifier_->contentsRect().size())));
}

}  // namespace qm::ui
