/*
 * Tests the way from argument strings to parsed options, and also the JSON writer and the prompter
 * that answers questions without a user. Faulty command lines go through Run, which must return
 * kUsage and explain itself on the error stream; accepted ones go through ParseCommandLine and are
 * checked field by field. Parsed analyze options are then turned by AnswersFor into the replies
 * that AnsweringPrompter gives.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cli/analyze_command.h"
#include "cli/answering_prompter.h"
#include "cli/cli.h"
#include "cli/json_writer.h"
#include "fourier/fringe_transform.h"
#include "fourier/vortex.h"

namespace qm::cli {
namespace {

// Puts the flags of a case behind a complete analyze command, so that the case fails only for what
// it adds. An outline is already included, which is why adding another one tests the check for
// duplicates.
std::vector<std::string> Analyze(std::vector<std::string> extra) {
  std::vector<std::string> a = {"analyze", "igram.png", "--outline", "320,320,300"};
  a.insert(a.end(), extra.begin(), extra.end());
  return a;
}

TEST(CliOptionsTest, UsageErrorsExitWithTwoBeforeAnythingIsRead) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* inMessage;
  };
  // Each message is matched by a fragment, so the wording around it may change. Several cases sit
  // right at a limit: an obstruction of 150 in a mirror of 150 is refused because it must be
  // strictly smaller, and 640.5 is refused instead of being cut to 640. "632,8" shows that a
  // decimal comma is not accepted.
  const Case cases[] = {
      {"nothing", {}, "no command"},
      {"unknown command", {"bogus"}, "unknown command bogus"},
      {"unknown global flag", {"--frobnicate", "demo"}, "unknown option --frobnicate"},
      {"demo takes no argument", {"demo", "extra"}, "too many arguments"},
      {"unknown analyze flag", Analyze({"--frobnicate"}), "unknown option --frobnicate"},
      {"no outline", {"analyze", "igram.png"}, "--outline"},
      {"no image", {"analyze", "--outline", "1,2,3"}, "needs an image"},
      {"outline given twice", Analyze({"--outline", "1,2,3"}), "--outline is given more"},
      {"malformed outline", {"analyze", "a.png", "--outline", "320,320"}, "CX,CY,RX[,RY]"},
      {"outline with five numbers", {"analyze", "a.png", "--outline", "1,2,3,4,5"}, "CX,CY"},
      {"outline not numeric", {"analyze", "a.png", "--outline", "x,2,3"}, "CX,CY,RX[,RY]"},
      {"outline radius zero", {"analyze", "a.png", "--outline", "1,2,0"}, "positive"},
      {"outline value missing", {"analyze", "a.png", "--outline"}, "needs a value"},
      {"outline infinite", {"analyze", "a.png", "--outline", "inf,2,3"}, "CX,CY,RX[,RY]"},
      {"two images", Analyze({"other.png"}), "one image"},
      {"channel unknown", Analyze({"--channel", "purple"}), "red, green, blue or all"},
      {"invert maybe", Analyze({"--invert", "maybe"}), "yes or no"},
      {"resize not a number", Analyze({"--resize", "big"}), "not a whole number"},
      {"resize fractional", Analyze({"--resize", "640.5"}), "not a whole number"},
      {"smoothing out of range", Analyze({"--smooth-orientation", "101"}), "out of range"},
      {"spike mask negative", Analyze({"--spike-mask", "-1"}), "out of range"},
      {"circle without sidelobe", Analyze({"--circle"}), "need --sidelobe"},
      {"circle and half plane", Analyze({"--sidelobe", "1,2", "--circle", "--half-plane"}),
       "only one of"},
      {"sidelobe of one number", Analyze({"--sidelobe", "12"}), "X,Y"},
      {"mirror file and values", Analyze({"--mirror", "m.ini", "--roc", "1500"}), "--mirror"},
      {"wavelength with a comma", Analyze({"--wavelength", "632,8"}), "not a number"},
      {"diameter zero", Analyze({"--diameter", "0"}), "out of range"},
      {"obstruction as big as the mirror",
       Analyze({"--diameter", "150", "--obstruction-mm", "150"}), "smaller"},
      {"flag given twice", Analyze({"--json", "--json"}), "more than once"},
      {"as specified given twice", Analyze({"--as-specified", "--as-specified"}), "more than once"},
      {"error estimate given twice", Analyze({"--error-estimate", "--error-estimate"}),
       "more than once"},
      {"same output twice", Analyze({"--wft", "a", "--zrn", "a"}), "same file"},
      {"settings and no settings", {"--no-settings", "--settings", "x.ini", "demo"}, "exclude"},
      {"settings without a file", {"demo", "--settings"}, "needs a file"},
      {"simulate without output", {"simulate"}, "output file"},
      {"star with circles",
       {"simulate", "a.png", "--star", "0.2", "--circles", "0.2"},
       "only one of"},
      {"size too small", {"simulate", "a.png", "--size", "8"}, "out of range"},
      {"zernike term 42", {"simulate", "a.png", "--zernike", "42=0.1"}, "0 to 41"},
      {"zernike without value", {"simulate", "a.png", "--zernike", "3"}, "J=V"},
      {"zernike term twice", {"simulate", "a.png", "--zernike", "3=1,3=2"}, "twice"},
      {"simulate analyze flag", {"simulate", "a.png", "--outline", "1,2,3"}, "unknown option"},
      {"tune-fft argument", {"tune-fft", "512"}, "too many arguments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out, err;
    // The name is qualified because the test body is a member of a class derived from
    // testing::Test, whose own private Run would otherwise be found first.
    EXPECT_EQ(qm::cli::Run(c.args, out, err), kUsage);
    EXPECT_NE(err.str().find(c.inMessage), std::string::npos) << err.str();
    // Standard output stays empty on a usage error, so a program reading JSON from it never gets
    // half a result.
    EXPECT_TRUE(out.str().empty());
  }
}

TEST(CliOptionsTest, AnalyzeValuesAreParsedInCNotation) {
  // The image stands between options here, so its position is free. "-1e0" and "+300.5" must be
  // taken as values although they begin with a sign, and "-1e0" must not be mistaken for an
  // option.
  const ParseResult r = ParseCommandLine({"--no-settings",
                                          "analyze",
                                          "--outline",
                                          "320.5,310,300,290.25",
                                          "igram.jpg",
                                          "--obstruction",
                                          "320,310,40",
                                          "--channel",
                                          "green",
                                          "--resize",
                                          "700",
                                          "--spike-mask",
                                          "0",
                                          "--smooth-orientation",
                                          "100",
                                          "--invert",
                                          "no",
                                          "--sidelobe",
                                          "400,+300.5",
                                          "--circle",
                                          "--wft",
                                          "o.wft",
                                          "--zrn",
                                          "o.zrn",
                                          "--json",
                                          "--as-specified",
                                          "--error-estimate",
                                          "--diameter",
                                          "150",
                                          "--roc",
                                          "1500",
                                          "--conic",
                                          "-1e0",
                                          "--wavelength",
                                          "632.8",
                                          "--obstruction-mm",
                                          "30",
                                          "--double-pass",
                                          "--no-artificial-null"});
  ASSERT_TRUE(r.ok()) << r.error;
  const AnalyzeOptions& a = r.line.analyze;
  EXPECT_TRUE(r.line.settings.builtIn);
  EXPECT_EQ(a.image, "igram.jpg");
  EXPECT_EQ(a.outline.cx, 320.5);
  EXPECT_EQ(a.outline.ry, 290.25);
  ASSERT_TRUE(a.obstruction);
  EXPECT_EQ(a.obstruction->ry, 40);  // RY defaults to RX
  EXPECT_EQ(a.channel, image::Channel::kGreen);
  EXPECT_EQ(a.resize, 700);
  // 0 and the 100 below are accepted, while the usage cases refuse -1 and 101, so both limits
  // belong to their ranges.
  EXPECT_EQ(a.spikeMask, 0);
  EXPECT_EQ(a.smoothOrientation, 100);
  EXPECT_FALSE(a.invert);
  ASSERT_TRUE(a.sidelobe);
  EXPECT_EQ(a.sidelobe->second, 300.5);
  EXPECT_EQ(a.filterMode, fourier::SidelobeFilterMode::kCircle);
  EXPECT_TRUE(a.json);
  EXPECT_TRUE(a.asSpecified);
  EXPECT_TRUE(a.errorEstimate);

  optics::MirrorConfig m;
  // The mirror flags are kept as separate overrides and are laid over a configuration only here,
  // which must also bring the values derived from them up to date.
  a.mirror.ApplyTo(m);
  EXPECT_EQ(m.diameter, 150);
  EXPECT_EQ(m.wavelengthNm, 632.8);
  EXPECT_EQ(m.obstruction, 30);
  EXPECT_TRUE(m.doublePass);
  EXPECT_FALSE(m.artificialNull);
  EXPECT_EQ(m.fringeSpacing, 0.5);  // derived values were recomputed
  // The focal length is half the radius of curvature: 1500 / 2 = 750, and 750 / 150 = 5.
  EXPECT_DOUBLE_EQ(m.fNumber, 5.0);

  // Nothing given: the invert answer is Yes, no question is answered Yes otherwise.
  const ParseResult plain = ParseCommandLine(Analyze({}));
  ASSERT_TRUE(plain.ok()) << plain.error;
  EXPECT_TRUE(plain.line.analyze.invert);
  // Without the flag the value stays unset, so later code can tell "not given" from any number.
  EXPECT_FALSE(plain.line.analyze.resize);
  EXPECT_FALSE(plain.line.analyze.errorEstimate);
  EXPECT_FALSE(plain.line.analyze.mirror.AnyValue());
}

TEST(CliOptionsTest, SimulateValues) {
  const ParseResult r =
      ParseCommandLine({"simulate", "out.png", "--size", "800", "--zernike", "3=1.5,8=-0.25,1=10",
                        "--circles", "0.3", "--null-spherical", "--mirror", "m.ini"});
  ASSERT_TRUE(r.ok()) << r.error;
  const SimulateOptions& s = r.line.simulate;
  EXPECT_EQ(s.output, "out.png");
  EXPECT_EQ(s.size, 800);
  ASSERT_EQ(s.zernike.size(), 3u);
  // Terms keep the order of the command line. Sorted by index, the second one would be 3, not 8.
  EXPECT_EQ(s.zernike[1], std::make_pair(8, -0.25));
  EXPECT_EQ(s.circles, 0.3);
  // The two patterns exclude each other, so giving --circles must leave the star unset.
  EXPECT_FALSE(s.star);
  EXPECT_TRUE(s.nullSpherical);
  EXPECT_EQ(s.mirror.iniFile, "m.ini");
  // 600 is the size used when --size is missing.
  EXPECT_EQ(ParseCommandLine({"simulate", "o.png"}).line.simulate.size, 600);
}

TEST(JsonWriterTest, EscapesStringsAndKeepsNumbersInCNotation) {
  struct Case {
    std::string text, quoted;
  };
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"a \"b\" \\ c", R"("a \"b\" \\ c")"},
      {"Not all of mirror is visible.\nAnalysis aborted",
       R"("Not all of mirror is visible.\nAnalysis aborted")"},
      {std::string("tab\tcr\rnul\0end", 14), R"("tab\tcr\rnul\u0000end")"},
      {"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
      {"Gr\xc3\xbc\xc3\x9f \xe2\x82\xac", "\"Gr\xc3\xbc\xc3\x9f \xe2\x82\xac\""},  // UTF-8 kept
      {"bad \xff byte", R"("bad \ufffd byte")"},
      {"cut \xc3", R"("cut \ufffd")"},
      {"overlong \xc0\xaf", R"("overlong \ufffd\ufffd")"},
      {"surrogate \xed\xa0\x80", R"("surrogate \ufffd\ufffd\ufffd")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quoted);
    EXPECT_EQ(JsonWriter::Quote(c.text), c.quoted);
  }

  JsonWriter j;
  j.BeginObject();
  j.Key("n");
  j.Number(0.5);
  j.Key("big");
  j.Number(1.5e300);
  j.Key("nan");
  // JSON has no notation for NaN, so the writer puts null in its place.
  j.Number(std::nan(""));
  j.Key("list");
  j.BeginArray();
  j.Integer(-3);
  j.Bool(true);
  // An empty object inside an array checks that the commas around a nested value come out right;
  // the writer places them itself, and the caller only opens, closes and adds values.
  j.BeginObject();
  j.EndObject();
  j.Null();
  j.EndArray();
  j.Key("s");
  j.String("x");
  j.EndObject();
  EXPECT_EQ(j.str(), R"({"n":0.5,"big":1.5e+300,"nan":null,"list":[-3,true,{},null],"s":"x"})");
}

TEST(JsonWriterTest, MembersAreWrittenByTheTypeOfTheirValue) {
  JsonWriter j;
  j.BeginObject();
  j.Member("count", 3);
  j.Member("size", 7LL);
  j.Member("half", 0.5);
  // A whole double is written without a fraction, as 2 and not 2.0.
  j.Member("whole", 2.0);
  j.Member("on", true);
  j.Member("off", false);
  // A string literal converts to bool more readily than to std::string, so without an overload of
  // its own it could be written as true.
  j.Member("name", "a\"b");
  j.Member("file", std::string("m.png"));
  // List elements follow the same rules as single values, so a NaN inside the array also becomes
  // null and the positions of the others are kept.
  j.Member("terms", std::array<double, 3>{0, -0.25, std::nan("")});
  j.Member("messages", std::vector<std::string>{"one", "two"});
  j.Member("none", std::vector<int>{});
  j.EndObject();
  EXPECT_EQ(j.str(), R"({"count":3,"size":7,"half":0.5,"whole":2,"on":true,"off":false,)"
                     R"("name":"a\"b","file":"m.png","terms":[0,-0.25,null],)"
                     R"("messages":["one","two"],"none":[]})");
}

TEST(AnsweringPrompterTest, RecognisesEachQuestionByItsTextAndRecordsEverything) {
  struct Case {
    const char* name;
    std::vector<std::string> flags;
    bool resize, red, green, invert;
  };
  // The four booleans are the expected replies to the resize, red, green and invert questions.
  // "--channel all" says no to both colour questions, just as giving no flag does, and only
  // "--invert no" turns the invert reply into a no.
  const Case cases[] = {
      {"no flags", {}, false, false, false, true},
      {"--resize", {"--resize", "640"}, true, false, false, true},
      {"--channel red", {"--channel", "red"}, false, true, false, true},
      {"--channel green", {"--channel", "green"}, false, false, true, true},
      {"--channel all", {"--channel", "all"}, false, false, false, true},
      {"--invert no", {"--invert", "no"}, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The options come from the real parser, so the case covers the whole way from flag to reply.
    const ParseResult r = ParseCommandLine(Analyze(c.flags));
    ASSERT_TRUE(r.ok()) << r.error;
    std::ostringstream echo;
    AnsweringPrompter p(AnswersFor(r.line.analyze), &echo);
    EXPECT_EQ(p.AskYesNo(fourier::kLargeImageQuestion), c.resize);
    EXPECT_EQ(p.AskYesNo(fourier::kRedChannelQuestion), c.red);
    EXPECT_EQ(p.AskYesNo(fourier::kGreenChannelQuestion), c.green);
    EXPECT_EQ(p.AskYesNo(fourier::kInvertQuestion), c.invert);
    // Anything else gets the safe answer; nothing waits.
    EXPECT_FALSE(p.AskYesNo("Do you want to replace it?"));
    EXPECT_FALSE(p.AskRetryCancel("Retry?"));
    // The four known questions, the unknown one and the retry question make six: each is recorded,
    // whether or not its text was recognised.
    EXPECT_EQ(p.questions().size(), 6u);
    // With no name prepared, a save question gets no file, as if the user had cancelled.
    EXPECT_FALSE(p.AskSaveFile({}));
    // The prepared name serves one save question and is then used up, so a second save cannot land
    // in the same file by accident.
    p.AnswerNextSave("out.zrn");
    EXPECT_EQ(p.AskSaveFile({}), "out.zrn");
    EXPECT_FALSE(p.AskSaveFile({}));  // once only
    p.Message(fourier::kMirrorNotVisibleMessage);
    // Messages are kept apart from questions, so this list holds exactly one entry after all the
    // questions above.
    EXPECT_EQ(p.messages(), std::vector<std::string>{fourier::kMirrorNotVisibleMessage});
    EXPECT_NE(echo.str().find(fourier::kMirrorNotVisibleMessage), std::string::npos);
    // The echo shows each question with its reply in brackets. The fragment spans the line break
    // within the question, so it also checks that the text is passed on unchanged.
    EXPECT_NE(echo.str().find(c.invert ? "inverted.\nDo you want to invert it? [yes]"
                                       : "inverted.\nDo you want to invert it? [no]"),
              std::string::npos)
        << echo.str();
  }
}

}  // namespace
}  // namespace qm::cli
