// The File and Edit menus, Help and the commands the window runs itself (print, exit, help,
// about, the toolbar and status-bar switches, the recent files, opening an interferogram so
// the recent list learns the path).
#include "app/analysis_session.h"
#include "app/command_tables.h"

namespace qm::app::tables {

// Builds a fresh vector of rows on each call, and no row does any work until its function is
// called. The lambdas capture nothing and receive the session as S&, so the table keeps no pointer
// to a session and needs none to be built. A row's kind follows from what it fills in: run hands
// the work to one part of the session, such as zernikes(), fourier(), wavefronts() or surface(),
// windowCommand leaves it to the window, and a row with neither has nothing to carry out, which is
// how the disabled entries are written. Giving such an entry a run is therefore more than a
// cosmetic change.
std::vector<Command> FileCommands() {
  // Designated initialisers must follow the declaration order of Command, so a new field goes in
  // the same sequence as in the other rows: prompt before needs, needs before run, run before
  // alsoNeeds. Fields left out keep their defaults. Requirements are bits joined with |, so
  // SaveFftWavefront asks for both kNeedsWavefront and kChangesData. A condition that no bit
  // expresses goes into alsoNeeds, as for SaveAverageZernikes, and it sees the session as const,
  // so it only asks. RecentFile gets one row, under 57616, the first of its four numbers. In
  // "E&xit" the ampersand marks x as the menu's access key and is part of the text.
  return {
      {.id = cmd::OpenInterferogram,
       .text = "Open Interferogram",
       .keys = {"Ctrl+O"},
       .windowCommand = true},
      {.id = cmd::ReadZernikeFiles,
       .text = "Read Zernike file/s",
       .prompt = "Read one or more Zernike files. You may select multiple files",
       .needs = kChangesData,
       .run = [](S& s) { s.zernikes().ReadZernikeFiles(); }},
      {.id = cmd::ReadFftOutlines,
       .text = "Read FFT outlines",
       .run = [](S& s) { s.fourier().ReadFftOutlines(); }},
      {.id = cmd::ReadFftWavefront,
       .text = "Read FFT WaveFront",
       .needs = kChangesData,
       .run = [](S& s) { s.wavefronts().ReadWavefrontFiles(); }},
      {.id = cmd::ClearZernsAndFringes,
       .text = "Clear zerns and fringes",
       .needs = kChangesData,
       .run = [](S& s) { s.ClearAll(); }},
      {.id = cmd::SaveAverageZernikes,
       .text = "Save average Zernikes",
       .needs = kChangesData,
       .run = [](S& s) { s.zernikes().SaveAverageZernikes(); },
       .alsoNeeds = [](const S& s) { return s.zernikes().CanSaveAverageZernikes(); }},
      {.id = cmd::SaveZernikeFile,
       .text = "Save Zernike file",
       .needs = kChangesData,
       .run = [](S& s) { s.zernikes().SaveZernikeFile(); }},
      {.id = cmd::SaveFftOutlines,
       .text = "Save FFT outlines",
       .run = [](S& s) { s.fourier().SaveFftOutlines(); }},
      {.id = cmd::SaveFftWavefront,
       .text = "Save FFT WaveFront",
       .needs = kNeedsWavefront | kChangesData,
       .run = [](S& s) { s.wavefronts().SaveWavefrontFile(); }},
      {.id = cmd::SaveZernikeStats,
       .text = "Save zernike stats",
       .needs = kChangesData,
       .run = [](S& s) { s.zernikes().SaveZernikeStatistics(); }},
      {.id = cmd::AverageIgrams,
       .text = "Average igrams",
       .prompt = "Average  interferograms into one interferogram. ",
       .needs = kChangesData,
       .run = [](S& s) { s.interferogram().AverageInterferograms(); }},
      {.id = cmd::Print, .text = "Print", .windowCommand = true},
      {.id = cmd::Exit, .text = "E&xit", .windowCommand = true},
      {.id = cmd::RecentFile, .text = "Recent File", .windowCommand = true},
      // The document never saves: listed with its key, always disabled.
      {.id = cmd::Save, .text = "Save", .keys = {"Ctrl+S"}},

      // ---- Edit -------------------------------------------------------------------------
      {.id = cmd::LightProperties3D,
       .text = "3D Light Properties",
       .run = [](S& s) { s.surface().ShowLightingDialog(); }},
      {.id = cmd::BackgroundColour3D,
       .text = "3D Background Color",
       .run = [](S& s) { s.surface().ChooseBackgroundColour(); }},

      // ---- Not part of the program yet: listed and disabled ----------------------------
      {.id = cmd::ReadFringeFile, .text = "Read fringe file"},
      {.id = cmd::SaveFringeFile, .text = "Save Fringe file"},
      {.id = cmd::SaveViewAsImage, .text = "Save view as Image"},
      {.id = cmd::PdfReport, .text = "PDF Report"},
      {.id = cmd::SaveImagesOfAll3DSurfaces, .text = "Save images of all 3D surfaces"},
      {.id = cmd::FftBatch, .text = "FFT Batch"},
      {.id = cmd::RemoveTestStandAstig, .text = "Remove Test Stand astg"},
      {.id = cmd::PlotAstigAndWaveMapStats, .text = "Plot astig and make table of Wave Map Stats"},
      {.id = cmd::ExportNulledSmoothedWavefront,
       .text = "Export Artifical Nulled and smoothed Wavefront"},
      {.id = cmd::ReadZonescanSurfaceReport, .text = "Read Zonescan Surface report"},
      {.id = cmd::Copy3DToClipboard, .text = "Copy 3d to Clipboard"},  // no handler
      {.id = cmd::ClipboardToProfile, .text = "Clipboard to profile"},
      {.id = cmd::ExportProfileToClipboard, .text = "Export Profile to Clipboard"},
      {.id = cmd::CopyZernikeStatsToClipboard, .text = "Copy Zernike Stats to ClipBoard"},

      // ---- Help -------------------------------------------------------------------------
      {.id = cmd::About, .text = "&About Quellmark", .windowCommand = true},
      {.id = cmd::Help, .text = "Help", .prompt = "Show Help file", .windowCommand = true},
  };
}

}  // namespace qm::app::tables
