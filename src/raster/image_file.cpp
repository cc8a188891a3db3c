#include "raster/image_file.h"

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstring>

namespace qm::raster {

bool DecodeImageFile(const std::string& path, ArgbImage& image, std::string* error,
                     long long maxPixels) {
  auto fail = [&](const QString& why) {
    if (error) *error = why.toStdString();
    return false;
  };
  QImageReader reader(QString::fromStdString(path));
  reader.setDecideFormatFromContent(true);
  const QSize size = reader.size();
  if (size.isValid() && static_cast<long long>(size.width()) * size.height() > maxPixels) {
    return fail(QStringLiteral("the picture is too large"));
  }
  QImage decoded = reader.read();
  if (decoded.isNull()) return fail(reader.errorString());
  decoded = decoded.convertToFormat(QImage::Format_ARGB32);
  ArgbImage out(decoded.width(), decoded.height());
  for (int y = 0; y < out.height; ++y) {
    std::memcpy(out.pixels.data() + static_cast<size_t>(y) * out.width, decoded.constScanLine(y),
                static_cast<size_t>(out.width) * sizeof(Argb));
  }
  image = std::move(out);
  return true;
}

void FlipRows(ArgbImage& image) {
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(image.pixels.begin() + static_cast<ptrdiff_t>(top) * image.width,
                     image.pixels.begin() + static_cast<ptrdiff_t>(top + 1) * image.width,
                     image.pixels.begin() + static_cast<ptrdiff_t>(bottom) * image.width);
  }
}

void MirrorRows(ArgbImage& image) {
  for (int y = 0; y < image.height; ++y) {
    auto row = image.pixels.begin() + static_cast<ptrdiff_t>(y) * image.width;
    std::reverse(row, row + image.width);
  }
}

}  // namespace qm::raster
