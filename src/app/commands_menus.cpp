// The menus and the toolbar, in the window's order.
#include "app/command_tables.h"

namespace qm::app::tables {
namespace {

// Builds a menu line that runs a command. It stores the id alone and leaves the text empty, so the
// entry holds no caption of its own. The caption for the same id stands in the command rows:
// cmd::RotateWavefront, for example, has "Rotate Wavefront" in WavefrontCommands.
MenuEntry Item(int id) {
  return {MenuEntry::Kind::kCommand, id, {}, {}};
}
// The id 0 and the empty text mean that this entry stands for no command. The kind is what tells
// it apart, so code that walks the entries must look at the kind before it uses the id.
MenuEntry Separator() {
  return {MenuEntry::Kind::kSeparator, 0, {}, {}};
}
// A submenu has a caption but no command, hence the id 0. Its items are menu entries themselves,
// so they may hold separators or further submenus. Both arguments are taken by value and moved
// into the entry, which then owns them.
MenuEntry Submenu(std::string text, std::vector<MenuEntry> items) {
  return {MenuEntry::Kind::kSubmenu, 0, std::move(text), std::move(items)};
}
// One entry holds the place of the whole recent files list, under the single id cmd::RecentFile.
// The file names are not known here, so the entry carries no text.
MenuEntry RecentFiles() {
  return {MenuEntry::Kind::kRecentFiles, cmd::RecentFile, {}, {}};
}

}  // namespace

// Builds the whole menu tree afresh on each call and returns it by value. The order of the entries
// is the order on screen. It does not depend on the order or the file of the command rows:
// cmd::CalibrationIgrams sits under View here, while its row is among the picture commands. To
// move an item, change this list; to change what it does, change its row.
std::vector<Menu> Menus() {
  // An ampersand in a title marks the letter after it as the keyboard mnemonic, so "&File" shows
  // as File and answers to F. The titles from "Configuration" on have none.
  return {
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
        Item(cmd::ErrorEstimate),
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
        Item(cmd::DefaultResizeValue), Item(cmd::ExtendFringesPastEdge),
        Item(cmd::NormaliseFringeContrast)}},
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
}

// Unlike the menu items, the buttons bring their own text, which is separate from the text of the
// command row. A new caption in the row therefore does not reach the button.
std::vector<ToolbarButton> Toolbar() {
  // The entries {0, {}} carry no command and divide the buttons into groups. The double backslash
  // in "Wire Frame\\Solid 3d" is an escape and yields one backslash in the text.
  return {{cmd::OpenInterferogram, "Open Interferogram"},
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
}

}  // namespace qm::app::tables
