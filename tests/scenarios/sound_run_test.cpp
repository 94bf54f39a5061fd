// The run's sound through the executable: --audio-out measured with sox. The first laser shot
// and the first enemy shot are heard in their own frame, the win fanfare in the second after
// the win; sound off is digital silence; the same seed and script give the same bytes; and
// recording changes nothing the game does.
#include <cstdio>
#include <optional>

#include "tests/scenarios/headless_run.h"

namespace {

using nlohmann::json;
using scenario::HeadlessRun;

// ORBIT_SOURCE_DIR is a string literal joined at compile time, so the path does not depend on the
// directory the tests are started from.
const std::string kArmoury = ORBIT_SOURCE_DIR "/tests/scenarios/armoury";
// Length of one game frame in seconds; it turns the frame numbers of traces and cues into
// positions in the WAV.
constexpr double kFrame = 1.0 / 60.0;

// sox's RMS level (dB) of `seconds` from `start` of a WAV, or nullopt when sox cannot tell.
std::optional<double> RmsDb(const std::string& wav, double start, double seconds) {
  // The path goes to the shell in single quotes, so it must not contain one itself, and the whole
  // command has to fit in 1024 bytes. sox writes its statistics to stderr, hence the 2>&1: popen
  // reads stdout alone.
  char command[1024];
  std::snprintf(command, sizeof command, "sox '%s' -n trim %.6f %.6f stats 2>&1", wav.c_str(), start, seconds);
  std::FILE* pipe = ::popen(command, "r");
  if (!pipe) return std::nullopt;
  std::string text;
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe)) text += buf;
  ::pclose(pipe);
  const std::size_t at = text.find("RMS lev dB");
  if (at == std::string::npos) {
    ADD_FAILURE() << "sox (scripts/install-deps installs it) said: " << text;
    return std::nullopt;
  }
  // The label is 10 characters long, so the search starts just past it. With "RMS lev dB    -23.45
  // -23.10" the first search finds the minus sign, the second the space after -23.45, and the
  // substring is "    -23.45"; std::stod skips the leading spaces. The first column is the overall
  // level, ahead of the two channels.
  const std::string value =
      text.substr(at + 10, text.find_first_of(' ', text.find_first_not_of(' ', at + 10)) - at - 10);
  // sox prints -inf for digital silence. The finite floor keeps the margins below meaningful: two
  // silent stretches compare as -200 against -194 and fail.
  return value.find("inf") != std::string::npos ? -200.0 : std::stod(value);
}

// The frame of the first cue whose sound is one of `names`, or -1.
long long FirstCue(const std::vector<json>& cues, std::initializer_list<const char*> names) {
  for (const json& cue : cues)
    for (const char* name : names)
      if (cue["sound"] == name) return cue["frame"].get<long long>();
  return -1;
}

TEST_F(HeadlessRun, TheFirstLevelIsHeardShotByShotAndTheFanfareFollowsTheWin) {
  // The small test levels: the first is won inside the 11 s with enemy fire early on.
  const std::string levels = std::string(ORBIT_SOURCE_DIR) + "/tests/support/levels";
  ASSERT_EQ(Game({"--headless", "--autoplay", "--seed", "1", "--seconds", "11", "--levels-dir", levels, "--prefs",
                  Path("prefs.json"), "--trace", Path("trace.jsonl"), "--audio-out", Path("run.wav"), "--audio-cues",
                  Path("cues.jsonl")}),
            0)
      << Read("err.txt");
  const std::vector<json> cues = TraceLines("cues.jsonl");
  const long long laser = FirstCue(cues, {"laser shot"});
  // Whichever weapon fires first counts, so the check does not depend on which enemy opens fire.
  const long long enemy = FirstCue(cues, {"bullet launch", "grenade launch", "rocket launch", "tnt toss"});
  long long won = -1;
  for (const json& line : TraceLines("trace.jsonl"))
    if (line["channel"] == "Level::finishState" && line["args"] == json::parse("[true]")) {
      won = line["frame"];
      break;
    }
  // Above 1 rules out both the -1 of a missing cue and frame 1, which has no frame before it: the
  // earlier window would start at -1/60 s.
  ASSERT_GT(laser, 1);
  ASSERT_GT(enemy, 1);
  ASSERT_GT(won, 1) << "the bot wins the first test level";
  EXPECT_EQ(FirstCue(cues, {"win fanfare"}), won);
  // Frame N's sound is the 1/60 s from (N - 1)/60: a shot there is louder than the frame before.
  for (long long frame : {laser, enemy}) {
    // For a shot in frame 100 the two windows start at 98/60 = 1.633 s and 99/60 = 1.650 s, each
    // one frame long.
    const auto before = RmsDb(Path("run.wav"), static_cast<double>(frame - 2) * kFrame, kFrame);
    const auto during = RmsDb(Path("run.wav"), static_cast<double>(frame - 1) * kFrame, kFrame);
    ASSERT_TRUE(before && during);
    // 6 dB is about twice the amplitude.
    EXPECT_GT(*during, *before + 6.0) << "frame " << frame;
  }
  // Both windows meet at the start of the winning frame. A win in frame 541 puts that at 9 s, so 8
  // to 9 s is compared with 9 to 10 s.
  const auto secondBefore = RmsDb(Path("run.wav"), static_cast<double>(won - 1) * kFrame - 1.0, 1.0);
  const auto secondAfter = RmsDb(Path("run.wav"), static_cast<double>(won - 1) * kFrame, 1.0);
  ASSERT_TRUE(secondBefore && secondAfter);
  EXPECT_GT(*secondAfter, *secondBefore + 3.0) << "the fanfare over the last of the fight";
}

TEST_F(HeadlessRun, SoundOffRecordsDigitalSilenceAndTheSameRunTwiceGivesTheSameBytes) {
  const std::vector<std::string> run{
      "--headless", "--seconds", "4", "--seed", "5", "--levels-dir", kArmoury, "--script", kArmoury + "/touch.jsonl"};
  // Copies the shared arguments on each call, so the runs differ in nothing but what is passed
  // here.
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = run;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  // Mind the value: soundEnabled 1 is the setting under which this test expects silence, while the
  // runs that are to be heard name preferences files the test has not written.
  Write("off.json", R"({"soundEnabled": 1})");
  ASSERT_EQ(Game(with({"--prefs", Path("off.json"), "--audio-out", Path("off.wav")})), 0) << Read("err.txt");
  // Three runs with sound on: the first records and traces, the second records, the third traces.
  // First against second compares the audio bytes, first against third the game's behaviour. Each
  // has its own preferences file, so progress saved by one cannot alter the next.
  ASSERT_EQ(Game(with({"--prefs", Path("on1.json"), "--audio-out", Path("on1.wav"), "--trace", Path("t1.jsonl")})), 0)
      << Read("err.txt");
  ASSERT_EQ(Game(with({"--prefs", Path("on2.json"), "--audio-out", Path("on2.wav")})), 0) << Read("err.txt");
  ASSERT_EQ(Game(with({"--prefs", Path("on3.json"), "--trace", Path("t0.jsonl")})), 0) << Read("err.txt");

  const std::string off = Read("off.wav"), on = Read("on1.wav");
  // 44 bytes of WAV header, then 4 s of 48000 sample frames at 4 bytes each: 768044 bytes. The
  // searches below start at 44 to skip the header, which is not zero.
  ASSERT_EQ(off.size(), 44u + 4u * 48000u * 4u) << "four seconds of 48 kHz 16-bit stereo";
  EXPECT_EQ(off.find_first_not_of('\0', 44), std::string::npos) << "every sample zero with sound off";
  EXPECT_NE(on.find_first_not_of('\0', 44), std::string::npos);
  EXPECT_GT(*RmsDb(Path("on1.wav"), 0.0, 4.0), -60.0) << "heard with sound on";
  // Compared inside EXPECT_TRUE, so a mismatch does not print two binary strings of this size.
  EXPECT_TRUE(Read("on2.wav") == on) << "the same seed and script, the same bytes";
  EXPECT_EQ(Read("t1.jsonl"), Read("t0.jsonl")) << "recording the sound changes nothing the game does";
}

TEST_F(HeadlessRun, TheAudioFileIsRefusedWhenItIsAnInputOrCannotBeWritten) {
  std::string err;
  EXPECT_EQ(Game({"--headless", "--frames", "5", "--levels-dir", kArmoury, "--script", kArmoury + "/touch.jsonl",
                  "--prefs", Path("p.json"), "--audio-out", kArmoury + "/touch.jsonl"},
                 &err),
            2);
  EXPECT_NE(err.find("--audio-out " + kArmoury + "/touch.jsonl is the same file as --script"), std::string::npos)
      << err;
  EXPECT_EQ(Game({"--headless", "--frames", "5", "--levels-dir", kArmoury, "--prefs", Path("p.json"), "--audio-out",
                  Path("missing/run.wav")},
                 &err),
            2);
  EXPECT_NE(err.find("cannot write the audio file " + Path("missing/run.wav") + ": No such file or directory"),
            std::string::npos)
      << err;
  // Both refused runs above were given this path, so one check covers the two.
  EXPECT_FALSE(scenario::fs::exists(dir_ / "p.json")) << "refused before the progress was touched";
  EXPECT_EQ(Game({"--headless", "--frames", "5", "--mute"}, &err), 2);
  EXPECT_NE(err.find("--mute"), std::string::npos) << err;
  EXPECT_EQ(Game({"--headless", "--frames", "5", "--audio-cues", Path("c.jsonl")}, &err), 2);
  EXPECT_NE(err.find("--audio-cues needs --audio-out"), std::string::npos) << err;
}

}  // namespace

namespace {

// The window under an X server (skipped without one), its audio device chosen through SDL's
// driver variable: one that opens (SDL's dummy output) and one that is not there.
class WindowSound : public HeadlessRun {
 protected:
  // GTEST_SKIP returns from here before the base set-up, yet googletest still calls TearDown,
  // which therefore has to work without it.
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set); scripts/test starts Xvfb";
    HeadlessRun::SetUp();
    // Appended after a colon, so options already set survive: "a=1" becomes "a=1:detect_leaks=0".
    // The game inherits it through the environment.
    const char* asan = std::getenv("ASAN_OPTIONS");  // Mesa's unloaded modules leak at exit
    ::setenv("ASAN_OPTIONS", ((asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0").c_str(), 1);
  }
  // The variable belongs to the test process and would otherwise carry over into later tests.
  void TearDown() override {
    ::unsetenv("SDL_AUDIODRIVER");
    HeadlessRun::TearDown();
  }
  static std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // Resuming one character on counts overlapping matches too: "aa" occurs twice in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(WindowSound, ADeviceThatOpensIsSaidInOneLineAndNoneNeverStopsTheGame) {
  // Without --headless, so these runs open a window.
  const std::vector<std::string> run{"--frames", "40", "--script", kArmoury + "/touch.jsonl", "--levels-dir", kArmoury};
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = run;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  std::string err;
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(Game(with({"--prefs", Path("a.json")}), &err), 0) << err;
  EXPECT_EQ(Count(Read("out.txt"), "orbit-strike: sound: playing through dummy"), 1u) << Read("out.txt");
  EXPECT_EQ(Count(err, "no audio device"), 0u) << err;

  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // The missing driver must cost one message and nothing else: exit status 0, all 40 frames
  // played, and a recording with sound in it.
  ASSERT_EQ(Game(with({"--prefs", Path("b.json"), "--audio-out", Path("b.wav")}), &err), 0) << err;
  EXPECT_EQ(Count(err, "orbit-strike: sound: no audio device"), 1u) << err;
  EXPECT_EQ(Count(err, "playing on silently"), 1u) << err;
  EXPECT_NE(Read("out.txt").find("ran 40 frames in a window"), std::string::npos) << Read("out.txt");
  EXPECT_NE(Read("b.wav").find_first_not_of('\0', 44), std::string::npos) << "the recording does not need a device";

  // The driver variable still names the missing driver, so a search for a device would show up as
  // a "sound:" line; finding none in either stream shows that --mute skips it.
  ASSERT_EQ(Game(with({"--prefs", Path("c.json"), "--mute"}), &err), 0) << err;
  EXPECT_EQ(Read("out.txt").find("sound:"), std::string::npos) << "muted: no device is looked for";
  EXPECT_EQ(err.find("sound:"), std::string::npos) << err;
}

}  // namespace
