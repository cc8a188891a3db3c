/*
 * Loads the user's options from the settings store when it is built, then keeps a copy in memory
 * that the getters answer from. Most setters change the copy and the store together. Height is
 * split in two: SetHeight touches only memory and SaveHeightAsDefault only the store. Colours
 * share one table that ties a slot to its settings name and its Colours member, and loading,
 * reading and setting all go through it.
 */
#include "app/session_options.h"

#include "base/text_format.h"
#include "display/height_dialog_model.h"
#include "display/lighting_dialog_model.h"
#include "display/surface_view_state.h"

namespace qm::app {
namespace {

struct ColourKey {
  ColourSlot slot;
  const char* value;
  uint32_t Colours::*field;
};

// A slot without a row here reads as 0 and SetColour ignores it, so a new ColourSlot needs a row
// too. The texts are the stored names: changing one, other than in case, loses the colour a user
// has saved under it.
constexpr ColourKey kColourKeys[] = {
    {ColourSlot::kOutsideEllipse, "Outside Ellipse", &Colours::outsideEllipse},
    {ColourSlot::kObstruction, "Inside Ellipse", &Colours::insideEllipse},
    {ColourSlot::kSelectedFringe, "Selected Fringe", &Colours::selectedFringe},
    {ColourSlot::kUnselectedFringe, "Unselected Fringe", &Colours::unselectedFringe},
    {ColourSlot::kRuler, "ruler", &Colours::ruler},
    {ColourSlot::kOutlierPoints, "Outlier Points", &Colours::outlierPoints},
};

const ColourKey* KeyOf(ColourSlot slot) {
  for (const ColourKey& k : kColourKeys)
    if (k.slot == slot) return &k;
  return nullptr;
}

}  // namespace

SessionOptions::SessionOptions(SettingsStore& settings) : settings_(settings) {
  const SettingsStore& s = settings_;
  display::SurfaceSettingsOver<SettingsStore> port{settings_};
  const display::HeightValues stored = display::ReadHeightValues(port);
  height_ = {stored.waveLimit, stored.surfaceScale, stored.backWallScale};
  lowerLimitShown_ = s.GetInt(display::SurfaceViewState::kDrawSection, "lower", 1) != 0;
  upperLimitShown_ = s.GetInt(display::SurfaceViewState::kDrawSection, "upper", 1) != 0;
  resizeValue_ = s.GetInt("Resize", "Resize", 640);
  extendFringes_ = s.GetInt(kFftSection, kExtendFringesName, 0) != 0;
  normaliseContrast_ = s.GetInt(kFftSection, kNormaliseContrastName, 1) != 0;
  ScanDouble(s.GetText("Foucault", "Gama", ".7"), foucaultGamma_);
  const Colours defaults;
  for (const ColourKey& k : kColourKeys) {
    // Colours are stored as signed integers, so the casts only reinterpret the bits: opaque white
    // 0xFFFFFFFF is kept as -1 and comes back as 0xFFFFFFFF.
    colours_.*k.field =
        static_cast<uint32_t>(s.GetInt("Colors", k.value, static_cast<int>(defaults.*k.field)));
  }
}

// Leaves height_ alone, so the running session changes only through SetHeight. The surface scale
// is stored as a whole number (200.9 becomes 200), the two wave values as text with six decimals.
void SessionOptions::SaveHeightAsDefault(const HeightSettings& h) {
  settings_.SetText(display::kHeightScaleSection, display::kHeightWaveLimitName,
                    CFormat("%lf", h.waveLimit));
  settings_.SetInt(display::kHeightScaleSection, display::kHeightSurfaceScaleName,
                   static_cast<int>(h.surfaceScale));
  settings_.SetText(display::kHeightBackWallSection, display::kHeightBackWallName,
                    CFormat("%lf", h.backWallScale));
}

void SessionOptions::SetResizeValue(int pixels) {
  resizeValue_ = pixels;
  settings_.SetInt("Resize", "Resize", pixels);
}

void SessionOptions::SetExtendFringes(bool on) {
  extendFringes_ = on;
  settings_.SetInt(kFftSection, kExtendFringesName, on ? 1 : 0);
}

void SessionOptions::SetNormaliseContrast(bool on) {
  normaliseContrast_ = on;
  settings_.SetInt(kFftSection, kNormaliseContrastName, on ? 1 : 0);
}

// Memory keeps the full value while the store gets three decimals: 0.12345 applies as it is now
// and is read back as 0.123 at the next start.
void SessionOptions::SetFoucaultGamma(double gamma) {
  foucaultGamma_ = gamma;
  settings_.SetText("Foucault", "Gama", CFormat("%6.3lf", gamma));
}

std::string SessionOptions::ResizeButtonText() const {
  return CFormat("Center and Resize image to %dX%d", resizeValue_, resizeValue_);
}

uint32_t SessionOptions::colour(ColourSlot slot) const {
  const ColourKey* k = KeyOf(slot);
  return k ? colours_.*k->field : 0;
}

void SessionOptions::SetColour(ColourSlot slot, uint32_t argb) {
  const ColourKey* k = KeyOf(slot);
  if (!k) return;
  // Forcing the top byte makes the colour opaque whatever alpha came in: 0x00FF0000 becomes
  // 0xFFFF0000, and that value is also the one stored.
  colours_.*k->field = argb | 0xFF000000u;
  settings_.SetInt("Colors", k->value, static_cast<int>(colours_.*k->field));
}

}  // namespace qm::app
