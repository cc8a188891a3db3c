/*
 * Turns coefficients and metrics into display text. TermTableRows computes the rows, TermTableText
 * joins them below the header, and both captions apply the same cutoff for tiny Strehl ratios.
 */
#include "optics/metrics_text.h"

#include <cmath>

#include "base/text_format.h"

namespace qm::optics {

std::string TermTableRow::Format() const {
  // The temporary from Status() lives until the end of the full expression, so its c_str() stays
  // valid during the call.
  return CFormat(kTermTableRowFormat, name.c_str(), coefficient, rms, Status().c_str());
}

std::vector<TermTableRow> TermTableRows(const ZernikeCoefficients& live,
                                        const ZernikeTermFlags& surfaceTermEnabled,
                                        double artificialNullZ8, double lambdaScale) {
  std::vector<TermTableRow> rows;
  rows.reserve(kTermTableRowCount);
  for (int j = 0; j < kTermTableRowCount; ++j) {
    const double c = j == 8 ? live[8] - artificialNullZ8 : live[j];
    // The square drops the sign: c = -0.2 with divisor 4 and scale 1.5 gives 0.1 * 1.5 = 0.15.
    const double rms = std::fabs(std::sqrt(c * c / ZernikeRmsDivisor(j)) * lambdaScale);
    // A disabled term keeps its computed numbers; only its status changes.
    rows.push_back({ZernikeReportName(j), c, rms, !surfaceTermEnabled[j]});
  }
  return rows;
}

std::string TermTableText(const std::vector<TermTableRow>& rows) {
  // No separator is needed, because the row format starts with a line end.
  std::string text = kTermTableHeader;
  for (const TermTableRow& row : rows)
    text += row.Format();
  return text;
}

std::string StrehlText(double strehl, const char* format) {
  if (strehl < kTinyStrehl) return kTinyStrehlText;
  return CFormat(format, strehl);
}

std::string SurfaceCaption(const CurrentMetrics& metrics, double defocusOffset,
                           double liveDefocus) {
  std::string text = "Strehl =" + StrehlText(metrics.strehl, "%.3lf") +
                     CFormat(" rms wavefront= 1/%4.1lf Waves Best Conic=%6.3lf", 1.0 / metrics.rms,
                             metrics.bestConic);
  // The offset only decides whether the text appears; the number printed is the live defocus.
  if (std::fabs(defocusOffset) > 0.01) text += CFormat(" Defocus:%6.3lf", liveDefocus);
  return text;
}

std::string ThumbnailCaption(const std::string& name, const CurrentMetrics& metrics) {
  // The format asks for a long double.
  const std::string strehl = metrics.strehl < kTinyStrehl
                                 ? std::string(kTinyStrehlText)
                                 : CFormat("%6.3Lf", static_cast<long double>(metrics.strehl));
  return name + " Strehl:" + strehl + CFormat(" CC:%6.3lf", metrics.bestConic);
}

}  // namespace qm::optics
