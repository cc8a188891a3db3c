// What a result's figures leave out: for each source (the measured wavefront and its Zernike
// model) the figures together with the terms, the artificial null and the Bath astigmatism
// taken out before they were computed. The JSON, the text summary and the headlines print
// the same record, so a user can see why the two sources' figures differ.
#pragma once

#include <string>
#include <vector>

#include "optics/wavefront_metrics.h"
#include "optics/zernike_basis.h"
#include "optics/zernike_state.h"

namespace qm::optics {

//! One fitted term taken out of a source's figures.
struct RemovedTerm {
  int term = 0;
  double coefficient = 0;  //!< waves of the test wavelength
  double rms = 0;          //!< its RMS over the disc, |c| / sqrt(divisor), waves at 550 nm
};

//! The figures of one source and what was removed before they were computed.
struct SourceLedger {
  bool valid = false;  //!< the source had a result when the record was built
  double rms = 0;      //!< waves at 550 nm
  double pv = 0;       //!< waves at 550 nm: the wavefront's grid max - min, the model's PV
  double pvZernike = 0;
  double pvr = 0;
  double strehl = 0;
  std::vector<RemovedTerm> removed;  //!< in term order
  double nullZ8 = 0;                 //!< artificial null taken out of term 8 (K S), waves
  double nullRms = 0;                //!< its RMS, waves at 550 nm
  double bathAstig = 0;              //!< Bath astigmatism taken out of term 4, waves
  double bathRms = 0;                //!< its RMS, waves at 550 nm
};

//! Both sources of the current result.
struct RemovalLedger {
  SourceLedger wavefront;
  SourceLedger zernike;
};

//! A source's record from its metrics: every term whose `kept` flag is off is listed with its
//! coefficient in `coefficients` and its RMS; `nullZ8` and `bathAstig` (0 when not taken out)
//! with theirs. `pv` is the source's PV (the grid's max - min, or the model's PV).
SourceLedger MakeSourceLedger(const CurrentMetrics& metrics, double pv,
                              const ZernikeCoefficients& coefficients, const ZernikeTermFlags& kept,
                              double nullZ8, double bathAstig, double lambdaScale);

//! The RMS of a coefficient `c` of term j over the disc, waves at 550 nm.
double TermRms(int j, double c, double lambdaScale);

//! What a source took out, short: "terms 0-3, 6, 7 and null removed", "terms 0-2 removed",
//! "null and Bath astigmatism removed", "nothing removed".
std::string RemovedText(const SourceLedger& ledger);

}  // namespace qm::optics
