#include "raster/image_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/file_io.h"

namespace qm::raster {
namespace {

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// The formats an interferogram may come in; Qt's other readers (and any plugins that
// happen to be installed) are not offered hostile files.
bool IsAcceptedFormat(const QByteArray& format) {
  return format == "bmp" || format == "jpeg" || format == "jpg" || format == "png" ||
         format == "gif";
}

uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint32_t Le16(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

// Qt's JPEG and BMP readers return the part of a cut-off file they could read (the rest
// grey or black) as a success; a truncated file must fail instead.
//
// JPEG: inside entropy-coded data 0xFF is always followed by 0x00 or a restart marker, so
// the last start-of-scan marker belongs to the main picture's last scan and a complete
// file has the end-of-image marker after it.
bool JpegComplete(const std::string& b) {
  const size_t scan = b.rfind("\xFF\xDA");
  return scan != std::string::npos && b.find("\xFF\xD9", scan + 2) != std::string::npos;
}

// BMP: uncompressed pixel rows (RGB or bit fields) must all be present.
bool BmpComplete(const std::string& b) {
  if (b.size() < 26) return false;
  const uint32_t offset = Le32(b, 10);
  const uint32_t header = Le32(b, 14);
  long long width = 0, height = 0, bits = 0, compression = 0;
  if (header == 12) {
    width = Le16(b, 18);
    height = Le16(b, 20);
    bits = Le16(b, 24);
  } else if (header >= 40 && b.size() >= 34) {
    width = static_cast<int32_t>(Le32(b, 18));
    height = static_cast<int32_t>(Le32(b, 22));
    bits = Le16(b, 28);
    compression = Le32(b, 30);
  } else {
    return true;  // an unusual header: left to the reader
  }
  if (compression != 0 && compression != 3) return true;  // run-length data has no fixed size
  const long long rowBytes = (std::llabs(width) * bits + 31) / 32 * 4;
  return static_cast<long long>(offset) + rowBytes * std::llabs(height) <=
         static_cast<long long>(b.size());
}

// The encoder name Qt uses for an exact MIME type, or empty.
QByteArray EncoderFormat(const std::string& mimeType) {
  const QByteArray mime = QByteArray::fromStdString(mimeType);
  const QList<QByteArray> supported = QImageWriter::supportedMimeTypes();
  if (std::find(supported.begin(), supported.end(), mime) == supported.end()) return {};
  const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(mime);
  return formats.isEmpty() ? QByteArray() : formats.front();
}

}  // namespace

bool DecodeImageFile(const std::string& path, ArgbImage& image, std::string* error,
                     long long maxPixels) {
  // The whole file is read once (a regular file, bounded), checked and decoded from memory.
  std::string bytes;
  std::string why;
  if (!ReadWholeFile(path, kMaxImageFileBytes, bytes, &why)) return Fail(error, why);
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  // Qt refuses any single allocation above this, whatever the header claims.
  const long long limitMb = std::min<long long>(INT_MAX, maxPixels * 4 / (1024 * 1024) + 1);
  reader.setAllocationLimit(static_cast<int>(limitMb));
  if (!reader.canRead() || !IsAcceptedFormat(reader.format())) {
    return Fail(error, path + ": not a BMP, JPEG, PNG or GIF picture");
  }
  const QByteArray format = reader.format();
  if ((format == "jpeg" || format == "jpg") && !JpegComplete(bytes)) {
    return Fail(error, path + ": the JPEG data is cut off");
  }
  if (format == "bmp" && !BmpComplete(bytes))
    return Fail(error, path + ": the BMP data is cut off");
  const QSize size = reader.size();
  if (size.isValid() && static_cast<long long>(size.width()) * size.height() > maxPixels) {
    return Fail(error, path + ": the picture is too large");
  }
  QImage decoded = reader.read();
  if (decoded.isNull()) return Fail(error, path + ": " + reader.errorString().toStdString());
  if (static_cast<long long>(decoded.width()) * decoded.height() > maxPixels) {
    return Fail(error, path + ": the picture is too large");
  }
  decoded = decoded.convertToFormat(QImage::Format_ARGB32);
  if (decoded.isNull()) return Fail(error, path + ": out of memory");

  ArgbImage out(decoded.width(), decoded.height());
  const size_t rowBytes = static_cast<size_t>(out.width) * sizeof(Argb);
  for (int y = 0; y < out.height; ++y) {
    std::memcpy(out.pixels.data() + static_cast<size_t>(y) * out.width, decoded.constScanLine(y),
                rowBytes);
  }
  image = std::move(out);
  return true;
}

std::string MimeTypeForExtension(std::string_view extension) {
  if (extension == "jpg") return "image/jpeg";
  return "image/" + std::string(extension);
}

std::string MimeTypeForPath(std::string_view path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return {};
  return MimeTypeForExtension(path.substr(dot + 1));
}

bool HasEncoderForMimeType(const std::string& mimeType) {
  return !EncoderFormat(mimeType).isEmpty();
}

bool EncodeImage(const ArgbImage& image, const std::string& mimeType, std::string& bytes,
                 std::string* error) {
  if (image.empty() ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    return Fail(error, "there is no picture to save");
  }
  const QByteArray format = EncoderFormat(mimeType);
  if (format.isEmpty()) return Fail(error, "no encoder for " + mimeType);

  // A view of the pixels, no copy: Format_ARGB32 is the same native-endian 0xAARRGGBB word.
  const QImage view(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                    static_cast<qsizetype>(image.width) * 4, QImage::Format_ARGB32);
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (!writer.write(view)) return Fail(error, writer.errorString().toStdString());
  bytes.assign(encoded.constData(), static_cast<size_t>(encoded.size()));
  return true;
}

bool SaveImageFile(const std::string& path, const ArgbImage& image, const std::string& mimeType,
                   std::string* error) {
  std::string bytes;
  if (!EncodeImage(image, mimeType, bytes, error)) return false;
  return WriteFileAtomically(path, bytes, error);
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
