// The sound driver in MAME: a test song's register writes reach the YM2612 and the PSG in order
// and within a frame of their time over a minute (loops included) on NTSC and PAL consoles, the
// main program runs on meanwhile, and an effect takes a channel and gives it back as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../vgm_writer.h"
#include "harness/program_run.h"
#include "music/sound_log.h"

namespace tarnwick::emulator {
namespace {

using testing_support::VgmWriter;

constexpr double kSampleRate = 44100.0;

// One write of the test song, after a wait in samples.
struct SongStep {
    std::uint32_t wait;
    SoundPort port;
    std::uint8_t reg;
    std::uint8_t value;
};

void Add(VgmWriter& vgm, const SongStep& step) {
    vgm.Wait(step.wait);
    if (step.port == SoundPort::Psg) vgm.Psg(step.value);
    else vgm.Fm(step.port == SoundPort::Fm1 ? 1 : 0, step.reg, step.value);
}

const std::vector<SongStep> kIntro = {
    {0, SoundPort::Fm0, 0x22, 0x00},    {0, SoundPort::Fm0, 0x27, 0x00}, {0, SoundPort::Psg, 0, 0x9F},
    {1000, SoundPort::Fm1, 0xB4, 0xC0}, {735, SoundPort::Psg, 0, 0x85},  {0, SoundPort::Psg, 0, 0x12},
    {3000, SoundPort::Fm0, 0x28, 0x00},
};
constexpr std::uint32_t kLoopEndWait = 40000;  // after the loop's last write, before the end

// The loop: eight bars of four writes after waits of every size (one sample, just under and
// over a frame, longer than a wait command holds).
std::vector<SongStep> LoopSteps() {
    const std::uint32_t waits[] = {5000, 1, 734, 736, 12345, 70000, 2, 30000};
    std::vector<SongStep> steps;
    for (std::uint8_t k = 0; k < 8; ++k) {
        steps.push_back({waits[k], SoundPort::Fm0, 0xA4, static_cast<std::uint8_t>(0x20 + k)});
        steps.push_back({0, SoundPort::Fm0, 0xA0, static_cast<std::uint8_t>(0x10 * k)});
        steps.push_back({1, SoundPort::Fm1, 0xA5, static_cast<std::uint8_t>(0x18 + k)});
        steps.push_back({0, SoundPort::Psg, 0, static_cast<std::uint8_t>(0x90 | k)});
    }
    return steps;
}

std::vector<std::uint8_t> TestSong() {
    VgmWriter vgm;
    for (const SongStep& step : kIntro) Add(vgm, step);
    vgm.LoopHere();
    for (const SongStep& step : LoopSteps()) Add(vgm, step);
    vgm.Wait(kLoopEndWait);
    return vgm.Bytes();
}

// The song's writes with their times in seconds, loops unrolled, up to `seconds`.
std::vector<SoundWrite> ExpectedWrites(double seconds) {
    std::vector<SoundWrite> writes;
    std::uint64_t samples = 0;
    auto play = [&](const SongStep& step) {
        samples += step.wait;
        writes.push_back({step.port, step.port == SoundPort::Psg ? std::uint8_t{0} : step.reg, step.value,
                          static_cast<double>(samples) / kSampleRate});
    };
    for (const SongStep& step : kIntro) play(step);
    while (static_cast<double>(samples) / kSampleRate < seconds) {
        for (const SongStep& step : LoopSteps()) play(step);
        samples += kLoopEndWait;
    }
    return writes;
}

// MUSICPLAY silences the song's channels first: six FM keys off, four PSG volumes off.
std::vector<SoundWrite> StartSilence() {
    std::vector<SoundWrite> writes;
    for (std::uint8_t key : {0, 1, 2, 4, 5, 6}) writes.push_back({SoundPort::Fm0, 0x28, key, 0});
    for (std::uint8_t mute : {0x9F, 0xBF, 0xDF, 0xFF}) writes.push_back({SoundPort::Psg, 0, mute, 0});
    return writes;
}

const char* kCountingProgram =
    "\tPOKE &hFFF010, 1\r\n"
    "\tMUSICPLAY song\r\n"
    "loop:\r\n"
    "\tcount& = count& + 1\r\n"
    "\tPOKELONG &hFFF000, count&\r\n"
    "\tGOTO loop\r\n"
    "song:\r\n"
    "\tDATAMUSIC song.vgm\r\n";

void ExpectSongInTime(const SoundRun& run, double framesPerSecond, double seconds) {
    ASSERT_EQ(run.problem, "");
    const std::vector<SoundWrite> silence = StartSilence();
    ASSERT_GT(run.writes.size(), silence.size());
    for (std::size_t i = 0; i < silence.size(); ++i) EXPECT_EQ(run.writes[i], silence[i]) << i;
    const std::vector<SoundWrite> played(run.writes.begin() + static_cast<std::ptrdiff_t>(silence.size()),
                                         run.writes.end());
    const std::vector<SoundWrite> expected = ExpectedWrites(seconds + 5);
    const double frame = 1.0 / framesPerSecond;
    std::size_t due = 0;  // writes whose time fell a frame before the run's end
    for (const SoundWrite& write : expected) due += write.seconds < seconds - 2 * frame;
    ASSERT_GE(played.size(), due) << "the song stopped early";
    // How late each write is after MUSICPLAY: never early, and all within one frame of each other
    // (the song's clock is the first frame after MUSICPLAY, which may come at once if it was
    // already due while MUSICPLAY held the interrupts).
    double earliest = 1e9, latest = -1e9;
    for (std::size_t i = 0; i < played.size(); ++i) {
        ASSERT_LT(i, expected.size());
        ASSERT_EQ(played[i], expected[i]) << "write " << i << ": " << Describe(played[i]) << ", expected "
                                          << Describe(expected[i]);
        const double late = (played[i].seconds - run.markerSeconds) - expected[i].seconds;
        ASSERT_GT(late, 0.0) << "write " << i << " early: " << Describe(played[i]);
        earliest = std::min(earliest, late);
        latest = std::max(latest, late);
    }
    EXPECT_LT(latest - earliest, frame + 0.001) << "writes from " << earliest << " to " << latest << " s late";
    EXPECT_LT(earliest, frame + 0.001) << "the song started late";
}

class Music : public MameTest {};

TEST_F(Music, SongWritesArriveInOrderWithinAFrameOverAMinuteOnNtsc) {
    constexpr int kFrames = 3720;  // 62 seconds
    const SoundRun run = RunSoundProgram(kCountingProgram, {{"song.vgm", TestSong()}}, kFrames, "genesis");
    const double seconds = kFrames / 59.9227 - (run.writes.empty() ? 0 : run.writes.front().seconds);
    ExpectSongInTime(run, 59.9227, seconds - 0.2);
    // The program's own loop runs on while the song plays: its counter grows every second.
    ASSERT_GE(run.counters.size(), 60u);
    for (std::size_t i = 1; i < run.counters.size(); ++i) EXPECT_GT(run.counters[i], run.counters[i - 1] + 10000) << i;
}

TEST_F(Music, SongKeepsItsTempoOnAPalConsole) {
    constexpr int kFrames = 3100;  // 62 seconds
    const SoundRun run = RunSoundProgram(kCountingProgram, {{"song.vgm", TestSong()}}, kFrames, "megadriv");
    const double seconds = kFrames / 49.7015 - (run.writes.empty() ? 0 : run.writes.front().seconds);
    ExpectSongInTime(run, 49.7015, seconds - 0.2);
}

// The effect test: the song plays channel 0 ($A0) and channel 4 ($A5/$A1, keyed on) together,
// the effect, written for channel 0, runs on channel 4.
std::vector<std::uint8_t> TwoChannelSong() {
    VgmWriter vgm;
    vgm.Fm(1, 0xB5, 0xC0).Fm(1, 0x41, 0x22).LoopHere();
    for (std::uint8_t k = 0; k < 40; ++k) {
        vgm.Fm(0, 0xA0, k).Fm(1, 0xA5, 0x22).Fm(1, 0xA1, k).Fm(0, 0x28, 0xF5).Wait(6000);
    }
    return vgm.Bytes();
}

std::vector<std::uint8_t> Effect() {
    VgmWriter vgm;
    vgm.Fm(0, 0xB0, 0x32).Fm(0, 0x30, 0x71).Fm(0, 0xA4, 0x1A).Fm(0, 0xA0, 0x80).Fm(0, 0x28, 0xF0);
    vgm.Wait(5880).Fm(0, 0xA0, 0x40).Wait(5880).Fm(0, 0x28, 0x00);
    return vgm.Bytes();
}

const char* kEffectProgram =
    "\tMUSICPLAY song\r\n"
    "\tSLEEP 40\r\n"
    "\tPOKE &hFFF010, 1\r\n"
    "\tSFXPLAY zap, 4\r\n"
    "loop:\r\n"
    "\tGOTO loop\r\n"
    "song:\r\n"
    "\tDATAMUSIC song.vgm\r\n"
    "zap:\r\n"
    "\tDATAMUSIC zap.vgm\r\n";

bool OnChannel4(const SoundWrite& write) {
    return write.port == SoundPort::Fm1 && write.reg >= 0x30 && (write.reg & 3) == 1;
}

TEST_F(Music, AnEffectTakesItsChannelAndGivesItBack) {
    const SoundRun run = RunSoundProgram(kEffectProgram, {{"song.vgm", TwoChannelSong()}, {"zap.vgm", Effect()}}, 90);
    ASSERT_EQ(run.problem, "");
    // The song's channel 0 steps ($A0) may fall into any frame: they are looked at apart.
    std::vector<SoundWrite> w;
    std::vector<std::uint8_t> stepBefore;  // the song's last channel 0 step before each write of w
    std::uint8_t step = 0;
    for (const SoundWrite& write : run.writes) {
        if (write.port == SoundPort::Fm0 && write.reg == 0xA0) {
            step = write.value;
            continue;
        }
        w.push_back(write);
        stepBefore.push_back(step);
    }
    // Taken: keyed off, then the effect's writes moved to channel 4 (port 1, channel 1).
    const std::vector<SoundWrite> start = {{SoundPort::Fm0, 0x28, 0x05}, {SoundPort::Fm1, 0xB1, 0x32},
                                           {SoundPort::Fm1, 0x31, 0x71}, {SoundPort::Fm1, 0xA5, 0x1A},
                                           {SoundPort::Fm1, 0xA1, 0x80}, {SoundPort::Fm0, 0x28, 0xF5}};
    ASSERT_GE(w.size(), start.size());
    for (std::size_t i = 0; i < start.size(); ++i) EXPECT_EQ(w[i], start[i]) << Describe(w[i]);
    // While it plays, the song's channel 0 goes on and its channel 4 writes stay away.
    std::size_t i = start.size();
    std::vector<SoundWrite> effectWrites;
    for (; i < w.size() && !(w[i] == SoundWrite{SoundPort::Fm0, 0x28, 0x05}); ++i)
        if (OnChannel4(w[i])) effectWrites.push_back(w[i]);
    ASSERT_EQ(effectWrites.size(), 1u);
    EXPECT_EQ(effectWrites[0], (SoundWrite{SoundPort::Fm1, 0xA1, 0x40}));
    ASSERT_LT(i, w.size());
    EXPECT_NE(stepBefore[i], stepBefore[1]) << "the song's channel 0 stood still meanwhile";
    const std::uint8_t lastSongStep = stepBefore[i];
    // The effect's key off (as written, on channel 4), then the channel given back: keyed off,
    // its operators, frequency, algorithm and speakers from the song, keyed as the song left it.
    ASSERT_LT(i + 2, w.size());
    EXPECT_EQ(w[i + 1], (SoundWrite{SoundPort::Fm0, 0x28, 0x05}));
    std::vector<SoundWrite> restore;
    for (std::uint8_t reg = 0x31; reg < 0xA0; reg += 4)
        restore.push_back({SoundPort::Fm1, reg, static_cast<std::uint8_t>(reg == 0x41 ? 0x22 : 0)});
    restore.push_back({SoundPort::Fm1, 0xA5, 0x22});
    restore.push_back({SoundPort::Fm1, 0xA1, lastSongStep});
    restore.push_back({SoundPort::Fm1, 0xB1, 0x00});
    restore.push_back({SoundPort::Fm1, 0xB5, 0xC0});
    restore.push_back({SoundPort::Fm0, 0x28, 0xF5});
    ASSERT_GE(w.size(), i + 2 + restore.size());
    for (std::size_t k = 0; k < restore.size(); ++k)
        EXPECT_EQ(w[i + 2 + k], restore[k]) << k << ": " << Describe(w[i + 2 + k]);
    // Afterwards the song's channel 4 writes reach the chip again.
    bool songBack = false;
    for (std::size_t k = i + 2 + restore.size(); k < w.size(); ++k) songBack |= w[k].port == SoundPort::Fm1 && w[k].reg == 0xA1;
    EXPECT_TRUE(songBack);
}

}  // namespace
}  // namespace tarnwick::emulator
