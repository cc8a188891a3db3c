/*
 * Records what was removed from a wavefront, with the RMS share of each removal, and words that
 * record as a sentence.
 */
#include "optics/removal_ledger.h"

#include <cmath>

namespace qm::optics {

double TermRms(int j, double c, double lambdaScale) {
  const int divisor = ZernikeRmsDivisor(j);
  // The sign is dropped, and a term without a positive divisor counts as 0.
  return divisor > 0 ? std::fabs(c) / std::sqrt(static_cast<double>(divisor)) * lambdaScale : 0.0;
}

SourceLedger MakeSourceLedger(const CurrentMetrics& metrics, double pv,
                              const ZernikeCoefficients& coefficients, const ZernikeTermFlags& kept,
                              double nullZ8, double bathAstig, double lambdaScale) {
  SourceLedger l;
  l.valid = true;
  l.rms = metrics.rms;
  l.pv = pv;
  l.pvZernike = metrics.pvZernike;
  l.pvr = metrics.pvr;
  l.strehl = metrics.strehl;
  for (int j = 0; j < kZernikeTermCount; ++j) {
    if (!kept[j])
      l.removed.push_back({j, coefficients[j], TermRms(j, coefficients[j], lambdaScale)});
  }
  l.nullZ8 = nullZ8;
  // The two corrections are rated like ordinary coefficients of terms 8 and 4.
  l.nullRms = TermRms(8, nullZ8, lambdaScale);
  l.bathAstig = bathAstig;
  l.bathRms = TermRms(4, bathAstig, lambdaScale);
  return l;
}

std::string RemovedText(const SourceLedger& ledger) {
  std::vector<std::string> parts;
  const std::vector<RemovedTerm>& r = ledger.removed;
  for (size_t i = 0; i < r.size();) {
    // A run of three or more consecutive terms is written as a range.
    size_t end = i + 1;
    // Finding runs relies on ascending term numbers, the order in which MakeSourceLedger adds
    // them.
    while (end < r.size() && r[end].term == r[end - 1].term + 1)
      ++end;
    if (end - i >= 3) {
      parts.push_back(std::to_string(r[i].term) + "-" + std::to_string(r[end - 1].term));
    } else {
      for (size_t k = i; k < end; ++k)
        parts.push_back(std::to_string(r[k].term));
    }
    i = end;
  }
  // Prefixed before the corrections are appended, so a lone null reads "null removed". The plural
  // follows the number of terms, not parts, as "0-3" is one part.
  if (!parts.empty()) parts.front() = (r.size() == 1 ? "term " : "terms ") + parts.front();
  if (ledger.nullZ8 != 0.0) parts.push_back("null");
  if (ledger.bathAstig != 0.0) parts.push_back("Bath astigmatism");
  if (parts.empty()) return "nothing removed";
  std::string text = parts.front();
  // Terms 0, 1, 2, 3 and 6 plus a null become "terms 0-3, 6 and null removed".
  for (size_t i = 1; i < parts.size(); ++i)
    text += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return text + " removed";
}

}  // namespace qm::optics
