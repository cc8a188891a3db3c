// The one analysis session: it owns the shared state (settings, prompter, mirror, metrics)
// and one controller per concern (fourier(), zernikes(), wavefronts() …), runs every
// command as a plain method call, then refreshes the current result and the display.
//
// It never opens a window: questions go to the Prompter, drawing requests to the
// SessionView, and background jobs report through notifications that the UI thread
// handles in order (ProcessNotifications).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/display_mode.h"
#include "app/fourier_road.h"
#include "app/notification.h"
#include "app/panel_layout.h"
#include "app/progress_dialog.h"
#include "app/prompter.h"
#include "app/session_view.h"
#include "app/settings_store.h"
#include "app/status_bar.h"
#include "app/wavefront_workbench.h"
#include "app/zernike_workbench.h"
#include "base/progress.h"
#include "display/colour_scale.h"
#include "display/contour_page.h"
#include "display/height_dialog_model.h"
#include "display/lighting_dialog_model.h"
#include "display/surface_mesh.h"
#include "display/surface_renderer.h"
#include "display/surface_view_state.h"
#include "image/brightness_dialog_model.h"
#include "image/image_filters.h"
#include "image/interferogram.h"
#include "optics/bath_astig_dialog_model.h"
#include "optics/mirror_config.h"
#include "optics/wavefront_metrics.h"
#include "raster/argb_image.h"
#include "raster/canvas.h"

namespace qm::app {

//! "Height": the limits and scales of the 3-D and profile graphs.
struct HeightSettings {
  double waveLimit = 0.125;      // waves: upper and lower limit lines
  double surfaceScale = 200;     // 3-D surface scale
  double backWallScale = 0.125;  // waves: top and bottom of the back-wall profile
};

//! The colours the user can choose, opaque 0xAARRGGBB.
struct Colours {
  uint32_t outsideEllipse = 0xFFFFFFFF;
  uint32_t insideEllipse = 0xFF0000FF;
  uint32_t selectedFringe = 0xFF0000FF;
  uint32_t unselectedFringe = 0xFFFFFFFF;
  uint32_t ruler = 0xFF000000;
  uint32_t outlierPoints = 0xFFFF0000;
};

//! The Configuration > Colors commands, with the settings value each one writes.
enum class ColourSlot {
  kOutsideEllipse,
  kObstruction,
  kSelectedFringe,
  kUnselectedFringe,
  kRuler,
  kOutlierPoints
};

//! 3-D lighting and material, "Light"/"p1".."p11", each 0..100.
using LightParameters = std::array<int, 11>;
inline constexpr LightParameters kDefaultLight = {60, 100, 50, 15, 70, 100, 100, 100, 100, 100, 0};

//! The view's one-shot timers that debounce expensive spins; the numbers are the timers'.
enum class DeferredAction : int { kColourScale = 3, kEdgeMargins = 4, kDefocus = 6 };

//! A background job: `run` is called on a worker thread with a progress sink that reports
//! to the progress dialog (and is cancelled by its "Cancel"), and a way to post
//! notifications to the session. A job posts its completion messages (refresh, list
//! changed) only after it has finished with the session's lists.
struct Job {
  std::string name;
  std::function<void(ProgressSink& progress, const std::function<void(Notification)>& post)> run;
};

class AnalysisSession {
 public:
  static constexpr const char* kNoFileTitle = "NO File";
  static constexpr const char* kFringeNotComputed = " fringe not computed";
  static constexpr const char* kBusyMessage = "Please wait: a background job is running.";

  //! Builds the session in start-up order: settings, mirror configuration, the
  //! demonstration surface. `settings` and `prompter` must outlive the session.
  AnalysisSession(SettingsStore& settings, Prompter& prompter);
  ~AnalysisSession();
  AnalysisSession(const AnalysisSession&) = delete;
  AnalysisSession& operator=(const AnalysisSession&) = delete;

  void SetView(SessionView* view) { view_ = view ? view : &silentView_; }

  // ---- Controllers ------------------------------------------------------------------
  //! The Fourier road: spectrum, sidelobes, vortex surface, simulated interferograms.
  FourierRoad& fourier() { return fourier_; }
  const FourierRoad& fourier() const { return fourier_; }
  //! The Zernike sets, the live coefficients and the term flags.
  ZernikeWorkbench& zernikes() { return zernikes_; }
  const ZernikeWorkbench& zernikes() const { return zernikes_; }
  //! The wavefront list, its grid fit, margins and low-pass filter, the displayed residual.
  WavefrontWorkbench& wavefronts() { return wavefronts_; }
  const WavefrontWorkbench& wavefronts() const { return wavefronts_; }

  // ---- What the controllers share ---------------------------------------------------
  Prompter& prompter() { return prompter_; }
  SettingsStore& settings() { return settings_; }
  //! The current result changed: the next fit must run, the mesh be rebuilt; refresh.
  void ResultChanged();
  //! Recomputes the current metrics from the live coefficients or the displayed wavefront.
  void ComputeMetrics();
  //! Starts (or restarts) the view's one-shot timer of `action`.
  void Defer(DeferredAction action, int delayMs);
  //! Tells the view that the live coefficients changed (the terms dialogs show them).
  void TermsChanged() { view_->TermsChanged(); }
  //! Asks the view to draw again.
  void Redraw() { view_->Redraw(); }
  //! The contour display's panel set, colour-scale group and enabled buttons.
  void ContourPanelSetup();
  //! The title without its extension: the name a save dialog proposes.
  std::string ProposedName() const;

  // ---- Top-level state --------------------------------------------------------------
  DisplayMode displayMode = DisplayMode::Surface3D;
  ResultSource source = ResultSource::ZernikeSets;
  bool showInterferogram = false;
  bool statsShown = false;
  bool allSurfacesShown = false;
  //! The mirror and obstruction outlines, rulers and excluded areas with their editing.
  image::OutlineEditor outlines;
  EditMode& editMode = outlines.editMode;
  bool meshStale = true;
  std::string currentItemName;
  std::string statusSuffix;
  int activeTab = kSurfaceTab;
  bool fftAnalysisActive = false;        // the "FFT analysis" tab is the working context
  bool magnifierPreviewRunning = false;  // the 100 ms preview of the "Inteferogram" tab

  // ---- Mirror and test --------------------------------------------------------------
  //! The mirror and the test set-up; LambdaScale() turns test waves into 550 nm waves.
  const optics::MirrorConfig& mirror() const { return mirror_; }
  //! Takes a new configuration as it is: nothing is refitted or redrawn (the commands that
  //! change the mirror do that themselves).
  void SetMirror(const optics::MirrorConfig& mirror) { mirror_ = mirror; }
  optics::BathAstigSetting bath;

  // ---- Options read from the settings -----------------------------------------------
  HeightSettings height;
  bool& profilesOn3D = surfaceView.wallProfiles;  // "Draw"/"Profiles_on_3D"
  bool lowerLimitShown = true;
  bool upperLimitShown = true;
  int resizeValue = 640;  // pixels: the mirror diameter after "Center and Resize"
  double foucaultGamma = 0.7;
  Colours colours;
  LightParameters& light = surfaceView.lightParams;  // "Light"/"p1".."p11"

  // ---- Colour scale of the surface panel -------------------------------------------
  display::ColourScale colourScale;

  // ---- 3-D view ---------------------------------------------------------------------
  //! Rotation, pan, zoom, spin, projection, flips, overlay, wall profiles, background and
  //! lights of the 3-D displays. The wall profiles and the lights come from the settings.
  display::SurfaceViewState surfaceView;
  //! The mesh of the last rebuild: the Zernike model's polar mesh or the displayed
  //! wavefront's grid mesh, and its ranges (colour limits, light spans, camera distance).
  const display::SurfaceScene& surfaceScene() const { return surfaceScene_; }
  const display::SurfaceRanges& surfaceRanges() const { return surfaceRanges_; }
  bool surfaceIsZernikeMesh() const { return surfaceZernikeMesh_; }
  //! Counts the changes of what the view compiles into its display list (every mesh
  //! rebuild, the flips): a view compiles again when the number it compiled differs.
  int surfaceRevision() const { return surfaceRevision_; }
  //! True when the view draws the 3-D surface of the current result.
  bool Surface3DShown() const;
  //! Rebuilds the mesh when meshStale and a 3-D surface is shown; the view calls it before
  //! drawing a 3-D frame, so a plain redraw costs no rebuild. True when it rebuilt.
  bool UpdateSurfaceMesh();
  //! Builds the mesh of the current source now: the Zernike mesh from the live model, or
  //! the grid mesh of the displayed wavefront with the progress dialog ("Computing 3D
  //! surface polygons."). With the wavefront source and an empty list the previous mesh
  //! stays. Clears meshStale.
  void RebuildSurfaceMesh();
  //! What the renderer reads: the scene settings, the colour scale with the limits of the
  //! last rebuild, the light spans and the back-wall scale.
  display::SurfaceRenderState CurrentSurfaceRenderState() const;
  //! The headline of the 3-D frame: Strehl, 1/rms and best conic of the current metrics.
  std::string SurfaceHeadline() const;
  //! The 3-D frame of the current result captured with no window (width × height pixels,
  //! the mesh brought up to date first). Nothing, with the reason in `*error`, when no
  //! offscreen context can be made.
  std::optional<raster::ArgbImage> CaptureSurfaceFrame(int width, int height,
                                                       std::string* error = nullptr);
  //! The mouse in the 3-D displays, view pixels. A press stops the spin; moving while a
  //! button is down rotates, pans (Ctrl) or zooms (right button), shows the angles in the
  //! third status pane after a rotation and redraws (not in the report display).
  void SurfaceButtonDown(display::SurfaceMouseButton button, int x, int y);
  void SurfaceMouseMove(int x, int y, bool ctrl);
  //! Ends the drag. True when the model spins on: the view then runs its 33 ms timer and
  //! calls SurfaceSpinStep on every tick.
  bool SurfaceButtonUp(display::SurfaceMouseButton button);
  //! One tick of the spin timer: turns the model by the last rates and redraws. False
  //! (nothing changed) once the spin was stopped: the view stops its timer.
  bool SurfaceSpinStep();
  void ToggleProjection();     // "Perspective/Orthographics Projection"
  void ToggleLockXRotation();  // "Lock X Rotation"
  void ToggleFlipLeftRight();  // "Flip view left to right"
  void ToggleFlipTopBottom();  // "flip view top to bottom"
  void ToggleGridOverlay();    // "Shaded Grid Overlay"
  void ToggleWallProfiles();   // "Draw Profiles On 3D "
  //! "3D Background Color": the colour chooser starts at the current colour.
  void ChooseBackgroundColour();
  //! "Scale": the "Height" dialog. After "OK" the values apply (ApplyHeight); a field that
  //! is not a positive number is reported and changes nothing.
  void EditHeight();
  //! "3D Light Properties": opens the "Graph Properties" dialog without blocking, or
  //! brings the open one to the front.
  void ShowLightingDialog();
  //! The lighting dialog was closed: the session forgets it.
  void CloseLightingDialog();
  //! The open lighting dialog's model, or null.
  display::LightingDialogModel* lightingDialog() { return lightingDialog_.get(); }

  // ---- Metrics ----------------------------------------------------------------------
  //! RMS, Strehl and best conic of the current result, recomputed on every refresh.
  optics::CurrentMetrics metrics;

  // ---- Interferogram (the opened picture) and the simulation picture ----------------
  image::Interferogram igram;
  image::FilterChoice filter;  // the filter menu's choice and the panels' button caption
  raster::ArgbImage picture;   // the prepared chart or graph of the picture view
  int clientWidth = 800;       // the view's client area, screen pixels
  int clientHeight = 600;

  // ---- Panels, status bar, progress -------------------------------------------------
  PanelLayout panels;
  StatusBar statusBar;
  ProgressDialog progressDialog;

  //! The document's title.
  const std::string& title() const { return title_; }
  //! "%s %s" of currentItemName and statusSuffix.
  void UpdateTitle();
  void SetTitle(const std::string& title);
  //! The view's first update: the mirror's name becomes the title, once per run.
  void InitialUpdate();
  //! "Center and Resize image to %dX%d" with the resize value.
  std::string ResizeButtonText() const;

  // ---- Refresh and display commands -------------------------------------------------
  void RefreshCurrent();
  void RebuildDisplay();
  void SetSource(ResultSource s);
  void ShowSurface3D();         // "3D"
  void ShowContour();           // "CONTOUR"
  void ShowProfile();           // "Profile"
  void ShowReport();            // "Report"
  void ShowIgramOr3DSurface();  // "Show Igram or 3D surface"
  void SelectTab(int index);
  //! "Zernike stats": on remembers the mode and shows the table; off restores the mode.
  void ToggleStatistics();
  bool CanToggleStatistics() const { return zernikes_.sets().Size() >= 2; }
  //! "Open Interferogram": asks for the file and opens it. False when nothing was opened.
  bool OpenInterferogram();
  //! Decodes the picture, applies the configured flips (rows reversed first, then each row)
  //! and resets the session for it. A file that does not decode shows "%s is not a valid
  //! image." and changes nothing.
  bool OpenInterferogramFile(const std::string& path);
  //! The reset after a new interferogram was decoded (its flips already applied).
  void OnInterferogramOpened(const raster::ArgbImage& image, const std::string& path);
  bool HasInterferogram() const { return igram.HasImage(); }
  void SetClientSize(int width, int height);
  bool HasWavefronts() const { return !wavefronts_.list().Empty(); }

  // ---- Mirror configuration ---------------------------------------------------------
  //! "Mirror Info": on OK stores the configuration, re-applies the terms and refreshes.
  void EditMirrorInfo();
  //! "Calculate Bath Astig".
  void BathAstigCalculator();
  //! "Error Margins": the null-uncertainty calculator; informational only.
  void NullVariation();
  //! Fringe-file mirror data against the configuration ("Keep" / "Replace").
  void ReconcileMirrorData(const std::string& fileName, const optics::MirrorFileData& data);

  // ---- Options written to the settings ----------------------------------------------
  void SetResizeValue(int pixels);  // "Default resize Value" OK
  //! "Default resize Value": asks for the diameter in the dialog "Change Resize Value"
  //! (kMinResizeValue … kMaxResizeValue) and on OK sets and stores it.
  void EditResizeValue();
  static constexpr const char* kResizeValueTitle = "Change Resize Value";
  static constexpr const char* kResizeValueText =
      "Set the size the Mirror image in the interferogram  will be resized  to. ";
  //! The resized mirror is the FFT's square side: a few pixels cannot be analysed, and
  //! beyond a few thousand the transform no longer fits in memory.
  static constexpr int kMinResizeValue = 16;
  static constexpr int kMaxResizeValue = 4096;
  void ChooseColour(ColourSlot slot);                 // Configuration > Colors
  void ApplyHeight(const HeightSettings& h);          // "Height" OK
  void SaveHeightAsDefault(const HeightSettings& h);  // "Height" "Save as Default"
  void SetProfilesOn3D(bool on);                      // "Draw Profiles On 3D "
  void SetLight(const LightParameters& p);            // "Graph Properties"
  void SetFoucaultGamma(double gamma);                // knife panel "Apply"

  //! "Clear zerns and fringes".
  void ClearAll();

  // ---- Interferogram commands -------------------------------------------------------
  void RotateInterferogram90();  // "Rotate Interferogram 90 CW"
  void ResizeToOutline();        // "Resize to 640 width"
  void CropToOutline();          // "Center and Crop to Mirror Outline"
  void CropSameAsLast();         // "Crop Same as last crop"
  void AverageInterferograms();  // asks for the files
  void SubtractBackground();
  void SetBrightness(int position);
  void AcceptBrightness();
  void LoadObstructionMask();  // "Use image Obstruction Mask"
  void ToggleObstructionMask();
  void ZoomIn();
  void ZoomOut();
  void ZoomFit();
  void ToggleMagnifier();
  void NextMagnification();
  void SetChannel(image::Channel channel);
  void SelectHistory(int index);
  //! The filter menu: chooses the filter the panels' button applies.
  void ChooseFilter(image::FilterMenuItem item);
  //! The panels' filter button: filters the working image and adds its history entry.
  void ApplyFilter();
  //! "Threshold Value .1 - 1": the value the dialog proposes, then applying it.
  double ProposedThreshold() const;
  void ApplyThreshold(double t);

  // ---- Outline panel, mouse and keys (view coordinates; the zoom is the picture's) ---
  void SetEllipsePoints();
  void ChooseOutline(image::OutlineChoice choice);
  void EraseEllipse();
  void CenterAndEdge();
  void EdgeAndEdge();
  void ToggleRulers();
  void GrowOutline();    // "+"
  void ShrinkOutline();  // "_"
  void ArrowKey(image::ArrowKey key);
  void LeftButtonDown(double sx, double sy);
  void RightButtonDown(double sx, double sy);
  //! Mouse move; the pixel readout goes to status pane 2. Returns the cursor to show.
  image::EditorCursor MouseMove(double sx, double sy);
  void LeftButtonUp();
  //! The outline panel's read-only text.
  std::string OutlinePanelText() const { return outlines.PanelText(); }

  // ---- Excluded areas -----------------------------------------------------------------
  void EndCurrentArea();
  void CancelArea();
  void PreviousRegion();
  void NextRegion();
  void RemoveRegion();
  void SaveRegions();  // "Save File"
  void LoadRegions();  // "Load"
  //! "Apply to Wavefront": whether the next computed wavefront leaves the regions out.
  void SetApplyRegionsToWavefront(bool on) { outlines.regions.applyToWavefront = on; }

  // ---- Colour scale -----------------------------------------------------------------
  //! The scale spinner (1374) and "Auto" (1187); a burst of spins costs one rebuild.
  void SpinColourScale(int delta);
  void ClickAutoScale();
  void SetUnitsWaves(bool waves);  // "waves" / "nm"
  void ToggleSurfaceMode();        // "Surface"
  void ToggleGreyLimit();          // "3D Grey Limit"
  void ToggleGreyShading();        // "Grey or Color surface"
  void TogglePolygonMode();        // "Wire Frame\Solid 3d"
  //! A deferred action's timer fired (the view calls this; tests call it directly).
  void RunDeferred(DeferredAction action);

  // ---- Dialogs of the picture commands ----------------------------------------------
  //! "Threshold": the "Threshold Value .1 - 1" dialog with the proposed value, then
  //! ApplyThreshold.
  void ThresholdFromDialog();
  //! "Brightness and Contrast": opens the modeless dialog (or shows the open one again).
  //! Each release renders the loaded interferogram into the secondary picture, which is the
  //! picture view's `picture`, and redraws. Enabled while that picture exists (the
  //! simulation tab makes it) and an interferogram is loaded to render.
  void ShowBrightnessDialog();
  bool CanAdjustBrightness() const { return HasInterferogram() && !picture.empty(); }
  //! The open brightness dialog's model, or null.
  image::BrightnessDialogModel* brightnessDialog() { return brightnessDialog_.get(); }
  // ---- Contour and report pages ----------------------------------------------------
  //! "Contour lines only": the Zernike map draws its contour lines without the fill.
  bool contourLinesOnly = false;
  //! "contour lines" unchecked: the Zernike map has no contour lines.
  bool hideContourLines = false;
  //! "Inch Ruler" and "Metric Ruler": at most one is on.
  bool rulerInch = false;
  bool rulerMetric = false;
  //! "All  3D/Contours": several maps tiled instead of one (the thumbnails flag).
  bool& showAllMaps = allSurfacesShown;
  //! The end points of the cross-section line of the contour display (wavefront source).
  display::ContourSection sectionPoints;
  //! The page drawn by the last paint of the contour or report display: what "Save view as
  //! Image" writes and the PDF report places.
  raster::ArgbImage lastViewImage;
  //! Where the last report page put its parts, page pixels. The profile graph and the
  //! nulled Foucault image have framed places that stay empty until those pictures exist.
  struct ReportLayout {
    raster::CanvasRect summary;    // the framed summary box
    raster::CanvasRect termTable;  // the laid-out term table
    raster::CanvasRect profile;    // framed place of the profile graph
    raster::CanvasRect surface3d;  // the square of the captured 3-D view
    raster::CanvasRect foucault;   // framed place of the nulled Foucault image
    bool surfaceCaptured = false;  // false: the 3-D square is framed and empty
  };
  ReportLayout reportLayout;

  void ToggleContourLinesOnly();  // "Contour lines only"
  void ToggleContourLines();      // "contour lines"
  void ToggleInchRuler();         // "Inch Ruler": clears the metric ruler
  void ToggleMetricRuler();       // "Metric Ruler": clears the inch ruler
  //! "All  3D/Contours". Turning it on needs two loaded Zernike sets or wavefronts.
  void ToggleAllMaps();
  //! The page of the current display (Contour or Report; any other mode draws the contour
  //! page) at width × height, built from what the last refresh prepared, and kept in
  //! lastViewImage. In Auto the contour interval goes to the "Scale in Waves" box. A size
  //! without area or above the page limit gives the empty image.
  raster::ArgbImage RenderCurrentPage(int width, int height);
  //! Side D of the mirror's square on the contour page of the client area: the map side the
  //! clicks and the hover readout convert view pixels with.
  double ContourPageMapSide() const;
  //! A left click at view point (x, y) in the contour display: with the wavefront source it
  //! adds a cross-section point (kFirst, kSecond; the view draws the white cross) and the
  //! second point redraws. Anything else is kIgnored.
  display::ContourSection::Click ContourLeftClick(int x, int y);
  //! The mouse over the contour display: with the wavefront source shows "Point %d,%d  Error
  //! in Waves: %6.3lf" in status pane 1 while over the map. True when the view shows the
  //! cross cursor (contour display, wavefront source).
  bool ContourMouseMove(int x, int y);
  //! The summary box text of the report (mirror, test, Strehl, rms, and the obstruction
  //! block for the Zernike source of a mirror with an obstruction).
  std::string ReportSummaryText() const;
  //! The term table of the report: header and 25 rows.
  std::string ReportTermTableText() const;

  // ---- Side panels --------------------------------------------------------------------
  //! View "WaveFront Excluded Areas": the excluded-areas panel alone (the seventh tab index
  //! the tab strip never offers); clicks on the interferogram enter area points until the
  //! next tab switch.
  void ShowExcludedAreas();
  //! "Circle center then edge" / "Polygon": how "End Current Area" closes the entry.
  void SetAreaShape(image::ExcludedRegions::ShapeKind kind);
  //! "Scale Offset" spin (1257): shifts the profile plot; ignored outside the profile display.
  void SpinScaleOffset(int delta);
  //! The interferogram panel's "Clear": empties the picture history.
  void ClearHistory();
  //! "Do Fringes" / "Edit Elipse".
  void DoFringes() { panels.DoFringes(); }
  void EditEllipse() { panels.EditEllipse(); }
  //! "Switch to Manual Sidelobe Selection" and the sidelobe panel's "X".
  void SwitchToManualSidelobes() { panels.ManualSidelobes(); }
  void LeaveManualSidelobes() { panels.LeaveManualSidelobes(); }

  // ---- Notifications and jobs -------------------------------------------------------
  //! Post a notification (any thread).
  void Post(Notification n) { queue_.Post(std::move(n)); }
  NotificationQueue& queue() { return queue_; }
  //! Handles every queued notification, oldest first (UI thread).
  void ProcessNotifications();
  //! Starts a background job. Refused (false, status message) while another runs.
  bool StartJob(Job job);
  bool JobRunning() const { return jobRunning_; }
  //! Headless: waits for the running job's worker and handles its notifications.
  void WaitForJob();
  //! Progress of long operations on the UI thread (the progress dialog).
  ProgressSink& progress() { return uiProgress_; }
  //! True (with the status message) when a job runs: the caller must not touch the lists,
  //! coefficients or display data.
  bool RefuseIfBusy();

 private:
  void ReadSettings();
  void HandleSessionMessage(const Notification& n);
  void OnApplyTermsMessage();
  void ApplyColourScale(display::ScaleRecompute r);
  //! The per-image part of opening an interferogram, after it was installed.
  void ResetForNewImage(const std::string& path);
  void RebuildWavefrontDisplay();

  // Contour and report pages.
  raster::ArgbImage RenderSingleMapPage(int width, int height, int cell, bool withSection);
  raster::ArgbImage RenderReportPage(int width, int height);
  raster::ArgbImage RenderAllMapsPage(int width, int height);
  raster::ArgbImage CurrentMapBitmap();
  bool WavefrontSourceShown() const;
  //! What the tiles of the wavefront list depend on, as text.
  std::string FftTilesKey() const;
  // The tiles of the last "All  3D/Contours" page of the wavefront list and their key: a
  // repaint with nothing changed draws them again without fitting every entry.
  std::string fftTilesKey_;
  std::vector<display::FftTile> fftTiles_;

  //! An option changed the mesh or its colours: rebuild when a 3-D surface is shown,
  //! then redraw.
  void SurfaceMeshChanged();
  //! The grid mesh of the displayed wavefront is what the 3-D view shows.
  bool WavefrontMeshWanted() const;

  class UiProgress : public ProgressSink {
   public:
    explicit UiProgress(ProgressDialog& d) : dialog_(d) {}
    void Range(int low, int high) override { dialog_.SetRange(low, high); }
    void Position(int value) override { dialog_.SetPosition(value); }
    void Text(const std::string& text) override { dialog_.SetText(text); }
    void Hide() override { dialog_.Hide(); }
    bool Cancelled() const override { return dialog_.Cancelled(); }

   private:
    ProgressDialog& dialog_;
  };

  SettingsStore& settings_;
  Prompter& prompter_;
  optics::MirrorConfig mirror_;
  FourierRoad fourier_{*this};
  ZernikeWorkbench zernikes_{*this};
  WavefrontWorkbench wavefronts_{*this};
  SessionView silentView_;
  SessionView* view_ = &silentView_;
  std::string title_;
  bool mirrorNameShown_ = false;
  DisplayMode modeBeforeStatistics_ = DisplayMode::Surface3D;
  NotificationQueue queue_;
  UiProgress uiProgress_{progressDialog};
  std::thread worker_;
  bool jobRunning_ = false;
  bool handlingJobMessage_ = false;

  // 3-D view: the settings port of its models, the last mesh and its ranges.
  display::SurfaceSettingsOver<SettingsStore> surfaceSettings_{settings_};
  display::SurfaceScene surfaceScene_;
  display::SurfaceRanges surfaceRanges_;
  bool surfaceZernikeMesh_ = true;
  int surfaceRevision_ = 0;
  std::unique_ptr<display::LightingDialogModel> lightingDialog_;
  std::unique_ptr<image::BrightnessDialogModel> brightnessDialog_;
};

}  // namespace qm::app
