// Small owners over FFTW 3 (double precision): aligned complex buffers and 2-D plans.
//
// FFTW's planner keeps global state and is not thread-safe: every plan is created and
// destroyed while holding FftwPlannerMutex(). Executing finished plans needs no lock, so
// worker threads may run their transforms in parallel.
#pragma once

#include <fftw3.h>

#include <complex>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace qm {

//! The one process-wide lock around FFTW's planner. Hold it for every fftw_plan_* and
//! fftw_destroy_plan call made outside the types below.
std::mutex& FftwPlannerMutex();

//! The user's FFTW wisdom file: $QUELLMARK_FFTW_WISDOM when set, else
//! $XDG_CACHE_HOME/quellmark/fftw-wisdom (~/.cache/quellmark/fftw-wisdom).
std::string FftwWisdomPath();

//! The sizes `quellmark-cli tune-fft` plans: 512, 640, 700, 800, 1000, 1024, 1280, 2048.
std::vector<int> DefaultTuneSizes();

//! Plans N × N forward and backward in-place complex transforms and the real-to-complex
//! and complex-to-real transforms of every size with FFTW_MEASURE and writes the accumulated wisdom
//! to FftwWisdomPath() (temp + rename). `onSize` is told each size before it is planned. False with
//! `error` set on failure.
bool TuneFft(const std::vector<int>& sizes, const std::function<void(int)>& onSize,
             std::string* error);

//! Forgets the wisdom this process holds and imports FftwWisdomPath() afresh. The first
//! plan of the process does this by itself; call it only to pick up a file written by
//! another process. False (and no wisdom held) when the file is absent, unreadable, larger
//! than a wisdom file can plausibly be, or not FFTW wisdom.
bool ReloadFftwWisdom();

//! Direction of a transform. Neither direction scales: a forward transform followed by a
//! backward one multiplies every element by the number of elements.
enum class FftDirection { kForward, kBackward };

//! A rows × cols array of complex doubles in FFTW's aligned memory, row-major (element
//! (r, c) at index r × cols + c). Move-only. The contents start as zeros.
class FftwComplexBuffer {
 public:
  FftwComplexBuffer() = default;
  //! Throws std::bad_alloc when the memory cannot be had (or rows × cols overflows); a
  //! non-positive size gives the empty buffer.
  FftwComplexBuffer(int rows, int cols);
  //! The same without the zeros, for a buffer that is written whole before it is read (a
  //! transform's output, an expanded spectrum).
  static FftwComplexBuffer Uninitialised(int rows, int cols);
  FftwComplexBuffer(FftwComplexBuffer&& other) noexcept;
  FftwComplexBuffer& operator=(FftwComplexBuffer&& other) noexcept;
  FftwComplexBuffer(const FftwComplexBuffer&) = delete;
  FftwComplexBuffer& operator=(const FftwComplexBuffer&) = delete;
  ~FftwComplexBuffer();

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  //! The elements as std::complex<double> (layout-compatible with fftw_complex).
  std::complex<double>* data() { return reinterpret_cast<std::complex<double>*>(data_); }
  const std::complex<double>* data() const {
    return reinterpret_cast<const std::complex<double>*>(data_);
  }
  std::complex<double>& operator[](std::size_t i) { return data()[i]; }
  const std::complex<double>& operator[](std::size_t i) const { return data()[i]; }
  //! Element (r, c); the caller keeps r < rows and c < cols.
  std::complex<double>& at(int r, int c) { return data()[index(r, c)]; }
  const std::complex<double>& at(int r, int c) const { return data()[index(r, c)]; }

  //! The raw FFTW pointer, for plans and for direct library calls.
  fftw_complex* raw() { return data_; }

 private:
  std::size_t index(int r, int c) const {
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(c);
  }
  FftwComplexBuffer(int rows, int cols, bool zero);
  void Release();

  fftw_complex* data_ = nullptr;
  int rows_ = 0;
  int cols_ = 0;
  std::size_t size_ = 0;
};

//! A plan for the complex 2-D transform of rows × cols elements. Made from the user's
//! wisdom (FftwWisdomPath(), imported once per process) when it holds a measured plan for
//! this exact problem, else with FFTW_ESTIMATE; planning reads and writes neither array and
//! spends no measuring time either way. In-place when `in` and `out` are the same buffer.
//! Move-only; the plan is destroyed under the planner lock.
class FftwPlan2d {
 public:
  FftwPlan2d() = default;
  //! Out-of-place (or in-place when &in == &out) plan from `in` to `out`. Both buffers
  //! must have rows × cols elements of the plan; throws std::invalid_argument otherwise
  //! and std::runtime_error when FFTW cannot make the plan.
  FftwPlan2d(FftwComplexBuffer& in, FftwComplexBuffer& out, FftDirection direction);
  //! In-place plan on `data`.
  FftwPlan2d(FftwComplexBuffer& data, FftDirection direction) : FftwPlan2d(data, data, direction) {}
  FftwPlan2d(FftwPlan2d&& other) noexcept;
  FftwPlan2d& operator=(FftwPlan2d&& other) noexcept;
  FftwPlan2d(const FftwPlan2d&) = delete;
  FftwPlan2d& operator=(const FftwPlan2d&) = delete;
  ~FftwPlan2d();

  bool valid() const { return plan_ != nullptr; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  bool inPlace() const { return inPlace_; }
  //! True when the plan came from measured wisdom rather than FFTW_ESTIMATE.
  bool fromWisdom() const { return fromWisdom_; }

  //! Transforms the buffers the plan was made for. No lock is taken: several threads may
  //! execute their own (or the same) plan at once on distinct buffers.
  void Execute() const;
  //! Transforms other buffers of the same size (FFTW's new-array execute; our buffers all
  //! share FFTW's alignment). In-place plans need &in == &out, out-of-place plans distinct
  //! buffers; throws std::invalid_argument on a size or placement mismatch.
  void Execute(FftwComplexBuffer& in, FftwComplexBuffer& out) const;

 private:
  void Release();

  fftw_plan plan_ = nullptr;
  int rows_ = 0;
  int cols_ = 0;
  bool inPlace_ = false;
  bool fromWisdom_ = false;
};

//! A rows × cols array of doubles in FFTW's aligned memory, row-major: the real side of the
//! real-to-complex transforms. Move-only. The contents are not initialised.
class FftwRealBuffer {
 public:
  FftwRealBuffer() = default;
  //! Throws std::bad_alloc when the memory cannot be had; a non-positive size gives the
  //! empty buffer.
  FftwRealBuffer(int rows, int cols);
  FftwRealBuffer(FftwRealBuffer&& other) noexcept;
  FftwRealBuffer& operator=(FftwRealBuffer&& other) noexcept;
  FftwRealBuffer(const FftwRealBuffer&) = delete;
  FftwRealBuffer& operator=(const FftwRealBuffer&) = delete;
  ~FftwRealBuffer();

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  std::size_t size() const { return static_cast<std::size_t>(rows_) * cols_; }
  bool empty() const { return data_ == nullptr; }
  double* data() { return data_; }
  const double* data() const { return data_; }

 private:
  double* data_ = nullptr;
  int rows_ = 0;
  int cols_ = 0;
};

//! A plan for the 2-D transform of a real rows × cols array. Forward: the real array to the
//! first cols/2 + 1 columns of its spectrum (a rows × (cols/2 + 1) complex buffer; the other
//! columns follow from F(y, x) = conj F(−y, −x)). Backward: such a half spectrum to the real
//! array, overwriting the half spectrum. Neither direction scales. Made like FftwPlan2d: from
//! measured wisdom when the user's wisdom has this problem, else with FFTW_ESTIMATE.
class FftwRealPlan2d {
 public:
  FftwRealPlan2d() = default;
  //! Throws std::invalid_argument when `half` is not rows × (cols/2 + 1) of `real`, and
  //! std::runtime_error when FFTW cannot make the plan.
  FftwRealPlan2d(FftwRealBuffer& real, FftwComplexBuffer& half, FftDirection direction);
  FftwRealPlan2d(FftwRealPlan2d&& other) noexcept;
  FftwRealPlan2d& operator=(FftwRealPlan2d&& other) noexcept;
  FftwRealPlan2d(const FftwRealPlan2d&) = delete;
  FftwRealPlan2d& operator=(const FftwRealPlan2d&) = delete;
  ~FftwRealPlan2d();

  bool valid() const { return plan_ != nullptr; }
  bool fromWisdom() const { return fromWisdom_; }
  //! Transforms other buffers of the plan's sizes (new-array execute); throws
  //! std::invalid_argument on a size mismatch.
  void Execute(FftwRealBuffer& real, FftwComplexBuffer& half) const;

 private:
  void Release();
  fftw_plan plan_ = nullptr;
  int rows_ = 0;
  int cols_ = 0;
  bool forward_ = true;
  bool fromWisdom_ = false;
};

//! The whole spectrum of a real rows × cols array from its half (what FftwRealPlan2d's
//! forward transform gives): `full` (rows × cols) takes the half's columns and, past the
//! middle, F(y, x) = conj F((rows − y) mod rows, cols − x). Throws std::invalid_argument
//! when the sizes do not fit.
void ExpandHalfSpectrum(const FftwComplexBuffer& half, FftwComplexBuffer& full);

}  // namespace qm
