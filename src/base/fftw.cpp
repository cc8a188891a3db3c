/*
 * Wraps FFTW for two-dimensional transforms: buffers that own aligned memory, plans that own an
 * fftw_plan, and the wisdom file that makes good plans cheap to create. Creating or destroying a
 * plan and touching wisdom all happen under one process-wide mutex, while executing a plan takes
 * no lock. The first plan loads the wisdom file; each constructor then asks for a plan from wisdom
 * and falls back to an estimated one. TuneFft does the slow measuring ahead of time and saves the
 * result for later runs. Real transforms use a half spectrum, which ExpandHalfSpectrum can fill
 * out to full width.
 */
#include "base/fftw.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace qm {

// FFTW's planner, plan destruction and wisdom calls share global state and are not thread-safe;
// executing a plan is. The mutex is not recursive, so code that holds it must not create or
// destroy the plan classes here, nor call TuneFft or ReloadFftwWisdom.
std::mutex& FftwPlannerMutex() {
  static std::mutex mutex;
  return mutex;
}

// ---- Wisdom -------------------------------------------------------------------------------

namespace {

// A wisdom file for the usual sizes is a few kilobytes; anything far larger is not ours.
constexpr std::uintmax_t kMaxWisdomBytes = 4u << 20;
// Largest side TuneFft accepts: 16384² complex doubles are already 4 GiB.
constexpr int kMaxTuneSize = 16384;

// Guarded by FftwPlannerMutex().
bool wisdomImported = false;

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// Reads the wisdom file and hands it to FFTW. Call with the planner lock held.
bool ImportWisdomLocked() {
  // Set before the attempt, so a missing or bad file is not opened again for every plan. Only
  // ReloadFftwWisdom tries once more.
  wisdomImported = true;
  const std::string path = FftwWisdomPath();
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text;
  char chunk[4096];
  while (in) {
    in.read(chunk, sizeof chunk);
    // The last read usually ends short and sets the stream's fail state; gcount still tells how
    // many bytes arrived, so the tail is kept and the loop then ends.
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxWisdomBytes) return false;
  }
  // Reaching the end of the file is normal; only a real I/O error sets bad().
  if (in.bad() || text.empty()) return false;
  if (fftw_import_wisdom_from_string(text.c_str()) == 0) {
    // Whatever a malformed file left half-read must not steer later plans.
    fftw_forget_wisdom();
    return false;
  }
  return true;
}

void EnsureWisdomLocked() {
  if (!wisdomImported) ImportWisdomLocked();
}

// FFTW returns the exported wisdom in memory from malloc, which must go back through free and not
// delete.
struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

// Writes `text` to `path` through a temporary file in the same folder and a rename, so a
// failed write leaves any previous file whole.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  std::error_code ec;
  // A bare file name has no parent, and there is then no folder to create.
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
      if (error)
        *error = "Cannot create the folder " + target.parent_path().string() + ": " + ec.message();
      return false;
    }
  }
  // The temporary file lies beside the target because rename works only within one file system.
  // mkstemp replaces the X's in this string, so from then on pattern is the real name.
  std::string pattern = path + ".tmp-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    if (error) *error = "Cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  std::size_t written = 0;
  bool ok = true;
  // write may accept only part of the data, so the loop continues from what was taken; an
  // interrupted call is simply repeated.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  // Kept at once, because the close and unlink calls below may overwrite errno before the message
  // is built.
  int savedErrno = ok ? 0 : errno;
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    savedErrno = errno;
  }
  // Closes the descriptor even after an earlier failure, but reports its own error only if it is
  // the first.
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  // mkstemp creates the file for its owner alone; this gives it the usual read permissions. A
  // failure here does not count as a failed write.
  if (ok) ::chmod(pattern.c_str(), 0644);
  // Replaces an existing file in one step, so a reader sees either the old wisdom or the new.
  if (ok && std::rename(pattern.c_str(), path.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    ::unlink(pattern.c_str());
    if (error) *error = "Cannot write " + path + ": " + std::strerror(savedErrno);
  }
  return ok;
}

}  // namespace

// An explicit path wins, then the XDG cache folder, then .cache under the home folder. With only
// HOME=/h set the result is /h/.cache/quellmark/fftw-wisdom. An empty string means there is no
// place for the file; importing then does nothing and TuneFft reports an error.
std::string FftwWisdomPath() {
  const std::string explicitPath = EnvOrEmpty("QUELLMARK_FFTW_WISDOM");
  if (!explicitPath.empty()) return explicitPath;
  std::string cache = EnvOrEmpty("XDG_CACHE_HOME");
  // The XDG rules require an absolute path, so a relative one is treated as if it were not set.
  if (cache.empty() || cache.front() != '/') {
    const std::string home = EnvOrEmpty("HOME");
    if (home.empty()) return std::string();
    cache = home + "/.cache";
  }
  return cache + "/quellmark/fftw-wisdom";
}

std::vector<int> DefaultTuneSizes() {
  return {512, 640, 700, 800, 1000, 1024, 1280, 2048};
}

bool ReloadFftwWisdom() {
  std::lock_guard<std::mutex> lock(FftwPlannerMutex());
  // Importing adds to what FFTW already knows, so the old wisdom is dropped first. If the import
  // then fails, false is returned and no wisdom is left.
  fftw_forget_wisdom();
  return ImportWisdomLocked();
}

bool TuneFft(const std::vector<int>& sizes, const std::function<void(int)>& onSize,
             std::string* error) {
  const std::string path = FftwWisdomPath();
  if (path.empty()) {
    if (error)
      *error =
          "No place for the FFTW wisdom file: neither QUELLMARK_FFTW_WISDOM, XDG_CACHE_HOME nor "
          "HOME is set";
    return false;
  }
  // The whole list is checked before any measuring, so one bad size does not show up only after
  // minutes of work on the others.
  for (const int n : sizes) {
    if (n <= 0 || n > kMaxTuneSize) {
      if (error) *error = "Cannot tune an FFT of size " + std::to_string(n);
      return false;
    }
  }
  {
    std::lock_guard<std::mutex> lock(FftwPlannerMutex());
    // Brings in the existing file first. The export below replaces that file, so without this step
    // the sizes tuned in earlier runs would be lost.
    EnsureWisdomLocked();
  }
  for (const int n : sizes) {
    // Called before the work on a size and without the lock, so the callback may itself create
    // plans.
    if (onSize) onSize(n);
    FftwComplexBuffer data;
    try {
      data = FftwComplexBuffer(n, n);
    } catch (const std::bad_alloc&) {
      if (error) *error = "Not enough memory to tune an FFT of size " + std::to_string(n);
      return false;
    }
    FftwRealBuffer real;
    FftwComplexBuffer half;
    try {
      real = FftwRealBuffer(n, n);
      // A real row of n values has n / 2 + 1 independent complex ones: 257 for 512.
      half = FftwComplexBuffer(n, n / 2 + 1);
    } catch (const std::bad_alloc&) {
      if (error) *error = "Not enough memory to tune an FFT of size " + std::to_string(n);
      return false;
    }
    // Taken anew for each size, so other threads can plan between two sizes but wait while one is
    // measured.
    std::lock_guard<std::mutex> lock(FftwPlannerMutex());
    // FFTW_MEASURE runs trial transforms and overwrites the arrays, which are mere scratch here.
    // The complex transforms are measured in place and the real ones between two arrays, and
    // wisdom serves only plans of the same kind.
    const fftw_plan plans[] = {
        fftw_plan_dft_2d(n, n, data.raw(), data.raw(), FFTW_FORWARD, FFTW_MEASURE),
        fftw_plan_dft_2d(n, n, data.raw(), data.raw(), FFTW_BACKWARD, FFTW_MEASURE),
        fftw_plan_dft_r2c_2d(n, n, real.data(), half.raw(), FFTW_MEASURE),
        fftw_plan_dft_c2r_2d(n, n, half.raw(), real.data(), FFTW_MEASURE)};
    bool planned = true;
    // Goes through all four even after a null, so that the plans which did succeed are destroyed.
    // The wisdom gained from them stays in FFTW.
    for (fftw_plan plan : plans) {
      if (plan == nullptr)
        planned = false;
      else
        fftw_destroy_plan(plan);
    }
    if (!planned) {
      if (error) *error = "FFTW could not plan a transform of size " + std::to_string(n);
      return false;
    }
  }
  std::string text;
  {
    std::lock_guard<std::mutex> lock(FftwPlannerMutex());
    // Copied into text inside this block, so that the lock is free again before the slow disk
    // write.
    std::unique_ptr<char, FreeDeleter> exported(fftw_export_wisdom_to_string());
    if (exported == nullptr) {
      if (error) *error = "FFTW could not export its wisdom";
      return false;
    }
    text = exported.get();
  }
  return WriteFileAtomically(path, text, error);
}

// ---- FftwComplexBuffer -------------------------------------------------------------------

FftwComplexBuffer::FftwComplexBuffer(int rows, int cols) : FftwComplexBuffer(rows, cols, true) {}

// For arrays that are filled before they are read; the contents are indeterminate until then.
FftwComplexBuffer FftwComplexBuffer::Uninitialised(int rows, int cols) {
  return FftwComplexBuffer(rows, cols, false);
}

FftwComplexBuffer::FftwComplexBuffer(int rows, int cols, bool zero) {
  // A zero or negative side gives an empty buffer and not an exception.
  if (rows <= 0 || cols <= 0) return;
  // Widened before multiplying: 50000 x 50000 is 2.5e9 and would overflow an int.
  const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  if (count > std::numeric_limits<std::size_t>::max() / sizeof(fftw_complex))
    throw std::bad_alloc();
  // fftw_malloc gives the alignment that FFTW's SIMD code wants. Since all buffers come from it, a
  // plan made on one can be run on another.
  data_ = static_cast<fftw_complex*>(fftw_malloc(count * sizeof(fftw_complex)));
  if (data_ == nullptr) throw std::bad_alloc();
  if (zero) std::memset(data_, 0, count * sizeof(fftw_complex));
  rows_ = rows;
  cols_ = cols;
  size_ = count;
}

// The array itself does not move, so raw pointers into it stay valid; the source is left empty and
// its destructor frees nothing.
FftwComplexBuffer::FftwComplexBuffer(FftwComplexBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      rows_(std::exchange(other.rows_, 0)),
      cols_(std::exchange(other.cols_, 0)),
      size_(std::exchange(other.size_, 0)) {}

FftwComplexBuffer& FftwComplexBuffer::operator=(FftwComplexBuffer&& other) noexcept {
  // Without this test a self-assignment would free the array and then go on using it.
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    rows_ = std::exchange(other.rows_, 0);
    cols_ = std::exchange(other.cols_, 0);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

FftwComplexBuffer::~FftwComplexBuffer() {
  Release();
}

void FftwComplexBuffer::Release() {
  if (data_ != nullptr) fftw_free(data_);
  data_ = nullptr;
  rows_ = cols_ = 0;
  size_ = 0;
}

// ---- FftwPlan2d ---------------------------------------------------------------------------

FftwPlan2d::FftwPlan2d(FftwComplexBuffer& in, FftwComplexBuffer& out, FftDirection direction) {
  // Only in is tested for being empty; an empty out then fails the size comparison.
  if (in.empty() || in.rows() != out.rows() || in.cols() != out.cols())
    throw std::invalid_argument("FFTW plan: the buffers differ in size or are empty");
  const int sign = direction == FftDirection::kForward ? FFTW_FORWARD : FFTW_BACKWARD;
  {
    std::lock_guard<std::mutex> lock(FftwPlannerMutex());
    EnsureWisdomLocked();
    // With wisdom at hand FFTW neither measures nor touches the arrays; without it the
    // wisdom-only request returns null at once.
    plan_ = fftw_plan_dft_2d(in.rows(), in.cols(), in.raw(), out.raw(), sign,
                             FFTW_MEASURE | FFTW_WISDOM_ONLY);
    fromWisdom_ = plan_ != nullptr;
    // FFTW_ESTIMATE picks a plan without running anything, so data already in the buffers
    // survives. The transform may be slower but gives the same result.
    if (plan_ == nullptr)
      plan_ = fftw_plan_dft_2d(in.rows(), in.cols(), in.raw(), out.raw(), sign, FFTW_ESTIMATE);
  }
  if (plan_ == nullptr) throw std::runtime_error("FFTW could not plan the transform");
  rows_ = in.rows();
  cols_ = in.cols();
  // Compares the buffer objects. FFTW plans in-place and out-of-place transforms differently, and
  // the second Execute enforces the recorded kind.
  inPlace_ = &in == &out;
}

FftwPlan2d::FftwPlan2d(FftwPlan2d&& other) noexcept
    : plan_(std::exchange(other.plan_, nullptr)),
      rows_(std::exchange(other.rows_, 0)),
      cols_(std::exchange(other.cols_, 0)),
      inPlace_(std::exchange(other.inPlace_, false)),
      fromWisdom_(std::exchange(other.fromWisdom_, false)) {}

FftwPlan2d& FftwPlan2d::operator=(FftwPlan2d&& other) noexcept {
  if (this != &other) {
    Release();
    plan_ = std::exchange(other.plan_, nullptr);
    rows_ = std::exchange(other.rows_, 0);
    cols_ = std::exchange(other.cols_, 0);
    inPlace_ = std::exchange(other.inPlace_, false);
    fromWisdom_ = std::exchange(other.fromWisdom_, false);
  }
  return *this;
}

FftwPlan2d::~FftwPlan2d() {
  Release();
}

void FftwPlan2d::Release() {
  // An empty or moved-from plan skips the lock, so destroying one never waits for a planner at
  // work.
  if (plan_ != nullptr) {
    std::lock_guard<std::mutex> lock(FftwPlannerMutex());
    fftw_destroy_plan(plan_);
  }
  plan_ = nullptr;
  rows_ = cols_ = 0;
  inPlace_ = false;
  fromWisdom_ = false;
}

// Runs on the arrays given to the constructor, whose addresses the plan keeps without owning them;
// they must still be alive. Without a plan it does nothing. No scaling is applied, so forward
// followed by backward multiplies each value by rows * cols.
void FftwPlan2d::Execute() const {
  if (plan_ != nullptr) fftw_execute(plan_);
}

// Runs the plan on other arrays, which FFTW allows only with the same size, in-place kind and
// alignment. The first two are tested here and the third follows from fftw_malloc. No lock is
// needed, so threads may share one plan if each has its own buffers.
void FftwPlan2d::Execute(FftwComplexBuffer& in, FftwComplexBuffer& out) const {
  if (plan_ == nullptr) throw std::invalid_argument("FFTW execute: no plan");
  if (in.rows() != rows_ || in.cols() != cols_ || out.rows() != rows_ || out.cols() != cols_)
    throw std::invalid_argument("FFTW execute: the buffers do not match the plan's size");
  if ((&in == &out) != inPlace_)
    throw std::invalid_argument("FFTW execute: in-place and out-of-place buffers mixed up");
  fftw_execute_dft(plan_, in.raw(), out.raw());
}

// ---- FftwRealBuffer ----------------------------------------------------------------------

FftwRealBuffer::FftwRealBuffer(int rows, int cols) {
  if (rows <= 0 || cols <= 0) return;
  const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  if (count > std::numeric_limits<std::size_t>::max() / sizeof(double)) throw std::bad_alloc();
  // Unlike the complex buffer's default, this memory is not zeroed, so it must be written before
  // it is read.
  data_ = static_cast<double*>(fftw_malloc(count * sizeof(double)));
  if (data_ == nullptr) throw std::bad_alloc();
  rows_ = rows;
  cols_ = cols;
}

FftwRealBuffer::FftwRealBuffer(FftwRealBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      rows_(std::exchange(other.rows_, 0)),
      cols_(std::exchange(other.cols_, 0)) {}

FftwRealBuffer& FftwRealBuffer::operator=(FftwRealBuffer&& other) noexcept {
  if (this != &other) {
    if (data_ != nullptr) fftw_free(data_);
    data_ = std::exchange(other.data_, nullptr);
    rows_ = std::exchange(other.rows_, 0);
    cols_ = std::exchange(other.cols_, 0);
  }
  return *this;
}

FftwRealBuffer::~FftwRealBuffer() {
  if (data_ != nullptr) fftw_free(data_);
}

// ---- FftwRealPlan2d ----------------------------------------------------------------------

FftwRealPlan2d::FftwRealPlan2d(FftwRealBuffer& real, FftwComplexBuffer& half,
                               FftDirection direction) {
  // Six real columns need four complex ones and five need three.
  if (real.empty() || half.rows() != real.rows() || half.cols() != real.cols() / 2 + 1)
    throw std::invalid_argument("FFTW plan: the half spectrum does not match the real array");
  forward_ = direction == FftDirection::kForward;
  const int rows = real.rows(), cols = real.cols();
  // One lambda for both attempts, so the wisdom request and the estimated fallback describe
  // exactly the same transform.
  auto plan = [&](unsigned flags) {
    return forward_ ? fftw_plan_dft_r2c_2d(rows, cols, real.data(), half.raw(), flags)
                    : fftw_plan_dft_c2r_2d(rows, cols, half.raw(), real.data(), flags);
  };
  {
    std::lock_guard<std::mutex> lock(FftwPlannerMutex());
    EnsureWisdomLocked();
    plan_ = plan(FFTW_MEASURE | FFTW_WISDOM_ONLY);
    fromWisdom_ = plan_ != nullptr;
    if (plan_ == nullptr) plan_ = plan(FFTW_ESTIMATE);
  }
  if (plan_ == nullptr) throw std::runtime_error("FFTW could not plan the transform");
  rows_ = rows;
  cols_ = cols;
}

FftwRealPlan2d::FftwRealPlan2d(FftwRealPlan2d&& other) noexcept
    : plan_(std::exchange(other.plan_, nullptr)),
      rows_(std::exchange(other.rows_, 0)),
      cols_(std::exchange(other.cols_, 0)),
      forward_(other.forward_),
      fromWisdom_(std::exchange(other.fromWisdom_, false)) {}

FftwRealPlan2d& FftwRealPlan2d::operator=(FftwRealPlan2d&& other) noexcept {
  if (this != &other) {
    Release();
    plan_ = std::exchange(other.plan_, nullptr);
    rows_ = std::exchange(other.rows_, 0);
    cols_ = std::exchange(other.cols_, 0);
    // Copied and not reset in the source: without a plan the direction has no effect, as Execute
    // throws first.
    forward_ = other.forward_;
    fromWisdom_ = std::exchange(other.fromWisdom_, false);
  }
  return *this;
}

FftwRealPlan2d::~FftwRealPlan2d() {
  Release();
}

void FftwRealPlan2d::Release() {
  if (plan_ != nullptr) {
    std::lock_guard<std::mutex> lock(FftwPlannerMutex());
    fftw_destroy_plan(plan_);
  }
  plan_ = nullptr;
  rows_ = cols_ = 0;
  fromWisdom_ = false;
}

// The arguments keep their order in both directions: forward reads real and writes half, backward
// the reverse. FFTW's multidimensional backward transform also overwrites half, so a spectrum
// needed later must be copied first. The result is not scaled.
void FftwRealPlan2d::Execute(FftwRealBuffer& real, FftwComplexBuffer& half) const {
  if (plan_ == nullptr) throw std::invalid_argument("FFTW execute: no plan");
  if (real.rows() != rows_ || real.cols() != cols_ || half.rows() != rows_ ||
      half.cols() != cols_ / 2 + 1)
    throw std::invalid_argument("FFTW execute: the buffers do not match the plan's size");
  if (forward_)
    fftw_execute_dft_r2c(plan_, real.data(), half.raw());
  else
    fftw_execute_dft_c2r(plan_, half.raw(), real.data());
}

// Rebuilds the columns a real transform leaves out, using the symmetry F(y, x) = conj(F(-y, -x))
// with indexes taken modulo the size. It holds only for the spectrum of real data.
void ExpandHalfSpectrum(const FftwComplexBuffer& half, FftwComplexBuffer& full) {
  const int rows = full.rows(), cols = full.cols();
  const int halfCols = cols / 2 + 1;
  if (full.empty() || half.rows() != rows || half.cols() != halfCols)
    throw std::invalid_argument("ExpandHalfSpectrum: the half spectrum does not fit");
  const std::complex<double>* h = half.data();
  std::complex<double>* f = full.data();
  for (int y = 0; y < rows; ++y) {
    const std::complex<double>* src = h + static_cast<std::size_t>(y) * halfCols;
    // Row y is paired with row rows - y, and row 0 with itself, since rows - 0 would lie one past
    // the end.
    const std::complex<double>* mirror =
        h + static_cast<std::size_t>(y == 0 ? 0 : rows - y) * halfCols;
    std::complex<double>* dst = f + static_cast<std::size_t>(y) * cols;
    std::copy(src, src + halfCols, dst);
    // With 4 x 4 data halfCols is 3, and column 3 of row 1 is the conjugate of column 1 in row 3.
    // The source column cols - x runs from cols - halfCols down to 1, so it stays inside the
    // stored half.
    for (int x = halfCols; x < cols; ++x)
      dst[x] = std::conj(mirror[cols - x]);
  }
}

}  // namespace qm
