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
  return s.interferogram().HasInterferogram();
}
//! While the spectrum is shown, the outline tools and keys act on the sidelobe selector.
bool SpectrumShown(const S& s) {
  return s.presentation().mode() == DisplayMode::FftView && s.fourier().fft().HasSpectrum();
}
bool HasMirrorOutline(const S& s) {
  return s.interferogram().outlines().mirror.outline.radiusX != 0;
}

//! Differencing and removing wavefronts are not available yet, so the toolbar's subtract
//! and remove commands need the Zernike source.
bool ZernikeSourceWith(const S& s, size_t count) {
  return s.presentation().source() == ResultSource::ZernikeSets &&
         s.zernikes().sets().Size() >= count;
}

//! "next" and "Previous Surface", on the toolbar and as the list panels' arrows, step
//! through the list of the current source.
void StepSurface(S& s, bool next) {
  if (s.presentation().source() == ResultSource::WavefrontList) {
    next ? s.wavefronts().NextWavefront() : s.wavefronts().PreviousWavefront();
  } else {
    next ? s.zernikes().NextZernikeSet() : s.zernikes().PreviousZernikeSet();
  }
}
bool CanStepSurfaces(const S& s) {
  return s.zernikes().sets().Size() >= 2 ||
         (s.presentation().source() == ResultSource::WavefrontList &&
          s.wavefronts().list().Size() >= 2);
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
  return {MenuEntry::Kind::kRecentFiles, kRecentFileCommand, {}, {}};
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
  window(kOpenInterferogramCommand, "Open Interferogram").keys = {"Ctrl+O"};
  session(32780, "Read Zernike file/s", [](S& s) { s.zernikes().ReadZernikeFiles(); }).prompt =
      "Read one or more Zernike files. You may select multiple files";
  later(32815, "Read fringe file");
  session(32871, "Read FFT outlines", [](S& s) { s.fourier().ReadFftOutlines(); });
  session(32902, "Read FFT WaveFront", [](S& s) { s.wavefronts().ReadWavefrontFiles(); });
  session(32793, "Clear zerns and fringes", [](S& s) { s.ClearAll(); });
  session(
      32792, "Save average Zernikes", [](S& s) { s.zernikes().SaveAverageZernikes(); },
      [](const S& s) { return s.zernikes().CanSaveAverageZernikes(); });
  later(32816, "Save Fringe file");
  session(32817, "Save Zernike file", [](S& s) { s.zernikes().SaveZernikeFile(); });
  later(32841, "Save view as Image");
  session(32870, "Save FFT outlines", [](S& s) { s.fourier().SaveFftOutlines(); });
  session(
      32901, "Save FFT WaveFront", [](S& s) { s.wavefronts().SaveWavefrontFile(); },
      [](const S& s) { return s.HasWavefronts(); });
  session(32963, "Save zernike stats", [](S& s) { s.zernikes().SaveZernikeStatistics(); });
  later(32973, "PDF Report");
  later(32976, "Save images of all 3D surfaces");
  later(32955, "FFT Batch");
  later(32980, "Remove Test Stand astg");
  later(32962, "Plot astig and make table of Wave Map Stats");
  session(32922, "Average igrams", [](S& s) { s.interferogram().AverageInterferograms(); }).prompt =
      "Average  interferograms into one interferogram. ";
  later(32979, "Export Artifical Nulled and smoothed Wavefront");
  later(32872, "Read Zonescan Surface report");
  later(32827, "Copy 3d to Clipboard");  // no handler: always disabled
  window(kPrintCommand, "Print");
  window(kExitCommand, "E&xit");
  window(kRecentFileCommand, "Recent File");
  Add(kSaveCommand, "Save").keys = {"Ctrl+S"};  // the document never saves: always disabled

  // ---- Edit ---------------------------------------------------------------------------
  session(32777, "3D Light Properties", [](S& s) { s.surface().ShowLightingDialog(); });
  session(32778, "3D Background Color", [](S& s) { s.surface().ChooseBackgroundColour(); });
  later(32873, "Clipboard to profile");
  later(32874, "Export Profile to Clipboard");
  later(32877, "Copy Zernike Stats to ClipBoard");

  // ---- View ---------------------------------------------------------------------------
  toggle(
      32828, "Zernike stats", [](S& s) { s.presentation().ToggleStatistics(); },
      [](const S& s) { return s.presentation().statisticsShown(); },
      [](const S& s) { return s.presentation().CanToggleStatistics(); });
  toggle(
      32975, "Shaded Grid Overlay", [](S& s) { s.surface().ToggleGridOverlay(); },
      [](const S& s) { return s.surface().viewState().gridOverlay; });
  toggle(
      32977, "Draw Profiles On 3D ", [](S& s) { s.surface().ToggleWallProfiles(); },
      [](const S& s) { return s.surface().viewState().wallProfiles; });
  later(32843, "Show Outliers");
  later(32851, "Profile Left and Right avg.");
  later(32918, "Show Foucault Profile");
  toggle(
      32950, "Enlarge edge             Shift +B", [](S& s) { s.interferogram().ToggleMagnifier(); },
      [](const S& s) { return s.interferogram().igram().MagnifierOn(); }, HasImage);
  session(32784, "Scale", [](S& s) { s.surface().EditHeight(); });
  session(
      32845, "Zoom Fit", [](S& s) { s.interferogram().ZoomFit(); }, HasImage)
      .keys = {"Z"};
  session(32948, "Error Margins", [](S& s) { s.NullVariation(); });
  toggle(
      32904, "Lock X Rotation", [](S& s) { s.surface().ToggleLockXRotation(); },
      [](const S& s) { return s.surface().viewState().lockXRotation; });
  session(32923, "Calibration igrams", [](S& s) { s.fourier().CalibrationIgrams(); });
  toggle(
      32946, "Metric Ruler", [](S& s) { s.pages().ToggleMetricRuler(); },
      [](const S& s) { return s.pages().rulerMetric(); });
  toggle(
      32945, "Inch Ruler", [](S& s) { s.pages().ToggleInchRuler(); },
      [](const S& s) { return s.pages().rulerInch(); });
  toggle(
      32951, "show vortex debug", [](S& s) { s.fourier().ToggleVortexDebug(); },
      [](const S& s) { return s.fourier().vortexDebugShown(); });
  session(32954, "Show Tilt info", [](S& s) { s.fourier().ShowTiltReport(); });
  window(kToolbarCommand, "&Toolbar").checkable = true;
  window(kStatusBarCommand, "&Status Bar").checkable = true;

  // ---- Configuration ------------------------------------------------------------------
  session(32838, "Mirror/Test Parameters", [](S& s) { s.EditMirrorInfo(); });
  auto channel = [&](int id, std::string text, image::Channel ch) {
    toggle(
        id, std::move(text), [ch](S& s) { s.interferogram().SetChannel(ch); },
        [ch](const S& s) { return s.interferogram().igram().CurrentChannel() == ch; });
  };
  channel(32819, "Use red", image::Channel::kRed);
  channel(32820, "Use Green", image::Channel::kGreen);
  channel(32821, "Use Blue", image::Channel::kBlue);
  channel(32822, "Use All color channels", image::Channel::kAll);
  later(32844, "Set Outlier Threshold");
  session(32914, "Calculate Bath Astig", [](S& s) { s.BathAstigCalculator(); });
  session(32924, "Use image Obstruction Mask", [](S& s) {
    s.interferogram().LoadObstructionMask();
  }).prompt = "Load obstruction image to be used in star test";
  auto colour = [&](int id, std::string text, ColourSlot slot) {
    session(id, std::move(text), [slot](S& s) { s.ChooseColour(slot); });
  };
  colour(32929, "Ruler", ColourSlot::kRuler);
  colour(32930, "Outside Ellipse", ColourSlot::kOutsideEllipse);
  colour(32931, "Obstruction", ColourSlot::kObstruction);
  colour(32933, "Selected Fringe", ColourSlot::kSelectedFringe);
  colour(32934, "Unselected Fringe", ColourSlot::kUnselectedFringe);
  colour(32935, "Outlier points", ColourSlot::kOutlierPoints);
  later(32956, "Simulation size");
  toggle(
      32964, "Contour lines only", [](S& s) { s.pages().ToggleContourLinesOnly(); },
      [](const S& s) { return s.pages().contourLinesOnly(); });
  toggle(
      32966, "contour lines", [](S& s) { s.pages().ToggleContourLines(); },
      [](const S& s) { return !s.pages().hideContourLines(); });
  session(32978, "Default resize Value", [](S& s) { s.EditResizeValue(); });

  // ---- Filters ------------------------------------------------------------------------
  // Every kernel and filter-kind item needs a working image. The three smaller kernels
  // choose their kernel as "9 X 9 Gaussian" does.
  auto filter = [&](int id, image::FilterMenuItem item) {
    toggle(
        id, image::FilterMenuText(item), [item](S& s) { s.interferogram().ChooseFilter(item); },
        [item](const S& s) { return s.interferogram().filter().IsChecked(item); }, HasImage);
  };
  filter(32806, image::FilterMenuItem::k3x3);
  filter(32807, image::FilterMenuItem::k5x5);
  filter(32808, image::FilterMenuItem::k7x7);
  filter(32943, image::FilterMenuItem::k9x9);
  filter(32823, image::FilterMenuItem::kContrastEnhance);
  filter(32824, image::FilterMenuItem::kMonochrome);
  filter(32846, image::FilterMenuItem::kLaplacian);
  filter(32868, image::FilterMenuItem::kBlur);
  session(
      1103, "Threshold", [](S& s) { s.interferogram().ThresholdFromDialog(); },
      [](const S& s) { return s.presentation().interferogramShown() && HasImage(s); });
  session(
      32940, "Brightness and Contrast", [](S& s) { s.interferogram().ShowBrightnessDialog(); },
      [](const S& s) { return s.interferogram().CanAdjustBrightness(); });
  later(32842, "Remove Outlier fringe Points");

  // ---- Transforms ---------------------------------------------------------------------
  session(
      32829, "Rotate Interferogram 90 CW", [](S& s) { s.interferogram().RotateInterferogram90(); },
      HasImage);
  later(32833, "Rotate Fringe 180");
  later(32831, "Rotate Fringe CW 90");
  later(32847, "Rotate Fringe 90 CCW");
  session(
      32903, "Rotate Wavefront", [](S& s) { s.wavefronts().RotateWavefrontFromDialog(); },
      [](const S& s) { return s.HasWavefronts(); });
  session(32953, "Rotate Zernike", [](S& s) { s.zernikes().RotateZernikesFromDialog(); });
  later(32834, "Rotate Fringe Files 90 CW");
  later(32835, "Rotate Fringe Files 180");
  later(32836, "Rotate fringe files 90 CCW");
  session(
      32854, "Inverse FFT", [](S& s) { s.fourier().ShowInverseFft(); },
      [](const S& s) { return s.fourier().fft().HasSpectrum(); });
  session(
      32936, "Resize to 640 width", [](S& s) { s.interferogram().ResizeToOutline(); }, HasImage);
  session(
      32937, "Center and Crop to Mirror Outline", [](S& s) { s.interferogram().CropToOutline(); },
      [](const S& s) { return HasImage(s) && HasMirrorOutline(s); });
  session(
      32944, "Crop Same as last crop", [](S& s) { s.interferogram().CropSameAsLast(); },
      [](const S& s) { return s.interferogram().igram().CanCropSameAsLast(); });
  session(
      32959, "Subtract backgound", [](S& s) { s.interferogram().SubtractBackground(); },
      [](const S& s) { return s.interferogram().igram().HasBackgroundImage(); });
  session(32969, "Normalize Zernikes", [](S& s) { s.zernikes().NormalizeZernikesFromDialog(); });
  later(32970, "Normalize Wavefront");  // no handler: always disabled

  // ---- Zernikes -----------------------------------------------------------------------
  session(32785, "vew terms", [](S& s) { s.zernikes().ShowSurfaceTermsDialog(); });
  session(32915, "WaveFront Zernikes", [](S& s) { s.zernikes().ShowNullTermsDialog(); }).prompt =
      "Select Zernikes to null from the wavefront";

  // ---- Help ---------------------------------------------------------------------------
  window(kAboutCommand, "&About Quellmark");
  window(kHelpCommand, "Help").prompt = "Show Help file";

  // ---- Toolbar only -------------------------------------------------------------------
  toggle(
      32775, "Wire Frame\\Solid 3d", [](S& s) { s.surface().TogglePolygonMode(); },
      [](const S& s) { return s.surface().colourScale().WireFrameChecked(); },
      [](const S& s) {
        return !(s.presentation().interferogramShown() && s.interferogram().HasInterferogram());
      });
  {
    Command& c = toggle(
        32783, "Grey or Color surface", [](S& s) { s.surface().ToggleGreyShading(); },
        [](const S& s) { return s.surface().colourScale().RainbowShadingChecked(); });
    c.prompt = "Use ranbow shading";
  }
  toggle(
      32906, "Perspective/Ortho", [](S& s) { s.surface().ToggleProjection(); },
      [](const S& s) { return s.surface().viewState().PerspectiveChecked(); });
  toggle(
      32908, "Flip View Top to Bottom", [](S& s) { s.surface().ToggleFlipTopBottom(); },
      [](const S& s) { return s.surface().viewState().viewFlipTopBottom; });
  toggle(
      32909, "Flip vew left to right", [](S& s) { s.surface().ToggleFlipLeftRight(); },
      [](const S& s) { return s.surface().viewState().viewFlipLeftRight; });
  session(
      32813, "zoom in", [](S& s) { s.interferogram().ZoomIn(); }, HasImage);
  session(
      32814, "zoom out", [](S& s) { s.interferogram().ZoomOut(); }, HasImage);
  session(
      32786, "next", [](S& s) { StepSurface(s, true); }, CanStepSurfaces)
      .prompt = "Next surface";
  session(
      32791, "Previous Surface", [](S& s) { StepSurface(s, false); }, CanStepSurfaces);
  session(
      32790, "subtract one zernike\\wavefront set from another",
      [](S& s) { s.zernikes().SubtractZernikeSet(); },
      [](const S& s) { return ZernikeSourceWith(s, 2); })
      .prompt = "Subtract";
  session(
      32797, "Remove Zernike file", [](S& s) { s.zernikes().RemoveCurrentZernikeSet(); },
      [](const S& s) { return ZernikeSourceWith(s, 1); })
      .prompt = "Remove this Zernike file from loaded files";

  // ---- Keys of the analysis view ------------------------------------------------------
  key(later(1097, "increment fringe order"), {"V"});
  key(later(1098, "decrement fringe order"), {"D"});
  key(later(1099, "trace or optimise the current fringe"), {"F"});
  key(later(1107, "erase the current fringe"), {"E"});
  key(later(1123, "insert a fringe before the current one"), {"I"});
  key(later(1115, "merge current and previous fringes"), {"M"});
  key(later(32880, "optimise all fringes"), {"Q"});
  key(later(32925, "trace on a model interferogram, then optimise"), {"P", "Shift+F"});
  key(session(
          32939, "edge magnifier on/off", [](S& s) { s.interferogram().ToggleMagnifier(); },
          HasImage),
      {"B"});
  key(session(
          32960, "next magnification", [](S& s) { s.interferogram().NextMagnification(); },
          HasImage),
      {"Shift+B"});
  auto outlineKeys = [](const S& s) {
    return SpectrumShown(s) || s.interferogram().outlines().CanGrowShrink() ||
           s.interferogram().outlines().sidelobeMode();
  };
  auto moveKeys = [](const S& s) {
    return SpectrumShown(s) || s.interferogram().outlines().CanMove() ||
           s.interferogram().outlines().sidelobeMode();
  };
  key(session(
          32859, "enlarge the outline",
          [](S& s) {
            if (SpectrumShown(s))
              s.fourier().GrowSidelobeSelector();
            else
              s.interferogram().GrowOutline();
          },
          outlineKeys),
      {"+", "Num++"});
  key(session(
          32860, "reduce the outline",
          [](S& s) {
            if (SpectrumShown(s))
              s.fourier().ShrinkSidelobeSelector();
            else
              s.interferogram().ShrinkOutline();
          },
          outlineKeys),
      {"_"});
  auto arrow = [&](int id, const char* text, image::ArrowKey k, const char* keyText) {
    key(session(
            id, text,
            [k](S& s) {
              if (SpectrumShown(s))
                s.fourier().MoveSidelobeSelector(k);
              else
                s.interferogram().ArrowKey(k);
            },
            moveKeys),
        {keyText});
  };
  arrow(32861, "shift the outline left", image::ArrowKey::Left, "Left");
  arrow(32862, "shift the outline right", image::ArrowKey::Right, "Right");
  arrow(32863, "shift the outline up", image::ArrowKey::Up, "Up");
  arrow(32864, "shift the outline down", image::ArrowKey::Down, "Down");
  key(later(32927, "numeric-pad minus"), {"Num+-"});  // no handler: no effect

  // ---- Panel controls on the road from picture to surface -----------------------------
  auto panel = [](Command& c) -> Command& {
    c.panelControl = true;
    return c;
  };
  auto mode = [](std::initializer_list<DisplayMode> modes) {
    return [modes = std::vector<DisplayMode>(modes)](const S& s) {
      return std::find(modes.begin(), modes.end(), s.presentation().mode()) != modes.end();
    };
  };
  panel(toggle(
      1430, "3D", [](S& s) { s.presentation().ShowSurface3D(); },
      mode({DisplayMode::Surface3D, DisplayMode::Wavefront3D})));
  panel(toggle(
      1429, "CONTOUR", [](S& s) { s.presentation().ShowContour(); }, mode({DisplayMode::Contour})));
  panel(toggle(
      1428, "Profile", [](S& s) { s.presentation().ShowProfile(); }, mode({DisplayMode::Profile})));
  panel(toggle(
      1369, "Report", [](S& s) { s.presentation().ShowReport(); }, mode({DisplayMode::Report})));
  panel(toggle(
      1199, "Zernike Based", [](S& s) { s.presentation().SetSource(ResultSource::ZernikeSets); },
      [](const S& s) { return s.presentation().panels().zernikeBasedChecked; }));
  panel(toggle(
      1200, "FFT WaveFront", [](S& s) { s.presentation().SetSource(ResultSource::WavefrontList); },
      [](const S& s) { return s.presentation().panels().fftWavefrontChecked; }));
  panel(session(
      1411, "Center and Resize image to %dX%d", [](S& s) { s.fourier().CenterAndResize(); },
      [](const S& s) {
        return HasImage(s) &&
               s.interferogram().outlines().mirror.outline.radiusX > s.options().resizeValue() / 2;
      }));
  panel(session(
      32848, "2.    FFT", [](S& s) { s.fourier().ComputeSpectrum(); },
      [](const S& s) {
        return s.presentation().fftAnalysisActive() && HasImage(s) && HasMirrorOutline(s);
      }));
  panel(session(
      1389, "3. Compute Surface", [](S& s) { s.fourier().ComputeVortexSurface(); },
      [](const S& s) { return HasImage(s) && HasMirrorOutline(s); }));
  panel(session(
      1390, "Invert wavefront", [](S& s) { s.wavefronts().InvertWavefront(); },
      [](const S& s) { return s.HasWavefronts(); }));
  panel(session(
      32853, "Compute Surface", [](S& s) { s.fourier().ComputeSidelobeSurface(); },
      [](const S& s) {
        return s.presentation().fftAnalysisActive() && s.fourier().fft().HasSpectrum() &&
               !s.fourier().fft().sidelobeSelector.polyline.empty();
      }));
  panel(toggle(
      1305, "Circle",
      [](S& s) { s.fourier().SetSidelobeFilterMode(fourier::SidelobeFilterMode::kCircle); },
      [](const S& s) {
        return s.fourier().fft().filterMode == fourier::SidelobeFilterMode::kCircle;
      }));
  panel(toggle(
      1306, "Half Plane",
      [](S& s) { s.fourier().SetSidelobeFilterMode(fourier::SidelobeFilterMode::kHalfPlane); },
      [](const S& s) {
        return s.fourier().fft().filterMode == fourier::SidelobeFilterMode::kHalfPlane;
      }));
  panel(session(
      1444, "View", [](S& s) { s.fourier().ShowUnwrapErrors(); },
      [](const S& s) { return s.fourier().HasUnwrapErrorPictures(); }));
  panel(session(
      1348, "Switch Sidelobes", [](S& s) { s.fourier().SwitchSidelobes(); },
      [](const S& s) { return s.fourier().fft().HasSpectrum(); }));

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
      1187, "Auto", [](S& s) { s.surface().ClickAutoScale(); },
      [](const S& s) { return s.surface().colourScale().autoChecked(); });
  panelToggle(
      1147, "nm", [](S& s) { s.surface().SetUnitsWaves(false); },
      [](const S& s) { return !s.surface().colourScale().unitsWaves(); });
  panelToggle(
      1148, "waves", [](S& s) { s.surface().SetUnitsWaves(true); },
      [](const S& s) { return s.surface().colourScale().unitsWaves(); });
  panelToggle(
      1236, "Surface", [](S& s) { s.surface().ToggleSurfaceMode(); },
      [](const S& s) { return s.surface().colourScale().surfaceMode(); },
      [](const S& s) { return s.presentation().panels().surfaceEnabled; });
  panelToggle(
      32898, "3D Grey Limit", [](S& s) { s.surface().ToggleGreyLimit(); },
      [](const S& s) { return s.surface().colourScale().greyLimit(); });
  panelToggle(
      32894, "All  3D/Contours", [](S& s) { s.pages().ToggleAllMaps(); },
      [](const S& s) { return s.pages().showAllMaps(); },
      [](const S& s) { return s.presentation().panels().allSurfacesEnabled; });
  // The profile options wait for the profile graph; the rule of "All" will be the
  // layout's `allEnabled` with the profile display's own.
  panelLater(1162, "All");
  panelLater(1296, "16");
  panelLater(1191, "clear knife profiles");
  panelButton(
      1431, "Zernike Smoothing", [](S& s) { s.wavefronts().ZernikeSmoothing(); },
      [](const S& s) { return s.HasWavefronts(); });
  panelButton(1285, "apply", [](S& s) { s.wavefronts().ApplyLowPassFilter(); });

  // ---- Outline (ellipse) panel and the manual sidelobe panel -------------------------
  // While the spectrum is shown the outline tools act on the sidelobe selector.
  panelToggle(
      1197, "Outside Ellipse",
      [](S& s) { s.interferogram().ChooseOutline(image::OutlineChoice::Mirror); },
      [](const S& s) {
        return s.interferogram().outlines().choice == image::OutlineChoice::Mirror;
      });
  panelToggle(
      1198, "Obstructions",
      [](S& s) { s.interferogram().ChooseOutline(image::OutlineChoice::Obstruction); },
      [](const S& s) {
        return s.interferogram().outlines().choice == image::OutlineChoice::Obstruction;
      });
  panelButton(1096, "Set Ellipse points", [](S& s) { s.interferogram().SetEllipsePoints(); });
  panelButton(1100, "Erase Ellipse", [](S& s) {
    if (SpectrumShown(s))
      s.fourier().EraseSidelobeSelector();
    else
      s.interferogram().EraseEllipse();
  });
  panelButton(1150, "Center and edge", [](S& s) {
    if (SpectrumShown(s))
      s.fourier().SidelobeCenterAndEdge();
    else
      s.interferogram().CenterAndEdge();
  });
  panelButton(1151, "Edge and Edge", [](S& s) {
    if (SpectrumShown(s))
      s.fourier().SidelobeEdgeAndEdge();
    else
      s.interferogram().EdgeAndEdge();
  });
  panelButton(
      1278, "Center Ellipse", [](S& s) { s.fourier().CenterSidelobe(); },
      [](const S& s) { return s.fourier().fft().HasSpectrum(); });
  panelToggle(
      1361, "Rulers", [](S& s) { s.interferogram().ToggleRulers(); },
      [](const S& s) { return s.interferogram().outlines().rulersOn; });
  panelButton(
      1106, image::FilterChoice::kInitialCaption, [](S& s) { s.interferogram().ApplyFilter(); },
      HasImage);
  panelButton(1111, "Do Fringes", [](S& s) { s.presentation().DoFringes(); });
  panelButton(1112, "Edit Elipse", [](S& s) { s.presentation().EditEllipse(); });
  panelButton(1410, "Switch to Manual Sidelobe Selection",
              [](S& s) { s.presentation().SwitchToManualSidelobes(); });
  panelButton(1419, "X", [](S& s) { s.presentation().LeaveManualSidelobes(); });

  // ---- Fringe panel: fringe editing is not part of the program yet --------------------
  for (auto [id, text] :
       std::initializer_list<std::pair<int, const char*>>{{1192, "Delete All Fringes"},
                                                          {1105, "FRINGES"},
                                                          {1109, "Dark"},
                                                          {1110, "Light"},
                                                          {1125, "Both"},
                                                          {1128, "Undo Fringe"},
                                                          {1129, "Redo Fringe"},
                                                          {1124, "Delete Current Fringe"},
                                                          {1127, "Search for Fringes"},
                                                          {1117, "Calculate Zernikes"}})
    panelLater(id, text);

  // ---- Simulation and star-test panels -----------------------------------------------
  // The picture the live coefficients would give, checked while it is shown.
  panelToggle(
      1332, "Simulated Igram", [](S& s) { s.fourier().ShowSimulatedIgram(); },
      mode({DisplayMode::ArtificialInterferogram}));
  panelToggle(
      1333, "Null Spherical", [](S& s) { s.fourier().ToggleSimulationNullSpherical(); },
      [](const S& s) { return s.fourier().simulationNullSpherical(); });
  panelToggle(
      1341, "Obs", [](S& s) { s.interferogram().ToggleObstructionMask(); },
      [](const S& s) { return s.interferogram().igram().UseObstructionMask(); },
      [](const S& s) { return s.interferogram().igram().HasObstructionMask(); });
  // The star test and the Foucault and Ronchi simulations are not part of the program yet.
  for (auto [id, text] :
       std::initializer_list<std::pair<int, const char*>>{{1233, "Foucault"},
                                                          {1234, "Ronchi"},
                                                          {1338, "Mask"},
                                                          {1238, "Star Test\nPSF\nMTF"},
                                                          {1243, "3D PSF"},
                                                          {1329, "Apply"},
                                                          {1337, "Exit"}})
    panelLater(id, text);

  // ---- Zernike-list and wavefront-list panels ----------------------------------------
  panelButton(
      1320, "AVERAGE", [](S& s) { s.zernikes().AverageSelected(); },
      [](const S& s) { return !s.zernikes().sets().Selection().empty(); });
  panelButton(
      1321, "Delete", [](S& s) { s.zernikes().DeleteSelectedZernikeSets(); },
      [](const S& s) { return !s.zernikes().sets().Selection().empty(); });
  panelButton(1323, "Select All", [](S& s) { s.zernikes().SelectAllZernikeSets(); });
  panelButton(1324, "Select None", [](S& s) { s.zernikes().SelectNoZernikeSets(); });
  // The arrows of both panels follow the source (the previous arrow is one control on both).
  panelButton(1252, "previous", [](S& s) { StepSurface(s, false); });
  panelButton(1251, "next", [](S& s) { StepSurface(s, true); });
  panelButton(1253, "next", [](S& s) { StepSurface(s, true); });
  // Averaging, deleting and multiple selection of wavefronts are not built yet.
  panelLater(1325, "Average");
  panelLater(1326, "Select All");
  panelLater(1250, "Select None");
  panelLater(1336, "Delete");

  // ---- Interferogram panel -----------------------------------------------------------
  panelButton(1315, "Clear", [](S& s) { s.interferogram().ClearHistory(); });

  // ---- Excluded-areas panel ----------------------------------------------------------
  using Shape = image::ExcludedRegions::ShapeKind;
  panelToggle(
      1003, "Apply to Wavefront",
      [](S& s) {
        s.interferogram().SetApplyRegionsToWavefront(
            !s.interferogram().outlines().regions.applyToWavefront);
      },
      [](const S& s) { return s.interferogram().outlines().regions.applyToWavefront; });
  panelButton(
      1507, "Previous", [](S& s) { s.interferogram().PreviousRegion(); },
      [](const S& s) { return s.interferogram().outlines().regions.CanStep(); });
  panelButton(
      1459, "Next", [](S& s) { s.interferogram().NextRegion(); },
      [](const S& s) { return s.interferogram().outlines().regions.CanStep(); });
  panelButton(
      1508, "Remove", [](S& s) { s.interferogram().RemoveRegion(); },
      [](const S& s) { return s.interferogram().outlines().regions.CanRemove(); });
  panelToggle(
      1511, "Circle center then edge", [](S& s) { s.interferogram().SetAreaShape(Shape::Circle); },
      [](const S& s) { return s.interferogram().outlines().regions.shapeKind == Shape::Circle; });
  panelToggle(
      1512, "Polygon", [](S& s) { s.interferogram().SetAreaShape(Shape::Polygon); },
      [](const S& s) { return s.interferogram().outlines().regions.shapeKind == Shape::Polygon; });
  panelButton(
      1509, "End Current Area", [](S& s) { s.interferogram().EndCurrentArea(); },
      [](const S& s) { return s.interferogram().outlines().regions.CanEndArea(); });
  panelButton(
      1514, "Cancel", [](S& s) { s.interferogram().CancelArea(); },
      [](const S& s) { return s.interferogram().outlines().regions.CanCancel(); });
  panelButton(1515, "Load", [](S& s) { s.interferogram().LoadRegions(); });
  panelButton(1516, "Save File", [](S& s) { s.interferogram().SaveRegions(); });
  session(kExcludedAreasCommand, "WaveFront Excluded Areas",
          [](S& s) { s.presentation().ShowExcludedAreas(); });

  // ---- Status-bar prompts of the contour, ruler and 3-D view toggles ------------------
  // Their string-table texts differ from the menu and toolbar texts.
  for (auto [id, prompt] : std::initializer_list<std::pair<int, const char*>>{
           {32966, "Display contour without lines"},
           {32945, "Show ruler on contour, foucault, and ronchi graphs"},
           {32946, "Show ruler on contour, foucault, and ronchi graphs"},
           {32906, "Perspective/Orthographics Projection"},
           {32908, "flip view top to bottom"},
           {32909, "Flip view left to right"},
           {32775, "Solid 3d or Wire Frame"},
       }) {
    for (Command& c : commands_)
      if (c.id == id) c.prompt = prompt;
  }

  // ---- Menus --------------------------------------------------------------------------
  menus_ = {
      {"&File",
       {Item(57601),
        Item(32780),
        Item(32815),
        Item(32871),
        Item(32902),
        Item(32793),
        Separator(),
        Item(32792),
        Item(32816),
        Item(32817),
        Item(32841),
        Item(32870),
        Item(32901),
        Item(32963),
        Item(32973),
        Separator(),
        Submenu("Automation and Other stuff", {Item(32976), Item(32955), Item(32980), Item(32962),
                                               Item(32922), Item(32979), Item(32872), Item(32827)}),
        Separator(),
        Item(57609),
        Separator(),
        RecentFiles(),
        Separator(),
        Item(57665)}},
      {"&Edit", {Item(32777), Item(32778), Item(32873), Item(32874), Item(32877)}},
      {"&View",
       {Item(32828),
        Item(32975),
        Item(32977),
        Item(32843),
        Item(32851),
        Item(32918),
        Item(32950),
        Item(32784),
        Item(32845),
        Item(32948),
        Item(32904),
        Item(32923),
        Item(32946),
        Item(32945),
        Item(32951),
        Item(32954),
        Item(kExcludedAreasCommand),
        Separator(),
        Item(59392),
        Item(59393)}},
      {"Configuration",
       {Item(32838), Item(32819), Item(32820), Item(32821), Item(32822), Item(32844), Item(32914),
        Item(32924),
        Submenu("Colors",
                {Item(32929), Item(32930), Item(32931), Item(32933), Item(32934), Item(32935)}),
        Item(32956), Item(32964), Item(32966), Item(32978)}},
      {"Fring Tracing Filter", {Item(32806), Item(32807), Item(32808), Item(32943)}},
      {"Image Filters",
       {Item(32823), Item(32824), Item(32846), Item(32868), Item(1103), Item(32940), Item(32842)}},
      {"Transforms",
       {Item(32829), Item(32833), Item(32831), Item(32847), Item(32903), Item(32953), Item(32834),
        Item(32835), Item(32836), Item(32854), Item(32936), Item(32937), Item(32944), Item(32959),
        Item(32969), Item(32970)}},
      {"Zernikes", {Item(32785), Item(32915)}},
      {"Help", {Item(57664), Item(32825)}},
  };

  toolbar_ = {{57601, "Open Interferogram"},
              {57603, "Save"},
              {32841, "Save view as Image"},
              {0, {}},
              {32813, "zoom in"},
              {32814, "zoom out"},
              {0, {}},
              {32778, "3D Background Color"},
              {32777, "3D Light Properties"},
              {32775, "Wire Frame\\Solid 3d"},
              {32783, "Grey or Color surface"},
              {32906, "Perspective/Ortho"},
              {32908, "Flip View Top to Bottom"},
              {32909, "Flip vew left to right"},
              {0, {}},
              {32790, "subtract"},
              {32791, "Previous Surface"},
              {32786, "next"},
              {0, {}},
              {32797, "Remove Zernike file"}};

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
