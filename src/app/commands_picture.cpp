// The interferogram: colour channels and colours, filters, picture transforms and the
// interferogram panel.
#include "app/analysis_session.h"
#include "app/command_tables.h"

namespace qm::app::tables {
namespace {

using image::Channel;
using image::FilterMenuItem;

// Builds the row of one colour channel. The same ch goes into the action and the check mark, so a
// row can't mark one channel and select another. The mark compares with the channel the picture
// reports, so it follows a change made elsewhere too. Of the four rows, at most one is checked.
Command ChannelRow(int id, const char* text, Channel ch) {
  // Designated initialisers must follow the order in which Command declares its members: needs
  // comes before run, and run before checked. A member that is left out keeps its default, which
  // is how a row goes without a key, a prompt or a handler.
  return {.id = id,
          .text = text,
          .needs = kChangesData,
          .run = [ch](S& s) { s.interferogram().SetChannel(ch); },
          .checked = [ch](const S& s) { return s.interferogram().igram().CurrentChannel() == ch; }};
}

// Builds the row of one display colour. The six rows differ in the slot they hand to the session,
// which picks the colour to change. They set no needs, so the rows ask for neither a picture nor
// the busy gate.
Command ColourRow(int id, const char* text, ColourSlot slot) {
  return {.id = id, .text = text, .run = [slot](S& s) { s.ChooseColour(slot); }};
}

// Every kernel and filter-kind item needs a working image. The three smaller kernels choose
// their kernel as "9 X 9 Gaussian" does.
Command FilterRow(int id, FilterMenuItem item) {
  // One item supplies the caption, the action and the check mark, and the caption comes from
  // FilterMenuText, not from this table. Choosing a filter does not carry kChangesData. The row
  // that applies it, cmd::Filter on the outline panel, does.
  return {.id = id,
          .text = image::FilterMenuText(item),
          .needs = kNeedsPicture,
          .run = [item](S& s) { s.interferogram().ChooseFilter(item); },
          .checked = [item](const S& s) { return s.interferogram().filter().IsChecked(item); }};
}

}  // namespace

// The flags in needs are combined with a bitwise or, and each names one condition: "Center and
// Crop to Mirror Outline" asks for a picture and an outline and is covered by the busy gate.
// Conditions that no flag expresses go into alsoNeeds, such as a stored background image for
// "Subtract backgound". When you add a row that alters the picture, give it kChangesData.
std::vector<Command> PictureCommands() {
  // Most rows act through interferogram(), but not all: the calibration item belongs to fourier(),
  // and the colours and the resize value are handled by the session itself. The history list uses
  // runWith in place of run, because its handler needs the index of the chosen line.
  return {
      // ---- Configuration ----------------------------------------------------------------
      ChannelRow(cmd::UseRed, "Use red", Channel::kRed),
      ChannelRow(cmd::UseGreen, "Use Green", Channel::kGreen),
      ChannelRow(cmd::UseBlue, "Use Blue", Channel::kBlue),
      ChannelRow(cmd::UseAllColourChannels, "Use All color channels", Channel::kAll),
      {.id = cmd::UseImageObstructionMask,
       .text = "Use image Obstruction Mask",
       .prompt = "Load obstruction image to be used in star test",
       .needs = kChangesData,
       .run = [](S& s) { s.interferogram().LoadObstructionMask(); }},
      ColourRow(cmd::RulerColour, "Ruler", ColourSlot::kRuler),
      ColourRow(cmd::OutsideEllipseColour, "Outside Ellipse", ColourSlot::kOutsideEllipse),
      ColourRow(cmd::ObstructionColour, "Obstruction", ColourSlot::kObstruction),
      ColourRow(cmd::SelectedFringeColour, "Selected Fringe", ColourSlot::kSelectedFringe),
      ColourRow(cmd::UnselectedFringeColour, "Unselected Fringe", ColourSlot::kUnselectedFringe),
      ColourRow(cmd::OutlierPointsColour, "Outlier points", ColourSlot::kOutlierPoints),
      {.id = cmd::DefaultResizeValue,
       .text = "Default resize Value",
       .run = [](S& s) { s.EditResizeValue(); }},

      // ---- Filters ----------------------------------------------------------------------
      FilterRow(cmd::Gaussian3x3, FilterMenuItem::k3x3),
      FilterRow(cmd::Gaussian5x5, FilterMenuItem::k5x5),
      FilterRow(cmd::Gaussian7x7, FilterMenuItem::k7x7),
      FilterRow(cmd::Gaussian9x9, FilterMenuItem::k9x9),
      FilterRow(cmd::ContrastEnhance, FilterMenuItem::kContrastEnhance),
      FilterRow(cmd::Monochrome, FilterMenuItem::kMonochrome),
      FilterRow(cmd::Laplacian, FilterMenuItem::kLaplacian),
      FilterRow(cmd::Blur, FilterMenuItem::kBlur),
      {.id = cmd::Threshold,
       .text = "Threshold",
       .needs = kNeedsPicture | kChangesData,
       .run = [](S& s) { s.interferogram().ThresholdFromDialog(); },
       .alsoNeeds = [](const S& s) { return s.presentation().interferogramShown(); }},
      {.id = cmd::BrightnessAndContrast,
       .text = "Brightness and Contrast",
       .needs = kChangesData,
       .run = [](S& s) { s.interferogram().ShowBrightnessDialog(); },
       .alsoNeeds = [](const S& s) { return s.interferogram().CanAdjustBrightness(); }},

      // ---- Transforms of the picture ----------------------------------------------------
      {.id = cmd::RotateInterferogram90CW,
       .text = "Rotate Interferogram 90 CW",
       .needs = kNeedsPicture | kChangesData,
       .run = [](S& s) { s.interferogram().RotateInterferogram90(); }},
      {.id = cmd::ResizeTo640Width,
       .text = "Resize to 640 width",
       .needs = kNeedsPicture | kChangesData,
       .run = [](S& s) { s.interferogram().ResizeToOutline(); }},
      {.id = cmd::CenterAndCropToMirrorOutline,
       .text = "Center and Crop to Mirror Outline",
       .needs = kNeedsPicture | kNeedsOutline | kChangesData,
       .run = [](S& s) { s.interferogram().CropToOutline(); }},
      {.id = cmd::CropSameAsLastCrop,
       .text = "Crop Same as last crop",
       .needs = kChangesData,
       .run = [](S& s) { s.interferogram().CropSameAsLast(); },
       .alsoNeeds = [](const S& s) { return s.interferogram().igram().CanCropSameAsLast(); }},
      {.id = cmd::SubtractBackground,
       .text = "Subtract backgound",
       .needs = kChangesData,
       .run = [](S& s) { s.interferogram().SubtractBackground(); },
       .alsoNeeds = [](const S& s) { return s.interferogram().igram().HasBackgroundImage(); }},
      {.id = cmd::CalibrationIgrams,
       .text = "Calibration igrams",
       .needs = kChangesData,
       .run = [](S& s) { s.fourier().CalibrationIgrams(); }},

      // ---- Interferogram panel ----------------------------------------------------------
      {.id = cmd::ClearHistory,
       .text = "Clear",
       .panelControl = true,
       .run = [](S& s) { s.interferogram().ClearHistory(); }},
      {.id = cmd::HistoryList,
       .text = "Interferogram history",
       .panelControl = true,
       .needs = kChangesData,
       .runWith = [](S& s, const ControlInput& in) { s.interferogram().SelectHistory(in.index); }},

  };
}

}  // namespace qm::app::tables
