// Resampling whole pictures: high-quality bicubic and nearest-neighbour scaling, drawing a
// picture onto another, and fitted thumbnails.
#pragma once

#include "raster/argb_image.h"

namespace qm::raster {

//! `source` resampled to width × height with a bicubic (Catmull-Rom) filter that is widened
//! by the reduction factor when shrinking, so a reduced picture is averaged rather than
//! aliased. Colours are filtered with premultiplied alpha; the edge pixels are repeated
//! beyond the border. An empty source, a non-positive size or one above kMaxImagePixels
//! gives the empty picture.
ArgbImage ScaleBicubic(const ArgbImage& source, int width, int height);

//! `source` resampled to width × height, each target pixel taking the source pixel under
//! its centre. Same refusals as ScaleBicubic.
ArgbImage ScaleNearest(const ArgbImage& source, int width, int height);

//! Draws `picture` onto `target` with its top-left corner at pixel (x, y), clipped to the
//! target, compositing source-over (an opaque pixel replaces the target pixel).
void DrawImageAt(ArgbImage& target, const ArgbImage& picture, int x, int y);

//! A boxWidth × boxHeight picture filled with `background` on which `source` is drawn
//! centred, bicubic-scaled to the largest size that fits inside innerWidth × innerHeight
//! with its aspect ratio kept (each side at least one pixel).
ArgbImage FitThumbnail(const ArgbImage& source, int boxWidth, int boxHeight, int innerWidth,
                       int innerHeight, Argb background);

}  // namespace qm::raster
