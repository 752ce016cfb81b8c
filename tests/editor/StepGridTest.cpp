#include "EditorFixtures.h"
#include "MouseEvents.h"
#include "Palette.h"
#include "StepGrid.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#if JUCE_WINDOWS
#include <pthread.h>
#include <windows.h>
#else
#include <pthread.h>
#include <time.h>
#endif

namespace nvx::test
{
namespace
{

// The processor time a thread has had, in seconds, or -1 when it cannot be read: time it really
// ran, however busy the machine is.
double cpuSecondsOf (std::thread& thread)
{
   #if JUCE_WINDOWS
    FILETIME created, exited, kernel, user;
    if (! GetThreadTimes ((HANDLE) pthread_gethandle (thread.native_handle()), &created, &exited, &kernel, &user))
        return -1.0;
    const auto ticks = [] (FILETIME t) { return ((juce::uint64) t.dwHighDateTime << 32) | t.dwLowDateTime; };
    return (double) (ticks (kernel) + ticks (user)) * 1.0e-7;
   #else
    clockid_t clock;
    timespec t {};
    if (pthread_getcpuclockid (thread.native_handle(), &clock) != 0 || clock_gettime (clock, &t) != 0)
        return -1.0;
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
   #endif
}

// The ADVANCED page's grid is 1300 x 144: columns 81.25 wide (77.25 drawn), a note area 92
// high centred on y 46 with 40 points for 24 semitones, the velocity strip at 96..108 and the
// mode strip at 112..138.
class StepGridOnThePattern : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetPattern();
        processor.setParameterById ("seqlen", 64.0f);
        grid.setBounds (0, 0, 1300, 144);
    }

    void TearDown() override
    {
        resetPattern();
        processor.setParameterById ("seqlen", 16.0f);
    }

    void resetPattern()
    {
        const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
        processor.steps.fill (SeqStep {});
    }

    SeqStep& step (int index) { return processor.steps[(size_t) index]; }

    void press (juce::Point<float> at, int clicks = 1)
    {
        grid.mouseDown (mouseEvent (grid, at, at, leftButton, clicks));
    }

    void pressAndDrag (juce::Point<float> down, juce::Point<float> by)
    {
        grid.mouseDown (mouseEvent (grid, down, down, leftButton));
        grid.mouseDrag (mouseEvent (grid, down + by * 0.5f, down, leftButton));
        grid.mouseDrag (mouseEvent (grid, down + by, down, leftButton));
    }

    // Centre of column i of the grid (x) at a height y.
    juce::Point<float> at (int column, float y) const
    {
        const float cw = (float) grid.getWidth() / 16.0f;
        return { (float) column * cw + cw / 2.0f, y };
    }

    juce::Image draw() { return renderAtScale (grid, 1.0f, juce::Colour (palette::backdrop)); }

    NuvaroProcessor& processor = sharedProcessor();
    StepGrid grid { processor };
};

TEST_F (StepGridOnThePattern, MarkersStandAtTheirPitch)
{
    step (0).semis = 12;
    step (1).semis = -24;
    step (2).semis = 24;
    const auto image = draw();
    const auto mint = juce::Colour (palette::phosphorMint);
    struct Case { const char* what; int column; float y; };
    const Case cases[] = { { "+12 at y 26", 0, 26.0f }, { "-24 at y 86", 1, 86.0f }, { "+24 at y 6", 2, 6.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto p = at (c.column, c.y);
        EXPECT_LT (colourDistance (image.getPixelAt ((int) p.x, (int) p.y), mint), 10);
        // Beyond the marker, on the far side from the centre line, the column is dark.
        const float beyond = c.y < 46.0f ? c.y - 4.0f : c.y + 4.0f;
        EXPECT_GT (colourDistance (image.getPixelAt ((int) p.x, (int) beyond), mint), 60);
    }
    // A rest has no marker at all; a tie joins its marker to the previous column in amber.
    {
        const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
        step (0).rest = true;
        step (4).tie = true;
        step (4).semis = 0;
    }
    const auto again = draw();
    EXPECT_GT (colourDistance (again.getPixelAt ((int) at (0, 26).x, 26), mint), 60);
    EXPECT_LT (colourDistance (again.getPixelAt ((int) (4 * 81.25f), 46), juce::Colour (palette::sourceEnvelope)), 10);
}

TEST_F (StepGridOnThePattern, PressesInEachZone)
{
    // The note area clears a rest, a double-click there also centres the pitch.
    step (3) = { 7, 0.85f, 0.6f, true, false };
    press (at (3, 40.0f));
    EXPECT_FALSE (step (3).rest);
    EXPECT_EQ (step (3).semis, 7);
    step (3).rest = true;
    press (at (3, 40.0f), 2);
    EXPECT_FALSE (step (3).rest);
    EXPECT_EQ (step (3).semis, 0);

    // The mode strip cycles normal, tie, rest, normal; rest with tie becomes rest only.
    const char* const modes[] = { "tie", "rest", "normal", "tie" };
    for (const auto* expected : modes)
    {
        press (at (5, 120.0f));
        const auto& s = step (5);
        EXPECT_STREQ (s.rest ? "rest" : s.tie ? "tie" : "normal", expected);
    }
    step (6).rest = step (6).tie = true;
    press (at (6, 120.0f));
    EXPECT_TRUE (step (6).rest);
    EXPECT_FALSE (step (6).tie);

    // A press between the strips still counts as the velocity strip up to 34 points above the
    // bottom, and as the mode strip below that.
    step (7).vel = 0.5f;
    press ({ 7 * 81.25f + 40.625f, 109.0f });
    EXPECT_NEAR (step (7).vel, 0.5f, 1.0e-4f);
    EXPECT_FALSE (step (7).tie);
    press ({ 7 * 81.25f + 40.625f, 110.5f });
    EXPECT_TRUE (step (7).tie);
}

TEST_F (StepGridOnThePattern, VelocityFollowsThePositionInTheColumn)
{
    grid.setBounds (0, 0, 640, 144);        // columns 40 wide
    struct Case { const char* what; float x; float expected; };
    const Case cases[] = {
        { "10 points into the column", 40.0f + 10.0f, 0.25f },
        { "left edge: the minimum", 40.0f, 0.05f },
        { "right edge", 79.9f, 0.9975f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        step (1).vel = 0.85f;
        press ({ c.x, 100.0f });
        EXPECT_NEAR (step (1).vel, c.expected, 1.0e-4f);
    }
    // A drag starts from the velocity before the press: 0.85 + 8 / 40, at most 1.
    step (1).vel = 0.85f;
    pressAndDrag ({ 50.0f, 100.0f }, { 8.0f, 0.0f });
    EXPECT_FLOAT_EQ (step (1).vel, 1.0f);
    step (1).vel = 0.85f;
    pressAndDrag ({ 50.0f, 100.0f }, { -8.0f, 0.0f });
    EXPECT_NEAR (step (1).vel, 0.65f, 1.0e-4f);
    pressAndDrag ({ 50.0f, 100.0f }, { -400.0f, 0.0f });
    EXPECT_FLOAT_EQ (step (1).vel, 0.05f);
}

TEST_F (StepGridOnThePattern, DraggingTheNoteMovesItsPitchFromThePress)
{
    const float pointsPerSemitone = (144.0f - 64.0f) / 48.0f;
    struct Case { const char* what; int start; float dy; int expected; };
    const Case cases[] = {
        { "5 points up: 3 semitones", 0, -5.0f, 3 },
        { "5 semitones up", 2, -5.0f * pointsPerSemitone, 7 },
        { "10 semitones down", 2, 10.0f * pointsPerSemitone, -8 },
        { "far up stops at +24", 20, -300.0f, 24 },
        { "far down stops at -24", -20, 300.0f, -24 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        step (9).semis = c.start;
        pressAndDrag (at (9, 46.0f), { 0.0f, c.dy });
        EXPECT_EQ (step (9).semis, c.expected);
    }
    // The drag belongs to the pressed column even when the pointer wanders off it, and the
    // mode strip ignores drags.
    step (9).semis = 0;
    pressAndDrag (at (9, 46.0f), { 300.0f, -5.0f });
    EXPECT_EQ (step (9).semis, 3);
    EXPECT_EQ (step (12).semis, 0);
    pressAndDrag (at (10, 120.0f), { 0.0f, -50.0f });
    EXPECT_EQ (step (10).semis, 0);
    EXPECT_TRUE (step (10).tie);
}

TEST_F (StepGridOnThePattern, PagesShowTheirSixteenSteps)
{
    step (32).semis = 12;       // first step of page 2
    grid.page = 2;
    press (at (1, 120.0f));
    EXPECT_TRUE (step (33).tie);
    EXPECT_FALSE (step (1).tie);

    const auto image = draw();
    EXPECT_LT (colourDistance (image.getPixelAt ((int) at (0, 0).x, 26), juce::Colour (palette::phosphorMint)), 10);
    // The texts of a step: pitch and mode strip.
    struct Case { SeqStep step; int index; const char* semitones; const char* mode; };
    const Case cases[] = {
        { { 0, 0.85f, 0.6f, false, false }, 32, "0", "33" },
        { { -5, 0.85f, 0.6f, false, false }, 47, "-5", "48" },
        { { 7, 0.85f, 0.6f, false, true }, 3, "+7", "TIE" },
        { { 7, 0.85f, 0.6f, true, false }, 63, "--", "REST" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (stepSemitoneText (c.step), c.semitones);
        EXPECT_EQ (stepModeText (c.step, c.index), c.mode);
    }
}

TEST_F (StepGridOnThePattern, StepsPastTheLengthAreDim)
{
    processor.setParameterById ("seqlen", 12.0f);
    const auto mint = juce::Colour (palette::phosphorMint);
    const auto dim = juce::Colour (palette::dimScreenGreen);
    // The marker of each step at the centre line (pitch 0), and the velocity bar.
    const auto image = draw();
    for (int column : { 0, 11 })
    {
        EXPECT_LT (colourDistance (image.getPixelAt ((int) at (column, 0).x, 46), mint), 10) << column;
        EXPECT_GT (image.getPixelAt ((int) at (column, 0).x, 102).getGreen(), 150) << column;
    }
    for (int column : { 12, 15 })
    {
        EXPECT_LT (colourDistance (image.getPixelAt ((int) at (column, 0).x, 46), dim), 10) << column;
        EXPECT_LT (image.getPixelAt ((int) at (column, 0).x, 102).getGreen(), 80) << column;
    }
    grid.page = 1;
    const auto second = draw();
    for (int column = 0; column < 16; ++column)
        EXPECT_LT (colourDistance (second.getPixelAt ((int) at (column, 0).x, 46), dim), 10) << column;
}

TEST_F (StepGridOnThePattern, RepaintsOnlyWhatItDrawsChanged)
{
    grid.contentHash();
    const auto first = grid.lastHash;
    ASSERT_NE (first, 0u);

    struct Case { const char* what; std::function<void()> change; bool seen; };
    const Case cases[] = {
        { "a gate", [this] { step (5).gate = 0.2f; }, false },
        { "a pitch", [this] { step (5).semis = 2; }, true },
        { "a velocity", [this] { step (63).vel = 0.4f; }, true },
        { "a tie", [this] { step (20).tie = true; }, true },
        { "a rest", [this] { step (21).rest = true; }, true },
        { "the length", [this] { processor.setParameterById ("seqlen", 8.0f); }, true },
        { "the page", [this] { grid.page = 3; }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto before = grid.lastHash;
        c.change();
        grid.contentHash();
        EXPECT_EQ (grid.lastHash != before, c.seen);
    }
    // A press or a drag asks the next tick for a repaint.
    press (at (0, 120.0f));
    EXPECT_EQ (grid.lastHash, 0u);
    grid.contentHash();
    pressAndDrag (at (0, 40.0f), { 0.0f, -10.0f });
    EXPECT_EQ (grid.lastHash, 0u);
}

// The audio thread plays the pattern under a try of performanceLock: each read and edit of
// the grid happens inside that lock, so while someone else holds it the grid waits.
TEST_F (StepGridOnThePattern, EveryAccessWaitsForThePerformanceLock)
{
    struct Case { const char* what; std::function<void()> access; std::function<bool()> done; };
    const Case cases[] = {
        { "drag", [this] { grid.mouseDrag (mouseEvent (grid, at (2, 36.0f), at (2, 46.0f), leftButton)); },
          [this] { return step (2).semis == 6; } },
        { "press", [this] { press (at (2, 120.0f)); }, [this] { return step (2).tie; } },
        { "change check", [this] { grid.contentHash(); }, [] { return true; } },
    };
    grid.mouseDown (mouseEvent (grid, at (2, 46.0f), at (2, 46.0f), leftButton));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::atomic<bool> returned { false };
        std::thread editor;
        {
            const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
            editor = std::thread ([&] { c.access(); returned = true; });
            // The access takes microseconds; a lock it waits for keeps it spinning. Once the
            // thread has had 50 ms of processor time without returning, it can only be
            // waiting. (The minute is a guard against a hang, not a measure.)
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes (1);
            double ran = 0.0;
            while (! returned.load() && (ran = cpuSecondsOf (editor)) >= 0.0 && ran < 0.05
                   && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            EXPECT_FALSE (returned.load());
            EXPECT_GE (ran, 0.05);
        }
        editor.join();
        EXPECT_TRUE (returned.load());
        EXPECT_TRUE (c.done());
    }
}

} // namespace
} // namespace nvx::test
