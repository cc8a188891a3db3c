// Whole-file reads with a size limit, and writes that never leave a half-written file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

//! Reads the whole file into `bytes`. Fails (returning false with a reason in `error`)
//! when the file cannot be opened or is larger than `maxBytes`; `bytes` is then untouched.
bool ReadWholeFile(const std::string& path, size_t maxBytes, std::string& bytes,
                   std::string* error = nullptr);

//! Writes `bytes` to a temporary file in the target's folder, flushes it to disk and
//! renames it over `path`. On any failure the temporary file is removed, the previous
//! file at `path` is left as it was, and false is returned with a reason in `error`.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);

}  // namespace qm
