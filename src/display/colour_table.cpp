#include "display/colour_table.h"

#include <cmath>

namespace qm::display {
namespace {

ColourTableArray BuildColourTable() {
  // The angle step is 6.28318 / 350 and the phase shifts are thirds of 6.28318, written out
  // so that the table is the same on every platform.
  constexpr double kStep = 0.017951942857142855;
  constexpr double kGreenPhase = 4.188786666666666;
  constexpr double kRedPhase = 2.094393333333333;
  ColourTableArray table{};
  for (int i = 0; i < kColourTableSize; ++i) {
    const double theta = i * kStep;
    const int red = static_cast<int>(110.0 * std::cos(theta + kRedPhase) + 141.0);
    const int green = static_cast<int>(110.0 * std::cos(theta + kGreenPhase) + 111.0);
    const int blue = static_cast<int>(110.0 * std::cos(theta) + 141.0);
    table[static_cast<std::size_t>(i)] = raster::MakeArgb(255, red, green, blue);
  }
  table[0] = 0xFF000000;
  return table;
}

}  // namespace

const ColourTableArray& ColourTable() {
  static const ColourTableArray table = BuildColourTable();
  return table;
}

}  // namespace qm::display
