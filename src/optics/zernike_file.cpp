#include "optics/zernike_file.h"

#include <cmath>

#include "base/file_io.h"
#include "base/text_format.h"

namespace qm::optics {
namespace {

bool IsCSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Scans up to 42 numbers from `text` into `values` the way repeated fscanf("%lf") would:
// blanks are skipped, a number may end inside a run of non-blank text ("1.5-2" is two
// numbers), and the first text that does not scan ends the read. Returns the count.
int ScanZernikeNumbers(const std::string& text, ZernikeCoefficients& values) {
  size_t pos = 0;
  int count = 0;
  while (count < kZernikeTermCount) {
    while (pos < text.size() && IsCSpace(text[pos]))
      ++pos;
    if (pos >= text.size()) break;
    size_t end = pos;
    while (end < text.size() && !IsCSpace(text[end]) && text[end] != '\0')
      ++end;
    if (end == pos) break;  // an embedded NUL is not a number
    const std::string token = text.substr(pos, end - pos);
    double value = 0;
    int consumed = 0;
    if (CScan(token.c_str(), "%lf%n", &value, &consumed) != 1 || consumed <= 0) break;
    if (!std::isfinite(value)) break;  // "nan", "inf" or an overflow is no coefficient
    values[count++] = value;
    pos += static_cast<size_t>(consumed);
  }
  return count;
}

void SetError(std::string* error, std::string what) {
  if (error) *error = std::move(what);
}

}  // namespace

bool ReadZernikeFile(const std::string& path, ZernikeCoefficients& live, std::string* error,
                     int* numbersRead) {
  std::string bytes;
  if (!ReadWholeFile(path, kMaxZernikeFileBytes, bytes, error)) return false;
  ZernikeCoefficients values = live;
  const int count = ScanZernikeNumbers(bytes, values);
  if (count == 0) {
    SetError(error, path + ": no Zernike coefficients found");
    return false;
  }
  live = values;
  if (numbersRead) *numbersRead = count;
  return true;
}

std::string FormatZernikeFile(const ZernikeCoefficients& coefficients) {
  std::string text;
  for (double v : coefficients) {
    text += FormatGeneral(v, 6);
    text += "\r\n";
  }
  return text;
}

bool WriteZernikeFile(const std::string& path, const ZernikeCoefficients& coefficients,
                      std::string* error) {
  return WriteFileAtomically(path, FormatZernikeFile(coefficients), error);
}

std::string FormatZernikeStatistics(const ZernikeSetList& list) {
  std::string text = "file";
  for (int j = 1; j <= 8; ++j)
    text += "," + ZernikeReportName(j);
  text += "\r\n";
  for (const ZernikeSet& set : list.Sets()) {
    text += set.name;
    for (int j = 1; j <= 8; ++j)
      text += CFormat(",%.3f", set.coefficients[j]);
    text += "\r\n";
  }
  return text;
}

bool WriteZernikeStatistics(const std::string& path, const ZernikeSetList& list,
                            std::string* error) {
  return WriteFileAtomically(path, FormatZernikeStatistics(list), error);
}

}  // namespace qm::optics
