/*
 * Owns FFTW arrays and two-dimensional plans, freeing them on destruction. A plan is made from two
 * buffers of equal size, or one passed twice, and can then run on these or on others of that size.
 * It keeps raw pointers to the first arrays, so they must still exist when Execute runs without
 * arguments. Creating and destroying plans shares one mutex because FFTW's planner is not
 * thread-safe; executing takes no lock.
 */
#include "image/fftw.h"

#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace qm::image {

std::mutex& FftwPlannerMutex() {
  static std::mutex mutex;
  return mutex;
}

// ---- FftwComplexBuffer -------------------------------------------------------------------

FftwComplexBuffer::FftwComplexBuffer(int rows, int cols) {
  // A zero or negative size gives an empty buffer without throwing; the plan constructor rejects
  // it.
  if (rows <= 0 || cols <= 0) return;
  const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  // Dividing the limit tests the byte count without overflowing it.
  if (count > std::numeric_limits<std::size_t>::max() / sizeof(fftw_complex))
    throw std::bad_alloc();
  data_ = static_cast<fftw_complex*>(fftw_malloc(count * sizeof(fftw_complex)));
  if (data_ == nullptr) throw std::bad_alloc();
  // fftw_malloc does not clear memory, so unwritten elements would otherwise hold garbage.
  std::memset(data_, 0, count * sizeof(fftw_complex));
  rows_ = rows;
  cols_ = cols;
  size_ = count;
}

FftwComplexBuffer::FftwComplexBuffer(FftwComplexBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      rows_(std::exchange(other.rows_, 0)),
      cols_(std::exchange(other.cols_, 0)),
      size_(std::exchange(other.size_, 0)) {}

FftwComplexBuffer& FftwComplexBuffer::operator=(FftwComplexBuffer&& other) noexcept {
  if (this != &other) {
    // The old array would leak without this; on self-assignment it would free the very data to be
    // kept.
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
  if (in.empty() || in.rows() != out.rows() || in.cols() != out.cols())
    throw std::invalid_argument("FFTW plan: the buffers differ in size or are empty");
  const int sign = direction == FftDirection::kForward ? FFTW_FORWARD : FFTW_BACKWARD;
  {
    std::lock_guard<std::mutex> lock(FftwPlannerMutex());
    // FFTW_ESTIMATE leaves the arrays untouched, so they may be filled before planning. Neither
    // direction normalises: forward then backward on 4 × 4 returns every value times 16.
    plan_ = fftw_plan_dft_2d(in.rows(), in.cols(), in.raw(), out.raw(), sign, FFTW_ESTIMATE);
  }
  if (plan_ == nullptr) throw std::runtime_error("FFTW could not plan the transform");
  rows_ = in.rows();
  cols_ = in.cols();
  inPlace_ = &in == &out;
}

FftwPlan2d::FftwPlan2d(FftwPlan2d&& other) noexcept
    : plan_(std::exchange(other.plan_, nullptr)),
      rows_(std::exchange(other.rows_, 0)),
      cols_(std::exchange(other.cols_, 0)),
      inPlace_(std::exchange(other.inPlace_, false)) {}

FftwPlan2d& FftwPlan2d::operator=(FftwPlan2d&& other) noexcept {
  if (this != &other) {
    Release();
    plan_ = std::exchange(other.plan_, nullptr);
    rows_ = std::exchange(other.rows_, 0);
    cols_ = std::exchange(other.cols_, 0);
    inPlace_ = std::exchange(other.inPlace_, false);
  }
  return *this;
}

FftwPlan2d::~FftwPlan2d() {
  Release();
}

void FftwPlan2d::Release() {
  if (plan_ != nullptr) {
    // The mutex is not recursive, so a thread already holding it must not destroy or move-assign
    // over a live plan.
    std::lock_guard<std::mutex> lock(FftwPlannerMutex());
    fftw_destroy_plan(plan_);
  }
  plan_ = nullptr;
  rows_ = cols_ = 0;
  inPlace_ = false;
}

void FftwPlan2d::Execute() const {
  if (plan_ != nullptr) fftw_execute(plan_);
}

void FftwPlan2d::Execute(FftwComplexBuffer& in, FftwComplexBuffer& out) const {
  if (plan_ == nullptr) throw std::invalid_argument("FFTW execute: no plan");
  if (in.rows() != rows_ || in.cols() != cols_ || out.rows() != rows_ || out.cols() != cols_)
    throw std::invalid_argument("FFTW execute: the buffers do not match the plan's size");
  if ((&in == &out) != inPlace_)
    throw std::invalid_argument("FFTW execute: in-place and out-of-place buffers mixed up");
  // FFTW requires new arrays to be aligned like the planned ones, which fftw_malloc ensures.
  fftw_execute_dft(plan_, in.raw(), out.raw());
}

}  // namespace qm::image
