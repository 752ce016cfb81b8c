// The main page: the header, the twelve sections and their controls, the memory pads, the
// keyboard block; each control at its place in the panel's design space.
#include "Panel.h"

#include "NuvaroProcessor.h"
#include "Palette.h"
#include "ValueTexts.h"

namespace nvx
{

// Builds the controls of both pages. Places are fixed numbers in the panel's design space, so a
// section's frame and the controls inside it must be moved together. Each section pointer is used
// only before the next addSection call; keep it so, rather than holding one across blocks.
void Panel::buildMainPage()
{
    const auto add = [this] (juce::Component& c, juce::Rectangle<int> bounds)
    {
        addAndMakeVisible (c);
        c.setBounds (bounds);
    };
    // The lists tie knobs to the box they can light; a knob left out still works but does not take
    // part.
    const auto listKnobs = [] (Section* section, std::initializer_list<Knob*> list)
    {
        section->knobs.insert (section->knobs.end(), list.begin(), list.end());
    };
    // Accents go by kind of section and colour the titles that paintFaceplate draws: the mixer
    // shares the oscillators' orange, and both envelopes are green.
    const auto orange = juce::Colour (palette::oscillatorOrange), yellow = juce::Colour (palette::filterYellow),
               green = juce::Colour (palette::envelopeGreen), cyan = juce::Colour (palette::lfoCyan),
               violet = juce::Colour (palette::effectsViolet), blue = juce::Colour (palette::matrixBlue),
               memory = juce::Colour (palette::memoryOrange);

    // Header
    add (lcd, { 428, 26, 826, 58 });
    lcd.onStep = [this] (int step) { onSoundStep (step); };
    lcd.onClick = [this] { showSoundMenu(); };
    add (browseButton, { 1280, 32, 104, 48 });
    browseButton.onClick = [this] { showSoundMenu(); };
    add (advancedButton, { 1394, 32, 124, 48 });
    // The button's lamp is the page's visibility (setAdvancedVisible keeps them together).
    advancedButton.onClick = [this] { setAdvancedVisible (! advancedButton.lit); };

    // OSC 1: the knobs are bound by mode (updateOscKnobs).
    {
        auto* section = addSection ("OSC 1", { 82, 102, 259, 222 }, orange);
        osc1ModeChips = addChoiceChips ("o1mode", choiceTexts ("o1mode"), 0);
        osc1ModeChips->setBounds (96, 146, 231, 56);
        for (auto& knob : osc1Knobs)
        {
            // Bound to the level for now, because addKnob needs an id; updateOscKnobs, called at
            // the end, gives the oscillator knobs the parameters of the current mode.
            knob = addKnob ("o1lvl", {}, 44.0f);
            section->knobs.push_back (knob);
        }
        layoutKnobRow ({ 96, 222, 231, 0 }, { osc1Knobs.begin(), osc1Knobs.end() });
    }

    // OSC 2
    {
        auto* section = addSection ("OSC 2", { 353, 102, 259, 222 }, orange);
        osc2ModeChips = addChoiceChips ("o2mode", choiceTexts ("o2mode"), 0);
        // Narrower than the row of OSC 1, 169 against 231: it ends at 536 and leaves room for
        // SYNC, which starts at 540.
        osc2ModeChips->setBounds (367, 146, 169, 56);
        syncChip = addToggleChip ("sync", "SYNC");
        syncChip->setBounds (540, 147, 58, 25);
        for (auto& knob : osc2Knobs)
        {
            knob = addKnob ("o2lvl", {}, 34.0f);
            section->knobs.push_back (knob);
        }
        layoutKnobRow ({ 367, 232, 231, 0 }, { osc2Knobs.begin(), osc2Knobs.end() });
    }

    // MIXER
    {
        auto* section = addSection ("MIXER", { 624, 102, 177, 222 }, orange);
        subOctaveChips = addChoiceChips ("suboct", { "SUB -1", "-2" }, 0);
        subOctaveChips->setBounds (638, 146, 149, 27);
        auto* sub = addKnob ("sub", "SUB", 30.0f);
        auto* noise = addKnob ("noise", "NOISE", 30.0f);
        auto* feedback = addKnob ("feedback", "FEEDBK", 30.0f);
        auto* ring = addKnob ("ring", "RING", 30.0f);
        auto* xmod = addKnob ("xmod", "X-MOD", 30.0f);
        listKnobs (section, { sub, noise, feedback, ring, xmod });
        layoutKnobRow ({ 638, 174, 149, 0 }, { sub, noise, feedback });
        // Two knobs on an area inset by 10 points at both ends, against the three above.
        layoutKnobRow ({ 648, 242, 129, 0 }, { ring, xmod });
    }

    // FILTER
    {
        auto* section = addSection ("FILTER", { 813, 102, 353, 222 }, yellow);
        filterTypeChips = addChoiceChips ("ftype", { "LADDER", "JUPITER", "JUNO", "LP", "HP", "BP" }, 0);
        filterTypeChips->equalWidths = true;
        filterTypeChips->setBounds (827, 146, 325, 27);
        polesChips = addChoiceChips ("poles", { "1P", "2P", "3P", "4P" }, 1);
        polesChips->rowHeight = 24;
        // The bounds have to be set before the loop below, since a resize can lay the chips out
        // again as a row. Four chips of 24 points every 28 end at 3 * 28 + 24 = 108, within the
        // height of 112.
        polesChips->setBounds (827, 180, 34, 112);
        // A column, whatever the row's own layout made of it.
        for (int i = 0; i < polesChips->chips.size(); ++i)
            polesChips->chips[i]->setBounds (0, 28 * i, 34, 24);
        auto* cutoff = addKnob ("cutoff", "CUTOFF", 62.0f);
        // Placed by hand because it is larger than the others: it fills 865 to 963, where the two
        // rows of small knobs begin.
        cutoff->setBounds (865, 184, 98, 106);
        auto* res = addKnob ("res", "RESO", 30.0f);
        auto* drive = addKnob ("drive", "DRIVE", 30.0f);
        auto* env = addKnob ("envamt", "ENV", 30.0f);
        auto* key = addKnob ("keytrack", "KEY", 30.0f);
        auto* hpf = addKnob ("hpf", "HPF", 30.0f);
        auto* vel = addKnob ("veltof", "VEL", 30.0f);
        listKnobs (section, { cutoff, res, drive, env, key, hpf, vel });
        layoutKnobRow ({ 963, 172, 189, 0 }, { res, drive, env });
        layoutKnobRow ({ 963, 242, 189, 0 }, { key, hpf, vel });
    }

    // It has no entry in sections, so the faceplate draws no box or title for it.
    add (display, { 1178, 102, 340, 222 });

    // FILTER ENV
    {
        auto* section = addSection ("FILTER ENV", { 82, 338, 265, 186 }, green);
        loopChip = addToggleChip ("floop", "LOOP");
        loopChip->setBounds (96, 382, 62, 25);
        auto* a = addKnob ("fa", "A", 38.0f);
        auto* d = addKnob ("fd", "D", 38.0f);
        auto* s = addKnob ("fs", "S", 38.0f);
        auto* r = addKnob ("fr", "R", 38.0f);
        listKnobs (section, { a, d, s, r });
        layoutKnobRow ({ 96, 412, 237, 0 }, { a, d, s, r });
    }

    // AMP ENV
    {
        auto* section = addSection ("AMP ENV", { 359, 338, 265, 186 }, green);
        // An action chip, as the setting behind it is an amount with its own knob in ADVANCED
        // (VEL>VOL) and not an on/off parameter that addToggleChip could flip.
        velocityChip = addActionChip ("VELOCITY", [this] { toggleVelocity(); });
        velocityChip->setTooltip ("Velocity > volume (amount in ADVANCED)");
        velocityChip->setBounds (373, 382, 92, 25);
        auto* a = addKnob ("aa", "A", 38.0f);
        auto* d = addKnob ("ad", "D", 38.0f);
        auto* s = addKnob ("as", "S", 38.0f);
        auto* r = addKnob ("ar", "R", 38.0f);
        listKnobs (section, { a, d, s, r });
        layoutKnobRow ({ 373, 412, 237, 0 }, { a, d, s, r });
    }

    // LFO 1
    {
        auto* section = addSection ("LFO 1", { 636, 338, 226, 186 }, cyan);
        lfo1WaveChips = addChoiceChips ("lfo1wave", { "SIN", "TRI", "SAW", "SQR", "S&H" }, 0);
        lfo1WaveChips->equalWidths = true;
        lfo1WaveChips->setBounds (650, 382, 198, 27);
        auto* sync = addMenuChip ("lfo1sync", {});
        sync->setTooltip ("LFO 1 no tempo da DAW (FREE = livre, em Hz)");
        // At y = 347 it sits on the title line, above the wave chips at 382.
        sync->setBounds (718, 347, 64, 25);
        auto* rate = addKnob ("lfo1rate", "RATE", 38.0f);
        auto* cutoff = addKnob ("lfo1filt", "CUTOFF", 38.0f);
        auto* vibrato = addKnob ("vibdepth", "VIBRATO", 38.0f);
        listKnobs (section, { rate, cutoff, vibrato });
        layoutKnobRow ({ 650, 412, 198, 0 }, { rate, cutoff, vibrato });
    }

    // EFFECTS
    {
        auto* section = addSection ("EFFECTS", { 874, 338, 332, 186 }, violet);
        chorus1Chip = addActionChip ("CHORUS I", [this] { toggleChorusBit (1); });
        chorus1Chip->setBounds (888, 382, 82, 25);
        chorus2Chip = addActionChip ("CHORUS II", [this] { toggleChorusBit (2); });
        chorus2Chip->setBounds (974, 382, 88, 25);
        addMenuChip ("dlytime", "DELAY ")->setBounds (1066, 382, 126, 25);
        auto* drive = addKnob ("mdrive", "DRIVE", 34.0f);
        auto* delay = addKnob ("dlymix", "DELAY", 34.0f);
        auto* reverb = addKnob ("revmix", "REVERB", 34.0f);
        auto* motion = addKnob ("motdepth", "MOTION", 34.0f);
        auto* wind = addKnob ("wind", "WIND", 34.0f);
        wind->setTooltip ("Vento que aparece e some no tempo (tom, movimento e reverse no ADVANCED)");
        listKnobs (section, { drive, delay, reverb, motion, wind });
        layoutKnobRow ({ 888, 414, 304, 0 }, { drive, delay, reverb, motion, wind });
    }

    // MOD MATRIX
    addSection ("MOD MATRIX", { 1218, 338, 300, 186 }, blue);
    // The main page has room for part of the matrix, so this chip switches between its halves; the
    // ADVANCED page lists all eight rows at once.
    matrixPageChip = addActionChip ("1-4", [this] { flipMatrixPage(); });
    matrixPageChip->setBounds (1452, 348, 52, 25);
    addMatrixRows();

    // PERFORMANCE
    {
        auto* section = addSection ("PERFORMANCE", { 82, 538, 240, 254 }, orange);
        // POLY and MONO are two faces of one setting: each asks for its own state, so neither acts
        // as a toggle.
        polyChip = addActionChip ("POLY", [this] { setMono (false); });
        monoChip = addActionChip ("MONO", [this] { setMono (true); });
        legatoChip = addToggleChip ("legato", "LEGATO");
        arpChip = addActionChip ("ARP", [this] { toggleArp(); });
        seqChip = addActionChip ("SEQ 64", [this] { toggleSeq(); });
        chordChip = addToggleChip ("chordon", "CHORD");
        polyChip->setBounds (96, 580, 66, 28);
        monoChip->setBounds (168, 580, 66, 28);
        legatoChip->setBounds (240, 580, 66, 28);
        arpChip->setBounds (96, 614, 66, 28);
        seqChip->setBounds (168, 614, 66, 28);
        chordChip->setBounds (240, 614, 66, 28);
        addMenuChip ("wheeldst", "MOD WHEEL: ")->setBounds (96, 650, 212, 27);
        auto* glide = addKnob ("glide", "GLIDE", 36.0f);
        // The id is "unison" though the caption says VOICES; edits go by the id.
        auto* voices = addKnob ("unison", "VOICES", 36.0f);
        auto* wheel = addKnob ("wheelamt", "WHEEL", 36.0f);
        wheel->setTooltip ("Quanto a mod wheel modula (destino no botao MOD WHEEL)");
        listKnobs (section, { glide, voices, wheel });
        layoutKnobRow ({ 96, 684, 212, 0 }, { glide, voices, wheel });
    }

    // LIVE MEMORIES
    addSection ("LIVE MEMORIES", { 334, 538, 722, 254 }, memory);
    add (saveButton, { 946, 546, 96, 34 });
    saveButton.onClick = [this] { toggleSaveArmed(); };
    static_assert (std::tuple_size_v<decltype (pads)> == NuvaroProcessor::numMemories, "one pad for each memory");
    for (int i = 0; i < NuvaroProcessor::numMemories; ++i)
    {
        pads[(size_t) i] = std::make_unique<MemButton> (processor, *launcher, i, [this] { padsChanged(); });
        // Eight pads to a line: i = 9 falls in column 1 of the second line, at 348 + 87 = 435 and
        // 590 + 99 = 689. Two lines end at 780, inside the box's edge of 792; a third would not
        // fit.
        add (*pads[(size_t) i], { 348 + (i % 8) * 87, 590 + (i / 8) * 99, 79, 91 });
    }

    // MACROS: not listed, so the macros never light their section.
    addSection ("MACROS", { 1068, 538, 450, 254 }, memory);
    {
        const char* captions[] = { "BRIGHT", "WARMTH", "MOTION", "SPACE", "ATTACK", "WIDTH", "GRIT", "DEPTH" };
        for (int n = 0; n < 8; ++n)
        {
            // Ids count from 1 and captions from 0: n = 0 is "mac1", BRIGHT, and n = 7 is "mac8",
            // DEPTH.
            auto* macro = addKnob ("mac" + juce::String (n + 1), captions[n], 36.0f);
            macro->setBounds (1076 + 52 * n, 624, 64, 80);
            // The knobs are wider than their 52-point columns; their captions keep to the column.
            macro->captionWidth = 50;
        }
        centreChip = addActionChip ("CENTER", [this] { centreMacros(); });
        centreChip->setBounds (1424, 548, 80, 25);
    }

    // The keyboard block: the keys, the octave buttons and the wheels beside them.
    keys.setOpaque (true);
    // Starts where the wheel block ends, at 222, and reaches the right cheek at 222 + 1326 = 1548.
    add (keys, { 222, 834, 1326, 220 });
    // The two buttons span 70 to 204, inside the wheel block that the faceplate paints from 52 to
    // 222.
    add (octaveDownButton, { 70, 846, 64, 38 });
    octaveDownButton.onClick = [this] { shiftOctave (-1); };
    add (octaveUpButton, { 140, 846, 64, 38 });
    octaveUpButton.onClick = [this] { shiftOctave (1); };
    add (pitchWheel, { 89, 894, 40, 168 });
    // Each move overwrites the value waiting in the processor, so the newest position counts and
    // earlier ones are not queued.
    pitchWheel.onChange = [this] (float v) { processor.uiPitchWheel.exchange (v); };
    add (modWheel, { 147, 894, 40, 168 });
    modWheel.onChange = [this] (float v) { processor.uiModWheel.exchange (v); };

    // Comes after the main controls so the page is stacked over them, and before the loop below so
    // that its knobs are in the list when the listeners are attached.
    buildAdvanced();

    // The panel sees presses on every knob (main and ADVANCED) for the knob menu.
    for (auto& knob : knobs)
        knob->slider.addMouseListener (this, false);

    // These come last because they go through controls built above, those of the ADVANCED page
    // included. updateOscKnobs binds the oscillator knobs before updateLcd, which looks at the
    // knobs' parameters.
    syncControls();
    updateOscKnobs();
    updateLcd();
}

} // namespace nvx
