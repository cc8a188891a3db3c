#include "cli/cli.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/settings_store.h"
#include "base/progress.h"
#include "cli/demo_command.h"
#include "optics/mirror_config.h"
#include "optics/zernike_file.h"
#include "raster/image_file.h"
#include "support/scratch_folder.h"
#include "wavefront/wavefront_file.h"

namespace qm::cli {
namespace {

namespace fs = std::filesystem;

struct Result {
  int code;
  std::string out, err;
};

Result RunCli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = qm::cli::Run(args, out, err);
  return {code, out.str(), err.str()};
}

class CliTest : public testing_support::ScratchFolderTest {
 protected:
  Result Call(std::vector<std::string> args) {
    args.insert(args.begin(), {"--settings", (dir_ / "QM.ini").string()});
    return RunCli(args);
  }
};

TEST_F(CliTest, MirrorReadsAConfigurationFile) {
  optics::MirrorConfig c;
  c.name = "Twelve inch";
  c.diameter = 305;
  c.roc = 3050;
  c.doublePass = true;
  c.Recompute();
  ASSERT_TRUE(c.SaveIniFile((dir_ / "m.ini").string()));
  const Result r = Call({"mirror", (dir_ / "m.ini").string()});
  EXPECT_EQ(r.code, kOk) << r.err;
  EXPECT_NE(r.out.find("Mirror \"Twelve inch\""), std::string::npos);
  EXPECT_NE(r.out.find("double pass"), std::string::npos);
  EXPECT_NE(r.out.find("Fringe spacing       0.5 waves per fringe"), std::string::npos);

  const Result bad = Call({"mirror", (dir_ / "missing.ini").string()});
  EXPECT_EQ(bad.code, kUnreadable);
  EXPECT_NE(bad.err.find("is not a valid mirror configuration file."), std::string::npos);
}

TEST_F(CliTest, CommandLineErrorsExitWithTwo) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"bogus"}, {"--frobnicate", "demo"}, {"demo", "extra"}}) {
    SCOPED_TRACE(args.empty() ? "(nothing)" : args[0]);
    std::ostringstream out, err;
    EXPECT_EQ(qm::cli::Run(args, out, err), kUsage);
    EXPECT_FALSE(err.str().empty());
  }
  std::ostringstream out, err;
  EXPECT_EQ(qm::cli::Run({"--help"}, out, err), kOk);
  EXPECT_NE(out.str().find("Exit codes"), std::string::npos);
}

TEST(CliHelpTest, DocumentsEveryFlagAndEveryJsonField) {
  const Result r = RunCli({"--help"});
  ASSERT_EQ(r.code, kOk);
  for (const char* word : {"analyze",
                           "simulate",
                           "demo",
                           "tune-fft",
                           "mirror [FILE]",
                           "--outline",
                           "--obstruction ",
                           "--mirror",
                           "--diameter",
                           "--roc",
                           "--conic",
                           "--wavelength",
                           "--obstruction-mm",
                           "--double-pass",
                           "--no-artificial-null",
                           "--channel",
                           "--resize",
                           "--spike-mask",
                           "--smooth-orientation",
                           "--invert",
                           "--sidelobe",
                           "--circle",
                           "--half-plane",
                           "--as-specified",
                           "--wft",
                           "--zrn",
                           "--json",
                           "--no-settings",
                           "--settings",
                           "--size",
                           "--zernike",
                           "--star",
                           "--circles",
                           "--null-spherical",
                           "--version",
                           "image, fftSize",
                           "gridWidth",
                           "gridHeight",
                           "rms, pv",
                           "strehl, bestConic",
                           "unwrapErrors, inverted",
                           "zernike",
                           "messages",
                           "mirror (diameter",
                           "\"flags\", \"file\", \"settings\" or \"defaults\"",
                           "sources (objects wavefront and zernike",
                           "removedText",
                           "1 the analysis stopped",
                           "2 the command line",
                           "3 an input file"}) {
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
  }
}

// ---- Simulated interferograms through analyze ------------------------------------------

// The default mirror of the built-in settings: 200 mm f/5 paraboloid at 650 nm, single pass;
// its artificial null K S is -0.801282 waves.
constexpr double kDefaultNullZ8 = -0.801282;

// Tilt for about 18 straight fringes, a ring of focus and a few tenths of a wave of
// astigmatism, coma and undercorrection.
const std::vector<std::pair<int, double>> kSurface = {
    {1, 8.0}, {2, -3.0}, {3, 1.0}, {4, 0.25}, {5, -0.1}, {6, 0.12}, {8, kDefaultNullZ8 + 0.15}};

std::string SurfaceArg() {
  std::string s;
  for (const auto& [j, c] : kSurface)
    s += (s.empty() ? "" : ",") + std::to_string(j) + "=" + std::to_string(c);
  return s;
}

optics::ZernikeCoefficients SurfaceCoefficients() {
  optics::ZernikeCoefficients c{};
  for (const auto& [j, v] : kSurface)
    c[j] = v;
  // std::to_string keeps six decimals: use what the picture was drawn from.
  c[8] = std::stod(std::to_string(c[8]));
  return c;
}

QJsonObject ParseJson(const std::string& text) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << text;
  EXPECT_TRUE(doc.isObject()) << text;
  return doc.object();
}

// A run with --json that stopped: one object on one line with status "error", the exit
// code and its meaning, and the reason (also on standard error).
void ExpectFailureJson(const Result& r, int code, const std::string& inMessage) {
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
  const QJsonObject o = ParseJson(r.out);
  EXPECT_EQ(o["status"].toString().toStdString(), "error") << r.out;
  EXPECT_EQ(o["exitCode"].toInt(-1), code) << r.out;
  EXPECT_FALSE(o["exitMeaning"].toString().isEmpty()) << r.out;
  const std::string message = o["message"].toString().toStdString();
  EXPECT_NE(message.find(inMessage), std::string::npos) << message;
  EXPECT_NE(r.err.find(inMessage), std::string::npos) << r.err;
}

class CliAnalyzeTest : public CliTest {
 protected:
  // The test's 640 x 640 picture of kSurface (circle (320, 320) radius 315), made on first
  // use; "jpg" gives the same picture as a JPEG.
  std::string Shared(const char* name) {
    const std::string path = Path(name);
    if (!fs::exists(path)) {
      const Result r =
          RunCli({"--no-settings", "simulate", path, "--size", "640", "--zernike", SurfaceArg()});
      EXPECT_EQ(r.code, kOk) << r.err;
    }
    return path;
  }
  // analyze with the built-in settings and the picture's outline.
  Result Analyze(const std::string& image, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--no-settings", "analyze", image, "--outline", "320,320,315"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCli(args);
  }
};

TEST_F(CliAnalyzeTest, SimulateWritesAPictureOfTheRequestedSize) {
  struct Case {
    std::vector<std::string> extra;
    int size;
  };
  const Case cases[] = {{{}, 600},
                        {{"--size", "800"}, 800},
                        {{"--size", "333"}, 333},
                        {{"--size", "700", "--star", "0.5", "--null-spherical"}, 700}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::vector<std::string> args = {"--no-settings", "simulate", Path("s.png")};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Result r = RunCli(args);
    ASSERT_EQ(r.code, kOk) << r.err;
    raster::ArgbImage image;
    ASSERT_TRUE(raster::DecodeImageFile(Path("s.png"), image));
    EXPECT_EQ(image.width, c.size);
    EXPECT_EQ(image.height, c.size);
    // Grey surround in the corner, the mirror inside.
    EXPECT_EQ(image.at(0, 0) & 0xFFFFFF, 0x646464u);
    EXPECT_EQ(raster::RedOf(image.at(c.size / 2, c.size / 2)), 0);
    const std::string outline = std::to_string(c.size / 2);
    EXPECT_NE(r.out.find("radius " + std::to_string(c.size / 2 - 5)), std::string::npos) << r.out;
  }
  // A zero surface is one dark disc; a format without an encoder is a usage error and
  // writes nothing.
  ASSERT_EQ(RunCli({"--no-settings", "simulate", Path("flat.png")}).code, kOk);
  raster::ArgbImage flat;
  ASSERT_TRUE(raster::DecodeImageFile(Path("flat.png"), flat));
  EXPECT_EQ(flat.at(300, 300), raster::MakeArgb(255, 0, 0, 0));
  EXPECT_EQ(RunCli({"--no-settings", "simulate", Path("s.gif")}).code, kUsage);
  EXPECT_FALSE(fs::exists(Path("s.gif")));
  const Result unwritable = RunCli({"--no-settings", "simulate", Path("no/such/dir/s.png")});
  EXPECT_EQ(unwritable.code, kFailed);
  EXPECT_NE(unwritable.err.find("could not be written"), std::string::npos);
}

TEST_F(CliAnalyzeTest, JsonOfPngAndJpegHoldsEveryFieldAndTheSurfacesFigure) {
  const optics::ZernikeCoefficients truth = SurfaceCoefficients();
  for (const char* name : {"igram.png", "igram.jpg"}) {
    SCOPED_TRACE(name);
    const Result r = Analyze(Shared(name), {"--json"});
    ASSERT_EQ(r.code, kOk) << r.err;
    // One object on one line.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
    const QJsonObject o = ParseJson(r.out);
    for (const char* key : {"image", "fftSize", "gridWidth", "gridHeight", "rms", "pv", "strehl",
                            "bestConic", "unwrapErrors", "inverted", "zernike", "messages"}) {
      EXPECT_TRUE(o.contains(key)) << key;
    }
    EXPECT_EQ(o["image"].toString().toStdString(), Shared(name));
    EXPECT_EQ(o["fftSize"].toInt(), 640);
    EXPECT_NEAR(o["gridWidth"].toInt(), 631, 1);  // the crop of a 315-pixel radius
    EXPECT_NEAR(o["gridHeight"].toInt(), 631, 1);
    const QJsonArray z = o["zernike"].toArray();
    ASSERT_EQ(z.size(), 42);
    // The fit before term removal recovers the drawn terms (tilt included).
    for (int j : {1, 2, 3, 4, 5, 6, 8}) {
      EXPECT_NEAR(z[j].toDouble(), truth[j], 0.02) << "term " << j;
    }
    EXPECT_TRUE(o["messages"].isArray());
    EXPECT_FALSE(o["inverted"].toBool());
    EXPECT_GE(o["unwrapErrors"].toInt(), 0);

    // The figures against the same surface computed exactly: 0.15 wave of undercorrection
    // and 0.25 / 0.1 of astigmatism remain after the null, tilt, focus and coma.
    wavefront::LoadedWavefront geometry;
    geometry.grid = wavefront::WavefrontGrid(o["gridWidth"].toInt(), o["gridHeight"].toInt());
    geometry.outline = image::EllipseOutline(315, 315, 315, 315);
    optics::MirrorConfig mirror;
    const AnalysisReport exact = TrueFigures(truth, mirror, geometry);
    ASSERT_GT(exact.rms, 0.05);
    EXPECT_NEAR(o["rms"].toDouble(), exact.rms, 0.1 * exact.rms);
    // The PV is max - min over every cell, so it is set by the outermost pixels, where the
    // demodulated phase is least accurate: on this picture it comes out about a third
    // above the exact PV (0.10 of it from the one-pixel edge ring alone).
    EXPECT_GT(o["pv"].toDouble(), 0.9 * exact.pv);
    EXPECT_LT(o["pv"].toDouble(), 1.6 * exact.pv);
    EXPECT_NEAR(o["strehl"].toDouble(), exact.strehl, 0.05);
    EXPECT_NEAR(o["bestConic"].toDouble(), exact.bestConic, 0.05);
    EXPECT_GT(o["strehl"].toDouble(), 0);
    EXPECT_LE(o["strehl"].toDouble(), 1);
  }
}

TEST_F(CliAnalyzeTest, SummaryNamesTheFiguresAndAnswersTheChannelAdvice) {
  const Result r = Analyze(Shared("igram.png"), {});
  ASSERT_EQ(r.code, kOk) << r.err;
  for (const char* word : {"RMS", "PV", "Strehl", "Best-fit conic", "FFT size       640 x 640",
                           "Mirror         \"Default\"", " 3 Defocus"}) {
    EXPECT_NE(r.out.find(word), std::string::npos) << word << "\n" << r.out;
  }
  // A green picture: the advice to use only the green channel is declined by default.
  EXPECT_NE(r.err.find("only use the green channel"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("[no]"), std::string::npos) << r.err;
  // With a channel chosen there is no advice.
  const Result green = Analyze(Shared("igram.png"), {"--channel", "green"});
  ASSERT_EQ(green.code, kOk) << green.err;
  EXPECT_EQ(green.err.find("green channel"), std::string::npos) << green.err;
}

TEST_F(CliAnalyzeTest, WarningsGoToTheSummaryAndTheJson) {
  // A clean picture gives none; two fringes of tilt are too few to trust; an outline reaching
  // the picture's edge (past the mirror: unwrap errors too) is cut off.
  ASSERT_EQ(RunCli({"--no-settings", "simulate", Path("few.png"), "--size", "640", "--zernike",
                    "1=1,3=0.3"})
                .code,
            kOk);
  struct Case {
    std::string image;
    std::string outline;
    std::vector<std::string> starts;  // the beginnings of warnings that must be given
  };
  const Case cases[] = {
      {Shared("igram.png"), "320,320,315", {}},
      {Path("few.png"), "320,320,315", {"Only about 2."}},
      {Shared("igram.png"), "320,320,319.5", {"The mirror outline touches the edge"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image + " " + c.outline);
    const std::vector<std::string> base = {"--no-settings", "analyze", c.image, "--outline",
                                           c.outline};
    std::vector<std::string> json = base;
    json.push_back("--json");
    const Result j = RunCli(json);
    ASSERT_EQ(j.code, kOk) << j.err;
    const QJsonArray warnings = ParseJson(j.out)["warnings"].toArray();
    const Result text = RunCli(base);
    ASSERT_EQ(text.code, kOk) << text.err;
    if (c.starts.empty()) {
      EXPECT_TRUE(warnings.isEmpty()) << j.out;
      EXPECT_EQ(text.out.find("Warning:"), std::string::npos) << text.out;
    }
    for (const std::string& start : c.starts) {
      bool found = false;
      for (const QJsonValue& v : warnings) {
        const std::string w = v.toString().toStdString();
        if (w.rfind(start, 0) != 0) continue;
        found = true;
        EXPECT_NE(text.out.find("Warning: " + w + "\n"), std::string::npos) << text.out;
      }
      EXPECT_TRUE(found) << start << "\n" << j.out;
    }
  }
}

TEST_F(CliAnalyzeTest, SidelobeRoadRecoversTheSameSurface) {
  // 70 tilt fringes across: the sidelobe lies about 71 spectrum pixels right or left of the
  // centre, beyond the 50-pixel selector that "Center Ellipse" makes around the click.
  const double z8 = kDefaultNullZ8 + 0.15;
  ASSERT_EQ(RunCli({"--no-settings", "simulate", Path("steep.png"), "--size", "640", "--zernike",
                    "1=35,3=1,4=0.25,8=" + std::to_string(z8)})
                .code,
            kOk);
  for (const char* mode : {"--half-plane", "--circle"}) {
    SCOPED_TRACE(mode);
    const Result r = RunCli({"--no-settings", "analyze", Path("steep.png"), "--outline",
                             "320,320,315", "--sidelobe", "391,320", mode, "--json"});
    ASSERT_EQ(r.code, kOk) << r.err;
    const QJsonObject o = ParseJson(r.out);
    const QJsonArray z = o["zernike"].toArray();
    ASSERT_EQ(z.size(), 42);
    EXPECT_EQ(o["fftSize"].toInt(), 640);
    // Moving the sidelobe to the origin took the carrier tilt off; which sidelobe was
    // taken decides the sign of the whole map.
    EXPECT_NEAR(z[1].toDouble(), 0, 0.1);
    EXPECT_NEAR(std::fabs(z[3].toDouble()), 1.0, 0.05);
    EXPECT_NEAR(std::fabs(z[4].toDouble()), 0.25, 0.05);
    EXPECT_NEAR(std::fabs(z[8].toDouble()), std::fabs(z8), 0.05);
  }
  const Result outside = Analyze(Shared("igram.png"), {"--sidelobe", "640,10"});
  EXPECT_EQ(outside.code, kUsage);
  EXPECT_NE(outside.err.find("outside the 640 x 640 spectrum"), std::string::npos);
}

TEST_F(CliAnalyzeTest, StopsAndUnreadableInputs) {
  // The outline reaches past the picture: the vortex road stops with its message.
  const Result stop = RunCli(
      {"--no-settings", "analyze", Shared("igram.png"), "--outline", "320,320,321", "--json"});
  EXPECT_EQ(stop.code, kFailed);
  EXPECT_NE(stop.err.find("Not all of mirror is visible inside the image.\nAnalysis aborted"),
            std::string::npos)
      << stop.err;
  ExpectFailureJson(stop, kFailed, "Not all of mirror is visible inside the image.");

  // An obstruction covering the whole mirror stops the spectrum.
  const Result covered = Analyze(Shared("igram.png"), {"--obstruction", "320,320,400"});
  EXPECT_EQ(covered.code, kFailed);
  EXPECT_NE(covered.err.find("Analysis aborted"), std::string::npos) << covered.err;

  std::ofstream(Path("garbage.png"), std::ios::binary) << "this is no picture at all";
  {
    std::ifstream in(Shared("igram.png"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(Path("cut.png"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  for (const std::string& path :
       {Path("missing.png"), Path("garbage.png"), Path("cut.png"), dir_.string()}) {
    SCOPED_TRACE(path);
    const Result r = Analyze(path, {"--json"});
    EXPECT_EQ(r.code, kUnreadable);
    EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    ExpectFailureJson(r, kUnreadable, path);
  }
  // A picture whose transform would need gigabytes is refused before any is allocated.
  ASSERT_TRUE(
      raster::SaveImageFile(Path("wide.png"), raster::ArgbImage(4100, 4, 0xFF808080), "image/png"));
  const Result wide =
      RunCli({"--no-settings", "analyze", Path("wide.png"), "--outline", "2,2,1", "--json"});
  EXPECT_EQ(wide.code, kFailed);
  EXPECT_NE(wide.err.find("larger than 4096 x 4096"), std::string::npos) << wide.err;

  const Result badMirror = Analyze(Shared("igram.png"), {"--mirror", Path("garbage.png")});
  EXPECT_EQ(badMirror.code, kUnreadable);
  EXPECT_NE(badMirror.err.find("is not a valid mirror configuration file."), std::string::npos);
}

TEST_F(CliAnalyzeTest, WritesWavefrontAndZernikeFilesAndReportsFailedWrites) {
  const Result r =
      Analyze(Shared("igram.png"), {"--wft", Path("out.wft"), "--zrn", Path("out.zrn"), "--json"});
  ASSERT_EQ(r.code, kOk) << r.err;
  const QJsonObject o = ParseJson(r.out);

  class Silent : public ProgressSink {
  } silent;
  wavefront::WavefrontFileContent wft;
  ASSERT_EQ(wavefront::ReadWavefrontFile(Path("out.wft"), wft, silent,
                                         wavefront::WavefrontProgress::kPercent),
            wavefront::WavefrontReadStatus::kOk);
  EXPECT_EQ(wft.grid.width, o["gridWidth"].toInt());
  EXPECT_EQ(wft.grid.height, o["gridHeight"].toInt());
  EXPECT_TRUE(wft.hasLambda);
  EXPECT_EQ(wft.lambda, 650);
  optics::ZernikeCoefficients zrn{};
  ASSERT_TRUE(optics::ReadZernikeFile(Path("out.zrn"), zrn));
  EXPECT_NEAR(zrn[3], o["zernike"].toArray()[3].toDouble(), 0.01);
  EXPECT_NEAR(zrn[8], o["zernike"].toArray()[8].toDouble(), 0.01);

  // Unwritable targets: a non-zero exit with the reason; nothing is left at the target.
  for (const char* option : {"--wft", "--zrn"}) {
    SCOPED_TRACE(option);
    const std::string target = Path("no/such/folder/out");
    const Result bad = Analyze(Shared("igram.png"), {option, target, "--json"});
    EXPECT_EQ(bad.code, kFailed);
    EXPECT_NE(bad.err.find(target), std::string::npos) << bad.err;
    EXPECT_FALSE(fs::exists(target));
    // The analysis itself is printed, its messages hold the failure.
    const QJsonObject b = ParseJson(bad.out);
    ASSERT_FALSE(b["messages"].toArray().isEmpty());
    EXPECT_NE(b["messages"].toArray().last().toString().toStdString().find(target),
              std::string::npos);
  }
}

// Every analyze --json prints one object with its status: "ok" with the figures; "error"
// with the reason and the exit code's meaning, with the figures when the analysis itself
// was done (a file could not be written).
TEST_F(CliAnalyzeTest, JsonSaysTheStatusOfEveryRun) {
  std::ofstream(Path("garbage.ini")) << "not a mirror\n";
  const std::string unwritable = Path("no/such/folder/out.wft");
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    int code;
    bool figures;
    std::string inMessage;
  } cases[] = {
      {"success", {}, kOk, true, ""},
      {"unwritable wavefront file", {"--wft", unwritable}, kFailed, true, unwritable},
      {"unreadable mirror file",
       {"--mirror", Path("garbage.ini")},
       kUnreadable,
       false,
       "is not a valid mirror configuration file."},
      {"obstruction covers the mirror",
       {"--obstruction", "320,320,400"},
       kFailed,
       false,
       "Analysis aborted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> extra = c.extra;
    extra.push_back("--json");
    const Result r = Analyze(Shared("igram.png"), extra);
    EXPECT_EQ(r.code, c.code) << r.err;
    const QJsonObject o = ParseJson(r.out);
    EXPECT_EQ(o["exitCode"].toInt(-1), c.code);
    EXPECT_FALSE(o["exitMeaning"].toString().isEmpty());
    EXPECT_EQ(o.contains("rms"), c.figures);
    if (c.figures) {
      for (const char* key : {"pv", "pvZernike", "pvr", "signDecided"})
        EXPECT_TRUE(o.contains(key)) << key;
    }
    if (c.code == kOk) {
      EXPECT_EQ(o["status"].toString().toStdString(), "ok");
      EXPECT_FALSE(o.contains("message"));
    } else {
      ExpectFailureJson(r, c.code, c.inMessage);
    }
  }
}

// The PV of the fitted surface and the robust PV of the test's picture against the same
// figures of the exact surface: unlike the map's max - min they are not set by the edge.
TEST_F(CliAnalyzeTest, PvOfTheFitAndRobustPvMatchTheSurface) {
  const Result r = Analyze(Shared("igram.png"), {"--json"});
  ASSERT_EQ(r.code, kOk) << r.err;
  const QJsonObject o = ParseJson(r.out);
  wavefront::LoadedWavefront geometry;
  geometry.grid = wavefront::WavefrontGrid(o["gridWidth"].toInt(), o["gridHeight"].toInt());
  geometry.outline = image::EllipseOutline(315, 315, 315, 315);
  const AnalysisReport exact = TrueFigures(SurfaceCoefficients(), optics::MirrorConfig(), geometry);
  ASSERT_GT(exact.pvZernike, 0.2);
  EXPECT_NEAR(o["pvZernike"].toDouble(), exact.pvZernike, 0.05 * exact.pvZernike);
  EXPECT_NEAR(o["pvZernike"].toDouble(), exact.pv, 0.05 * exact.pv);
  EXPECT_NEAR(o["pvr"].toDouble(), exact.pv, 0.1 * exact.pv);
  EXPECT_GE(o["pvr"].toDouble(), o["pvZernike"].toDouble() - 0.01);
  EXPECT_TRUE(o["signDecided"].toBool());
}

// A sphere tested for the default paraboloid: the fitted spherical term is far too small
// against K S to tell the sign, so nothing is asked or inverted, and the run says so.
TEST_F(CliAnalyzeTest, SignOfASphereIsNotDecided) {
  ASSERT_EQ(RunCli({"--no-settings", "simulate", Path("sphere.png"), "--size", "640", "--zernike",
                    "1=8,2=-3,3=1,8=0.02"})
                .code,
            kOk);
  const Result json = RunCli(
      {"--no-settings", "analyze", Path("sphere.png"), "--outline", "320,320,315", "--json"});
  ASSERT_EQ(json.code, kOk) << json.err;
  const QJsonObject o = ParseJson(json.out);
  EXPECT_FALSE(o["signDecided"].toBool(true));
  EXPECT_FALSE(o["inverted"].toBool(true));
  EXPECT_EQ(json.err.find("The wavefront appears to be inverted."), std::string::npos);
  const QJsonArray messages = o["messages"].toArray();
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_EQ(messages.last().toString().toStdString(),
            "The sign of the wavefront could not be decided from the conic; check it against "
            "the fringes");
  EXPECT_NEAR(o["zernike"].toArray()[8].toDouble(), 0.02, 0.01);
  const Result text =
      RunCli({"--no-settings", "analyze", Path("sphere.png"), "--outline", "320,320,315"});
  EXPECT_NE(text.out.find("sign not decided"), std::string::npos) << text.out;
}

// The texts print a Strehl ratio below 0.001 as "< 0.001"; the JSON keeps the number.
TEST(CliReportTest, TinyStrehlInTheSummaryAndTheJson) {
  struct Case {
    double strehl;
    const char* line;
  } cases[] = {{1.5e-22, "Strehl         < 0.001\n"},
               {0.0009, "Strehl         < 0.001\n"},
               {0.25, "Strehl         0.2500\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strehl);
    AnalysisReport report;
    report.road = "vortex";
    report.strehl = c.strehl;
    std::ostringstream summary;
    WriteSummary(report, summary);
    EXPECT_NE(summary.str().find(c.line), std::string::npos) << summary.str();
    const QJsonObject o = ParseJson(ReportJson(report));
    EXPECT_DOUBLE_EQ(o["strehl"].toDouble(), c.strehl);
    EXPECT_EQ(o["status"].toString().toStdString(), "ok");
  }
}

TEST_F(CliAnalyzeTest, InversionQuestionIsAnsweredByTheInvertFlag) {
  // Overcorrection far beyond the null: the fitted spherical term has the sign opposite to
  // the paraboloid's, so the session asks whether to invert.
  ASSERT_EQ(RunCli({"--no-settings", "simulate", Path("over.png"), "--size", "640", "--zernike",
                    "1=8,2=-3,3=1,8=0.6"})
                .code,
            kOk);
  std::map<std::string, QJsonObject> results;
  for (const char* answer : {"yes", "no"}) {
    const Result r = RunCli({"--no-settings", "analyze", Path("over.png"), "--outline",
                             "320,320,315", "--invert", answer, "--json"});
    ASSERT_EQ(r.code, kOk) << r.err;
    results[answer] = ParseJson(r.out);
    EXPECT_NE(r.err.find("The wavefront appears to be inverted."), std::string::npos) << r.err;
  }
  EXPECT_TRUE(results["yes"]["inverted"].toBool());
  EXPECT_FALSE(results["no"]["inverted"].toBool());
  const double yes8 = results["yes"]["zernike"].toArray()[8].toDouble();
  const double no8 = results["no"]["zernike"].toArray()[8].toDouble();
  EXPECT_NEAR(yes8, -no8, 0.01);
  EXPECT_LT(yes8, 0);  // inverted to the paraboloid's sign
}

TEST_F(CliAnalyzeTest, LargeImageIsResizedOnlyWithTheResizeFlag) {
  ASSERT_EQ(RunCli({"--no-settings", "simulate", Path("big.png"), "--size", "1030", "--zernike",
                    "1=10,2=-4,3=1,4=0.3"})
                .code,
            kOk);
  const std::vector<std::string> base = {"--no-settings", "analyze",     Path("big.png"),
                                         "--outline",     "515,515,510", "--json"};
  const Result plain = RunCli(base);
  ASSERT_EQ(plain.code, kOk) << plain.err;
  EXPECT_NE(plain.err.find("Large images can take a long time to process."), std::string::npos);
  EXPECT_EQ(ParseJson(plain.out)["fftSize"].toInt(), 1030);

  std::vector<std::string> resized = base;
  resized.insert(resized.end(), {"--resize", "500"});
  const Result r = RunCli(resized);
  ASSERT_EQ(r.code, kOk) << r.err;
  const QJsonObject o = ParseJson(r.out);
  EXPECT_LT(o["fftSize"].toInt(), 600);
  EXPECT_GE(o["fftSize"].toInt(), 500);
  EXPECT_NEAR(o["zernike"].toArray()[4].toDouble(), 0.3, 0.03);

  // A mirror of radius 500 or less is never resized: the flag says so and changes nothing.
  const Result small = Analyze(Shared("igram.png"), {"--resize", "500", "--json"});
  ASSERT_EQ(small.code, kOk) << small.err;
  EXPECT_NE(small.err.find("--resize has no effect"), std::string::npos) << small.err;
  EXPECT_EQ(small.err.find("Large images"), std::string::npos);
  EXPECT_EQ(ParseJson(small.out)["fftSize"].toInt(), 640);
}

// ---- Settings ---------------------------------------------------------------------------

// A settings file whose mirror differs from the built-in one: double pass halves the waves
// per fringe, so every fitted coefficient halves.
void WriteSettingsWithMirror(const std::string& iniPath) {
  app::SettingsStore store(iniPath);
  optics::MirrorConfig m;
  m.name = "Settings mirror";
  m.doublePass = true;
  m.Recompute();
  store.SetText("mirror_parms", "data", m.ToSettingsText());
}

struct FileState {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  friend bool operator==(const FileState&, const FileState&) = default;
};

FileState Snapshot(const fs::path& dir) {
  FileState s;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    s.files[e.path().string()] = {
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
        e.last_write_time()};
  }
  return s;
}

class ScopedSettingsDir {
 public:
  explicit ScopedSettingsDir(const fs::path& dir) {
    if (const char* old = std::getenv(app::SettingsStore::kDirVariable)) old_ = old;
    setenv(app::SettingsStore::kDirVariable, dir.c_str(), 1);
  }
  ~ScopedSettingsDir() {
    if (old_.empty()) {
      unsetenv(app::SettingsStore::kDirVariable);
    } else {
      setenv(app::SettingsStore::kDirVariable, old_.c_str(), 1);
    }
  }

 private:
  std::string old_;
};

TEST_F(CliAnalyzeTest, ReadsTheUsersMirrorUnlessToldNotToAndNeverWritesSettings) {
  const fs::path userDir = dir_ / "user";
  fs::create_directories(userDir);
  WriteSettingsWithMirror((userDir / "QM.ini").string());
  ScopedSettingsDir scoped(userDir);
  const FileState before = Snapshot(userDir);

  const std::vector<std::string> analyze = {
      "analyze", Shared("igram.png"), "--outline", "320,320,315", "--json", "--resize",
      "700",     "--spike-mask",      "4"};
  std::vector<std::string> builtIn = analyze;
  builtIn.insert(builtIn.begin(), "--no-settings");
  const Result user = RunCli(analyze);
  const Result defaults = RunCli(builtIn);
  ASSERT_EQ(user.code, kOk) << user.err;
  ASSERT_EQ(defaults.code, kOk) << defaults.err;
  const double userDefocus = ParseJson(user.out)["zernike"].toArray()[3].toDouble();
  const double defaultDefocus = ParseJson(defaults.out)["zernike"].toArray()[3].toDouble();
  EXPECT_NEAR(defaultDefocus, 1.0, 0.02);
  EXPECT_NEAR(userDefocus, 0.5, 0.01);  // the user's double-pass mirror

  // Mirror options replace the settings' mirror for the run: the fringe spacing of a
  // double-pass test halves every coefficient.
  optics::MirrorConfig doublePass;
  doublePass.doublePass = true;
  doublePass.Recompute();
  ASSERT_TRUE(doublePass.SaveIniFile(Path("double.ini")));
  struct Case {
    std::vector<std::string> flags;
    double defocus;
  };
  const Case cases[] = {{{"--mirror", Path("double.ini")}, 0.5},
                        {{"--double-pass"}, 0.5},
                        {{"--wavelength", "532"}, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags[0]);
    std::vector<std::string> args = builtIn;
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    const Result r = RunCli(args);
    ASSERT_EQ(r.code, kOk) << r.err;
    EXPECT_NEAR(ParseJson(r.out)["zernike"].toArray()[3].toDouble(), c.defocus, 0.02);
  }

  // --settings FILE reads that file; the summary names its mirror.
  const Result named = RunCli({"--settings", (userDir / "QM.ini").string(), "analyze",
                               Shared("igram.png"), "--outline", "320,320,315"});
  ASSERT_EQ(named.code, kOk) << named.err;
  EXPECT_NE(named.out.find("\"Settings mirror\""), std::string::npos) << named.out;
  EXPECT_NE(named.out.find("double pass"), std::string::npos);

  // Neither run changed a byte or left a file in the settings folder.
  EXPECT_TRUE(Snapshot(userDir) == before);

  // A file far too large for settings is not read: the built-in mirror is used.
  const fs::path hugeDir = dir_ / "huge";
  fs::create_directories(hugeDir);
  fs::copy_file(userDir / "QM.ini", hugeDir / "QM.ini");
  fs::resize_file(hugeDir / "QM.ini", 5u << 20);
  const Result huge = RunCli({"--settings", (hugeDir / "QM.ini").string(), "mirror"});
  EXPECT_EQ(huge.code, kOk);
  EXPECT_NE(huge.err.find("too large for a settings file"), std::string::npos) << huge.err;
  EXPECT_NE(huge.out.find("Mirror \"Default\""), std::string::npos) << huge.out;

  // An empty settings folder stays empty.
  const fs::path emptyDir = dir_ / "empty";
  fs::create_directories(emptyDir);
  ScopedSettingsDir scopedEmpty(emptyDir);
  ASSERT_EQ(
      RunCli({"analyze", Shared("igram.png"), "--outline", "320,320,315", "--resize", "600"}).code,
      kOk);
  ASSERT_EQ(RunCli({"simulate", Path("again.png")}).code, kOk);
  EXPECT_TRUE(fs::is_empty(emptyDir));
}

// A pure half-wave astigmatism: the model leaves astigmatism out by default, the wavefront
// keeps it. The ledger of each source says so, and the RMS of the terms the model removes
// on top of the wavefront's accounts for the difference between the two RMS figures.
TEST_F(CliAnalyzeTest, LedgerExplainsWhyTheTwoSourcesDiffer) {
  ASSERT_EQ(RunCli({"--no-settings", "simulate", Path("astig.png"), "--size", "640", "--zernike",
                    "1=8,2=-3,4=0.5,8=" + std::to_string(kDefaultNullZ8)})
                .code,
            kOk);
  const Result r = Analyze(Path("astig.png"), {"--json"});
  ASSERT_EQ(r.code, kOk) << r.err;
  const QJsonObject o = ParseJson(r.out);
  const QJsonObject w = o["sources"].toObject()["wavefront"].toObject();
  const QJsonObject z = o["sources"].toObject()["zernike"].toObject();
  ASSERT_FALSE(w.isEmpty());
  ASSERT_FALSE(z.isEmpty());
  for (const char* key : {"rms", "pv", "strehl"})
    EXPECT_EQ(o[key].toDouble(), w[key].toDouble()) << key;
  EXPECT_EQ(w["removedText"].toString().toStdString(), "terms 0-3, 6, 7 and null removed");
  EXPECT_EQ(z["removedText"].toString().toStdString(), "terms 0-7 and null removed");
  const double scale = 650.0 / 550.0;
  for (const QJsonObject& source : {w, z}) {
    EXPECT_NEAR(source["artificialNull"].toDouble(), kDefaultNullZ8, 1e-6);
    EXPECT_NEAR(source["artificialNullRms"].toDouble(), -kDefaultNullZ8 / std::sqrt(5.0) * scale,
                1e-6);
    EXPECT_EQ(source["bathAstigmatism"].toDouble(-1), 0.0);
  }

  // Terms the model takes out and the wavefront keeps: their RMS shares, added in
  // quadrature to the model's RMS, give the wavefront's.
  std::map<int, double> wavefrontRemoved;
  for (const QJsonValue& t : w["removed"].toArray())
    wavefrontRemoved[t["term"].toInt()] = t["rms"].toDouble();
  double extra = 0;
  bool astigmatismListed = false;
  for (const QJsonValue& t : z["removed"].toArray()) {
    const int term = t["term"].toInt();
    if (term == 4) {
      astigmatismListed = true;
      EXPECT_NEAR(t["coefficient"].toDouble(), 0.5, 0.01);
      EXPECT_NEAR(t["rms"].toDouble(), 0.5 / std::sqrt(6.0) * scale, 0.005);
      EXPECT_EQ(t["name"].toString().toStdString(), "X Astig");
    }
    if (!wavefrontRemoved.count(term)) extra += t["rms"].toDouble() * t["rms"].toDouble();
  }
  EXPECT_TRUE(astigmatismListed);
  const double wavefrontRms = w["rms"].toDouble();
  const double modelRms = z["rms"].toDouble();
  EXPECT_GT(wavefrontRms, 0.2);
  EXPECT_LT(modelRms, 0.03);
  EXPECT_NEAR(std::sqrt(modelRms * modelRms + extra), wavefrontRms, 0.003);

  // The summary prints the same ledger.
  const Result text = Analyze(Path("astig.png"), {});
  ASSERT_EQ(text.code, kOk) << text.err;
  for (const char* line :
       {"Wavefront      RMS ", "; terms 0-3, 6, 7 and null removed\n", "Zernike model  RMS ",
        "; terms 0-7 and null removed\n", "  removed  4 X Astig ", "  removed artificial null ",
        "Mirror from    defaults, null on\n"}) {
    EXPECT_NE(text.out.find(line), std::string::npos) << line << "\n" << text.out;
  }
}

// Where the mirror came from, for each of the four ways of giving it, and its figures.
TEST_F(CliAnalyzeTest, JsonSaysWhereTheMirrorCameFrom) {
  WriteSettingsWithMirror(Path("settings.ini"));
  optics::MirrorConfig file;
  file.diameter = 250;
  file.Recompute();
  ASSERT_TRUE(file.SaveIniFile(Path("mirror.ini")));
  struct Case {
    std::vector<std::string> settings;  // before the command
    std::vector<std::string> mirror;    // analyze's mirror flags
    const char* source;
    double diameter;
    bool doublePass;
    bool null;
  } cases[] = {
      {{"--no-settings"}, {}, "defaults", 200, false, true},
      {{"--no-settings"},
       {"--diameter", "150", "--no-artificial-null"},
       "flags",
       150,
       false,
       false},
      {{"--no-settings"}, {"--mirror", Path("mirror.ini")}, "file", 250, false, true},
      {{"--settings", Path("settings.ini")}, {}, "settings", 200, true, true},
      {{"--settings", Path("settings.ini")}, {"--wavelength", "532"}, "flags", 200, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::vector<std::string> args = c.settings;
    args.insert(args.end(), {"analyze", Shared("igram.png"), "--outline", "320,320,315", "--json"});
    args.insert(args.end(), c.mirror.begin(), c.mirror.end());
    const Result r = RunCli(args);
    ASSERT_EQ(r.code, kOk) << r.err;
    const QJsonObject m = ParseJson(r.out)["mirror"].toObject();
    EXPECT_EQ(m["source"].toString().toStdString(), c.source);
    EXPECT_DOUBLE_EQ(m["diameter"].toDouble(), c.diameter);
    EXPECT_EQ(m["doublePass"].toBool(!c.doublePass), c.doublePass);
    EXPECT_EQ(m["artificialNull"].toBool(!c.null), c.null);
    for (const char* key : {"roc", "conic", "wavelength"})
      EXPECT_TRUE(m[key].isDouble()) << key;
  }
}

// ---- demo ---------------------------------------------------------------------------------

TEST(CliDemoTest, PrintsTrueAgainstRecoveredFigures) {
  const Result r = RunCli({"demo"});
  ASSERT_EQ(r.code, kOk) << r.err;
  for (const char* word : {"Demo 150 mm f/5", "true  recovered  difference", "RMS", "PV", "Strehl",
                           "Best-fit conic", " 8 Spherical", " 4 X Astig"}) {
    EXPECT_NE(r.out.find(word), std::string::npos) << word << "\n" << r.out;
  }
  // Every row: name, true, recovered, difference; the recovered RMS is close to the truth.
  std::istringstream lines(r.out);
  std::string line;
  int rows = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("  RMS", 0) != 0) continue;
    double t = 0, f = 0, d = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + 5, "%lf %lf %lf", &t, &f, &d), 3) << line;
    EXPECT_GT(t, 0.03);
    EXPECT_NEAR(f, t, 0.1 * t) << line;
    EXPECT_NEAR(d, f - t, 2e-4);  // each printed to four decimals
    ++rows;
  }
  EXPECT_EQ(rows, 1);
}

TEST_F(CliAnalyzeTest, ErrorEstimateOnlyWhenAskedInTheJsonAndTheSummary) {
  const Result plain = Analyze(Shared("igram.png"), {"--json"});
  ASSERT_EQ(plain.code, kOk) << plain.err;
  EXPECT_FALSE(ParseJson(plain.out).contains("errorEstimate"));

  const Result asked = Analyze(Shared("igram.png"), {"--json", "--error-estimate"});
  ASSERT_EQ(asked.code, kOk) << asked.err;
  const QJsonObject o = ParseJson(asked.out);
  ASSERT_TRUE(o["errorEstimate"].isObject()) << asked.out;
  const QJsonObject e = o["errorEstimate"].toObject();
  // A clean simulated picture: the road comes back within a hundredth of a wave.
  EXPECT_GT(e["rms"].toDouble(), 0);
  EXPECT_LT(e["rms"].toDouble(), 0.01);
  EXPECT_GT(e["mapRms"].toDouble(), 0);
  EXPECT_LT(e["mapRms"].toDouble(), 0.02);
  EXPECT_GT(e["pv"].toDouble(), e["mapRms"].toDouble());
  // The figures of the result itself are those of the run without the estimate.
  EXPECT_EQ(o["rms"].toDouble(), ParseJson(plain.out)["rms"].toDouble());

  const Result summary = Analyze(Shared("igram.png"), {"--error-estimate"});
  ASSERT_EQ(summary.code, kOk) << summary.err;
  EXPECT_NE(summary.out.find("Error floor    RMS "), std::string::npos) << summary.out;
  EXPECT_EQ(Analyze(Shared("igram.png"), {}).out.find("Error floor"), std::string::npos);
}

}  // namespace
}  // namespace qm::cli
