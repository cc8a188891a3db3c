#include "app/command_catalogue.h"

#include <algorithm>

#include "app/analysis_session.h"
#include "app/settings_store.h"

namespace qm::app {
namespace {

using S = AnalysisSession;
using Rule = std::function<bool(const S&)>;

bool Always(const S&) {
  return true;
}
bool HasImage(const S& s) {
  return s.HasInterferogram();
}
//! While the spectrum is shown, the outline tools and keys act on the sidelobe selector.
bool SpectrumShown(const S& s) {
  return s.displayMode == DisplayMode::FftView && s.fft.HasSpectrum();
}
bool HasMirrorOutline(const S& s) {
  return s.outlines.mirror.outline.radiusX != 0;
}

//! Differencing and removing wavefronts are not available yet, so the toolbar's subtract
//! and remove commands need the Zernike source.
bool ZernikeSourceWith(const S& s, size_t count) {
  return s.source == ResultSource::ZernikeSets && s.zernikes.sets.Size() >= count;
}

//! "next" and "Previous Surface", on the toolbar and as the list panels' arrows, step
//! through the list of the current source.
void StepSurface(S& s, bool next) {
  if (s.source == ResultSource::WavefrontList) {
    next ? s.NextWavefront() : s.PreviousWavefront();
  } else {
    next ? s.NextZernikeSet() : s.PreviousZernikeSet();
  }
}
bool CanStepSurfaces(const S& s) {
  return s.zernikes.sets.Size() >= 2 ||
         (s.source == ResultSource::WavefrontList && s.wavefronts.Size() >= 2);
}

MenuEntry Item(int id) {
  return {MenuEntry::Kind::kCommand, id, {}, {}};
}
MenuEntry Separator() {
  return {MenuEntry::Kind::kSeparator, 0, {}, {}};
}
MenuEntry Submenu(std::string text, std::vector<MenuEntry> items) {
  return {MenuEntry::Kind::kSubmenu, 0, std::move(text), std::move(items)};
}
MenuEntry RecentFiles() {
  return {MenuEntry::Kind::kRecentFiles, cmd::RecentFile, {}, {}};
}

}  // namespace

Command& CommandCatalogue::Add(int id, std::string text) {
  Command c;
  c.id = id;
  c.prompt = text;
  c.tooltip = text;
  c.text = std::move(text);
  // Listed but not available: a command is disabled until its rule is given.
  c.enabled = [](const S&) { return false; };
  commands_.push_back(std::move(c));
  return commands_.back();
}

CommandCatalogue::CommandCatalogue() {
  auto session = [this](int id, std::string text, std::function<void(S&)> run,
                        Rule enabled = Always) -> Command& {
    Command& c = Add(id, std::move(text));
    c.run = std::move(run);
    c.enabled = std::move(enabled);
    return c;
  };
  auto toggle = [&](int id, std::string text, std::function<void(S&)> run, Rule checked,
                    Rule enabled = Always) -> Command& {
    Command& c = session(id, std::move(text), std::move(run), std::move(enabled));
    c.checkable = true;
    c.checked = std::move(checked);
    return c;
  };
  auto window = [this](int id, std::string text) -> Command& {
    Command& c = Add(id, std::move(text));
    c.windowCommand = true;
    c.enabled = Always;
    return c;
  };
  // A command whose operation is not part of the program yet: listed and disabled.
  auto later = [this](int id, std::string text) -> Command& { return Add(id, std::move(text)); };
  auto key = [](Command& c, std::vector<std::string> keys) {
    c.keys = std::move(keys);
    c.viewKey = true;
  };

  // ---- File ---------------------------------------------------------------------------
  window(cmd::OpenInterferogram, "Open Interferogram").keys = {"Ctrl+O"};
  session(cmd::ReadZernikeFiles, "Read Zernike file/s", [](S& s) { s.ReadZernikeFiles(); }).prompt =
      "Read one or more Zernike files. You may select multiple files";
  later(cmd::ReadFringeFile, "Read fringe file");
  session(cmd::ReadFftOutlines, "Read FFT outlines", [](S& s) { s.ReadFftOutlines(); });
  session(cmd::ReadFftWavefront, "Read FFT WaveFront", [](S& s) { s.ReadWavefrontFiles(); });
  session(cmd::ClearZernsAndFringes, "Clear zerns and fringes", [](S& s) { s.ClearAll(); });
  session(
      cmd::SaveAverageZernikes, "Save average Zernikes", [](S& s) { s.SaveAverageZernikes(); },
      [](const S& s) { return s.CanSaveAverageZernikes(); });
  later(cmd::SaveFringeFile, "Save Fringe file");
  session(cmd::SaveZernikeFile, "Save Zernike file", [](S& s) { s.SaveZernikeFile(); });
  later(cmd::SaveViewAsImage, "Save view as Image");
  session(cmd::SaveFftOutlines, "Save FFT outlines", [](S& s) { s.SaveFftOutlines(); });
  session(
      cmd::SaveFftWavefront, "Save FFT WaveFront", [](S& s) { s.SaveWavefrontFile(); },
      [](const S& s) { return s.HasWavefronts(); });
  session(cmd::SaveZernikeStats, "Save zernike stats", [](S& s) { s.SaveZernikeStatistics(); });
  later(cmd::PdfReport, "PDF Report");
  later(cmd::SaveImagesOfAll3DSurfaces, "Save images of all 3D surfaces");
  later(cmd::FftBatch, "FFT Batch");
  later(cmd::RemoveTestStandAstig, "Remove Test Stand astg");
  later(cmd::PlotAstigAndWaveMapStats, "Plot astig and make table of Wave Map Stats");
  session(cmd::AverageIgrams, "Average igrams", [](S& s) { s.AverageInterferograms(); }).prompt =
      "Average  interferograms into one interferogram. ";
  later(cmd::ExportNulledSmoothedWavefront, "Export Artifical Nulled and smoothed Wavefront");
  later(cmd::ReadZonescanSurfaceReport, "Read Zonescan Surface report");
  later(cmd::Copy3DToClipboard, "Copy 3d to Clipboard");  // no handler: always disabled
  window(cmd::Print, "Print");
  window(cmd::Exit, "E&xit");
  window(cmd::RecentFile, "Recent File");
  Add(cmd::Save, "Save").keys = {"Ctrl+S"};  // the document never saves: always disabled

  // ---- Edit ---------------------------------------------------------------------------
  session(cmd::LightProperties3D, "3D Light Properties", [](S& s) { s.ShowLightingDialog(); });
  session(cmd::BackgroundColour3D, "3D Background Color", [](S& s) { s.ChooseBackgroundColour(); });
  later(cmd::ClipboardToProfile, "Clipboard to profile");
  later(cmd::ExportProfileToClipboard, "Export Profile to Clipboard");
  later(cmd::CopyZernikeStatsToClipboard, "Copy Zernike Stats to ClipBoard");

  // ---- View ---------------------------------------------------------------------------
  toggle(
      cmd::ZernikeStats, "Zernike stats", [](S& s) { s.ToggleStatistics(); },
      [](const S& s) { return s.statsShown; }, [](const S& s) { return s.CanToggleStatistics(); });
  toggle(
      cmd::ShadedGridOverlay, "Shaded Grid Overlay", [](S& s) { s.ToggleGridOverlay(); },
      [](const S& s) { return s.surfaceView.gridOverlay; });
  toggle(
      cmd::DrawProfilesOn3D, "Draw Profiles On 3D ", [](S& s) { s.ToggleWallProfiles(); },
      [](const S& s) { return s.surfaceView.wallProfiles; });
  later(cmd::ShowOutliers, "Show Outliers");
  later(cmd::ProfileLeftAndRightAverage, "Profile Left and Right avg.");
  later(cmd::ShowFoucaultProfile, "Show Foucault Profile");
  toggle(
      cmd::EnlargeEdge, "Enlarge edge             Shift +B", [](S& s) { s.ToggleMagnifier(); },
      [](const S& s) { return s.igram.MagnifierOn(); }, HasImage);
  session(cmd::Scale, "Scale", [](S& s) { s.EditHeight(); });
  session(
      cmd::ZoomFit, "Zoom Fit", [](S& s) { s.ZoomFit(); }, HasImage)
      .keys = {"Z"};
  session(cmd::ErrorMargins, "Error Margins", [](S& s) { s.NullVariation(); });
  toggle(
      cmd::LockXRotation, "Lock X Rotation", [](S& s) { s.ToggleLockXRotation(); },
      [](const S& s) { return s.surfaceView.lockXRotation; });
  session(cmd::CalibrationIgrams, "Calibration igrams", [](S& s) { s.CalibrationIgrams(); });
  toggle(
      cmd::MetricRuler, "Metric Ruler", [](S& s) { s.ToggleMetricRuler(); },
      [](const S& s) { return s.rulerMetric; });
  toggle(
      cmd::InchRuler, "Inch Ruler", [](S& s) { s.ToggleInchRuler(); },
      [](const S& s) { return s.rulerInch; });
  toggle(
      cmd::ShowVortexDebug, "show vortex debug",
      [](S& s) { s.vortexDebugBoxes = !s.vortexDebugBoxes; },
      [](const S& s) { return s.vortexDebugBoxes; });
  session(cmd::ShowTiltInfo, "Show Tilt info", [](S& s) { s.ShowTiltReport(); });
  window(cmd::Toolbar, "&Toolbar").checkable = true;
  window(cmd::StatusBar, "&Status Bar").checkable = true;

  // ---- Configuration ------------------------------------------------------------------
  session(cmd::MirrorTestParameters, "Mirror/Test Parameters", [](S& s) { s.EditMirrorInfo(); });
  auto channel = [&](int id, std::string text, image::Channel ch) {
    toggle(
        id, std::move(text), [ch](S& s) { s.SetChannel(ch); },
        [ch](const S& s) { return s.igram.CurrentChannel() == ch; });
  };
  channel(cmd::UseRed, "Use red", image::Channel::kRed);
  channel(cmd::UseGreen, "Use Green", image::Channel::kGreen);
  channel(cmd::UseBlue, "Use Blue", image::Channel::kBlue);
  channel(cmd::UseAllColourChannels, "Use All color channels", image::Channel::kAll);
  later(cmd::SetOutlierThreshold, "Set Outlier Threshold");
  session(cmd::CalculateBathAstig, "Calculate Bath Astig", [](S& s) { s.BathAstigCalculator(); });
  session(cmd::UseImageObstructionMask, "Use image Obstruction Mask", [](S& s) {
    s.LoadObstructionMask();
  }).prompt = "Load obstruction image to be used in star test";
  auto colour = [&](int id, std::string text, ColourSlot slot) {
    session(id, std::move(text), [slot](S& s) { s.ChooseColour(slot); });
  };
  colour(cmd::RulerColour, "Ruler", ColourSlot::kRuler);
  colour(cmd::OutsideEllipseColour, "Outside Ellipse", ColourSlot::kOutsideEllipse);
  colour(cmd::ObstructionColour, "Obstruction", ColourSlot::kObstruction);
  colour(cmd::SelectedFringeColour, "Selected Fringe", ColourSlot::kSelectedFringe);
  colour(cmd::UnselectedFringeColour, "Unselected Fringe", ColourSlot::kUnselectedFringe);
  colour(cmd::OutlierPointsColour, "Outlier points", ColourSlot::kOutlierPoints);
  later(cmd::SimulationSize, "Simulation size");
  toggle(
      cmd::ContourLinesOnly, "Contour lines only", [](S& s) { s.ToggleContourLinesOnly(); },
      [](const S& s) { return s.contourLinesOnly; });
  toggle(
      cmd::ContourLines, "contour lines", [](S& s) { s.ToggleContourLines(); },
      [](const S& s) { return !s.hideContourLines; });
  session(cmd::DefaultResizeValue, "Default resize Value", [](S& s) { s.EditResizeValue(); });

  // ---- Filters ------------------------------------------------------------------------
  // Every kernel and filter-kind item needs a working image. The three smaller kernels
  // choose their kernel as "9 X 9 Gaussian" does.
  auto filter = [&](int id, image::FilterMenuItem item) {
    toggle(
        id, image::FilterMenuText(item), [item](S& s) { s.ChooseFilter(item); },
        [item](const S& s) { return s.filter.IsChecked(item); }, HasImage);
  };
  filter(cmd::Gaussian3x3, image::FilterMenuItem::k3x3);
  filter(cmd::Gaussian5x5, image::FilterMenuItem::k5x5);
  filter(cmd::Gaussian7x7, image::FilterMenuItem::k7x7);
  filter(cmd::Gaussian9x9, image::FilterMenuItem::k9x9);
  filter(cmd::ContrastEnhance, image::FilterMenuItem::kContrastEnhance);
  filter(cmd::Monochrome, image::FilterMenuItem::kMonochrome);
  filter(cmd::Laplacian, image::FilterMenuItem::kLaplacian);
  filter(cmd::Blur, image::FilterMenuItem::kBlur);
  session(
      cmd::Threshold, "Threshold", [](S& s) { s.ThresholdFromDialog(); },
      [](const S& s) { return s.showInterferogram && HasImage(s); });
  session(
      cmd::BrightnessAndContrast, "Brightness and Contrast", [](S& s) { s.ShowBrightnessDialog(); },
      [](const S& s) { return s.CanAdjustBrightness(); });
  later(cmd::RemoveOutlierFringePoints, "Remove Outlier fringe Points");

  // ---- Transforms ---------------------------------------------------------------------
  session(
      cmd::RotateInterferogram90CW, "Rotate Interferogram 90 CW",
      [](S& s) { s.RotateInterferogram90(); }, HasImage);
  later(cmd::RotateFringe180, "Rotate Fringe 180");
  later(cmd::RotateFringe90CW, "Rotate Fringe CW 90");
  later(cmd::RotateFringe90CCW, "Rotate Fringe 90 CCW");
  session(
      cmd::RotateWavefront, "Rotate Wavefront", [](S& s) { s.RotateWavefrontFromDialog(); },
      [](const S& s) { return s.HasWavefronts(); });
  session(cmd::RotateZernike, "Rotate Zernike", [](S& s) { s.RotateZernikesFromDialog(); });
  later(cmd::RotateFringeFiles90CW, "Rotate Fringe Files 90 CW");
  later(cmd::RotateFringeFiles180, "Rotate Fringe Files 180");
  later(cmd::RotateFringeFiles90CCW, "Rotate fringe files 90 CCW");
  session(
      cmd::InverseFft, "Inverse FFT", [](S& s) { s.ShowInverseFft(); },
      [](const S& s) { return s.fft.HasSpectrum(); });
  session(
      cmd::ResizeTo640Width, "Resize to 640 width", [](S& s) { s.ResizeToOutline(); }, HasImage);
  session(
      cmd::CenterAndCropToMirrorOutline, "Center and Crop to Mirror Outline",
      [](S& s) { s.CropToOutline(); },
      [](const S& s) { return HasImage(s) && HasMirrorOutline(s); });
  session(
      cmd::CropSameAsLastCrop, "Crop Same as last crop", [](S& s) { s.CropSameAsLast(); },
      [](const S& s) { return s.igram.CanCropSameAsLast(); });
  session(
      cmd::SubtractBackground, "Subtract backgound", [](S& s) { s.SubtractBackground(); },
      [](const S& s) { return s.igram.HasBackgroundImage(); });
  session(cmd::NormalizeZernikes, "Normalize Zernikes",
          [](S& s) { s.NormalizeZernikesFromDialog(); });
  later(cmd::NormalizeWavefront, "Normalize Wavefront");  // no handler: always disabled

  // ---- Zernikes -----------------------------------------------------------------------
  session(cmd::ViewTerms, "vew terms", [](S& s) { s.ShowSurfaceTermsDialog(); });
  session(cmd::WavefrontZernikes, "WaveFront Zernikes", [](S& s) {
    s.ShowNullTermsDialog();
  }).prompt = "Select Zernikes to null from the wavefront";

  // ---- Help ---------------------------------------------------------------------------
  window(cmd::About, "&About Quellmark");
  window(cmd::Help, "Help").prompt = "Show Help file";

  // ---- Toolbar only -------------------------------------------------------------------
  toggle(
      cmd::WireFrameSolid3D, "Wire Frame\\Solid 3d", [](S& s) { s.TogglePolygonMode(); },
      [](const S& s) { return s.colourScale.WireFrameChecked(); },
      [](const S& s) { return !(s.showInterferogram && s.HasInterferogram()); });
  {
    Command& c = toggle(
        cmd::GreyOrColourSurface, "Grey or Color surface", [](S& s) { s.ToggleGreyShading(); },
        [](const S& s) { return s.colourScale.RainbowShadingChecked(); });
    c.prompt = "Use ranbow shading";
  }
  toggle(
      cmd::PerspectiveOrtho, "Perspective/Ortho", [](S& s) { s.ToggleProjection(); },
      [](const S& s) { return s.surfaceView.PerspectiveChecked(); });
  toggle(
      cmd::FlipViewTopToBottom, "Flip View Top to Bottom", [](S& s) { s.ToggleFlipTopBottom(); },
      [](const S& s) { return s.surfaceView.viewFlipTopBottom; });
  toggle(
      cmd::FlipViewLeftToRight, "Flip vew left to right", [](S& s) { s.ToggleFlipLeftRight(); },
      [](const S& s) { return s.surfaceView.viewFlipLeftRight; });
  session(
      cmd::ZoomIn, "zoom in", [](S& s) { s.ZoomIn(); }, HasImage);
  session(
      cmd::ZoomOut, "zoom out", [](S& s) { s.ZoomOut(); }, HasImage);
  session(
      cmd::NextSurface, "next", [](S& s) { StepSurface(s, true); }, CanStepSurfaces)
      .prompt = "Next surface";
  session(
      cmd::PreviousSurface, "Previous Surface", [](S& s) { StepSurface(s, false); },
      CanStepSurfaces);
  session(
      cmd::SubtractSet, "subtract one zernike\\wavefront set from another",
      [](S& s) { s.SubtractZernikeSet(); }, [](const S& s) { return ZernikeSourceWith(s, 2); })
      .prompt = "Subtract";
  session(
      cmd::RemoveZernikeFile, "Remove Zernike file", [](S& s) { s.RemoveCurrentZernikeSet(); },
      [](const S& s) { return ZernikeSourceWith(s, 1); })
      .prompt = "Remove this Zernike file from loaded files";

  // ---- Keys of the analysis view ------------------------------------------------------
  key(later(cmd::IncrementFringeOrder, "increment fringe order"), {"V"});
  key(later(cmd::DecrementFringeOrder, "decrement fringe order"), {"D"});
  key(later(cmd::TraceOrOptimiseFringe, "trace or optimise the current fringe"), {"F"});
  key(later(cmd::EraseFringe, "erase the current fringe"), {"E"});
  key(later(cmd::InsertFringeBeforeCurrent, "insert a fringe before the current one"), {"I"});
  key(later(cmd::MergeWithPreviousFringe, "merge current and previous fringes"), {"M"});
  key(later(cmd::OptimiseAllFringes, "optimise all fringes"), {"Q"});
  key(later(cmd::TraceOnModelInterferogram, "trace on a model interferogram, then optimise"),
      {"P", "Shift+F"});
  key(session(
          cmd::EdgeMagnifier, "edge magnifier on/off", [](S& s) { s.ToggleMagnifier(); }, HasImage),
      {"B"});
  key(session(
          cmd::NextMagnification, "next magnification", [](S& s) { s.NextMagnification(); },
          HasImage),
      {"Shift+B"});
  auto outlineKeys = [](const S& s) {
    return SpectrumShown(s) || s.outlines.CanGrowShrink() || s.outlines.sidelobeMode();
  };
  auto moveKeys = [](const S& s) {
    return SpectrumShown(s) || s.outlines.CanMove() || s.outlines.sidelobeMode();
  };
  key(session(
          cmd::EnlargeOutline, "enlarge the outline",
          [](S& s) {
            if (SpectrumShown(s))
              s.GrowSidelobeSelector();
            else
              s.GrowOutline();
          },
          outlineKeys),
      {"+", "Num++"});
  key(session(
          cmd::ReduceOutline, "reduce the outline",
          [](S& s) {
            if (SpectrumShown(s))
              s.ShrinkSidelobeSelector();
            else
              s.ShrinkOutline();
          },
          outlineKeys),
      {"_"});
  auto arrow = [&](int id, const char* text, image::ArrowKey k, const char* keyText) {
    key(session(
            id, text,
            [k](S& s) {
              if (SpectrumShown(s))
                s.MoveSidelobeSelector(k);
              else
                s.ArrowKey(k);
            },
            moveKeys),
        {keyText});
  };
  arrow(cmd::ShiftOutlineLeft, "shift the outline left", image::ArrowKey::Left, "Left");
  arrow(cmd::ShiftOutlineRight, "shift the outline right", image::ArrowKey::Right, "Right");
  arrow(cmd::ShiftOutlineUp, "shift the outline up", image::ArrowKey::Up, "Up");
  arrow(cmd::ShiftOutlineDown, "shift the outline down", image::ArrowKey::Down, "Down");
  key(later(cmd::NumericPadMinus, "numeric-pad minus"), {"Num+-"});  // no handler: no effect

  // ---- Panel controls on the road from picture to surface -----------------------------
  auto panel = [](Command& c) -> Command& {
    c.panelControl = true;
    return c;
  };
  auto mode = [](std::initializer_list<DisplayMode> modes) {
    return [modes = std::vector<DisplayMode>(modes)](const S& s) {
      return std::find(modes.begin(), modes.end(), s.displayMode) != modes.end();
    };
  };
  panel(toggle(
      cmd::Show3D, "3D", [](S& s) { s.ShowSurface3D(); },
      mode({DisplayMode::Surface3D, DisplayMode::Wavefront3D})));
  panel(toggle(
      cmd::Contour, "CONTOUR", [](S& s) { s.ShowContour(); }, mode({DisplayMode::Contour})));
  panel(toggle(
      cmd::Profile, "Profile", [](S& s) { s.ShowProfile(); }, mode({DisplayMode::Profile})));
  panel(toggle(
      cmd::Report, "Report", [](S& s) { s.ShowReport(); }, mode({DisplayMode::Report})));
  panel(toggle(
      cmd::ZernikeBased, "Zernike Based", [](S& s) { s.SetSource(ResultSource::ZernikeSets); },
      [](const S& s) { return s.panels.zernikeBasedChecked; }));
  panel(toggle(
      cmd::FftWavefront, "FFT WaveFront", [](S& s) { s.SetSource(ResultSource::WavefrontList); },
      [](const S& s) { return s.panels.fftWavefrontChecked; }));
  panel(session(
      cmd::CenterAndResizeImage, "Center and Resize image to %dX%d",
      [](S& s) { s.CenterAndResize(); },
      [](const S& s) {
        return HasImage(s) && s.outlines.mirror.outline.radiusX > s.resizeValue / 2;
      }));
  panel(session(
      cmd::Fft, "2.    FFT", [](S& s) { s.ComputeSpectrum(); },
      [](const S& s) { return s.fftAnalysisActive && HasImage(s) && HasMirrorOutline(s); }));
  panel(session(
      cmd::ComputeVortexSurface, "3. Compute Surface", [](S& s) { s.ComputeVortexSurface(); },
      [](const S& s) { return HasImage(s) && HasMirrorOutline(s); }));
  panel(session(
      cmd::InvertWavefront, "Invert wavefront", [](S& s) { s.InvertWavefront(); },
      [](const S& s) { return s.HasWavefronts(); }));
  panel(session(
      cmd::ComputeSidelobeSurface, "Compute Surface", [](S& s) { s.ComputeSidelobeSurface(); },
      [](const S& s) {
        return s.fftAnalysisActive && s.fft.HasSpectrum() &&
               !s.fft.sidelobeSelector.polyline.empty();
      }));
  panel(toggle(
      cmd::CircleSidelobeFilter, "Circle",
      [](S& s) { s.SetSidelobeFilterMode(fourier::SidelobeFilterMode::kCircle); },
      [](const S& s) { return s.fft.filterMode == fourier::SidelobeFilterMode::kCircle; }));
  panel(toggle(
      cmd::HalfPlaneSidelobeFilter, "Half Plane",
      [](S& s) { s.SetSidelobeFilterMode(fourier::SidelobeFilterMode::kHalfPlane); },
      [](const S& s) { return s.fft.filterMode == fourier::SidelobeFilterMode::kHalfPlane; }));
  panel(session(
      cmd::ViewUnwrapErrors, "View", [](S& s) { s.ShowUnwrapErrors(); },
      [](const S& s) { return s.HasUnwrapErrorPictures(); }));
  panel(session(
      cmd::SwitchSidelobes, "Switch Sidelobes", [](S& s) { s.SwitchSidelobes(); },
      [](const S& s) { return s.fft.HasSpectrum(); }));

  // ---- Panel controls of the surface panel -------------------------------------------
  auto panelToggle = [&](int id, std::string text, std::function<void(S&)> run, Rule checked,
                         Rule enabled = Always) -> Command& {
    return panel(
        toggle(id, std::move(text), std::move(run), std::move(checked), std::move(enabled)));
  };
  auto panelButton = [&](int id, std::string text, std::function<void(S&)> run,
                         Rule enabled = Always) -> Command& {
    return panel(session(id, std::move(text), std::move(run), std::move(enabled)));
  };
  auto panelLater = [&](int id, std::string text) -> Command& {
    return panel(later(id, std::move(text)));
  };
  panelToggle(
      cmd::AutoScale, "Auto", [](S& s) { s.ClickAutoScale(); },
      [](const S& s) { return s.colourScale.autoChecked(); });
  panelToggle(
      cmd::UnitsNm, "nm", [](S& s) { s.SetUnitsWaves(false); },
      [](const S& s) { return !s.colourScale.unitsWaves(); });
  panelToggle(
      cmd::UnitsWaves, "waves", [](S& s) { s.SetUnitsWaves(true); },
      [](const S& s) { return s.colourScale.unitsWaves(); });
  panelToggle(
      cmd::SurfaceMode, "Surface", [](S& s) { s.ToggleSurfaceMode(); },
      [](const S& s) { return s.colourScale.surfaceMode(); },
      [](const S& s) { return s.panels.surfaceEnabled; });
  panelToggle(
      cmd::GreyLimit3D, "3D Grey Limit", [](S& s) { s.ToggleGreyLimit(); },
      [](const S& s) { return s.colourScale.greyLimit(); });
  panelToggle(
      cmd::AllSurfacesAndContours, "All  3D/Contours", [](S& s) { s.ToggleAllMaps(); },
      [](const S& s) { return s.allSurfacesShown; },
      [](const S& s) { return s.panels.allSurfacesEnabled; });
  // The profile options wait for the profile graph; the rule of "All" will be the
  // layout's `allEnabled` with the profile display's own.
  panelLater(cmd::ProfileAll, "All");
  panelLater(cmd::Profile16, "16");
  panelLater(cmd::ClearKnifeProfiles, "clear knife profiles");
  panelButton(
      cmd::ZernikeSmoothing, "Zernike Smoothing", [](S& s) { s.ZernikeSmoothing(); },
      [](const S& s) { return s.HasWavefronts(); });
  panelButton(cmd::ApplyLowPass, "apply", [](S& s) { s.ApplyLowPassFilter(); });

  // ---- Outline (ellipse) panel and the manual sidelobe panel -------------------------
  // While the spectrum is shown the outline tools act on the sidelobe selector.
  panelToggle(
      cmd::OutsideEllipse, "Outside Ellipse",
      [](S& s) { s.ChooseOutline(image::OutlineChoice::Mirror); },
      [](const S& s) { return s.outlines.choice == image::OutlineChoice::Mirror; });
  panelToggle(
      cmd::Obstructions, "Obstructions",
      [](S& s) { s.ChooseOutline(image::OutlineChoice::Obstruction); },
      [](const S& s) { return s.outlines.choice == image::OutlineChoice::Obstruction; });
  panelButton(cmd::SetEllipsePoints, "Set Ellipse points", [](S& s) { s.SetEllipsePoints(); });
  panelButton(cmd::EraseEllipse, "Erase Ellipse", [](S& s) {
    if (SpectrumShown(s))
      s.EraseSidelobeSelector();
    else
      s.EraseEllipse();
  });
  panelButton(cmd::CenterAndEdge, "Center and edge", [](S& s) {
    if (SpectrumShown(s))
      s.SidelobeCenterAndEdge();
    else
      s.CenterAndEdge();
  });
  panelButton(cmd::EdgeAndEdge, "Edge and Edge", [](S& s) {
    if (SpectrumShown(s))
      s.SidelobeEdgeAndEdge();
    else
      s.EdgeAndEdge();
  });
  panelButton(
      cmd::CenterEllipse, "Center Ellipse", [](S& s) { s.CenterSidelobe(); },
      [](const S& s) { return s.fft.HasSpectrum(); });
  panelToggle(
      cmd::Rulers, "Rulers", [](S& s) { s.ToggleRulers(); },
      [](const S& s) { return s.outlines.rulersOn; });
  panelButton(
      cmd::Filter, image::FilterChoice::kInitialCaption, [](S& s) { s.ApplyFilter(); }, HasImage);
  panelButton(cmd::DoFringes, "Do Fringes", [](S& s) { s.DoFringes(); });
  panelButton(cmd::EditEllipse, "Edit Elipse", [](S& s) { s.EditEllipse(); });
  panelButton(cmd::ManualSidelobeSelection, "Switch to Manual Sidelobe Selection",
              [](S& s) { s.SwitchToManualSidelobes(); });
  panelButton(cmd::LeaveManualSidelobes, "X", [](S& s) { s.LeaveManualSidelobes(); });

  // ---- Fringe panel: fringe editing is not part of the program yet --------------------
  for (auto [id, text] : std::initializer_list<std::pair<int, const char*>>{
           {cmd::DeleteAllFringes, "Delete All Fringes"},
           {cmd::Fringes, "FRINGES"},
           {cmd::DarkFringes, "Dark"},
           {cmd::LightFringes, "Light"},
           {cmd::BothFringes, "Both"},
           {cmd::UndoFringe, "Undo Fringe"},
           {cmd::RedoFringe, "Redo Fringe"},
           {cmd::DeleteCurrentFringe, "Delete Current Fringe"},
           {cmd::SearchForFringes, "Search for Fringes"},
           {cmd::CalculateZernikes, "Calculate Zernikes"}})
    panelLater(id, text);

  // ---- Simulation and star-test panels -----------------------------------------------
  // The picture the live coefficients would give, checked while it is shown.
  panelToggle(
      cmd::SimulatedIgram, "Simulated Igram", [](S& s) { s.ShowSimulatedIgram(); },
      mode({DisplayMode::ArtificialInterferogram}));
  panelToggle(
      cmd::SimulationNullSpherical, "Null Spherical",
      [](S& s) { s.ToggleSimulationNullSpherical(); },
      [](const S& s) { return s.simulationNullSpherical; });
  panelToggle(
      cmd::UseObstructionMask, "Obs", [](S& s) { s.ToggleObstructionMask(); },
      [](const S& s) { return s.igram.UseObstructionMask(); },
      [](const S& s) { return s.igram.HasObstructionMask(); });
  // The star test and the Foucault and Ronchi simulations are not part of the program yet.
  for (auto [id, text] :
       std::initializer_list<std::pair<int, const char*>>{{cmd::Foucault, "Foucault"},
                                                          {cmd::Ronchi, "Ronchi"},
                                                          {cmd::KnifeMask, "Mask"},
                                                          {cmd::StarTest, "Star Test\nPSF\nMTF"},
                                                          {cmd::Psf3D, "3D PSF"},
                                                          {cmd::StarTestApply, "Apply"},
                                                          {cmd::StarTestExit, "Exit"}})
    panelLater(id, text);

  // ---- Zernike-list and wavefront-list panels ----------------------------------------
  panelButton(
      cmd::AverageZernikeSets, "AVERAGE", [](S& s) { s.AverageSelected(); },
      [](const S& s) { return !s.zernikes.sets.Selection().empty(); });
  panelButton(
      cmd::DeleteZernikeSets, "Delete", [](S& s) { s.DeleteSelectedZernikeSets(); },
      [](const S& s) { return !s.zernikes.sets.Selection().empty(); });
  panelButton(cmd::SelectAllZernikeSets, "Select All", [](S& s) { s.SelectAllZernikeSets(); });
  panelButton(cmd::SelectNoZernikeSets, "Select None", [](S& s) { s.SelectNoZernikeSets(); });
  // The arrows of both panels follow the source (the previous arrow is one control on both).
  panelButton(cmd::PreviousListEntry, "previous", [](S& s) { StepSurface(s, false); });
  panelButton(cmd::NextZernikeSet, "next", [](S& s) { StepSurface(s, true); });
  panelButton(cmd::NextWavefront, "next", [](S& s) { StepSurface(s, true); });
  // Averaging, deleting and multiple selection of wavefronts are not built yet.
  panelLater(cmd::AverageWavefronts, "Average");
  panelLater(cmd::SelectAllWavefronts, "Select All");
  panelLater(cmd::SelectNoWavefronts, "Select None");
  panelLater(cmd::DeleteWavefronts, "Delete");

  // ---- Interferogram panel -----------------------------------------------------------
  panelButton(cmd::ClearHistory, "Clear", [](S& s) { s.ClearHistory(); });

  // ---- Excluded-areas panel ----------------------------------------------------------
  using Shape = image::ExcludedRegions::ShapeKind;
  panelToggle(
      cmd::ApplyRegionsToWavefront, "Apply to Wavefront",
      [](S& s) { s.SetApplyRegionsToWavefront(!s.outlines.regions.applyToWavefront); },
      [](const S& s) { return s.outlines.regions.applyToWavefront; });
  panelButton(
      cmd::PreviousRegion, "Previous", [](S& s) { s.PreviousRegion(); },
      [](const S& s) { return s.outlines.regions.CanStep(); });
  panelButton(
      cmd::NextRegion, "Next", [](S& s) { s.NextRegion(); },
      [](const S& s) { return s.outlines.regions.CanStep(); });
  panelButton(
      cmd::RemoveRegion, "Remove", [](S& s) { s.RemoveRegion(); },
      [](const S& s) { return s.outlines.regions.CanRemove(); });
  panelToggle(
      cmd::CircleRegion, "Circle center then edge", [](S& s) { s.SetAreaShape(Shape::Circle); },
      [](const S& s) { return s.outlines.regions.shapeKind == Shape::Circle; });
  panelToggle(
      cmd::PolygonRegion, "Polygon", [](S& s) { s.SetAreaShape(Shape::Polygon); },
      [](const S& s) { return s.outlines.regions.shapeKind == Shape::Polygon; });
  panelButton(
      cmd::EndCurrentArea, "End Current Area", [](S& s) { s.EndCurrentArea(); },
      [](const S& s) { return s.outlines.regions.CanEndArea(); });
  panelButton(
      cmd::CancelArea, "Cancel", [](S& s) { s.CancelArea(); },
      [](const S& s) { return s.outlines.regions.CanCancel(); });
  panelButton(cmd::LoadRegions, "Load", [](S& s) { s.LoadRegions(); });
  panelButton(cmd::SaveRegions, "Save File", [](S& s) { s.SaveRegions(); });
  session(cmd::ExcludedAreas, "WaveFront Excluded Areas", [](S& s) { s.ShowExcludedAreas(); });

  // ---- Status-bar prompts of the contour, ruler and 3-D view toggles ------------------
  // Their string-table texts differ from the menu and toolbar texts.
  for (auto [id, prompt] : std::initializer_list<std::pair<int, const char*>>{
           {cmd::ContourLines, "Display contour without lines"},
           {cmd::InchRuler, "Show ruler on contour, foucault, and ronchi graphs"},
           {cmd::MetricRuler, "Show ruler on contour, foucault, and ronchi graphs"},
           {cmd::PerspectiveOrtho, "Perspective/Orthographics Projection"},
           {cmd::FlipViewTopToBottom, "flip view top to bottom"},
           {cmd::FlipViewLeftToRight, "Flip view left to right"},
           {cmd::WireFrameSolid3D, "Solid 3d or Wire Frame"},
       }) {
    for (Command& c : commands_)
      if (c.id == id) c.prompt = prompt;
  }

  // ---- Menus --------------------------------------------------------------------------
  menus_ = {
      {"&File",
       {Item(cmd::OpenInterferogram),
        Item(cmd::ReadZernikeFiles),
        Item(cmd::ReadFringeFile),
        Item(cmd::ReadFftOutlines),
        Item(cmd::ReadFftWavefront),
        Item(cmd::ClearZernsAndFringes),
        Separator(),
        Item(cmd::SaveAverageZernikes),
        Item(cmd::SaveFringeFile),
        Item(cmd::SaveZernikeFile),
        Item(cmd::SaveViewAsImage),
        Item(cmd::SaveFftOutlines),
        Item(cmd::SaveFftWavefront),
        Item(cmd::SaveZernikeStats),
        Item(cmd::PdfReport),
        Separator(),
        Submenu("Automation and Other stuff",
                {Item(cmd::SaveImagesOfAll3DSurfaces), Item(cmd::FftBatch),
                 Item(cmd::RemoveTestStandAstig), Item(cmd::PlotAstigAndWaveMapStats),
                 Item(cmd::AverageIgrams), Item(cmd::ExportNulledSmoothedWavefront),
                 Item(cmd::ReadZonescanSurfaceReport), Item(cmd::Copy3DToClipboard)}),
        Separator(),
        Item(cmd::Print),
        Separator(),
        RecentFiles(),
        Separator(),
        Item(cmd::Exit)}},
      {"&Edit",
       {Item(cmd::LightProperties3D), Item(cmd::BackgroundColour3D), Item(cmd::ClipboardToProfile),
        Item(cmd::ExportProfileToClipboard), Item(cmd::CopyZernikeStatsToClipboard)}},
      {"&View",
       {Item(cmd::ZernikeStats),
        Item(cmd::ShadedGridOverlay),
        Item(cmd::DrawProfilesOn3D),
        Item(cmd::ShowOutliers),
        Item(cmd::ProfileLeftAndRightAverage),
        Item(cmd::ShowFoucaultProfile),
        Item(cmd::EnlargeEdge),
        Item(cmd::Scale),
        Item(cmd::ZoomFit),
        Item(cmd::ErrorMargins),
        Item(cmd::LockXRotation),
        Item(cmd::CalibrationIgrams),
        Item(cmd::MetricRuler),
        Item(cmd::InchRuler),
        Item(cmd::ShowVortexDebug),
        Item(cmd::ShowTiltInfo),
        Item(cmd::ExcludedAreas),
        Separator(),
        Item(cmd::Toolbar),
        Item(cmd::StatusBar)}},
      {"Configuration",
       {Item(cmd::MirrorTestParameters), Item(cmd::UseRed), Item(cmd::UseGreen), Item(cmd::UseBlue),
        Item(cmd::UseAllColourChannels), Item(cmd::SetOutlierThreshold),
        Item(cmd::CalculateBathAstig), Item(cmd::UseImageObstructionMask),
        Submenu("Colors", {Item(cmd::RulerColour), Item(cmd::OutsideEllipseColour),
                           Item(cmd::ObstructionColour), Item(cmd::SelectedFringeColour),
                           Item(cmd::UnselectedFringeColour), Item(cmd::OutlierPointsColour)}),
        Item(cmd::SimulationSize), Item(cmd::ContourLinesOnly), Item(cmd::ContourLines),
        Item(cmd::DefaultResizeValue)}},
      {"Fring Tracing Filter",
       {Item(cmd::Gaussian3x3), Item(cmd::Gaussian5x5), Item(cmd::Gaussian7x7),
        Item(cmd::Gaussian9x9)}},
      {"Image Filters",
       {Item(cmd::ContrastEnhance), Item(cmd::Monochrome), Item(cmd::Laplacian), Item(cmd::Blur),
        Item(cmd::Threshold), Item(cmd::BrightnessAndContrast),
        Item(cmd::RemoveOutlierFringePoints)}},
      {"Transforms",
       {Item(cmd::RotateInterferogram90CW), Item(cmd::RotateFringe180), Item(cmd::RotateFringe90CW),
        Item(cmd::RotateFringe90CCW), Item(cmd::RotateWavefront), Item(cmd::RotateZernike),
        Item(cmd::RotateFringeFiles90CW), Item(cmd::RotateFringeFiles180),
        Item(cmd::RotateFringeFiles90CCW), Item(cmd::InverseFft), Item(cmd::ResizeTo640Width),
        Item(cmd::CenterAndCropToMirrorOutline), Item(cmd::CropSameAsLastCrop),
        Item(cmd::SubtractBackground), Item(cmd::NormalizeZernikes),
        Item(cmd::NormalizeWavefront)}},
      {"Zernikes", {Item(cmd::ViewTerms), Item(cmd::WavefrontZernikes)}},
      {"Help", {Item(cmd::About), Item(cmd::Help)}},
  };

  toolbar_ = {{cmd::OpenInterferogram, "Open Interferogram"},
              {cmd::Save, "Save"},
              {cmd::SaveViewAsImage, "Save view as Image"},
              {0, {}},
              {cmd::ZoomIn, "zoom in"},
              {cmd::ZoomOut, "zoom out"},
              {0, {}},
              {cmd::BackgroundColour3D, "3D Background Color"},
              {cmd::LightProperties3D, "3D Light Properties"},
              {cmd::WireFrameSolid3D, "Wire Frame\\Solid 3d"},
              {cmd::GreyOrColourSurface, "Grey or Color surface"},
              {cmd::PerspectiveOrtho, "Perspective/Ortho"},
              {cmd::FlipViewTopToBottom, "Flip View Top to Bottom"},
              {cmd::FlipViewLeftToRight, "Flip vew left to right"},
              {0, {}},
              {cmd::SubtractSet, "subtract"},
              {cmd::PreviousSurface, "Previous Surface"},
              {cmd::NextSurface, "next"},
              {0, {}},
              {cmd::RemoveZernikeFile, "Remove Zernike file"}};

  // The window asks for every control's rules on each refresh: look identifiers up in a
  // table (the first command of an identifier, as a search in order would find).
  for (std::size_t i = 0; i < commands_.size(); ++i)
    index_.emplace(commands_[i].id, i);
}

const CommandCatalogue& CommandCatalogue::Shared() {
  static const CommandCatalogue catalogue;
  return catalogue;
}

const Command* CommandCatalogue::Find(int id) const {
  const auto it = index_.find(id);
  return it == index_.end() ? nullptr : &commands_[it->second];
}

const Command* CommandCatalogue::FindViewKey(const std::string& key) const {
  for (const Command& c : commands_)
    if (c.viewKey && std::find(c.keys.begin(), c.keys.end(), key) != c.keys.end()) return &c;
  return nullptr;
}

bool CommandCatalogue::IsEnabled(int id, const AnalysisSession& s) const {
  const Command* c = Find(id);
  return c && c->enabled && c->enabled(s);
}

bool CommandCatalogue::IsChecked(int id, const AnalysisSession& s) const {
  const Command* c = Find(id);
  return c && c->checked && c->checked(s);
}

bool CommandCatalogue::Run(int id, AnalysisSession& s) const {
  const Command* c = Find(id);
  if (!c || c->windowCommand || !c->run || !c->enabled || !c->enabled(s)) return false;
  c->run(s);
  return true;
}

// ---- Recent files ----------------------------------------------------------------------

RecentFileList::RecentFileList(SettingsStore& settings) : settings_(settings) {
  for (int i = 1; i <= kSize; ++i) {
    const std::string path = settings_.GetText(kSection, "File" + std::to_string(i), "");
    if (!path.empty() && std::find(files_.begin(), files_.end(), path) == files_.end())
      files_.push_back(path);
  }
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
  files_.insert(files_.begin(), path);
  if (files_.size() > static_cast<size_t>(kSize)) files_.resize(kSize);
  Store();
}

void RecentFileList::Remove(const std::string& path) {
  const auto before = files_.size();
  files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
  if (files_.size() != before) Store();
}

void RecentFileList::Store() {
  for (int i = 0; i < kSize; ++i)
    settings_.SetText(kSection, "File" + std::to_string(i + 1),
                      i < static_cast<int>(files_.size()) ? files_[i] : std::string());
}

}  // namespace qm::app
