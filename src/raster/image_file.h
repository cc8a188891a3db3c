// Decoding picture files (BMP, JPEG, PNG, GIF) into the plain ARGB image.
#pragma once

#include <string>

#include "raster/argb_image.h"

namespace qm::raster {

//! Decodes the file at `path` into 32-bit ARGB, rows top-down, opaque where the file has no
//! alpha channel. On failure returns false with a reason in `error` and leaves `image`
//! untouched. Pictures of more than `maxPixels` pixels are refused before decoding.
bool DecodeImageFile(const std::string& path, ArgbImage& image, std::string* error = nullptr,
                     long long maxPixels = 100'000'000);

//! Reverses the order of the rows.
void FlipRows(ArgbImage& image);
//! Reverses every row.
void MirrorRows(ArgbImage& image);

}  // namespace qm::raster
