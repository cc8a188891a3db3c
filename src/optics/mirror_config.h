// The mirror under test and the test set-up, with the quantities derived from them.
//
// Lengths are millimetres (only the "Mirror Info" dialog ever holds inches, while its
// "Units in mm" box is clear), the wavelength is in nanometres. The artificial null is
// the spherical aberration (Zernike term 8, in waves of the test wavelength) that a
// perfect mirror of conic K shows when it is tested at its centre of curvature.
#pragma once

#include <functional>
#include <string>

namespace qm::optics {

//! Which fringes were traced: one colour only, or light and dark ones (half the spacing).
enum TraceMode { kOneColourTraced = 0, kLightAndDarkTraced = 1 };

struct MirrorConfig {
  std::string name = "Default";  // mirror identification; may contain blanks
  double diameter = 200.0;       // mirror diameter D, mm
  double roc = 2000.0;           // radius of curvature R, mm
  double fNumber = 5.0;          // derived: R / (2 D)
  double conic = -1.0;           // desired conic constant K
  double obstruction = 0.0;      // diameter of the central obstruction, mm; 0 = none
  double wavelengthNm = 650.0;   // test wavelength, nm
  bool unitsMm = true;           // lengths in mm (false: inches, inside the dialog only)
  bool artificialNull = true;    // subtract K * S from term 8
  bool doublePass = false;       // the test is double pass
  int traceMode = kOneColourTraced;
  double fringeSpacing = 1.0;  // derived: waves of wavefront per traced fringe (sign kept)
  double nullPerConic = 0.0;   // derived S: term-8 coefficient per unit of conic, waves
  bool flipLeftRight = false;  // mirror each row of an opened interferogram
  bool flipVertical = false;   // reverse the rows of an opened interferogram

  MirrorConfig() { Recompute(); }

  //! Re-derives fNumber, fringeSpacing and nullPerConic from the other fields.
  //! S = D^4 * 1e6 / (384 R^3 lambda) with D, R in mm and lambda in nm.
  void Recompute();
  //! Steps 4 and 6 of Recompute only: 1 (0.5 double pass), halved again for light and dark.
  void RederiveFringeSpacing();
  //! K * S when the artificial null is on, else 0: subtracted from term 8 everywhere.
  double ArtificialNullZ8() const { return artificialNull ? conic * nullPerConic : 0.0; }
  //! Test wavelength / 550 nm: the factor that turns test waves into the 550 nm waves the
  //! reported figures are given in.
  double LambdaScale() const { return wavelengthNm / 550.0; }
  //! The "%6.3lf" text of the ROC that the dialog shows.
  std::string RocText() const;

  //! The settings value "mirror_parms"/"data".
  std::string ToSettingsText() const;
  //! Reads the settings value; fields that fail to parse keep their values, an empty text
  //! gives the defaults. Recompute runs in both cases.
  void FromSettingsText(const std::string& text);

  //! The binary ".ini" configuration file.
  std::string ToIniBytes() const;
  //! Parses ".ini" bytes. On a truncated or malformed file returns false, sets `error`
  //! and leaves *this exactly as it was.
  bool FromIniBytes(const std::string& bytes, std::string* error = nullptr);
  bool SaveIniFile(const std::string& path, std::string* error = nullptr) const;
  bool ReadIniFile(const std::string& path, std::string* error = nullptr);
};

//! The message shown when a configuration file cannot be read.
inline constexpr const char* kInvalidIniMessage = "%s is not a valid mirror configuration file.";
//! The message shown when a configuration file cannot be written.
inline constexpr const char* kIniWriteFailedMessage =
    "Could not write the mirror configuration file %s.";

//! Mirror data found in a fringe file, compared against the configuration.
struct MirrorFileData {
  double wavelengthNm = 0;
  double diameter = 0;
  double roc = 0;
  double conic = 0;
  double fringeSpacing = 0;
};

//! The "Warning Different Mirror Data" dialog as text.
struct MirrorDataWarning {
  std::string currentColumnTitle = "Current Mirror Data";
  std::string fileColumnTitle;  // the file name, in place of "New Mirror Data"
  std::string rowLabels = "Diameter:\nRoc:\nSC:\nLambda:\nFringe Spacing:";
  std::string currentValues;  // "%6.3lf\n" x 5: diameter, ROC, conic, wavelength, spacing
  std::string fileValues;
  std::string text =
      "Warning: The mirror data in this fringe file is different than the current value.\n"
      "Do you want to Keep or Replace the old data?";
};

//! Reconciles the configuration with the mirror data of a fringe file. When any of the
//! five values differs, `askReplace` is shown the warning and returns true for "Replace"
//! (take the file's wavelength, D, R and K) or false for "Keep". Recompute runs in every
//! case, and a negative spacing in the file makes fringeSpacing negative. Returns true
//! when the wavelength may have changed.
bool ReconcileWithFileData(MirrorConfig& config, const std::string& fileName,
                           const MirrorFileData& file,
                           const std::function<bool(const MirrorDataWarning&)>& askReplace);

}  // namespace qm::optics
