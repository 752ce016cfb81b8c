// The ADVANCED page: its sections and controls, and the actions of its chord and step buttons.
#include "Panel.h"

#include "Assets.h"
#include "NuvaroProcessor.h"
#include "Painting.h"
#include "Palette.h"
#include "ValueTexts.h"

namespace nvx
{

namespace
{

// The page's face: a shadow, one large box, and a titled box per section.
class Page : public juce::Component
{
public:
    struct Section
    {
        juce::String title;
        // The outer frame in page coordinates, not the content area that addSection returns.
        juce::Rectangle<int> area;
    };

    ~Page() override = default;

    // The section's content area: inside its frame, below its title.
    juce::Rectangle<int> addSection (const juce::String& title, juce::Rectangle<int> area)
    {
        // The full frame is kept for paint, while the caller gets it inset by 14 points at the
        // sides and 12 at top and bottom: VOICE at { 14, 14, 640, 196 } yields { 28, 26, 612, 172
        // }. The lower limit of 0 keeps a box smaller than its insets from giving a negative size.
        sections.push_back ({ title, area });
        return { area.getX() + 14, area.getY() + 12, juce::jmax (area.getWidth() - 28, 0), juce::jmax (area.getHeight() - 24, 0) };
    }

    void paint (juce::Graphics& g) override
    {
        const float w = (float) getWidth();
        const float h = (float) getHeight();
        g.setColour (juce::Colour (0x8c000000));
        g.fillRoundedRectangle (-6.0f, -6.0f, juce::jmax (w + 12.0f, 0.0f), juce::jmax (h + 12.0f, 0.0f), 14.0f);
        paintSectionBox (g, { 0.0f, 0.0f, w, h }, 12.0f);
        for (const auto& section : sections)
        {
            paintSectionBox (g, section.area.toFloat(), 9.0f);
            paintSectionTitle (g, section.area.toFloat(), section.title, juce::Colour (palette::matrixBlue));
        }
        g.setColour (juce::Colour (palette::cream));
        g.setFont (semiBoldFont (15.0f, 0.02f));
        const float footer = juce::jmin (h, 22.0f);
        g.drawText (juce::String (juce::CharPointer_UTF8 ("Clique direito numa mem\xc3\xb3ria: guardar / apagar  \xc2\xb7  "
                                                          "Duplo clique num knob: valor original  \xc2\xb7  SHIFT: ajuste fino")),
                    juce::Rectangle<float> (18.0f, h - footer, juce::jmax (w - 18.0f, 0.0f), footer),
                    juce::Justification::centredLeft, true);
    }

    std::vector<Section> sections;
};

struct ChordPreset
{
    const char* caption;
    // Semitones above the chord's lowest note, in rising order from 0; values past 12 reach into
    // the next octave, as 14 does in MIN9.
    std::vector<int> intervals;
};

// Built on the first call and kept for the program's life, so references into the list stay valid.
// buildAdvanced lays the chips out in list order, so moving an entry moves its button.
const std::vector<ChordPreset>& chordPresets()
{
    static const std::vector<ChordPreset> presets {
        { "OCT", { 0, 12 } },         { "5TH", { 0, 7, 12 } },      { "MAJ", { 0, 4, 7 } },
        { "MIN", { 0, 3, 7 } },       { "SUS4", { 0, 5, 7 } },      { "MAJ7", { 0, 4, 7, 11 } },
        { "MIN7", { 0, 3, 7, 10 } },  { "MIN9", { 0, 3, 7, 10, 14 } },
    };
    return presets;
}

} // namespace

void Panel::buildAdvanced()
{
    auto page = std::make_unique<Page>();
    page->setBounds (82, 102, 1436, 690);
    // Added without being shown: the page and the controls parented to it stay hidden until it is
    // made visible.
    addChildComponent (page.get());
    auto* parent = page.get();

    auto equalRow = [this, parent] (const char* id, const juce::StringArray& items, int offset, juce::Rectangle<int> bounds)
    {
        auto* row = addChoiceChips (id, items, offset, parent);
        row->equalWidths = true;
        row->setBounds (bounds);
        return row;
    };
    // The pairs read caption first and id second, while addKnob wants the id first, so the two are
    // swapped in the loop. The areas passed in have height 0: what they give is the left edge, the
    // top and the width.
    auto knobRow = [this, parent] (juce::Rectangle<int> area, float diameter,
                                   std::initializer_list<std::pair<const char*, const char*>> row)
    {
        std::vector<Knob*> made;
        for (const auto& [label, id] : row)
            made.push_back (addKnob (id, label, diameter, parent));
        layoutKnobRow (area, made);
    };

    // VOICE
    auto c = page->addSection ("VOICE", { 14, 14, 640, 196 });
    addToggleChip ("keysync", "KEY SYNC", parent)->setBounds (c.getRight() - 100, c.getY() - 3, 100, 25);
    auto* polyGlide = addToggleChip ("pglide", "POLY GLIDE", parent);
    polyGlide->setBounds (c.getRight() - 214, c.getY() - 3, 108, 25);
    polyGlide->setTooltip (uiIsPortuguese()
                               ? "Em POLY, com GLIDE acima de zero: as notas do acorde novo deslizam juntas a partir do acorde anterior"
                               : "In POLY, with GLIDE above zero: the notes of the new chord slide together from the previous chord");
    knobRow ({ c.getX(), c.getY() + 24, c.getWidth(), 0 }, 28.0f,
             { { "VEL>VOL", "veltoa" }, { "BEND", "bend" }, { "DRIFT", "drift" }, { "DETUNE", "unidet" }, { "WIDTH", "unispread" } });
    knobRow ({ c.getX(), c.getY() + 98, c.getWidth(), 0 }, 28.0f,
             { { "P.ENV", "penv" }, { "P.ENV T", "penvt" }, { "OSC2 ENV", "o2env" }, { "PWM RATE", "pwmrate" }, { "VOLUME", "volume" } });

    // LFO 2 · VIBRATO
    c = page->addSection (juce::String (juce::CharPointer_UTF8 ("LFO 2 \xc2\xb7 VIBRATO")), { 666, 14, 360, 196 });
    equalRow ("lfo2wave", { "SIN", "TRI", "SAW", "SQR", "S&H" }, 0, { c.getX(), c.getY() + 32, c.getWidth() - 86, 27 });
    addMenuChip ("lfo2sync", {}, parent)->setBounds (c.getRight() - 80, c.getY() + 33, 80, 25);
    knobRow ({ c.getX(), c.getY() + 64, c.getWidth(), 0 }, 34.0f,
             { { "LFO2 RATE", "lfo2rate" }, { "VIB RATE", "vibrate" }, { "VIB DELAY", "vibdelay" } });

    // EFFECTS +
    const int width = page->getWidth();
    c = page->addSection ("EFFECTS +", { 1038, 14, width - 1052, 196 });
    addMenuChip ("windsync", "WIND ", parent)->setBounds (c.getRight() - 204, c.getY() - 3, 100, 25);
    addMenuChip ("rvstime", "REV ", parent)->setBounds (c.getRight() - 100, c.getY() - 3, 100, 25);
    knobRow ({ c.getX(), c.getY() + 24, c.getWidth(), 0 }, 28.0f,
             { { "DLY FDBK", "dlyfb" }, { "REV SIZE", "revsize" }, { "MOTION", "motrate" }, { "WARMTH", "warmth" }, { "AIR", "air" } });
    knobRow ({ c.getX(), c.getY() + 98, c.getWidth(), 0 }, 28.0f,
             { { "W.TONE", "windtone" }, { "W.MOVE", "windmove" }, { "REVERSE", "rvsmix" }, { "R.FDBK", "rvsfb" } });

    // MOD MATRIX 1-8
    c = page->addSection ("MOD MATRIX 1-8", { 14, 222, 520, 232 });
    for (int i = 0; i < 8; ++i)
    {
        auto* row = advancedMatrixRows.add (new MatrixRow (processor, *launcher, i));
        row->compact = true;
        // Rows of 22 points every 24: the eighth starts at 234 + 28 + 168 = 430 and ends at 452,
        // just inside the frame's bottom edge of 454.
        row->setBounds (c.getX(), c.getY() + 28 + 24 * i, c.getWidth(), 22);
        parent->addAndMakeVisible (row);
    }

    // ARPEGGIATOR
    c = page->addSection ("ARPEGGIATOR", { 546, 222, 560, 232 });
    equalRow ("arpmode", { "UP", "DOWN", "UP/DN", "DN/UP", "RANDOM", "PLAYED", "CHORD", "BASS+CHD", "BROKEN" }, 0,
              { c.getX(), c.getY() + 32, c.getWidth(), 27 });
    equalRow ("arpoct", { "1 OCT", "2 OCT", "3 OCT", "4 OCT" }, 1, { c.getX(), c.getY() + 66, 250, 27 });
    addToggleChip ("arplatch", "LATCH", parent)->setBounds (c.getX() + 262, c.getY() + 66, 70, 25);
    addMenuChip ("arprate", "RATE ", parent)->setBounds (c.getX() + 340, c.getY() + 66, 110, 25);
    knobRow ({ c.getX(), c.getY() + 104, c.getWidth(), 0 }, 34.0f,
             { { "GATE", "arpgate" }, { "SWING", "arpswing" }, { "ACCENT", "arpaccent" } });

    // CHORD MEMORY
    c = page->addSection ("CHORD MEMORY", { 1118, 222, width - 1132, 232 });
    // The same button starts and ends a capture; toggleChordLearn tells the two apart by the
    // processor's flag, and syncAdvancedControls changes the caption from that flag.
    chordLearnChip = addActionChip ("LEARN", [this] { toggleChordLearn(); }, parent);
    chordLearnChip->setBounds (c.getX(), c.getY() + 32, 110, 26);
    chordLearnChip->setTooltip ("LEARN, toque o acorde (a nota mais grave e a base), LEARN de novo");
    // Four chips need three gaps, so one gap of 6 is added before dividing: (276 + 6) / 4 = 70,
    // giving chips 64 wide whose last one ends at 3 * 70 + 64 = 274 of 276.
    const int cell = (c.getWidth() + 6) / 4;
    for (int n = 0; n < (int) chordPresets().size(); ++n)
    {
        const auto& preset = chordPresets()[(size_t) n];
        auto* chip = chordPresetChips.add (new Chip (preset.caption, 15.0f));
        chip->onClick = [this, intervals = preset.intervals] { applyChordPreset (intervals); };
        chip->setBounds (c.getX() + (n % 4) * cell, c.getY() + 68 + (n / 4) * 31, cell - 6, 26);
        parent->addAndMakeVisible (chip);
    }
    chordLabel = std::make_unique<juce::Label>();
    chordLabel->setFont (boldFont (17.0f, 0.06f));
    chordLabel->setColour (juce::Label::textColourId, juce::Colour (palette::phosphorMint));
    chordLabel->setColour (juce::Label::backgroundColourId, juce::Colour (palette::screen));
    chordLabel->setJustificationType (juce::Justification::centred);
    chordLabel->setBounds (c.getX(), c.getY() + 138, c.getWidth(), 36);
    parent->addAndMakeVisible (chordLabel.get());

    // STEP SEQUENCER 64
    c = page->addSection ("STEP SEQUENCER 64", { 14, 466, width - 28, 196 });
    addMenuChip ("seqrate", "RATE ", parent)->setBounds (c.getX() + 250, c.getY() - 3, 110, 25);
    for (int j = 0; j < 4; ++j)
    {
        auto* chip = stepPageChips.add (new Chip (juce::String (16 * j + 1) + "-" + juce::String (16 * j + 16), 15.0f));
        chip->onClick = [this, j] { showStepPage (j); };
        chip->setBounds (c.getX() + 370 + 72 * j, c.getY() - 3, 68, 25);
        parent->addAndMakeVisible (chip);
    }
    // The first page is lit by hand because showStepPage returns early while stepGrid is null, and
    // the grid is created further down.
    stepPageChips[0]->lit = true;
    stepPageChips[0]->repaint();
    addActionChip ("CLEAR", [this] { clearSteps(); }, parent)->setBounds (c.getX() + 662, c.getY() - 3, 72, 25);
    addKnob ("seqlen", "LENGTH", 30.0f, parent)->setBounds (c.getX(), c.getY() + 30, 72, 74);
    addKnob ("seqswing", "SWING", 30.0f, parent)->setBounds (c.getX(), c.getY() + 100, 72, 74);
    stepGrid = std::make_unique<StepGrid> (processor);
    stepGrid->setBounds (c.getX() + 80, c.getY() + 28, c.getWidth() - 80, c.getHeight() - 28);
    parent->addAndMakeVisible (stepGrid.get());

    // Ownership passes to the panel here. The Page object itself does not move, so the parent
    // pointers used above stay valid.
    advancedPage = std::move (page);
}

// Stores the preset's intervals and switches chord mode on in one click. The stored list is
// replaced, a learned chord included.
void Panel::applyChordPreset (const std::vector<int>& intervals)
{
    {
        const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
        processor.chordIntervals = intervals;
    }
    // Outside the lock: whatever a parameter change reaches (listeners, the host) may take it.
    processor.setParameterById ("chordon", 1.0f);
}

// Alternates between arming a capture and turning the captured notes into chordIntervals. It
// leaves the "chordon" parameter alone, unlike applyChordPreset.
void Panel::toggleChordLearn()
{
    if (! processor.chordLearnActive.load())
    {
        {
            const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
            processor.chordCaptureNotes.clear();
            // Room is made ahead, so adding up to maxChordNotes notes needs no allocation.
            processor.chordCaptureNotes.reserve (NuvaroProcessor::maxChordNotes);
            // Armed last and still under the lock: whoever holds the lock and sees the flag finds
            // no notes left from an earlier capture.
            processor.chordLearnActive = true;
        }
        syncControls();
        return;
    }

    // Disarmed first, so no note arrives while the chord is formed.
    processor.chordLearnActive = false;
    {
        const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
        auto notes = processor.chordCaptureNotes;
        // If nothing was played, the previous chord stays.
        if (! notes.empty())
        {
            std::sort (notes.begin(), notes.end());
            // std::unique drops only neighbouring equals, so the sort must come first; it also
            // puts the base note in front. Notes 67, 60, 64, 60 become 60, 64, 67 and then the
            // intervals 0, 4, 7. A single note gives just 0.
            notes.erase (std::unique (notes.begin(), notes.end()), notes.end());
            std::vector<int> intervals;
            for (int note : notes)
                intervals.push_back (note - notes.front());
            processor.chordIntervals = intervals;
        }
    }
    syncControls();
}

void Panel::clearSteps()
{
    const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
    // Resets the whole pattern, not just the page of 16 on show.
    processor.steps.fill (SeqStep {});
}

void Panel::showStepPage (int page)
{
    if (stepGrid == nullptr)
        return;
    // Out-of-range pages land on the nearest end: -1 gives 0 and 7 gives 3.
    stepGrid->page = juce::jlimit (0, 3, page);
    for (int k = 0; k < stepPageChips.size(); ++k)
    {
        auto* chip = stepPageChips[k];
        if (chip->lit != (k == stepGrid->page))
        {
            chip->lit = k == stepGrid->page;
            chip->repaint();
        }
    }
    stepGrid->contentHash();
    stepGrid->repaint();
}

void Panel::syncAdvancedControls()
{
    for (auto* row : advancedMatrixRows)
        row->refresh();

    // The null checks let this run before buildAdvanced has created the controls.
    if (chordLearnChip != nullptr)
    {
        const bool learning = processor.chordLearnActive.load();
        if (chordLearnChip->lit != learning)
        {
            chordLearnChip->lit = learning;
            chordLearnChip->repaint();
        }
        chordLearnChip->setText (learning ? "TOQUE..." : "LEARN");
    }

    if (chordLabel != nullptr)
    {
        std::vector<int> intervals;
        {
            // The lock covers the copy alone; the text is built after it is released.
            const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
            intervals = processor.chordIntervals;
        }
        // Note names counted from C, because the label spells the chord as if its base were C.
        static const char* const names[] = { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" };
        juce::String text;
        // Adding 12 before the second remainder keeps the index at 0 to 11 for negative intervals
        // too, where C++ gives a negative remainder: -3 becomes 9, "A". From 12 up a single mark
        // is added, so MIN9 ends in "D'" for its interval of 14.
        for (int n : intervals)
            text << names[((n % 12) + 12) % 12] << (n >= 12 ? "'" : "") << "  ";
        chordLabel->setText ("C = " + text.trim(), juce::dontSendNotification);
    }
}

} // namespace nvx
