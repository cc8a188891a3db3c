/*
 * Round-trips pictures through real files in a scratch folder to pin down how image files are
 * decoded, encoded and named by MIME type. Fixtures come from Qt, from hand-written bytes or from
 * the module's own encoder, and are then damaged or resized for the failure cases. Two rules run
 * through the tests: a failed decode leaves the caller's picture as it was, and a failed save
 * leaves the old file and no extra entries in the folder.
 */
#include "raster/image_file.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "raster/argb_image.h"
#include "support/scratch_folder.h"

namespace qm::raster {
namespace {

namespace fs = std::filesystem;

// Adds raw byte reading and entry counting to the scratch folder, so a test can inspect what a
// save left on disk without going through the decoder.
class ImageFileTest : public testing_support::ScratchFolderTest {
 protected:
  std::string ReadBytes(const std::string& name) const {
    // Binary mode keeps line-end translation from altering the bytes on platforms that do it.
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Counts the direct entries of the folder, subfolders included, without descending into them.
  size_t FileCount() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }
};

// A 3-channel picture (no alpha) with distinct pixels.
QImage ThreeChannelPicture() {
  QImage picture(4, 3, QImage::Format_RGB888);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x)
      picture.setPixel(x, y, qRgb(40 * x + 10, 60 * y + 20, 100));
  }
  return picture;
}

// Pseudo-random pixels, so that compressed data is long enough to cut in half.
ArgbImage NoisePicture(int w, int h) {
  ArgbImage picture(w, h);
  // The fixed seed gives the same picture on every run, and unsigned overflow simply wraps.
  // Shifting by 8 drops the weakest low bits of the generator and clears the top byte, which is
  // then set to 0xFF so that each pixel is opaque.
  uint32_t state = 12345;
  for (Argb& p : picture.pixels) {
    state = state * 1664525u + 1013904223u;
    p = 0xFF000000u | (state >> 8);
  }
  return picture;
}

// Bitwise CRC-32 as PNG chunks use it. The expression `0u - (crc & 1u)` is all ones when the low
// bit is set and zero otherwise, so the polynomial is applied without a branch.
uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG stores integers with the high byte first: 60000 is 0xEA60 and becomes 00 00 EA 60. The
// braced list makes a string of exactly four characters, zero bytes included.
std::string BigEndian(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

TEST_F(ImageFileTest, ThreeChannelFilesDecodeOpaqueWithTheirColours) {
  struct Case {
    const char* format;
    int tolerance;  // JPEG is lossy
  };
  const Case cases[] = {{"png", 0}, {"bmp", 0}, {"jpeg", 40}};
  const QImage source = ThreeChannelPicture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const std::string path = Path(std::string("three.") + c.format);
    ASSERT_TRUE(source.save(QString::fromStdString(path), c.format, 100));
    ArgbImage decoded;
    ASSERT_TRUE(DecodeImageFile(path, decoded));
    ASSERT_EQ(decoded.width, 4);
    ASSERT_EQ(decoded.height, 3);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) {
        const Argb p = decoded.at(x, y);
        EXPECT_EQ(AlphaOf(p), 255);
        EXPECT_NEAR(RedOf(p), 40 * x + 10, c.tolerance);
        EXPECT_NEAR(GreenOf(p), 60 * y + 20, c.tolerance);  // rows top-down
        EXPECT_NEAR(BlueOf(p), 100, c.tolerance);
      }
    }
  }
}

TEST_F(ImageFileTest, DecodesGif) {
  // A 1 × 1 GIF written by hand: two palette entries, the pixel uses entry 0.
  const std::string gif(
      "GIF89a\x01\x00\x01\x00\x80\x00\x00"
      "\x10\x20\x30\xff\xff\xff"
      "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00"
      "\x02\x02\x44\x01\x00\x3b",
      35);
  // The length 35 is given explicitly above because the data contains zero bytes, at which a plain
  // C string would end.
  Write("one.gif", gif);
  ArgbImage decoded;
  ASSERT_TRUE(DecodeImageFile(Path("one.gif"), decoded));
  ASSERT_EQ(decoded.width, 1);
  ASSERT_EQ(decoded.height, 1);
  EXPECT_EQ(decoded.at(0, 0), 0xFF102030u);
}

TEST_F(ImageFileTest, KeepsAlphaUnpremultiplied) {
  ArgbImage source(2, 1);
  // Exact equality is wanted here: a detour through premultiplied colour at alpha 0x80 could round
  // the channels.
  source.at(0, 0) = 0x80FF8040;
  source.at(1, 0) = 0x00000000;
  ASSERT_TRUE(SaveImageFile(Path("alpha.png"), source, "image/png"));
  ArgbImage decoded;
  ASSERT_TRUE(DecodeImageFile(Path("alpha.png"), decoded));
  EXPECT_EQ(decoded, source);
}

TEST_F(ImageFileTest, BadFilesFailAndLeaveThePictureUntouched) {
  std::string png;
  ASSERT_TRUE(EncodeImage(NoisePicture(64, 64), "image/png", png));
  // Guarantees that the cuts below fall inside the file and that half of it still ends in the
  // middle of the pixel data.
  ASSERT_GT(png.size(), 1000u);
  Write("truncated.png", png.substr(0, png.size() / 2));
  // Qt's own readers return the readable part of these two as a picture.
  std::string jpeg, bmp;
  ASSERT_TRUE(EncodeImage(NoisePicture(64, 64), "image/jpeg", jpeg));
  ASSERT_TRUE(EncodeImage(NoisePicture(64, 64), "image/bmp", bmp));
  Write("truncated.jpg", jpeg.substr(0, jpeg.size() * 2 / 3));
  Write("truncated.bmp", bmp.substr(0, bmp.size() - 10));
  // The signature and header chunk take 33 bytes, so 40 bytes stop just inside the next chunk,
  // before any pixel data.
  Write("header_only.png", png.substr(0, 40));
  Write("garbage.png", "This is a text file, not a picture.\r\n");
  Write("empty.bmp", "");
  Write("picture.ppm", "P3\n1 1\n255\n255 0 0\n");  // Qt reads it, we do not
  fs::create_directories(dir_ / "folder.png");

  // A PNG whose header claims 60000 × 60000 pixels (valid CRC): refused before allocating.
  std::string huge = png.substr(0, 33);
  // Bytes 24 to 28 are the last five header bytes after width and height; they are kept, so the
  // size is the one thing that changes.
  const std::string ihdr = "IHDR" + BigEndian(60000) + BigEndian(60000) + huge.substr(24, 5);
  // The 17 bytes from offset 12 are the chunk type (4), the two sizes (8) and the kept fields (5).
  // The chunk length in front of them stays valid.
  huge.replace(12, 17, ihdr);
  // The checksum covers type and data but not the length. Without a matching value the file could
  // be rejected as corrupt and the size check would not be reached.
  huge.replace(29, 4, BigEndian(Crc32(ihdr)));
  Write("huge.png", huge + png.substr(33));

  const char* names[] = {"truncated.png", "truncated.jpg", "truncated.bmp", "header_only.png",
                         "garbage.png",   "empty.bmp",     "picture.ppm",   "folder.png",
                         "missing.png",   "huge.png"};
  const ArgbImage before(2, 2, 0xFF123456);
  for (const char* name : names) {
    SCOPED_TRACE(name);
    // A fresh copy for each name, so a partial write by one failed decode cannot hide behind the
    // result of another.
    ArgbImage image = before;
    std::string error;
    EXPECT_FALSE(DecodeImageFile(Path(name), image, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(image, before);
  }
}

TEST_F(ImageFileTest, RefusesPicturesAboveThePixelLimit) {
  ASSERT_TRUE(SaveImageFile(Path("p.png"), ArgbImage(100, 50), "image/png"));
  ArgbImage image;
  // The picture has 100 * 50 = 5000 pixels, so a limit of 4999 refuses it and 5000 accepts it: the
  // limit is inclusive. A null error pointer is allowed.
  EXPECT_FALSE(DecodeImageFile(Path("p.png"), image, nullptr, 4999));
  EXPECT_TRUE(image.empty());
  EXPECT_TRUE(DecodeImageFile(Path("p.png"), image, nullptr, 5000));
  EXPECT_EQ(image.width, 100);
}

TEST(MimeType, ByExtensionCaseSensitive) {
  struct Case {
    const char* extension;
    const char* mime;
    bool encoder;
  };
  // The extension is appended to "image/" as it stands, except that "jpg" becomes "jpeg".
  // Upper-case "JPG" therefore yields a type with no encoder.
  const Case cases[] = {
      {"png", "image/png", true},  {"jpg", "image/jpeg", true}, {"jpeg", "image/jpeg", true},
      {"bmp", "image/bmp", true},  {"PNG", "image/PNG", false}, {"JPG", "image/JPG", false},
      {"xyz", "image/xyz", false}, {"", "image/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    EXPECT_EQ(MimeTypeForExtension(c.extension), c.mime);
    EXPECT_EQ(HasEncoderForMimeType(c.mime), c.encoder);
  }
  // The dot in the folder name must not count as the start of an extension. A path with no dot at
  // all gives an empty type, unlike the empty extension above, which gives "image/".
  EXPECT_EQ(MimeTypeForPath("/home/u/shots.v2/view.jpg"), "image/jpeg");
  EXPECT_EQ(MimeTypeForPath("C:\\shots\\view.png"), "image/png");
  EXPECT_EQ(MimeTypeForPath("/home/u/view"), "");
}

TEST_F(ImageFileTest, SavesByMimeTypeAndReadsBack) {
  const ArgbImage source = NoisePicture(16, 8);
  for (const char* mime : {"image/png", "image/bmp"}) {
    SCOPED_TRACE(mime);
    // Dropping the six characters of "image/" gives names such as "outpng" with no dot, so reading
    // back has to work from the content rather than the extension.
    const std::string path = Path("out" + std::string(mime).substr(6));
    ASSERT_TRUE(SaveImageFile(path, source, mime));
    ArgbImage decoded;
    ASSERT_TRUE(DecodeImageFile(path, decoded));
    EXPECT_EQ(decoded, source);
  }
  // JPEG loses detail, so its result is checked by its first two bytes instead of by comparing
  // pixels.
  ASSERT_TRUE(SaveImageFile(Path("out.jpg"), source, MimeTypeForPath("out.jpg")));
  EXPECT_EQ(ReadBytes("out.jpg").substr(0, 2), std::string("\xff\xd8"));  // a JPEG stream
  EXPECT_EQ(FileCount(), 3u);  // no temporary file is left behind
}

TEST_F(ImageFileTest, FailedSaveKeepsTheOldFileAndLeavesNothingBehind) {
  Write("view.png", "the old file");
  const ArgbImage source(8, 8, 0xFF00FF00);
  std::string error;
  EXPECT_FALSE(SaveImageFile(Path("view.png"), source, "image/xyz", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(SaveImageFile(Path("view.png"), ArgbImage(), "image/png"));
  EXPECT_EQ(ReadBytes("view.png"), "the old file");
  // The folder does not exist and must not be created: the count below still finds the single old
  // file.
  EXPECT_FALSE(SaveImageFile(Path("no_such_folder/view.png"), source, "image/png"));
  EXPECT_EQ(FileCount(), 1u);
  // A successful save replaces the old file.
  EXPECT_TRUE(SaveImageFile(Path("view.png"), source, "image/png"));
  EXPECT_NE(ReadBytes("view.png"), "the old file");
  EXPECT_EQ(FileCount(), 1u);
}

TEST(Flips, RowsThenEachRowTurnThePictureBy180Degrees) {
  ArgbImage picture(3, 2);
  for (int i = 0; i < 6; ++i)
    picture.pixels[i] = 0xFF000000u + i;
  ArgbImage turned = picture;
  // With pixels numbered 0 1 2 / 3 4 5, flipping the rows gives 3 4 5 / 0 1 2, and mirroring each
  // row then gives 5 4 3 / 2 1 0, a half turn.
  FlipRows(turned);
  EXPECT_EQ(turned.at(0, 0), picture.at(0, 1));
  MirrorRows(turned);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(turned.at(x, y), picture.at(2 - x, 1 - y));
  }
}

}  // namespace
}  // namespace qm::raster
