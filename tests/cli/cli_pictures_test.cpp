// The picture flags of quellmark-cli, run as a user runs the program: a separate process
// with no display at all (DISPLAY and WAYLAND_DISPLAY unset).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cmath>
#include <numbers>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "raster/image_file.h"
#include "support/scratch_folder.h"

namespace qm::cli {
namespace {

namespace fs = std::filesystem;

// The program sits in src/cli of the same build tree as this test.
const fs::path kProgram = fs::path(QUELLMARK_TEST_BINARY_DIR).parent_path().parent_path() / "src" /
                          "cli" / "quellmark-cli";

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s)
    q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct CliRun {
  int code = -1;
  std::string err;
};

bool IsRainbow(raster::Argb p) {
  const int r = raster::RedOf(p), g = raster::GreenOf(p), b = raster::BlueOf(p);
  return std::max({r, g, b}) - std::min({r, g, b}) > 60;
}
bool IsGrey200(raster::Argb p) {
  return std::abs(raster::RedOf(p) - 200) <= 8 && std::abs(raster::GreenOf(p) - 200) <= 8 &&
         std::abs(raster::BlueOf(p) - 200) <= 8;
}
bool IsDark(raster::Argb p) {
  return raster::RedOf(p) + raster::GreenOf(p) + raster::BlueOf(p) < 200;
}
bool IsWhite(raster::Argb p) {
  return raster::RedOf(p) > 245 && raster::GreenOf(p) > 245 && raster::BlueOf(p) > 245;
}

template <class Test>
int Count(const raster::ArgbImage& im, int x0, int y0, int x1, int y1, Test test) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(im.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(im.width, x1); ++x)
      n += test(im.at(x, y));
  return n;
}

class CliPicturesTest : public testing_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing_support::ScratchFolderTest::SetUp();
    // Tilt for the carrier fringes, with focus, astigmatism, coma and spherical.
    const CliRun r = Cli({"simulate", Path("igram.png"), "--size", "640", "--zernike",
                          "1=8,2=-3,3=1,4=0.25,6=0.12,8=0.15"});
    ASSERT_EQ(r.code, kOk) << r.err;
  }

  CliRun Cli(const std::vector<std::string>& args) {
    std::string command = Quote(kProgram.string()) + " --no-settings";
    for (const std::string& a : args)
      command += " " + Quote(a);
    const std::string errFile = Path("stderr.txt");
    command += " >/dev/null 2>" + Quote(errFile);
    const int status = std::system(command.c_str());
    CliRun r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::stringstream s;
    s << in.rdbuf();
    r.err = s.str();
    return r;
  }

  CliRun Analyze(std::vector<std::string> extra) {
    std::vector<std::string> args = {"analyze", Path("igram.png"), "--outline", "320,320,315",
                                     "--no-artificial-null"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Cli(args);
  }

  raster::ArgbImage Picture(const std::string& name) {
    raster::ArgbImage image;
    EXPECT_TRUE(raster::DecodeImageFile(Path(name), image)) << name;
    return image;
  }

  fs::path dir_;
};

// The 3-D frame: the lit relief over the background, the headline box with its text.
void ExpectSurfaceFrame(const raster::ArgbImage& frame) {
  ASSERT_EQ(frame.width, 800);
  ASSERT_EQ(frame.height, 600);
  const raster::Argb background = frame.at(frame.width - 1, frame.height - 1);
  EXPECT_GT(Count(frame, 250, 200, 550, 450, [&](raster::Argb p) { return p != background; }),
            5000);
  EXPECT_GT(Count(frame, 10, 8, 400, 28, IsDark), 100);
  EXPECT_GT(Count(frame, 10, 8, 400, 28, IsWhite), 1000);
}

TEST_F(CliPicturesTest, AnalyzeWritesContourReportAndSurfacePictures) {
  // The pixels probed below are those of the plain road's map.
  const CliRun r = Analyze({"--as-specified", "--contour", Path("contour.png"), "--report-page",
                            Path("report.png"), "--surface3d", Path("surface.png")});
  ASSERT_EQ(r.code, kOk) << r.err;

  ExpectSurfaceFrame(Picture("surface.png"));

  // The contour page of an 800 x 600 view: the map cell is 400, the mirror's square
  // 500 × 8/11 pixels from (0, 20).
  const raster::ArgbImage contour = Picture("contour.png");
  ASSERT_EQ(contour.width, 800);
  ASSERT_EQ(contour.height, 600);
  const double d = 500.0 * 8 / 11, cx = d / 2, cy = d / 2 + 20;
  int rainbow = 0;
  for (int k = 0; k < 12; ++k) {
    rainbow +=
        IsRainbow(contour.at(static_cast<int>(cx + 0.3 * d * std::cos(k * std::numbers::pi / 6)),
                             static_cast<int>(cy + 0.3 * d * std::sin(k * std::numbers::pi / 6))));
  }
  EXPECT_GE(rainbow, 10);
  for (const auto& [x, y] : {std::pair{4, 24}, {int(d) - 4, 24}, {4, int(d) + 16}})
    EXPECT_TRUE(IsGrey200(contour.at(x, y))) << x << "," << y;
  // Contour lines of the first level are nearly black; the fill has no such colour.
  EXPECT_GT(Count(contour, int(cx - d / 2), int(cy - d / 2), int(cx + d / 2), int(cy + d / 2),
                  [](raster::Argb p) {
                    return raster::RedOf(p) + raster::GreenOf(p) + raster::BlueOf(p) < 90;
                  }),
            30);
  // The colour bar right of the map, and the headline.
  EXPECT_GT(Count(contour, 375, 70, 398, 330, IsRainbow), 3000);
  EXPECT_GT(Count(contour, 0, 0, 400, 12, IsDark), 50);

  // The report page: the map cell is 200; the summary box framed from (310, 20), the term
  // table to its right, the 3-D view below the map.
  const raster::ArgbImage report = Picture("report.png");
  ASSERT_EQ(report.width, 800);
  ASSERT_EQ(report.height, 600);
  EXPECT_EQ(Count(report, 310, 25, 311, 60, IsDark), 35);
  EXPECT_GT(Count(report, 312, 22, 500, 90, IsDark), 300);
  EXPECT_GT(Count(report, 500, 10, 800, 300, IsDark), 1000);
  EXPECT_TRUE(IsRainbow(report.at(150 * 8 / 11, 150 * 8 / 11 + 20)));
  EXPECT_GT(Count(report, 20, 420, 290, 580, [](raster::Argb p) { return !IsWhite(p); }), 20000);
}

TEST_F(CliPicturesTest, ViewSizeAndWavefrontSource) {
  const CliRun r = Analyze(
      {"--contour", Path("wide.png"), "--view-size", "1000x500", "--map-source", "wavefront"});
  ASSERT_EQ(r.code, kOk) << r.err;
  const raster::ArgbImage page = Picture("wide.png");
  ASSERT_EQ(page.width, 1000);
  ASSERT_EQ(page.height, 500);
  // Cell min(500, 500): the measured map fills the mirror's square.
  const double d = 600.0 * 8 / 11;
  EXPECT_TRUE(IsRainbow(page.at(int(d / 2), int(d / 2 + 20))));
  EXPECT_GT(Count(page, 0, 0, 400, 12, IsDark), 50);
}

TEST_F(CliPicturesTest, SimulateWritesTheModelsSurface) {
  const CliRun r = Cli(
      {"simulate", Path("sim.png"), "--zernike", "4=0.3,8=0.2", "--surface3d", Path("sim3d.png")});
  ASSERT_EQ(r.code, kOk) << r.err;
  ExpectSurfaceFrame(Picture("sim3d.png"));
}

TEST_F(CliPicturesTest, BadPictureRequestsAndFailedWrites) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {{"--contour", Path("c.gif")}, kUsage, "no picture format"},
      {{"--view-size", "10x10", "--contour", Path("c.png")}, kUsage, "out of range"},
      {{"--view-size", "800by600", "--contour", Path("c.png")}, kUsage, "is not WxH"},
      {{"--view-size", "800x600"}, kUsage, "needs a picture"},
      {{"--map-source", "model", "--contour", Path("c.png")}, kUsage, "zernike or wavefront"},
      {{"--contour", Path("same"), "--wft", Path("same")}, kUsage, "two outputs"},
      {{"--contour", Path("no/such/dir/c.png"), "--surface3d", Path("kept.png")},
       kFailed,
       "could not be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const CliRun r = Analyze(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(Path("c.gif")));
  EXPECT_FALSE(fs::exists(Path("c.png")));
  // The other picture of the failed run was still written.
  EXPECT_EQ(Picture("kept.png").width, 800);
  // simulate takes only the 3-D picture.
  EXPECT_EQ(Cli({"simulate", Path("s.png"), "--contour", Path("c.png")}).code, kUsage);
}

TEST(CliPicturesHelpTest, DocumentsThePictureFlags) {
  std::ostringstream out, err;
  ASSERT_EQ(qm::cli::Run({"--help"}, out, err), kOk);
  for (const char* flag : {"--contour FILE.png", "--report-page FILE.png", "--surface3d FILE.png",
                           "--view-size WxH", "--map-source zernike|wavefront", "800x600"}) {
    EXPECT_NE(out.str().find(flag), std::string::npos) << flag;
  }
}

}  // namespace
}  // namespace qm::cli
