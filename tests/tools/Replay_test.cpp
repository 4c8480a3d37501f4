#include "tools/Replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "economy/StoredValues.h"
#include "platform/app/AppSettings.h"
#include "platform/app/Application.h"
#include "platform/core/Quote.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/LocalAnalytics.h"
#include "support/ChildRun.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"
#include "tools/ReplayRecorder.h"

namespace hideout {
namespace {

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Options Bot(int level, uint32_t seed) {
    Options options;
    options.autoplay = true;
    options.level = level;
    options.seed = seed;
    return options;
}

// Runs in a directory of their own; XDG_DATA_HOME points into it so that a replay touching the
// player's save would be seen.
class ReplayRun : public ::testing::Test {
protected:
    ReplayRun() {
        std::filesystem::create_directories(dir / "xdg");
        ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
        file = dir / "run.txt";
    }
    ~ReplayRun() override {
        ::unsetenv("XDG_DATA_HOME");
        Application::Reset();
    }

    // A recorded run: its stdout.
    std::string Record(Options options, const RunHooks& hooks = {}) {
        options.headless = true;
        options.json = true;
        options.dataDir = dir / "save";
        options.record = file;
        std::ostringstream out, err;
        EXPECT_EQ(RunGame(options, out, err, hooks), 0) << err.str();
        return out.str();
    }
    // `recording` played back: its stdout; `code` and `err` say how it went.
    std::string PlayBack(const std::filesystem::path& recording) {
        Options options;
        options.headless = true;
        options.json = true;
        options.replay = recording;
        std::ostringstream out;
        err.str("");
        code = RunGame(options, out, err);
        return out.str();
    }
    bool PlayerDataTouched() const { return !std::filesystem::is_empty(dir / "xdg"); }

    test::TempDir temp{"hideout-replay"};
    const std::filesystem::path dir = temp.Path();
    std::filesystem::path file;
    std::ostringstream err;
    int code = -1;
};

TEST_F(ReplayRun, ABotRoundAndAnInjectedDragRoundReplayToTheSameLines) {
    const Options bot = Bot(5, 9);
    const std::string botLines = Record(bot);
    ASSERT_EQ(TextLines(botLines).size(), 2u) << "a round line and the exit line";
    EXPECT_EQ(PlayBack(file), botLines) << err.str();
    EXPECT_EQ(code, 0);

    // A person's hand, as the input layer sees it: press, circle, lift, again and again.
    Options person;
    person.role = "seek";
    person.seed = 4;
    person.frames = 2200;
    RunHooks hand;
    hand.everyFrame = [] {
        const int64_t f = Time::frameCount();
        if (f < 200) return;
        const int phase = static_cast<int>(f % 240);
        const float turn = static_cast<float>(f) * 0.02f;
        if (phase == 0) Input::InjectPointerDown(Vector2(270.0f, 480.0f));
        if (phase > 0 && phase < 200) {
            Input::InjectPointerMove(
                Vector2(270.0f + 100.0f * std::cos(turn), 480.0f + 100.0f * std::sin(turn)));
        }
        if (phase == 200) Input::InjectPointerUp();
    };
    const std::string dragLines = Record(person, hand);
    ASSERT_GE(TextLines(dragLines).size(), 2u) << "the timer decided the round: " << dragLines;
    EXPECT_EQ(PlayBack(file), dragLines) << err.str();
    EXPECT_FALSE(PlayerDataTouched()) << "a replay opens no save of the player's";
}

TEST_F(ReplayRun, ARecordingCutAtALineBoundaryReplaysUpToThere) {
    const Options bot = Bot(2, 3);
    Record(bot);
    const std::vector<std::string> lines = TextLines(Read(file));
    const size_t start = std::find(lines.begin(), lines.end(), "start") - lines.begin();
    ASSERT_LT(start + 3, lines.size());

    // Every cut reads: after the header, up to its last line's frame; inside it, refused.
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += lines[i] + "\n";
        hideout::Replay replay;
        std::string error;
        const bool ok = hideout::Replay::Parse(text, "cut", replay, error);
        SCOPED_TRACE(lines[i]);
        if (i < start) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error.rfind("cut:" + std::to_string(i + 2) + ": ", 0), 0u) << error;
            continue;
        }
        ASSERT_TRUE(ok) << error;
        const bool end = lines[i].rfind("end ", 0) == 0;
        EXPECT_EQ(replay.entries.size(), i - start - (end ? 1 : 0));
        EXPECT_EQ(replay.frames, i == start ? 0 : std::stoll(end ? lines[i].substr(4) : lines[i]));
        EXPECT_EQ(replay.ended, end);
    }

    // Played, a cut ends where the game stood at that frame: as a live run stopped there.
    for (const size_t cut : {start + 1, (start + lines.size()) / 2, lines.size() - 2}) {
        SCOPED_TRACE(lines[cut]);
        std::string part;
        for (size_t i = 0; i <= cut; ++i) part += lines[i] + "\n";
        const std::filesystem::path cutFile = dir / "cut.txt";
        std::ofstream(cutFile) << part;
        const std::string replayed = PlayBack(cutFile);
        EXPECT_EQ(code, 0) << err.str();
        Options live = bot;
        live.frames = std::stoll(lines[cut]);
        live.headless = true;
        live.json = true;
        live.dataDir = dir / "save";
        std::ostringstream out, liveErr;
        RunGame(live, out, liveErr);
        EXPECT_EQ(TextLines(replayed).back(), TextLines(out.str()).back());
    }
}

TEST_F(ReplayRun, AFaultyRecordingIsRefusedWithItsFileAndLineAndNothingIsTouched) {
    const Options bot = Bot(1, 2);
    Record(bot);
    const std::vector<std::string> lines = TextLines(Read(file));
    const size_t first = std::find(lines.begin(), lines.end(), "start") - lines.begin() + 1;
    ASSERT_LT(first + 1, lines.size());
    struct Case {
        const char* what;
        size_t line;  // 0-based line to replace
        std::string with;
        std::string expected;
    };
    const std::string n = std::to_string(first + 1);
    const Case cases[] = {
        {"another version", 1, "version 0.0.1", ":2: recorded by version '0.0.1', this is "},
        {"an older format", 0, "hideout-replay 1", ":1: replay format 1 is not this game's"},
        {"an unknown player", 5, "player robot", ":6: player takes bot or person"},
        {"a bad line", first, "12 down injected 3", ":" + n + ": down needs a position"},
        {"an unknown event", first, "12 jump", ":" + n + ": unknown event 'jump'"},
        {"frames going back", first + 1, "1 focus-lost",
         ":" + std::to_string(first + 2) + ": frames go forward"},
        {"a cut line after the end", lines.size(), "end",
         ":" + std::to_string(lines.size() + 1) + ": nothing may follow the end line"},
        {"a cut line in the header", 8, "saved Tok",
         ":9: the line is cut short (no end of line) inside the header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> broken = lines;
        if (c.line < broken.size()) broken[c.line] = c.with;
        std::string text;
        for (const std::string& line : broken) text += line + "\n";
        if (c.line >= broken.size()) text += c.with;  // no end of line
        if (c.with == "saved Tok") text = text.substr(0, text.find("saved Tok") + 9);
        const std::filesystem::path bad = dir / "bad.txt";
        std::ofstream(bad, std::ios::binary) << text;
        EXPECT_EQ(PlayBack(bad), "");
        EXPECT_EQ(code, 1);
        const std::string said = err.str();
        EXPECT_EQ(said.rfind("hideout: " + bad.native() + c.expected, 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(Read(bad), text) << "the file is left as it was";
    }
    EXPECT_FALSE(PlayerDataTouched());
}

// Regression: the store takes the lowest 32-bit balance, but its recording was refused
// ("saved takes a key and a whole number"), and a balance past the most the game keeps was
// recorded and played as it stood.
TEST_F(ReplayRun, EveryBalanceTheStoreHoldsIsRecordedAsPlayedAndReplays) {
    for (const int32_t balance : {-2147483647 - 1, 2147483647}) {
        SCOPED_TRACE(balance);
        {
            std::string error;
            auto save = PrefsStore::Open(dir / "save", error);
            ASSERT_TRUE(save) << error;
            save->SetInt("Token", balance);
        }
        const std::string lines = Record(Bot(1, 5));
        const int32_t played = std::min(balance, stored::kMaxCount);
        EXPECT_NE(Read(file).find("\nsaved Token " + std::to_string(played) + "\n"),
                  std::string::npos);
        EXPECT_EQ(PlayBack(file), lines) << err.str();
        EXPECT_EQ(code, 0);
    }
}

// The install's id is the player's, not the run's: a recording passed on names no install, and
// plays the same without it.
TEST_F(ReplayRun, ARecordingCarriesNoInstallIdAndPlaysTheSameWithoutIt) {
    {
        std::string error;
        auto save = PrefsStore::Open(dir / "save", error);
        ASSERT_TRUE(save) << error;
        save->SetInt(LocalAnalytics::kInstanceIdHighKey, 0x12345678);
        save->SetInt(LocalAnalytics::kInstanceIdLowKey, 0x0badcafe);
        save->SetInt("Token", 77);
    }
    const std::string lines = Record(Bot(2, 3));
    const std::string recording = Read(file);
    EXPECT_EQ(recording.find("Analytics_Instance"), std::string::npos) << recording;
    EXPECT_NE(recording.find("\nsaved Token 77\n"), std::string::npos) << recording;
    EXPECT_EQ(PlayBack(file), lines) << err.str();
    EXPECT_EQ(code, 0);
}

TEST(ReplaySaved, TakesEveryStoredValueAndNoCountPastItsMost) {
    struct Case {
        std::string value;
        bool taken;
        std::string says;
    };
    const Case cases[] = {
        {"-2147483648", true, ""},
        {"999999999", true, ""},
        {"1000000000", false,
         "saved 'Token' is 1000000000, past the most the game keeps (999999999)"},
        {"2147483648", false, "saved takes a key and a whole number of 32 bits"},
        {"-2147483649", false, "saved takes a key and a whole number of 32 bits"},
        {"07", false, "saved takes a key and a whole number of 32 bits"},
        {"+7", false, "saved takes a key and a whole number of 32 bits"},
        {"-0", false, "saved takes a key and a whole number of 32 bits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text = std::string(hideout::Replay::kMagic) + "\nversion " +
                                 AppSettings::kVersion +
                                 "\nseed 1\nlevel 1\nrole -\nplayer bot\nads grant\n"
                                 "screen 540 960\nsaved Token " +
                                 c.value + "\nstart\nend 10\n";
        hideout::Replay replay;
        std::string error;
        EXPECT_EQ(hideout::Replay::Parse(text, "r", replay, error), c.taken) << error;
        if (c.taken) {
            ASSERT_EQ(replay.start.saved.size(), 1u);
            EXPECT_EQ(std::to_string(replay.start.saved[0].second), c.value);
        } else {
            EXPECT_EQ(error, "r:9: " + c.says);
        }
    }
}

// --shop opens the shop by a call, not by input: the replay opened none and ended on the start
// panel where the run ended in the shop. The header says so now.
TEST_F(ReplayRun, ARunThatOpenedTheShopReplaysWithItOpen) {
    Options shop;
    shop.shop = true;
    shop.seed = 2;
    shop.frames = 300;
    const std::string lines = Record(shop);
    ASSERT_NE(lines.find("\"panel\":\"SkinsPanel\""), std::string::npos) << lines;
    EXPECT_EQ(PlayBack(file), lines) << err.str();
    EXPECT_EQ(code, 0);
}

// A replay runs no longer and reads no more than the command line lets a run: --frames goes
// to 1e9, and the file to Replay::kMaxBytes. Played in a child with a deadline: "end
// 9223372036854775807" ran for ever, and the zero device fed the reader until memory ran out.
TEST_F(ReplayRun, AReplayPastTheCommandLinesLimitsIsRefusedWithOneLine) {
    Record(Bot(1, 2));
    const std::string recorded = Read(file);
    const std::vector<std::string> lines = TextLines(recorded);
    const size_t first = std::find(lines.begin(), lines.end(), "start") - lines.begin() + 1;
    const std::string header = recorded.substr(0, recorded.find("\nstart\n") + 7);
    const std::string endAt = ":" + std::to_string(lines.size()) + ": ";
    struct Case {
        const char* what;
        std::string text;  // empty: play `path` itself
        std::filesystem::path path;
        std::string expected;
    };
    const std::filesystem::path bad = dir / "bad.txt";
    std::string endless = recorded;
    endless.replace(endless.rfind("end "), std::string::npos, "end 9223372036854775807\n");
    std::string tooLong = recorded;
    tooLong.replace(tooLong.rfind("end "), std::string::npos, "end 1000000001\n");
    std::string lateEvent = header + "1000000001 focus-lost\n";
    std::string longLine = header;
    longLine.insert(longLine.find("start\n"), "saved " + std::string(4090, 'K') + " 1\n");
    std::string huge = header;
    while (huge.size() <= Replay::kMaxBytes) huge += "1 focus-lost\n";
    const Case cases[] = {
        {"an end no run reaches", endless, bad,
         endAt + "end takes the run's frame count, at least the last event's frame and at most "
                 "1000000000"},
        {"an end past --frames", tooLong, bad, endAt + "end takes the run's frame count"},
        {"an event past --frames", lateEvent, bad,
         ":" + std::to_string(first + 1) +
             ": a line begins with its frame, a whole number from 1 to 1000000000, not "
             "'1000000001'"},
        {"a line past the limit", longLine, bad,
         ":" + std::to_string(first) + ": a line longer than 4096 bytes"},
        {"a file past the limit", huge, bad, ": too large for a replay: more than 67108864 bytes"},
        {"the zero device", "", "/dev/zero", ": cannot read: not a regular file (a character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.text.empty()) std::ofstream(c.path, std::ios::binary) << c.text;
        const test::ChildRun run = test::RunInChild([&](std::ostream& out, std::ostream& e) {
            Options options;
            options.headless = true;
            options.json = true;
            options.replay = c.path;
            return RunGame(options, out, e);
        });
        if (!run.finished) {
            ADD_FAILURE() << "still playing, or died";
            continue;
        }
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("hideout: " + c.path.native() + c.expected, 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// A recording the replay would refuse as too large is never written: the recorder stops short
// of Replay::kMaxBytes, says so, and the file replays up to there.
TEST_F(ReplayRun, TheRecorderStopsBeforeTheFileIsTooLargeToReplay) {
    ReplayStart start;
    start.version = AppSettings::kVersion;
    std::string error;
    std::unique_ptr<ReplayRecorder> recorder = ReplayRecorder::Create(file, start, error);
    ASSERT_TRUE(recorder) << error;
    detail::InputSystem::Event move;
    move.kind = detail::InputSystem::Event::Kind::PointerMove;
    move.source = detail::InputSystem::Source::Injected;
    move.value = Vector2(123.25f, 456.75f);
    // A frame of a thousand moves at a time, to past the limit with room to spare.
    int64_t frame = 0;
    while (recorder->error().empty() &&
           std::filesystem::file_size(file) < Replay::kMaxBytes + (8 << 20)) {
        ++frame;
        for (int i = 0; i < 1000; ++i) recorder->Input(frame, move);
        recorder->Flush();
    }
    recorder->End(frame);
    EXPECT_EQ(recorder->error(), "the recording " + Quote(file.native()) +
                                     " reached 64 MiB, the most a replay holds; the rest of the "
                                     "run is not recorded");
    recorder.reset();
    EXPECT_LE(std::filesystem::file_size(file), Replay::kMaxBytes);
    Replay replay;
    ASSERT_TRUE(Replay::Read(file, replay, error)) << error;
    EXPECT_EQ(replay.frames, frame - 1) << "every frame but the one that did not fit";
    EXPECT_EQ(replay.entries.size(), static_cast<size_t>(1000 * (frame - 1)));
}

// An edited store can hold a key longer than a replay line may be: recording it would only
// make a file the replay refuses, so the recording is refused at once.
TEST_F(ReplayRun, ASavedKeyTooLongForAReplayLineIsRefusedBeforeRecording) {
    ReplayStart start;
    start.version = AppSettings::kVersion;
    start.saved.emplace_back(std::string(Replay::kMaxLineBytes, 'K'), 1);
    std::string error;
    EXPECT_EQ(ReplayRecorder::Create(file, start, error), nullptr);
    EXPECT_EQ(error, "cannot write the recording " + Quote(file.native()) + ": a line of " +
                         std::to_string(Replay::kMaxLineBytes + 8) +
                         " bytes, more than a replay line may hold (4096)");
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written";
}

// A full disk stops a write half-way, so a recording can end in a cut line. The replay plays
// the whole lines before it, as it says in its one line, and ends as a cut at that line does.
TEST_F(ReplayRun, ARecordingEndingInACutLinePlaysItsWholeLinesAndSaysSo) {
    Record(Bot(2, 3));
    const std::string recorded = Read(file);
    const std::vector<std::string> lines = TextLines(recorded);
    const size_t start = std::find(lines.begin(), lines.end(), "start") - lines.begin();
    const size_t cut = (start + lines.size()) / 2;
    std::string whole;
    for (size_t i = 0; i < cut; ++i) whole += lines[i] + "\n";
    const std::filesystem::path wholeFile = dir / "whole.txt";
    const std::filesystem::path cutFile = dir / "cut.txt";
    std::ofstream(wholeFile, std::ios::binary) << whole;
    std::ofstream(cutFile, std::ios::binary) << whole + lines[cut].substr(0, 5);
    const std::string expected = PlayBack(wholeFile);
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_EQ(PlayBack(cutFile), expected);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(err.str(), "hideout: " + cutFile.native() + ":" + std::to_string(cut + 1) +
                             ": the last line is cut short (no end of line); playing the "
                             "recording up to the line before, frame " +
                             lines[cut - 1].substr(0, lines[cut - 1].find(' ')) + "\n");
}

// The recorder says at once that a write failed, not at exit, and leaves whole frames only.
TEST(ReplayOnAFullDisk, TheRecorderSaysSoAtOnceAndItsFileStillReplays) {
    test::FullDisk disk;
    if (!disk.skip().empty()) GTEST_SKIP() << disk.skip();
    std::filesystem::create_directories(disk.Data());
    const std::filesystem::path recording = disk.Data() / "run.txt";
    Options options;
    options.role = "seek";
    options.seed = 4;
    options.frames = 1500;
    options.headless = true;
    options.json = true;
    // The save elsewhere: only the recording runs out of room.
    const test::TempDir save("hideout-replay-save");
    options.dataDir = save.Path();
    options.record = recording;
    std::ostringstream out, err;
    // A finger that never stops: a line every frame, so the file soon needs a block more.
    constexpr int64_t kFull = 300;
    int64_t saidAt = -1;
    RunHooks hooks;
    hooks.everyFrame = [&] {
        const int64_t f = Time::frameCount();
        if (f == 200) Input::InjectPointerDown(Vector2(270.0f, 480.0f));
        if (f > 200)
            Input::InjectPointerMove(Vector2(270.0f + static_cast<float>(f % 100), 400.0f));
        if (f == kFull) disk.Fill();
        if (saidAt < 0 && !err.str().empty()) saidAt = f;
    };
    EXPECT_EQ(RunGame(options, out, err, hooks), 1) << out.str() << err.str();
    disk.Free();
    const std::string said = err.str();
    EXPECT_EQ(said.rfind("hideout: cannot write the recording '" + recording.native() +
                             "': No space left on device; it replays up to the frame before",
                         0),
              0u)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_GT(saidAt, kFull);
    EXPECT_LT(saidAt, *options.frames) << "said while the run went on, not at its exit";

    const std::string text = Read(recording);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "no cut line is left";
    Options replay;
    replay.headless = true;
    replay.json = true;
    replay.replay = recording;
    std::ostringstream replayOut, replayErr;
    EXPECT_EQ(RunGame(replay, replayOut, replayErr), 0) << replayErr.str();
    EXPECT_EQ(replayErr.str(), "");
}

}  // namespace
}  // namespace hideout
