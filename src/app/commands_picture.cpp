// The interferogram: colour channels and colours, filters, picture transforms, the outline
// and interferogram panels, the outline keys of the analysis view, the excluded areas.
#include "app/analysis_session.h"
#include "app/command_tables.h"
#include "app/outline_routing.h"

namespace qm::app::tables {
namespace {

using image::ArrowKey;
using image::Channel;
using image::FilterMenuItem;
using image::OutlineChoice;
using Shape = image::ExcludedRegions::ShapeKind;

// The outline keys and tools act on the sidelobe selector while the spectrum is shown.
bool CanGrowOrShrink(const S& s) {
  return OnSidelobeSelector(s) || s.outlines.CanGrowShrink() || s.outlines.sidelobeMode();
}
bool CanMove(const S& s) {
  return OnSidelobeSelector(s) || s.outlines.CanMove() || s.outlines.sidelobeMode();
}

Command ChannelRow(int id, const char* text, Channel ch) {
  return {.id = id,
          .text = text,
          .needs = kChangesData,
          .run = [ch](S& s) { s.SetChannel(ch); },
          .checked = [ch](const S& s) { return s.igram.CurrentChannel() == ch; }};
}

Command ColourRow(int id, const char* text, ColourSlot slot) {
  return {.id = id, .text = text, .run = [slot](S& s) { s.ChooseColour(slot); }};
}

// Every kernel and filter-kind item needs a working image. The three smaller kernels choose
// their kernel as "9 X 9 Gaussian" does.
Command FilterRow(int id, FilterMenuItem item) {
  return {.id = id,
          .text = image::FilterMenuText(item),
          .needs = kNeedsPicture,
          .run = [item](S& s) { s.ChooseFilter(item); },
          .checked = [item](const S& s) { return s.filter.IsChecked(item); }};
}

Command ArrowRow(int id, const char* text, ArrowKey key, const char* keyText) {
  return {
      .id = id,
      .text = text,
      .keys = {keyText},
      .viewKey = true,
      .needs = kChangesData,
      .run = [key](S& s) { OnSidelobeSelector(s) ? s.MoveSidelobeSelector(key) : s.ArrowKey(key); },
      .alsoNeeds = CanMove};
}

}  // namespace

std::vector<Command> PictureCommands() {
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
       .run = [](S& s) { s.LoadObstructionMask(); }},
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
       .run = [](S& s) { s.ThresholdFromDialog(); },
       .alsoNeeds = [](const S& s) { return s.showInterferogram; }},
      {.id = cmd::BrightnessAndContrast,
       .text = "Brightness and Contrast",
       .needs = kChangesData,
       .run = [](S& s) { s.ShowBrightnessDialog(); },
       .alsoNeeds = [](const S& s) { return s.CanAdjustBrightness(); }},

      // ---- Transforms of the picture ----------------------------------------------------
      {.id = cmd::RotateInterferogram90CW,
       .text = "Rotate Interferogram 90 CW",
       .needs = kNeedsPicture | kChangesData,
       .run = [](S& s) { s.RotateInterferogram90(); }},
      {.id = cmd::ResizeTo640Width,
       .text = "Resize to 640 width",
       .needs = kNeedsPicture | kChangesData,
       .run = [](S& s) { s.ResizeToOutline(); }},
      {.id = cmd::CenterAndCropToMirrorOutline,
       .text = "Center and Crop to Mirror Outline",
       .needs = kNeedsPicture | kNeedsOutline | kChangesData,
       .run = [](S& s) { s.CropToOutline(); }},
      {.id = cmd::CropSameAsLastCrop,
       .text = "Crop Same as last crop",
       .needs = kChangesData,
       .run = [](S& s) { s.CropSameAsLast(); },
       .alsoNeeds = [](const S& s) { return s.igram.CanCropSameAsLast(); }},
      {.id = cmd::SubtractBackground,
       .text = "Subtract backgound",
       .needs = kChangesData,
       .run = [](S& s) { s.SubtractBackground(); },
       .alsoNeeds = [](const S& s) { return s.igram.HasBackgroundImage(); }},
      {.id = cmd::CalibrationIgrams,
       .text = "Calibration igrams",
       .needs = kChangesData,
       .run = [](S& s) { s.CalibrationIgrams(); }},

      // ---- Outline keys of the analysis view --------------------------------------------
      {.id = cmd::EnlargeOutline,
       .text = "enlarge the outline",
       .keys = {"+", "Num++"},
       .viewKey = true,
       .needs = kChangesData,
       .run = [](S& s) { OnSidelobeSelector(s) ? s.GrowSidelobeSelector() : s.GrowOutline(); },
       .alsoNeeds = CanGrowOrShrink},
      {.id = cmd::ReduceOutline,
       .text = "reduce the outline",
       .keys = {"_"},
       .viewKey = true,
       .needs = kChangesData,
       .run = [](S& s) { OnSidelobeSelector(s) ? s.ShrinkSidelobeSelector() : s.ShrinkOutline(); },
       .alsoNeeds = CanGrowOrShrink},
      ArrowRow(cmd::ShiftOutlineLeft, "shift the outline left", ArrowKey::Left, "Left"),
      ArrowRow(cmd::ShiftOutlineRight, "shift the outline right", ArrowKey::Right, "Right"),
      ArrowRow(cmd::ShiftOutlineUp, "shift the outline up", ArrowKey::Up, "Up"),
      ArrowRow(cmd::ShiftOutlineDown, "shift the outline down", ArrowKey::Down, "Down"),
      // No handler: the key does nothing.
      {.id = cmd::NumericPadMinus, .text = "numeric-pad minus", .keys = {"Num+-"}, .viewKey = true},

      // ---- Outline (ellipse) panel ------------------------------------------------------
      {.id = cmd::OutsideEllipse,
       .text = "Outside Ellipse",
       .panelControl = true,
       .run = [](S& s) { s.ChooseOutline(OutlineChoice::Mirror); },
       .checked = [](const S& s) { return s.outlines.choice == OutlineChoice::Mirror; }},
      {.id = cmd::Obstructions,
       .text = "Obstructions",
       .panelControl = true,
       .run = [](S& s) { s.ChooseOutline(OutlineChoice::Obstruction); },
       .checked = [](const S& s) { return s.outlines.choice == OutlineChoice::Obstruction; }},
      {.id = cmd::SetEllipsePoints,
       .text = "Set Ellipse points",
       .panelControl = true,
       .run = [](S& s) { s.SetEllipsePoints(); }},
      {.id = cmd::EraseEllipse,
       .text = "Erase Ellipse",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { OnSidelobeSelector(s) ? s.EraseSidelobeSelector() : s.EraseEllipse(); }},
      {.id = cmd::CenterAndEdge,
       .text = "Center and edge",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { OnSidelobeSelector(s) ? s.SidelobeCenterAndEdge() : s.CenterAndEdge(); }},
      {.id = cmd::EdgeAndEdge,
       .text = "Edge and Edge",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { OnSidelobeSelector(s) ? s.SidelobeEdgeAndEdge() : s.EdgeAndEdge(); }},
      {.id = cmd::Rulers,
       .text = "Rulers",
       .panelControl = true,
       .run = [](S& s) { s.ToggleRulers(); },
       .checked = [](const S& s) { return s.outlines.rulersOn; }},
      {.id = cmd::Filter,
       .text = image::FilterChoice::kInitialCaption,
       .panelControl = true,
       .needs = kNeedsPicture | kChangesData,
       .run = [](S& s) { s.ApplyFilter(); }},
      {.id = cmd::DoFringes,
       .text = "Do Fringes",
       .panelControl = true,
       .run = [](S& s) { s.DoFringes(); }},
      {.id = cmd::EditEllipse,
       .text = "Edit Elipse",
       .panelControl = true,
       .run = [](S& s) { s.EditEllipse(); }},

      // ---- Interferogram panel ----------------------------------------------------------
      {.id = cmd::ClearHistory,
       .text = "Clear",
       .panelControl = true,
       .run = [](S& s) { s.ClearHistory(); }},
      {.id = cmd::HistoryList,
       .text = "Interferogram history",
       .panelControl = true,
       .needs = kChangesData,
       .runWith = [](S& s, const ControlInput& in) { s.SelectHistory(in.index); }},

      // ---- Excluded-areas panel ---------------------------------------------------------
      {.id = cmd::ExcludedAreas,
       .text = "WaveFront Excluded Areas",
       .needs = kChangesData,
       .run = [](S& s) { s.ShowExcludedAreas(); }},
      {.id = cmd::ApplyRegionsToWavefront,
       .text = "Apply to Wavefront",
       .panelControl = true,
       .run = [](S& s) { s.SetApplyRegionsToWavefront(!s.outlines.regions.applyToWavefront); },
       .checked = [](const S& s) { return s.outlines.regions.applyToWavefront; }},
      {.id = cmd::PreviousRegion,
       .text = "Previous",
       .panelControl = true,
       .run = [](S& s) { s.PreviousRegion(); },
       .alsoNeeds = [](const S& s) { return s.outlines.regions.CanStep(); }},
      {.id = cmd::NextRegion,
       .text = "Next",
       .panelControl = true,
       .run = [](S& s) { s.NextRegion(); },
       .alsoNeeds = [](const S& s) { return s.outlines.regions.CanStep(); }},
      {.id = cmd::RemoveRegion,
       .text = "Remove",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.RemoveRegion(); },
       .alsoNeeds = [](const S& s) { return s.outlines.regions.CanRemove(); }},
      {.id = cmd::CircleRegion,
       .text = "Circle center then edge",
       .panelControl = true,
       .run = [](S& s) { s.SetAreaShape(Shape::Circle); },
       .checked = [](const S& s) { return s.outlines.regions.shapeKind == Shape::Circle; }},
      {.id = cmd::PolygonRegion,
       .text = "Polygon",
       .panelControl = true,
       .run = [](S& s) { s.SetAreaShape(Shape::Polygon); },
       .checked = [](const S& s) { return s.outlines.regions.shapeKind == Shape::Polygon; }},
      {.id = cmd::EndCurrentArea,
       .text = "End Current Area",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.EndCurrentArea(); },
       .alsoNeeds = [](const S& s) { return s.outlines.regions.CanEndArea(); }},
      {.id = cmd::CancelArea,
       .text = "Cancel",
       .panelControl = true,
       .run = [](S& s) { s.CancelArea(); },
       .alsoNeeds = [](const S& s) { return s.outlines.regions.CanCancel(); }},
      {.id = cmd::LoadRegions,
       .text = "Load",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.LoadRegions(); }},
      {.id = cmd::SaveRegions,
       .text = "Save File",
       .panelControl = true,
       .run = [](S& s) { s.SaveRegions(); }},
  };
}

}  // namespace qm::app::tables
