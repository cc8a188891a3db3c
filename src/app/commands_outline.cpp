// The mirror outline: the outline keys of the analysis view (on the sidelobe selector while
// the spectrum is shown), the outline (ellipse) panel and the excluded areas.
#include "app/analysis_session.h"
#include "app/command_tables.h"
#include "app/outline_routing.h"

namespace qm::app::tables {
namespace {

using image::ArrowKey;
using image::OutlineChoice;
using Shape = image::ExcludedRegions::ShapeKind;

// Decides whether the enlarge and reduce keys are available; both rows use it as their alsoNeeds.
// One true condition is enough, and the tests after it are then skipped.
bool CanGrowOrShrink(const S& s) {
  // This test is wider than the one that picks the target in the handlers. If OnSidelobeSelector
  // is false but sidelobeMode() is true, the key is available and the handler still calls the
  // interferogram's GrowOutline or ShrinkOutline.
  return OnSidelobeSelector(s) || s.interferogram().outlines().CanGrowShrink() ||
         s.interferogram().outlines().sidelobeMode();
}
// The counterpart of CanGrowOrShrink for the four arrow keys. It differs in asking the outlines
// for CanMove, so an outline may be movable while it can't be resized, or the other way round.
bool CanMove(const S& s) {
  return OnSidelobeSelector(s) || s.interferogram().outlines().CanMove() ||
         s.interferogram().outlines().sidelobeMode();
}

// Builds the row of one arrow key, so that the four directions share the same gate and the same
// choice of target. The caller passes the direction twice, as the ArrowKey for the handler and as
// the key name for the shortcut, and the two must agree.
Command ArrowRow(int id, const char* text, ArrowKey key, const char* keyText) {
  // The handler captures key by value because the row lives on after this function has returned; a
  // reference to the parameter would dangle by the time the key is pressed.
  return {.id = id,
          .text = text,
          .keys = {keyText},
          .viewKey = true,
          .needs = kChangesData,
          .run =
              [key](S& s) {
                // The target is chosen when the key is pressed, not when the table is built, so
                // the same row follows a change between the spectrum and the picture. The
                // conditional is used as a statement, so the two calls must have compatible return
                // types.
                OnSidelobeSelector(s) ? s.fourier().MoveSidelobeSelector(key)
                                      : s.interferogram().ArrowKey(key);
              },
          .alsoNeeds = CanMove};
}

}  // namespace

// Holds the outline keys and the ellipse panel. The rows that change data carry kChangesData and
// so fall under the busy gate. Rows that pick what to edit, such as "Outside Ellipse", or switch
// the rulers go without it.
std::vector<Command> OutlineCommands() {
  // One row may answer to several keys: enlarging is bound to "+" and to "Num++", the plus of the
  // numeric pad. Reducing has "_" alone.
  return {
      // ---- Outline keys of the analysis view --------------------------------------------
      {.id = cmd::EnlargeOutline,
       .text = "enlarge the outline",
       .keys = {"+", "Num++"},
       .viewKey = true,
       .needs = kChangesData,
       .run =
           [](S& s) {
             // With the sidelobe selector active the key grows the selector and leaves the mirror
             // outline as it is; otherwise it grows the outline. The reduce row must make the same
             // choice, or the two keys would act on different shapes.
             OnSidelobeSelector(s) ? s.fourier().GrowSidelobeSelector()
                                   : s.interferogram().GrowOutline();
           },
       .alsoNeeds = CanGrowOrShrink},
      {.id = cmd::ReduceOutline,
       .text = "reduce the outline",
       .keys = {"_"},
       .viewKey = true,
       .needs = kChangesData,
       .run =
           [](S& s) {
             OnSidelobeSelector(s) ? s.fourier().ShrinkSidelobeSelector()
                                   : s.interferogram().ShrinkOutline();
           },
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
       .run = [](S& s) { s.interferogram().ChooseOutline(OutlineChoice::Mirror); },
       .checked =
           [](const S& s) { return s.interferogram().outlines().choice == OutlineChoice::Mirror; }},
      {.id = cmd::Obstructions,
       .text = "Obstructions",
       .panelControl = true,
       .run = [](S& s) { s.interferogram().ChooseOutline(OutlineChoice::Obstruction); },
       .checked =
           [](const S& s) {
             // Both choice buttons compare the same field with their own value, so at most one of
             // them shows as checked. A click stores no state in the row.
             return s.interferogram().outlines().choice == OutlineChoice::Obstruction;
           }},
      {.id = cmd::SetEllipsePoints,
       .text = "Set Ellipse points",
       .panelControl = true,
       .run = [](S& s) { s.interferogram().SetEllipsePoints(); }},
      {.id = cmd::EraseEllipse,
       .text = "Erase Ellipse",
       .panelControl = true,
       .needs = kChangesData,
       .run =
           [](S& s) {
             // Erase and the two placing modes below it serve the selector and the outline alike.
             // They have no alsoNeeds, so these buttons stay available where the grow and move
             // keys are not. "Set Ellipse points" is not routed this way and goes to the
             // interferogram in both cases.
             OnSidelobeSelector(s) ? s.fourier().EraseSidelobeSelector()
                                   : s.interferogram().EraseEllipse();
           }},
      {.id = cmd::CenterAndEdge,
       .text = "Center and edge",
       .panelControl = true,
       .needs = kChangesData,
       .run =
           [](S& s) {
             OnSidelobeSelector(s) ? s.fourier().SidelobeCenterAndEdge()
                                   : s.interferogram().CenterAndEdge();
           }},
      {.id = cmd::EdgeAndEdge,
       .text = "Edge and Edge",
       .panelControl = true,
       .needs = kChangesData,
       .run =
           [](S& s) {
             OnSidelobeSelector(s) ? s.fourier().SidelobeEdgeAndEdge()
                                   : s.interferogram().EdgeAndEdge();
           }},
      {.id = cmd::Rulers,
       .text = "Rulers",
       .panelControl = true,
       .run = [](S& s) { s.interferogram().ToggleRulers(); },
       .checked = [](const S& s) { return s.interferogram().outlines().rulersOn; }},
      {.id = cmd::Filter,
       .text = image::FilterChoice::kInitialCaption,
       .panelControl = true,
       .needs = kNeedsPicture | kChangesData,
       .run = [](S& s) { s.interferogram().ApplyFilter(); }},
      {.id = cmd::DoFringes,
       .text = "Do Fringes",
       .panelControl = true,
       .run = [](S& s) { s.presentation().DoFringes(); }},
      {.id = cmd::EditEllipse,
       .text = "Edit Elipse",
       .panelControl = true,
       .run = [](S& s) { s.presentation().EditEllipse(); }},

  };
}

// Holds the rows for the excluded areas, all but the first of them panel controls. Where a step
// makes sense in certain states, alsoNeeds asks the regions object itself, for example CanEndArea
// before "End Current Area". The rules for drawing an area thus stay in one place, and the table
// merely reads them.
std::vector<Command> AreaCommands() {
  // Previous and Next share the one test CanStep, so the two buttons are enabled and disabled
  // together.
  return {
      {.id = cmd::ExcludedAreas,
       .text = "WaveFront Excluded Areas",
       .needs = kChangesData,
       .run = [](S& s) { s.presentation().ShowExcludedAreas(); }},
      {.id = cmd::ApplyRegionsToWavefront,
       .text = "Apply to Wavefront",
       .panelControl = true,
       .run =
           [](S& s) {
             // The setter takes the wanted state, so the row turns the click into a toggle by
             // passing the opposite of the current flag: false becomes true, and the next click
             // makes it false again. The check mark reads the same flag.
             s.interferogram().SetApplyRegionsToWavefront(
                 !s.interferogram().outlines().regions.applyToWavefront);
           },
       .checked = [](const S& s) { return s.interferogram().outlines().regions.applyToWavefront; }},
      {.id = cmd::PreviousRegion,
       .text = "Previous",
       .panelControl = true,
       .run = [](S& s) { s.interferogram().PreviousRegion(); },
       .alsoNeeds = [](const S& s) { return s.interferogram().outlines().regions.CanStep(); }},
      {.id = cmd::NextRegion,
       .text = "Next",
       .panelControl = true,
       .run = [](S& s) { s.interferogram().NextRegion(); },
       .alsoNeeds = [](const S& s) { return s.interferogram().outlines().regions.CanStep(); }},
      {.id = cmd::RemoveRegion,
       .text = "Remove",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.interferogram().RemoveRegion(); },
       .alsoNeeds = [](const S& s) { return s.interferogram().outlines().regions.CanRemove(); }},
      {.id = cmd::CircleRegion,
       .text = "Circle center then edge",
       .panelControl = true,
       .run = [](S& s) { s.interferogram().SetAreaShape(Shape::Circle); },
       .checked =
           [](const S& s) {
             // Circle and Polygon read one shapeKind, so choosing one shape clears the mark of the
             // other without any further call.
             return s.interferogram().outlines().regions.shapeKind == Shape::Circle;
           }},
      {.id = cmd::PolygonRegion,
       .text = "Polygon",
       .panelControl = true,
       .run = [](S& s) { s.interferogram().SetAreaShape(Shape::Polygon); },
       .checked =
           [](const S& s) {
             return s.interferogram().outlines().regions.shapeKind == Shape::Polygon;
           }},
      {.id = cmd::EndCurrentArea,
       .text = "End Current Area",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.interferogram().EndCurrentArea(); },
       .alsoNeeds = [](const S& s) { return s.interferogram().outlines().regions.CanEndArea(); }},
      {.id = cmd::CancelArea,
       .text = "Cancel",
       .panelControl = true,
       .run = [](S& s) { s.interferogram().CancelArea(); },
       .alsoNeeds = [](const S& s) { return s.interferogram().outlines().regions.CanCancel(); }},
      {.id = cmd::LoadRegions,
       .text = "Load",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.interferogram().LoadRegions(); }},
      {.id = cmd::SaveRegions,
       .text = "Save File",
       .panelControl = true,
       .run = [](S& s) { s.interferogram().SaveRegions(); }},
  };
}

}  // namespace qm::app::tables
