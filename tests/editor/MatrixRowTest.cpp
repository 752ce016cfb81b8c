/*
 * Exercises one modulation matrix row: its click zones, source and destination menus, amount drag,
 * and painted bar. Each test works on the three parameters of slot 1, writing them through the
 * processor or through mouse events, and compares the raw values with what the row says it shows.
 * After a direct write the row has to be refreshed, which set() does. The processor is shared, so
 * the slot is emptied around every test to keep one from leaking into the next.
 */
#include "EditorFixtures.h"
#include "MatrixRow.h"
#include "MouseEvents.h"
#include "Palette.h"
#include "RecordingLauncher.h"

#include <gtest/gtest.h>

namespace nvx::test
{
namespace
{

// Row 0 (slot 1) of the shared processor, 312 wide (column width 100), its slot emptied
// before and after.
class MatrixRowOnSlotOne : public ::testing::Test
{
protected:
    // The slot is emptied before the refresh, so the row starts out showing OFF and zero, not what
    // an earlier test left.
    void SetUp() override
    {
        clearSlot();
        row.refresh();
        row.setBounds (0, 0, 312, 30);
    }
    void TearDown() override { clearSlot(); }

    void clearSlot()
    {
        for (auto* id : { "m1src", "m1dst", "m1amt" })
            processor.setParameterById (id, 0.0f);
    }

    // Writes past the row's own mouse handling, then refreshes it so that its shown values match
    // before the test goes on.
    void set (float source, float destination, float amount)
    {
        processor.setParameterById ("m1src", source);
        processor.setParameterById ("m1dst", destination);
        processor.setParameterById ("m1amt", amount);
        row.refresh();
    }

    float raw (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }

    // Sends the press alone. A test that starts an amount drag this way has to send the mouseUp
    // itself, or the gesture stays open.
    void press (float x, int clicks = 1, juce::ModifierKeys mods = leftButton)
    {
        const juce::Point<float> at (x, 15.0f);
        row.mouseDown (mouseEvent (row, at, at, mods, clicks));
    }

    // The drag and release events carry the original press point as well, so the distance the row
    // measures is exactly dx.
    void drag (float fromX, float dx, juce::ModifierKeys mods = leftButton)
    {
        const juce::Point<float> down (fromX, 15.0f), to (fromX + dx, 15.0f);
        row.mouseDown (mouseEvent (row, down, down, mods));
        row.mouseDrag (mouseEvent (row, to, down, mods));
        row.mouseUp (mouseEvent (row, to, down, mods));
    }

    NuvaroProcessor& processor = sharedProcessor();
    RecordingLauncher launcher;
    // Declared after the processor and the launcher it is built from. Members are destroyed in
    // reverse order, so the row goes first.
    MatrixRow row { processor, launcher, 0 };
};

TEST_F (MatrixRowOnSlotOne, ZonesOpenTheMenusOrStartTheDrag)
{
    EXPECT_EQ (row.sourceId, "m1src");
    EXPECT_EQ (row.amountId, "m1amt");
    struct Case { float x; const char* firstItem; };
    // The positions sit on the zone borders: below 100 is the source, 100 to 205 the destination,
    // and 206, tried after the loop, starts the amount drag.
    const Case cases[] = { { 0, "OFF" }, { 99, "OFF" }, { 100, "OFF" }, { 205, "OFF" } };
    for (const auto& c : cases)
    {
        press (c.x);
        ASSERT_TRUE (launcher.menuIsOpen()) << c.x;
        const auto lines = launcher.menuLines();
        EXPECT_EQ (lines.size(), c.x < 100 ? 11u : 18u) << c.x;
        EXPECT_EQ (lines[1].text, c.x < 100 ? "LFO 1" : "PITCH") << c.x;
        EXPECT_TRUE (lines[0].ticked);
        // Item 0 stands for a menu dismissed without a choice, so the slot stays empty for the
        // next case.
        launcher.chooseMenuItem (0);
        row.mouseUp (mouseEvent (row, { c.x, 15 }, { c.x, 15 }, leftButton));
        EXPECT_FALSE (row.dragging);
    }
    HostLog log (processor, processor.parameters, "m1amt");
    press (206);
    EXPECT_FALSE (launcher.menuIsOpen());
    EXPECT_TRUE (row.dragging);
    EXPECT_EQ (log.begins, 1);
    row.mouseUp (mouseEvent (row, { 206, 15 }, { 206, 15 }, leftButton));
    EXPECT_EQ (log.ends, 1);
}

TEST_F (MatrixRowOnSlotOne, AmountDragCoarseFineAndClamped)
{
    struct Case { const char* what; float start, dx; juce::ModifierKeys mods; float expected; };
    const juce::ModifierKeys shift (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    // With a 100-point column, 50 points are worth 1.0, or 0.02 a point. Shift divides that by
    // five: 10 points add 10 * 0.004 = 0.04, taking 0.5 to 0.54.
    const Case cases[] = {
        { "half a column spans the half range", 0.0f, 50.0f, leftButton, 1.0f },
        { "left", 0.0f, -25.0f, leftButton, -0.5f },
        { "shift is five times finer", 0.5f, 10.0f, shift, 0.54f },
        { "far left stops at -1", 0.3f, -400.0f, leftButton, -1.0f },
        { "far right stops at 1", 0.3f, 400.0f, leftButton, 1.0f },
    };
    HostLog log (processor, processor.parameters, "m1amt");
    for (const auto& c : cases)
    {
        set (1, 9, c.start);
        drag (260.0f, c.dx, c.mods);
        EXPECT_NEAR (raw ("m1amt"), c.expected, 1e-4) << c.what;
        // The row shows the new amount straight after the drag, with no refresh() from the test.
        EXPECT_NEAR (row.shownAmount, c.expected, 1e-4) << c.what;
    }
    // Five drags make five gestures, the clamped ones included, and the direct writes in set() add
    // none.
    EXPECT_EQ (log.begins, 5);
    EXPECT_EQ (log.ends, 5);
}

TEST_F (MatrixRowOnSlotOne, DoubleClickSetsZeroInsideOneGesture)
{
    set (5, 9, 0.6f);
    HostLog log (processor, processor.parameters, "m1amt");
    press (260.0f, 2);
    EXPECT_EQ (raw ("m1amt"), 0.0f);
    EXPECT_EQ (log.begins, 1);
    // The second press already writes the zero, but the gesture stays open until the button is
    // released.
    EXPECT_EQ (log.ends, 0);
    row.mouseUp (mouseEvent (row, { 260, 15 }, { 260, 15 }, leftButton));
    EXPECT_EQ (log.ends, 1);
}

TEST_F (MatrixRowOnSlotOne, ChoosingASourceGivesAnEmptySlotItsStartingAmount)
{
    HostLog log (processor, processor.parameters, "m1src");
    press (50);
    // Menu items are the parameter value plus one, because 0 is taken by a dismissed menu: item 2
    // writes source 1, item 10 destination 9 and item 1 OFF.
    launcher.chooseMenuItem (2);                    // LFO 1
    EXPECT_EQ (raw ("m1src"), 1.0f);
    // The amount was exactly 0, so choosing a source also raises it to 0.35; otherwise the new
    // connection would have no effect.
    EXPECT_NEAR (raw ("m1amt"), 0.35f, 1e-6);
    EXPECT_EQ (row.shownSource, 1);
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (log.ends, 1);

    // An amount already set stays.
    processor.setParameterById ("m1amt", -0.2f);
    press (150);
    launcher.chooseMenuItem (10);                   // CUTOFF
    EXPECT_EQ (raw ("m1dst"), 9.0f);
    EXPECT_NEAR (raw ("m1amt"), -0.2f, 1e-6);

    // OFF chosen on an empty amount gives it 0.35 too; a dismissed menu does nothing.
    processor.setParameterById ("m1amt", 0.0f);
    press (150);
    launcher.chooseMenuItem (1);
    EXPECT_EQ (raw ("m1dst"), 0.0f);
    EXPECT_NEAR (raw ("m1amt"), 0.35f, 1e-6);
    processor.setParameterById ("m1amt", 0.0f);
    press (50);
    launcher.chooseMenuItem (0);
    EXPECT_EQ (raw ("m1amt"), 0.0f);

    // An answer after the row is gone is dropped.
    auto gone = std::make_unique<MatrixRow> (processor, launcher, 0);
    gone->setBounds (0, 0, 312, 30);
    gone->mouseDown (mouseEvent (*gone, { 50, 15 }, { 50, 15 }, leftButton));
    gone.reset();
    launcher.chooseMenuItem (4);
    // Item 4 would have written source 3; the value is still the 1 chosen earlier.
    EXPECT_EQ (raw ("m1src"), 1.0f);
}

TEST_F (MatrixRowOnSlotOne, RefreshRepaintsOnlyOnChange)
{
    set (5, 9, -0.5f);
    EXPECT_EQ (row.shownSource, 5);
    EXPECT_EQ (row.shownDestination, 9);
    processor.setParameterById ("m1amt", -0.5005f);     // within 0.001: what is shown stays
    row.refresh();
    // The parameter now holds -0.5005, too far off for EXPECT_FLOAT_EQ to accept, so this passes
    // only if refresh() left the old value in place.
    EXPECT_FLOAT_EQ (row.shownAmount, -0.5f);
}

TEST_F (MatrixRowOnSlotOne, BarGrowsFromTheCentreInTheSourceColour)
{
    const EditorStandIn editor (processor);
    set (5, 9, -0.5f);                              // VELOCITY > CUTOFF
    const auto image = renderAtScale (row, 2.0f, juce::Colour (palette::backdrop));
    saveScreenshot (image, "matrix_row_2x");
    const juce::Colour green (palette::sourceVelocity);
    // Track from x 212 to 312, centre 262: the bar runs 237..262.
    EXPECT_LT (colourDistance (pixelAt (image, 240, 15, 2.0f), green), 10);
    // Distances under 10 count as the same colour and over 60 as clearly another. The points at
    // 280 and 225 lie on either side of the bar, so it must neither cross the centre nor run past
    // its end.
    EXPECT_LT (colourDistance (pixelAt (image, 260, 15, 2.0f), green), 10);
    EXPECT_GT (colourDistance (pixelAt (image, 280, 15, 2.0f), green), 60);
    EXPECT_GT (colourDistance (pixelAt (image, 225, 15, 2.0f), green), 60);

    // KEY is drawn in amber; with the source OFF no bar shows.
    set (8, 9, 0.5f);
    // At +0.5 the bar lies on the other side of the centre, from 262 to 287, so the point at 280
    // is now inside it.
    const auto key = renderAtScale (row, 2.0f, juce::Colour (palette::backdrop));
    EXPECT_LT (colourDistance (pixelAt (key, 280, 15, 2.0f), juce::Colour (0xffffcf4au)), 10);
    // The amount stays at 0.5, so only the missing source can be what hides the bar.
    set (0, 9, 0.5f);
    const auto off = renderAtScale (row, 2.0f, juce::Colour (palette::backdrop));
    saveScreenshot (off, "matrix_row_off_2x");
    EXPECT_LT (colourDistance (pixelAt (off, 280, 15, 2.0f), juce::Colours::black), 6);

    // The compact form is only saved as a picture; no pixel of it is compared.
    row.compact = true;
    set (3, 17, 0.8f);                              // FILTER ENV > OSC2 LEVEL
    saveScreenshot (renderAtScale (row, 2.0f, juce::Colour (palette::backdrop)), "matrix_row_compact_2x");
}

} // namespace
} // namespace nvx::test
