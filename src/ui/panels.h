// The control panels docked at the right edge of the main window. Each panel mirrors the
// session's PanelLayout (which panels and groups show) and the session state its controls
// display; every control forwards to the session through the command catalogue: buttons,
// check boxes and radio buttons by their identifier (so a panel button and a menu item with
// one identifier run the same operation and share its enable and check rules), spins, edits,
// sliders and list boxes by their identifier with the value they hand over, so that the
// catalogue's rules and busy gate cover every control.
//
// Every control carries its identifier (app/command_ids.h) as object name, and every panel its
// resource number ("148"), so a control is found as
// panel->findChild<…>(QString::number(cmd::ZernikeBased)).
#pragma once

#include <QImage>
#include <QObject>
#include <QSpinBox>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "app/panel_layout.h"

class QAbstractButton;
class QDockWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QSlider;
class QWidget;

namespace qm::app {
class AnalysisSession;
class CommandCatalogue;
struct ControlInput;
}  // namespace qm::app

namespace qm::ui {

//! An up-down control: its arrows report a step (`stepped`, +1 or −1) whether or not the
//! position can still move, as the optics controls read the step, not the position. A
//! reversed control (the toolkit's default range, maximum below minimum) reports −1 for
//! the up arrow. The position itself is shown but not typed into.
class CUpDown : public QSpinBox {
  Q_OBJECT

 public:
  CUpDown(int minimum, int maximum, int position, bool reversed, QWidget* parent = nullptr);
  void stepBy(int steps) override;

 signals:
  void stepped(int delta);

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

 private:
  bool reversed_;
};

//! The cursor loupe of the interferogram panel: `source` (the screen pixels around the
//! cursor) stretched without smoothing to `area` less one pixel at the left and at the
//! right, with a white crosshair at half the reduced width and at half the height − 2.
QImage MagnifierPicture(const QImage& source, QSize area);

class CPanels : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMagnifierSize = 80;    // pixels of the loupe area
  static constexpr int kMagnifierSource = 21;  // screen pixels the loupe copies
  //! Where the window puts the low-pass spin (cmd::LowPassSpin); its edit still reads "off".
  static constexpr int kLowPassStartPosition = 5;
  //! The resource number of each panel, in the order of app::Panel.
  static constexpr std::array<int, static_cast<int>(app::Panel::kCount)> kResource = {
      148, 141, 139, 156, 207, 182, 195, 173, 183, 188, 194, 223};

  //! Builds the panels and docks them at the right edge of `window`. `runCommand` runs a
  //! command as the menu would (and refreshes the window); session and catalogue outlive
  //! the panels.
  CPanels(app::AnalysisSession& session, const app::CommandCatalogue& catalogue,
          std::function<void(int)> runCommand, QMainWindow* window);
  ~CPanels() override;

  QDockWidget* dock(app::Panel p) const { return docks_[static_cast<int>(p)]; }
  //! Re-reads the session: panel and group visibility, enabled and checked states, texts,
  //! list boxes and thumbnails.
  void Sync();
  //! One tick of the loupe: copies the screen around the cursor when it is over `view`.
  void MagnifierTick(QWidget* view);

  // The groups whose visibility follows the layout.
  QGroupBox* colourScaleGroup() const { return colourScale_; }
  QWidget* scaleOffsetGroup() const { return scaleOffset_; }
  QWidget* defocusGroup() const { return defocus_; }
  QGroupBox* smoothingGroup() const { return smoothing_; }
  QGroupBox* ignoreEdgeGroup() const { return ignoreEdge_; }
  QGroupBox* vortexDebugGroup() const { return vortexDebug_; }
  QLabel* magnifier() const { return magnifier_; }

 signals:
  //! A spin, edit, slider or list box changed the session: the window re-reads it.
  void changed();

 private:
  struct Binding {
    QAbstractButton* button;
    int id;
  };

  QWidget* NewPanel(app::Panel p, const QString& title);
  QAbstractButton* Button(int id, const QString& text, QWidget* parent);
  QAbstractButton* Check(int id, const QString& text, QWidget* parent);
  QAbstractButton* Radio(int id, const QString& text, QWidget* parent);
  void Bind(QAbstractButton* b, int id);
  //! A control of a feature the program does not have yet: shown with its text, disabled.
  template <typename W>
  W* Dead(W* w) {
    w->setEnabled(false);
    return w;
  }
  QLineEdit* Edit(int id, const QString& text, QWidget* parent, bool readOnly = false);
  CUpDown* UpDown(int id, int minimum, int maximum, int position, bool reversed, QWidget* parent,
                  std::function<void(int)> onStep);

  //! The previous and next arrow buttons of a list panel.
  void ArrowButtons(int previousId, int nextId, QWidget* parent);
  void BuildSurfacePanel();
  void BuildEllipsePanel();
  void BuildFringePanel();
  void BuildFftPanel();
  void BuildSidelobePanel();
  void BuildSimulationPanel();
  void BuildStarTestPanel();
  void BuildKnifePanel();
  void BuildInterferogramPanel();
  void BuildZernikeListPanel();
  void BuildWavefrontListPanel();
  void BuildExcludedAreasPanel();

  //! Shares the height of the dock column among the panels shown (after the set changed).
  void ShareDockHeights();
  void SyncTexts();
  void SyncLists();
  void SyncHistory();
  //! Runs the catalogue command of a spin, edit, slider, check box or list with the value it
  //! hands over, then re-reads the window.
  void Send(int id, const app::ControlInput& input);
  //! Runs `op` (catalogue commands) on the session, then re-reads the window.
  void Forward(const std::function<void(app::AnalysisSession&)>& op);

  app::AnalysisSession& session_;
  const app::CommandCatalogue& catalogue_;
  std::function<void(int)> runCommand_;
  QMainWindow* window_;
  std::array<QDockWidget*, static_cast<int>(app::Panel::kCount)> docks_{};
  std::vector<Binding> bindings_;
  bool syncing_ = false;

  QGroupBox* colourScale_ = nullptr;
  QWidget* scaleOffset_ = nullptr;
  QWidget* defocus_ = nullptr;
  QGroupBox* smoothing_ = nullptr;
  QGroupBox* ignoreEdge_ = nullptr;
  QGroupBox* vortexDebug_ = nullptr;
  std::vector<QAbstractButton*> fftWavefrontButtons_;  // cmd::FftWavefront on the surface panel
  std::vector<QAbstractButton*> filterButtons_;        // cmd::Filter on two panels
  QAbstractButton* resizeButton_ = nullptr;            // cmd::CenterAndResizeImage
  QLineEdit* scaleEdit_ = nullptr;                     // cmd::ColourScaleEdit
  QLineEdit* lowPassEdit_ = nullptr;                   // cmd::LowPassEdit
  CUpDown* lowPassSpin_ = nullptr;                     // cmd::LowPassSpin
  QLabel* defocusText_ = nullptr;                      // cmd::DefocusText
  QLineEdit* edgeOutsideEdit_ = nullptr;               // cmd::EdgeOutsideEdit
  QLineEdit* edgeCenterEdit_ = nullptr;                // cmd::EdgeCenterEdit
  QLineEdit* spikeMaskEdit_ = nullptr;                 // cmd::SpikeMaskEdit
  QLineEdit* unwrapErrorsEdit_ = nullptr;              // cmd::UnwrapErrorsEdit
  QLabel* outlineText_ = nullptr;                      // cmd::OutlineText
  QSlider* orientation_ = nullptr;                     // cmd::SmoothOrientationSlider
  std::vector<std::pair<QAbstractButton*, int>> vortexBoxes_;  // with their identifiers
  QListWidget* history_ = nullptr;                             // cmd::HistoryList
  QListWidget* zernikeList_ = nullptr;                         // cmd::ZernikeList
  QListWidget* wavefrontList_ = nullptr;                       // cmd::WavefrontList
  QLabel* magnifier_ = nullptr;                                // cmd::Magnifier
};

}  // namespace qm::ui
