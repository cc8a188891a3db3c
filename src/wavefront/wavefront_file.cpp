/*
 * Turns the text of a wavefront file into a grid with optional geometry and mirror data, and
 * formats such text again. A read runs from the file's bytes through a tokenizer into a local
 * result, which reaches the caller only when parsing succeeds, so a failed or cancelled read
 * leaves the caller's object as it was. The grid is mandatory, while the keywords after it are
 * optional and their flags record which were read. Loading then fills in whatever outline or
 * obstruction the file lacks.
 */
#include "wavefront/wavefront_file.h"

#include <charconv>
#include <cmath>

#include "base/file_io.h"
#include "base/text_format.h"

namespace qm::wavefront {
namespace {

// The shortest a value can be written is one digit and a line end.
constexpr size_t kMinBytesPerValue = 2;
// 3 GiB leaves about 32 bytes for each of the 100,000,000 values a grid may have.
constexpr size_t kMaxWavefrontFileBytes = size_t{3} << 30;

// Hands out views into the text without copying, so the text must outlive both the tokenizer and
// its tokens.
class Tokens {
 public:
  explicit Tokens(std::string_view text) : text_(text) {}
  //! The next white-space separated token, or an empty view at the end.
  std::string_view Next() {
    while (pos_ < text_.size() && IsSpace(text_[pos_]))
      ++pos_;
    const size_t start = pos_;
    while (pos_ < text_.size() && !IsSpace(text_[pos_]))
      ++pos_;
    return text_.substr(start, pos_ - start);
  }

 private:
  static bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f';
  }
  std::string_view text_;
  size_t pos_ = 0;
};

// Accepts a token only when all of it is one finite number: "1.5x", "nan" and "inf" fail. The plus
// sign is removed first because std::from_chars does not take one. On failure v keeps its value.
bool ParseDouble(std::string_view token, double& v) {
  if (!token.empty() && token[0] == '+') token.remove_prefix(1);
  if (token.empty()) return false;
  double d = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), d);
  if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(d)) return false;
  v = d;
  return true;
}

// "12.5" fails because parsing stops at the point. Zero is refused too, so the progress division
// by the height is always defined.
bool ParseDimension(std::string_view token, int& v) {
  int i = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), i);
  if (ec != std::errc() || end != token.data() + token.size() || i <= 0) return false;
  v = i;
  return true;
}

// Assigns e only after all four numbers were read; a failure leaves e alone but the tokens are
// used up.
bool ReadEllipse(Tokens& t, image::EllipseOutline& e) {
  double cx, cy, rx, ry;
  if (!ParseDouble(t.Next(), cx) || !ParseDouble(t.Next(), cy) || !ParseDouble(t.Next(), rx) ||
      !ParseDouble(t.Next(), ry)) {
    return false;
  }
  e = image::EllipseOutline(cx, cy, rx, ry);
  return true;
}

WavefrontReadStatus Invalid(std::string* reason, const char* why) {
  if (reason) *reason = why;
  return WavefrontReadStatus::kInvalid;
}

std::string EllipseLine(const char* keyword, const image::EllipseOutline& e) {
  return std::string(keyword) + FormatGeneral(e.centreX) + " " + FormatGeneral(e.centreY) + " " +
         FormatGeneral(e.radiusX) + " " + FormatGeneral(e.radiusY) + "\r\n";
}

}  // namespace

WavefrontReadStatus ParseWavefrontFile(std::string_view text, WavefrontFileContent& content,
                                       ProgressSink& progress, WavefrontProgress style,
                                       std::string* reason) {
  Tokens t(text);
  int w = 0, h = 0;
  if (!ParseDimension(t.Next(), w) || !ParseDimension(t.Next(), h)) {
    return Invalid(reason, "the file does not start with the grid's width and height");
  }
  // Widened before multiplying: 50000 x 50000 is 2,500,000,000, which does not fit a 32-bit int.
  const long long count = static_cast<long long>(w) * h;
  if (count > kMaxWavefrontValues) return Invalid(reason, "the grid is too large");
  // Keeps a short file with a huge header from causing a huge allocation: 1000 x 1000 needs at
  // least 2,000,000 bytes of text.
  if (static_cast<unsigned long long>(count) > text.size() / kMinBytesPerValue) {
    return Invalid(reason, "the file ends before all values of the grid");
  }
  WavefrontFileContent c;
  c.grid = WavefrontGrid(w, h);
  progress.Range(0, style == WavefrontProgress::kPercent ? 100 : h);
  double* v = c.grid.values.data();
  for (int row = 0; row < h; ++row) {
    if (progress.Cancelled()) return WavefrontReadStatus::kCancelled;
    for (int col = 0; col < w; ++col) {
      // A malformed number ends the read here just as a missing one does, since the token at the
      // end of the text is empty.
      if (!ParseDouble(t.Next(), *v++)) {
        return Invalid(reason, "the file ends before all values of the grid");
      }
    }
    // The long long factor keeps the product from overflowing in tall grids. With h = 200,
    // finishing row 49 gives 50 * 100 / 200 = 25.
    progress.Position(style == WavefrontProgress::kPercent ? static_cast<int>((row + 1) * 100LL / h)
                                                           : row + 1);
  }
  // Keywords until the end, or until a number does not read.
  for (;;) {
    if (progress.Cancelled()) return WavefrontReadStatus::kCancelled;
    const std::string_view key = t.Next();
    if (key.empty()) break;
    bool ok = true;
    if (key == "outside") {
      t.Next();  // "ellipse", not checked
      ok = ReadEllipse(t, c.outline);
      // When a keyword is repeated the last readable one wins, and an unreadable repeat does not
      // clear the flag.
      c.hasOutline = c.hasOutline || ok;
    } else if (key == "obstruction") {
      // With any other word after it, that word is consumed and the scan simply goes on.
      if (t.Next() == "ellipse") {
        ok = ReadEllipse(t, c.obstruction);
        c.hasObstruction = c.hasObstruction || ok;
      }
    } else if (key == "DIAM") {
      ok = ParseDouble(t.Next(), c.diameter);
      c.hasDiameter = c.hasDiameter || ok;
    } else if (key == "ROC") {
      ok = ParseDouble(t.Next(), c.roc);
      c.hasRoc = c.hasRoc || ok;
    } else if (key == "Lambda") {
      ok = ParseDouble(t.Next(), c.lambda);
      c.hasLambda = c.hasLambda || ok;
    }
    // An unreadable number ends the scan without failing the file: the grid and the keywords read
    // so far are kept. Unknown words leave ok true and are skipped one at a time.
    if (!ok) break;
  }
  content = std::move(c);
  return WavefrontReadStatus::kOk;
}

WavefrontReadStatus ReadWavefrontFile(const std::string& path, WavefrontFileContent& content,
                                      ProgressSink& progress, WavefrontProgress style,
                                      std::string* reason) {
  std::string bytes;
  if (!ReadWholeFile(path, kMaxWavefrontFileBytes, bytes, reason)) {
    return WavefrontReadStatus::kInvalid;
  }
  return ParseWavefrontFile(bytes, content, progress, style, reason);
}

void DefaultFileGeometry(const WavefrontFileContent& content, double obstructionMm,
                         double diameterMm, image::EllipseOutline& outline,
                         image::EllipseOutline& obstruction) {
  const int w = content.grid.width, h = content.grid.height;
  // The radii reach the centres of the border pixels: w = 101 gives centre 50.5 and radius 50, so
  // x runs from 0.5 to 100.5.
  outline = content.hasOutline
                ? content.outline
                : image::EllipseOutline(w / 2.0, h / 2.0, (w - 1) / 2.0, (h - 1) / 2.0);
  obstruction = image::EllipseOutline();
  // An obstruction of zero radius in the file counts as none, so the configured one can still
  // apply.
  if (content.hasObstruction && content.obstruction.radiusX != 0) {
    obstruction = content.obstruction;
  } else if (obstructionMm > 0 && diameterMm > 0) {
    // Millimetres to pixels: radii 100 and 102 with a 50 mm obstruction on a 200 mm mirror give
    // 101 * 50 / 200 = 25.25.
    const double r = (outline.radiusX + outline.radiusY) / 2 * obstructionMm / diameterMm;
    obstruction = image::EllipseOutline(outline.centreX, outline.centreY, r, r);
  }
}

WavefrontReadStatus LoadWavefrontFile(const std::string& path, double obstructionMm,
                                      double diameterMm, LoadedWavefront& entry,
                                      ProgressSink& progress, std::string* reason) {
  progress.Text(CFormat("Loading %s", path.c_str()));
  WavefrontFileContent content;
  const WavefrontReadStatus status =
      ReadWavefrontFile(path, content, progress, WavefrontProgress::kRows, reason);
  // Comes before the status test so that the progress display also goes away after a failure or a
  // cancel.
  progress.Hide();
  if (status != WavefrontReadStatus::kOk) return status;
  LoadedWavefront loaded;
  loaded.name = path;
  DefaultFileGeometry(content, obstructionMm, diameterMm, loaded.outline, loaded.obstruction);
  loaded.grid = std::move(content.grid);
  entry = std::move(loaded);
  return WavefrontReadStatus::kOk;
}

std::string FormatWavefrontFile(const WavefrontGrid& grid, const image::EllipseOutline& outline,
                                const image::EllipseOutline& obstruction, double diameter,
                                double roc, double lambdaNm, ProgressSink& progress) {
  std::string out;
  // An estimate that avoids repeated growth: "-0.123456" with its line end takes 11 bytes. Longer
  // values only make the string grow.
  out.reserve(grid.values.size() * 11 + 200);
  out += CFormat("%d\r\n%d\r\n", grid.width, grid.height);
  progress.Range(0, grid.height);
  for (int y = 0; y < grid.height; ++y) {
    for (int x = 0; x < grid.width; ++x) {
      out += FormatGeneral(grid.at(x, y));
      out += "\r\n";
    }
    progress.Position(y + 1);
  }
  out += EllipseLine("outside ellipse ", outline);
  // Without this line a later load finds no obstruction in the file and falls back to the
  // configured one.
  if (obstruction.radiusX != 0) out += EllipseLine("obstruction ellipse ", obstruction);
  out += "DIAM " + FormatGeneral(diameter) + "\r\n";
  out += "ROC " + FormatGeneral(roc) + "\r\n";
  out += "Lambda " + FormatGeneral(lambdaNm) + "\r\n";
  return out;
}

bool WriteWavefrontFile(const std::string& path, const std::string& text, std::string* error) {
  return WriteFileAtomically(path, text, error);
}

}  // namespace qm::wavefront
