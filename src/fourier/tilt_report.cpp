/*
 * Formats fit coefficients as fixed-width report lines and joins such lines into one
 * CRLF-terminated text.
 */
#include "fourier/tilt_report.h"

#include "base/text_format.h"

namespace qm::fourier {

std::string TiltReportName(const std::string& entryName) {
  const std::size_t cut = entryName.find_last_of("\\/");
  // For "maps\a.png SideL" the result is "\a.png SideL": the suffix stays because it follows the
  // last separator.
  return cut == std::string::npos ? entryName : entryName.substr(cut);
}

std::string TiltReportLine(const std::string& entryName, const optics::ZernikeCoefficients& fit) {
  return CFormat("%s %6.3lf %6.3lf %6.3lf %6.3lf %6.3lf %6.3lf", TiltReportName(entryName).c_str(),
                 fit[0], fit[3], fit[1], fit[2], fit[4], fit[5]);
}

std::string TiltReportText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace qm::fourier
