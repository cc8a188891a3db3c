// Picture files: decoding BMP, JPEG, PNG and GIF into the plain ARGB image, and encoding a
// picture by MIME type into a file that is replaced only after a complete write.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "raster/argb_image.h"

namespace qm::raster {

//! The largest picture any decode or scale produces: 100 million pixels (400 MB of ARGB).
inline constexpr long long kMaxImagePixels = 100'000'000;
//! The largest picture file DecodeImageFile reads: 1 GiB.
inline constexpr size_t kMaxImageFileBytes = size_t{1} << 30;

//! Decodes the BMP, JPEG, PNG or GIF file at `path` (the format is recognised from the
//! content, not the extension; other formats are refused) into 32-bit ARGB, rows top-down,
//! not premultiplied, opaque (alpha 255) where the file has no alpha channel. A GIF gives
//! its first frame. On failure (an unreadable file, garbage, a cut-off file — a JPEG without
//! its end marker, an uncompressed BMP short of its rows, a PNG with missing data —, another
//! format, more than `maxPixels` pixels) returns false with a reason in `error` and leaves
//! `image` untouched. The size is checked before the pixels are allocated.
bool DecodeImageFile(const std::string& path, ArgbImage& image, std::string* error = nullptr,
                     long long maxPixels = kMaxImagePixels);

//! The MIME type of the encoder for a file extension (without the dot): "image/" +
//! extension, where "jpg" becomes "jpeg". Case-sensitive: "PNG" gives "image/PNG", which
//! names no encoder.
std::string MimeTypeForExtension(std::string_view extension);
//! The MIME type for the extension of `path` (the text after its last "."); empty when
//! the path has no ".".
std::string MimeTypeForPath(std::string_view path);
//! True when an installed encoder has exactly this MIME type (for example "image/png",
//! "image/jpeg", "image/bmp"; GIF has no encoder here).
bool HasEncoderForMimeType(const std::string& mimeType);

//! Encodes `image` with the encoder of `mimeType` and default parameters into `bytes`.
//! Fails (false, reason in `error`, `bytes` untouched) for an empty image or a MIME type
//! without an installed encoder.
bool EncodeImage(const ArgbImage& image, const std::string& mimeType, std::string& bytes,
                 std::string* error = nullptr);

//! Encodes `image` by `mimeType` and writes it to `path` through a temporary file in the
//! same folder that is renamed over `path` after a complete, flushed write. On any failure
//! (unknown MIME type, empty image, unwritable folder …) returns false with a reason in
//! `error`; a file already at `path` is left as it was and no new file is left behind.
bool SaveImageFile(const std::string& path, const ArgbImage& image, const std::string& mimeType,
                   std::string* error = nullptr);

//! Reverses the order of the rows (top-bottom mirror).
void FlipRows(ArgbImage& image);
//! Reverses every row (left-right mirror).
void MirrorRows(ArgbImage& image);

}  // namespace qm::raster
