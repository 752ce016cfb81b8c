/*
 * Compares rows of a compact sheet with the sounds the factory table builds and turns each
 * disagreement into a line of text. expectCompactSheet walks a category and hands each row to
 * compactDifferences, which passes one Differences object through the oscillator checks and then
 * fills it with the filter, envelope, voice, effects and slot checks. A mismatch does not end the
 * comparison, so one run can report several fields of a row. Fields without a sheet column, such
 * as keyTrack, are not compared.
 */
#include "CompactRows.h"

#include "FactoryTable.h"

#include <sstream>

namespace nvx::test
{

namespace
{
struct Differences
{
    std::vector<std::string> lines;

    template <typename A, typename B>
    void check (const char* field, A sheet, B sound)
    {
        // The comparison is exact, floats included, so a sheet value has to round to the very
        // float the recipe stores.
        if (sheet == sound)
            return;
        std::ostringstream line;
        // Nine significant digits tell any two different floats apart, so a mismatch cannot print
        // as two equal numbers.
        line.precision (9);
        line << field << ": sheet " << +sheet << ", sound " << +sound;
        lines.push_back (line.str());
    }
};

void checkOsc1 (Differences& d, const OscCell& c, const qor::Patch& p)
{
    // Supersaw is expected as analog mode plus this flag, not as a mode of its own. The flag is
    // compared for each kind, so one left on under an fm cell is reported.
    d.check ("osc1Supersaw", c.kind == OscCell::supersaw, p.osc1Supersaw);
    switch (c.kind)
    {
        case OscCell::analog:
        case OscCell::supersaw: d.check ("osc1Mode", (int) qor::OscMode::analog, p.osc1Mode); break;
        case OscCell::fm: d.check ("osc1Mode", (int) qor::OscMode::fm, p.osc1Mode); break;
        case OscCell::wavetable: d.check ("osc1Mode", (int) qor::OscMode::wavetable, p.osc1Mode); break;
        case OscCell::off: d.check ("osc1Level", 0.0f, p.osc1Level); return;
    }
    if (c.kind == OscCell::analog) d.check ("osc1Shape", c.shape, p.osc1Shape);
    if (c.kind == OscCell::fm) { d.check ("fm1Ratio", c.ratio, p.fm1Ratio); d.check ("fm1Index", c.index, p.fm1Index); }
    if (c.kind == OscCell::wavetable) { d.check ("wt1Table", c.table, p.wt1Table); d.check ("wt1Position", c.position, p.wt1Position); }
    d.check ("osc1Octave", c.octave, p.osc1Octave);
    d.check ("osc1Level", c.level, p.osc1Level);
    d.check ("subLevel", c.subLevel, p.subLevel);
    d.check ("noiseLevel", c.noiseLevel, p.noiseLevel);
}

void checkOsc2 (Differences& d, const OscCell& c, const qor::Patch& p)
{
    if (c.kind == OscCell::off)
    {
        d.check ("osc2Level", 0.0f, p.osc2Level);
        // A slot aimed at osc2Level could bring a silent oscillator 2 back, so a level of zero
        // alone does not prove it off.
        for (const auto& slot : p.modSlots)
            d.check ("a slot on osc2Level", false, slot.destination == qor::ModDestination::osc2Level);
        return;
    }
    const int mode = c.kind == OscCell::fm ? qor::OscMode::fm
                   : c.kind == OscCell::wavetable ? qor::OscMode::wavetable : qor::OscMode::analog;
    d.check ("osc2Mode", mode, p.osc2Mode);
    if (c.kind == OscCell::analog) d.check ("osc2Shape", c.shape, p.osc2Shape);
    if (c.kind == OscCell::fm) { d.check ("fm2Ratio", c.ratio, p.fm2Ratio); d.check ("fm2Index", c.index, p.fm2Index); }
    if (c.kind == OscCell::wavetable) { d.check ("wt2Table", c.table, p.wt2Table); d.check ("wt2Position", c.position, p.wt2Position); }
    d.check ("osc2Octave", c.octave, p.osc2Octave);
    d.check ("osc2Semitones", c.semitones, p.osc2Semitones);
    d.check ("osc2Fine", c.fineTune, p.osc2Fine);
    d.check ("osc2Level", c.level, p.osc2Level);
    d.check ("osc2Sync", c.synced, p.osc2Sync);
}
} // namespace

std::vector<std::string> compactDifferences (const CompactRow& sheet, const qor::Patch& p, float tempo)
{
    Differences d;
    checkOsc1 (d, sheet.osc1, p);
    checkOsc2 (d, sheet.osc2, p);

    d.check ("filterType", sheet.filter.type, p.filterType);
    // An svfLowPass cell carries 0 poles, and the patch's pole count is then left uncompared.
    if (sheet.filter.poles != 0)
        d.check ("filterPoles", sheet.filter.poles, p.filterPoles);
    d.check ("cutoff", sheet.filter.cutoff, p.cutoff);
    d.check ("resonance", sheet.filter.resonance, p.resonance);
    d.check ("filterEnvAmount", sheet.filter.envAmount, p.filterEnvAmount);

    d.check ("ampAttack", sheet.amp.attack, p.ampAttack);
    d.check ("ampDecay", sheet.amp.decay, p.ampDecay);
    d.check ("ampSustain", sheet.amp.sustain, p.ampSustain);
    d.check ("ampRelease", sheet.amp.release, p.ampRelease);

    d.check ("mono", sheet.voice.monophonic, p.mono);
    d.check ("legato", sheet.voice.legato, p.legato);
    d.check ("glide", sheet.voice.glide, p.glide);
    d.check ("unisonVoices", sheet.voice.unisonVoices, p.unisonVoices);

    const auto& fx = sheet.effects;
    d.check ("chorusMode", fx.chorusMode, p.chorusMode);
    d.check ("multidrive", fx.multidrive, p.multidrive);
    d.check ("delayMix", fx.delayMix, p.delayMix);
    // Without a delay mix the time must be the untouched Patch default. With one, 0.75 beats at
    // tempo 120 expect 60 / 120 * 0.75 = 0.375 seconds.
    d.check ("delayTime", fx.delayMix > 0.0f ? divisionSeconds (tempo, fx.delayBeats) : qor::Patch().delayTime, p.delayTime);
    d.check ("reverbMix", fx.reverbMix, p.reverbMix);
    d.check ("motionDepth", fx.motionDepth, p.motionDepth);
    // The sheet has no column for wind or reverse, so both must be silent.
    d.check ("windLevel", 0.0f, p.windLevel);
    d.check ("reverseMix", 0.0f, p.reverseMix);

    static const char* const slotNames[8][3] = {
        { "slot 1 source", "slot 1 destination", "slot 1 amount" }, { "slot 2 source", "slot 2 destination", "slot 2 amount" },
        { "slot 3 source", "slot 3 destination", "slot 3 amount" }, { "slot 4 source", "slot 4 destination", "slot 4 amount" },
        { "slot 5 source", "slot 5 destination", "slot 5 amount" }, { "slot 6 source", "slot 6 destination", "slot 6 amount" },
        { "slot 7 source", "slot 7 destination", "slot 7 amount" }, { "slot 8 source", "slot 8 destination", "slot 8 amount" }
    };
    for (size_t s = 0; s < 8; ++s)
    {
        // A sheet row holds three slots. From the fourth on an empty cell is expected, so a stray
        // later slot is reported.
        const SlotCell cell = s < sheet.mod.size() ? sheet.mod[s] : SlotCell {};
        d.check (slotNames[s][0], cell.source, p.modSlots[s].source);
        d.check (slotNames[s][1], cell.destination, p.modSlots[s].destination);
        d.check (slotNames[s][2], cell.amount, p.modSlots[s].amount);
    }

    d.check ("volume", sheet.volume, p.volume);
    return d.lines;
}

void expectCompactSheet (Rows rows, const std::vector<CompactRow>& sheet)
{
    // Both ends of the range count: rows 418 to 429 need 12 lines. A wrong number of lines ends
    // the check here, before any line is compared.
    ASSERT_EQ ((int) sheet.size(), rows.last - rows.first + 1);
    const auto& table = getFactorySounds();
    for (size_t i = 0; i < sheet.size(); ++i)
    {
        const auto& line = sheet[i];
        // A misnumbered line fails here but is still compared with the sound of the row it names.
        EXPECT_EQ (line.row, rows.first + (int) i) << "sheet line " << i;
        SCOPED_TRACE (std::to_string (line.row) + " " + table.at ((size_t) line.row).name);
        for (const auto& difference : compactDifferences (line, factorySound (line.row), table.at ((size_t) line.row).tempo))
            ADD_FAILURE() << difference;
    }
}

} // namespace nvx::test
