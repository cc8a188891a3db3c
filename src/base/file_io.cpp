/*
 * Reads and writes whole files through POSIX descriptors and reports failures as a bool with an
 * optional text. Both functions work on something private first, a local string or a temporary
 * file, and hand it over in one step at the end. An early exit therefore leaves the caller's bytes
 * or the old file as they were.
 */
#include "base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace qm {
namespace {

void SetError(std::string* error, const std::string& what) {
  if (error) *error = what;
}

std::string Reason(const std::string& path) {
  return path + ": " + std::strerror(errno);
}

}  // namespace

bool ReadWholeFile(const std::string& path, size_t maxBytes, std::string& bytes,
                   std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, Reason(path));
    return false;
  }
  struct stat st {};
  // The open descriptor is examined, not the path, so the checks apply to the very file that is
  // read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    SetError(error, path + ": not a regular file");
    ::close(fd);
    return false;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    SetError(error, path + ": file too large");
    ::close(fd);
    return false;
  }
  std::string data;
  data.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(error, Reason(path));
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    // The file may grow after fstat, so the limit is tested again for each block; exactly maxBytes
    // is still accepted.
    if (data.size() + static_cast<size_t>(n) > maxBytes) {
      SetError(error, path + ": file too large");
      ::close(fd);
      return false;
    }
    data.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  bytes.swap(data);
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  std::string pattern = path + ".XXXXXX";
  // mkstemp overwrites the X's in place, so it needs a writable, null-terminated array.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    SetError(error, Reason(path));
    return false;
  }
  const std::string temp(name.data());
  auto fail = [&](const std::string& why) {
    ::close(fd);
    ::unlink(temp.c_str());
    SetError(error, why);
    return false;
  };
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(Reason(path));
    }
    // write may take only part of the data; the next pass continues from here.
    done += static_cast<size_t>(n);
  }
  // Keep the permissions an ordinary new file would get, not mkstemp's 0600.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat old {};
  // A replaced file passes on its own mode; a new one gets, with umask 022, 0666 & ~022 = 0644.
  const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
  ::fchmod(fd, mode);
  // The data must reach the disk before the rename makes it visible under the final name.
  if (::fsync(fd) != 0) return fail(Reason(path));
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    SetError(error, Reason(path));
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    // The reason is built before unlink, which can change errno.
    const std::string why = Reason(path);
    ::unlink(temp.c_str());
    SetError(error, why);
    return false;
  }
  return true;
}

}  // namespace qm
