/*
 * Turns one row of a text table of sounds into a flat list of field and value pairs. sheetValues
 * builds a Reader for the row and calls read once; it visits the cells in a fixed order, and each
 * cell method appends to one shared list. Cells are cut into views by split, names become stored
 * values through indexOf, and digits go through number. Text that cannot be read records a test
 * failure that names the row, and reading goes on, so after a failure the list can lack some of
 * that cell's fields.
 */
#include "SoundSheet.h"

#include <gtest/gtest.h>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace nvx::test
{

namespace
{
using std::string_view;

// The sheet's own texts, in the order of their stored values.
constexpr const char* shapeNames[] = { "TRIANGLE", "SAW", "SQUARE", "PULSE" };
constexpr const char* wavetableNames[] = { "Analog Morph", "Harmonic Sweep", "Vocal", "Digital Sync",
                                           "Pulse Width", "Glass Spectra", "Organ Fold", "Bit Grit" };
// A pole count such as " 4p" is not part of these names; filter() strips it before the lookup.
constexpr const char* filterNames[] = { "LADDER", "JUPITER", "JUNO", "SVF LP", "SVF HP", "SVF BP" };
constexpr const char* chorusNames[] = { "OFF", "I", "II", "I+II" };
constexpr const char* sourceNames[] = { "OFF", "LFO 1", "LFO 2", "FILTER ENV", "AMP ENV", "VELOCITY",
                                        "MOD WHEEL", "AFTERTOUCH", "KEY", "RANDOM", "PITCH BEND" };
constexpr const char* destinationNames[] = { "OFF", "PITCH", "OSC1 PITCH", "OSC2 PITCH", "OSC1 WAVE", "OSC2 WAVE",
                                             "PWM", "FM INDEX", "WT POSITION", "CUTOFF", "RESONANCE", "DRIVE",
                                             "VOLUME", "PAN", "LFO1 RATE", "LFO2 RATE", "NOISE", "OSC2 LEVEL" };

// Length in quarter-note beats, so a dotted eighth is 0.5 * 1.5 = 0.75.
struct Division { const char* name; float beats; };
constexpr Division divisions[] = { { "1/16D", 0.375f }, { "1/8", 0.5f }, { "1/8D", 0.75f }, { "1/4", 1.0f } };

// The position in the array is the stored value, so reordering a name table changes what every row
// means. The match is exact, including case.
template <size_t n>
int indexOf (const char* const (&names)[n], string_view text)
{
    for (size_t i = 0; i < n; ++i)
        if (text == names[i])
            return (int) i;
    return -1;
}

// substr clamps the length, so a text shorter than the prefix just compares unequal.
bool startsWith (string_view text, string_view prefix) { return text.substr (0, prefix.size()) == prefix; }

// The result has at least one part, even for an empty text, which is why callers may take parts[0]
// unchecked. The separator must not be empty, or the position would never advance. The parts are
// views into the text and must not outlive it.
std::vector<string_view> split (string_view text, string_view separator)
{
    std::vector<string_view> parts;
    for (size_t at = 0;;)
    {
        const auto next = text.find (separator, at);
        parts.push_back (text.substr (at, next == string_view::npos ? string_view::npos : next - at));
        if (next == string_view::npos)
            return parts;
        at = next + separator.size();
    }
}

// Keeps a reference to the row and views into its text, so the row must outlive the reader.
class Reader
{
public:
    Reader (const SheetRow& r, float t) : row (r), tempo (t) {}

    // The list is never cleared, so a second call on the same reader would append every field
    // again.
    std::vector<FieldValue> read()
    {
        oscillator (row.osc1, 1);
        oscillator (row.osc2, 2);
        filter();
        amp();
        voice();
        effects();
        modulation();
        add (Field::volume, row.volume);
        return values;
    }

private:
    const SheetRow& row;
    const float tempo;
    std::vector<FieldValue> values;

    void add (Field field, float value) { values.push_back ({ field, value }); }

    // ADD_FAILURE does not stop the test or leave the calling method. Callers that cannot go on
    // return this call's void result; the others carry on with the value they have.
    void unreadable (string_view what, string_view text)
    {
        ADD_FAILURE() << "row " << row.row << ": unreadable " << what << " \"" << text << "\"";
    }

    // The whole text must be a number: "0.5x" reports a failure and still returns 0.5, while text
    // with no number at its start returns 0. from_chars ignores the locale and rejects a leading
    // plus sign.
    float number (string_view text)
    {
        float value = 0.0f;
        const auto [end, error] = std::from_chars (text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size())
            unreadable ("number", text);
        return value;
    }

    void oscillator (string_view cell, int n)
    {
        const bool first = n == 1;
        // A silent second oscillator lists its level alone; its mode, pitch and sync get no entry.
        if (! first && cell == "off")
        {
            add (Field::osc2Level, 0.0f);
            return;
        }

        const auto parts = split (cell, ", ");
        const auto head = parts[0];
        if (head == "SUPERSAW" && first)
        {
            add (Field::osc1Supersaw, 1.0f);
            add (Field::osc1Mode, qor::OscMode::analog);
        }
        else if (startsWith (head, "FM "))
        {
            // "FM 2:1.5" gives ratio 2 and index 1.5.
            const auto ratioIndex = split (head.substr (3), ":");
            if (ratioIndex.size() != 2)
                return unreadable ("FM setting", head);
            add (first ? Field::osc1Mode : Field::osc2Mode, qor::OscMode::fm);
            add (first ? Field::fm1Ratio : Field::fm2Ratio, number (ratioIndex[0]));
            add (first ? Field::fm1Index : Field::fm2Index, number (ratioIndex[1]));
        }
        else if (startsWith (head, "WT "))
        {
            // Table names contain spaces, so the last space marks where the position begins: "WT
            // Analog Morph 0.3" has it at 15, and the 12 characters from 3 on are the name.
            const auto space = head.rfind (' ');
            const int table = indexOf (wavetableNames, head.substr (3, space - 3));
            if (table < 0)
                return unreadable ("wavetable", head);
            add (first ? Field::osc1Mode : Field::osc2Mode, qor::OscMode::wavetable);
            add (first ? Field::wt1Table : Field::wt2Table, (float) table);
            add (first ? Field::wt1Position : Field::wt2Position, number (head.substr (space + 1)));
        }
        else if (startsWith (head, "ANALOG"))
        {
            add (first ? Field::osc1Mode : Field::osc2Mode, qor::OscMode::analog);
            // "ANALOG" alone lists no shape; the text after "ANALOG " starts at character 7.
            if (head.size() > 7)
            {
                const auto shape = head.substr (7);
                const int corner = indexOf (shapeNames, shape);
                // A shape is either a name or a number on the same scale: "SAW" gives 1, and "1.5"
                // lies halfway between SAW and SQUARE.
                add (first ? Field::osc1Shape : Field::osc2Shape, corner >= 0 ? (float) corner : number (shape));
            }
        }
        else
        {
            return unreadable ("oscillator", cell);
        }

        // Notes the cell leaves out take their level and tuning from a default patch, while octave
        // and sync fall back to 0.
        const qor::Patch defaults;
        float octave = 0.0f, level = first ? defaults.osc1Level : defaults.osc2Level;
        float sub = defaults.subLevel, noise = defaults.noiseLevel;
        float semitones = defaults.osc2Semitones, fine = defaults.osc2Fine, sync = 0.0f;
        for (size_t i = 1; i < parts.size(); ++i)
        {
            const auto p = parts[i];
            // Sub and noise are accepted for oscillator 1 only; semitones, fine and sync for
            // oscillator 2 only. For "+12 st" the substr drops the plus, which number would
            // reject, and the " st", leaving "12".
            if (startsWith (p, "oct ")) octave = number (p.substr (4));
            else if (startsWith (p, "lvl ")) level = number (p.substr (4));
            else if (first && startsWith (p, "sub ")) sub = number (p.substr (4));
            else if (first && startsWith (p, "noise ")) noise = number (p.substr (6));
            else if (! first && startsWith (p, "+") && p.size() > 4 && p.substr (p.size() - 3) == " st")
                semitones = number (p.substr (1, p.size() - 4));
            else if (! first && startsWith (p, "fine ")) fine = number (p.substr (5));
            else if (! first && p == "sync") sync = 1.0f;
            else unreadable ("oscillator note", p);
        }

        add (first ? Field::osc1Octave : Field::osc2Octave, octave);
        add (first ? Field::osc1Level : Field::osc2Level, level);
        if (first)
        {
            add (Field::subLevel, sub);
            add (Field::noiseLevel, noise);
        }
        else
        {
            add (Field::osc2Semitones, semitones);
            add (Field::osc2Fine, fine);
            add (Field::osc2Sync, sync);
        }
    }

    // Expects three parts in this order, such as "LADDER 4p 800 Hz, res 0.2, env 0.5".
    void filter()
    {
        const string_view cell = row.filter;
        const auto parts = split (cell, ", ");
        if (parts.size() != 3 || ! startsWith (parts[1], "res ") || ! startsWith (parts[2], "env "))
            return unreadable ("filter", cell);

        auto head = parts[0];
        if (head.size() < 4 || head.substr (head.size() - 3) != " Hz")
            return unreadable ("filter", cell);
        head.remove_suffix (3);
        // Filter names can contain a space, as "SVF LP" does, so the cutoff is what follows the
        // last one.
        const auto space = head.rfind (' ');
        const float cutoff = number (head.substr (space + 1));
        auto type = head.substr (0, space);

        // The pole count is a single digit: "LADDER 4p" lists 4 and leaves "LADDER" for the
        // lookup. Without the suffix no pole count is listed.
        if (type.size() > 3 && type.substr (type.size() - 1) == "p" && type[type.size() - 3] == ' ')
        {
            add (Field::filterPoles, number (type.substr (type.size() - 2, 1)));
            type.remove_suffix (3);
        }
        const int t = indexOf (filterNames, type);
        if (t < 0)
            return unreadable ("filter type", type);

        add (Field::filterType, (float) t);
        add (Field::cutoff, cutoff);
        add (Field::resonance, number (parts[1].substr (4)));
        add (Field::filterEnvAmount, number (parts[2].substr (4)));
    }

    // Attack, decay, sustain and release in that order, separated by slashes.
    void amp()
    {
        const auto parts = split (row.amp, "/");
        if (parts.size() != 4)
            return unreadable ("envelope", row.amp);
        add (Field::ampAttack, number (parts[0]));
        add (Field::ampDecay, number (parts[1]));
        add (Field::ampSustain, number (parts[2]));
        add (Field::ampRelease, number (parts[3]));
    }

    void voice()
    {
        const auto parts = split (row.voice, ", ");
        const auto mode = parts[0];
        if (mode != "POLY" && mode != "MONO" && mode != "MONO LEGATO")
            return unreadable ("voice", row.voice);

        float glide = 0.0f, unison = 1.0f;
        for (size_t i = 1; i < parts.size(); ++i)
        {
            if (startsWith (parts[i], "glide ")) glide = number (parts[i].substr (6));
            else if (startsWith (parts[i], "unison ")) unison = number (parts[i].substr (7));
            else unreadable ("voice note", parts[i]);
        }
        add (Field::mono, mode == "POLY" ? 0.0f : 1.0f);
        // Only plain "MONO" gives 0; "POLY" lists 1 just as "MONO LEGATO" does.
        add (Field::legato, mode == "MONO" ? 0.0f : 1.0f);
        add (Field::glide, glide);
        add (Field::unisonVoices, unison);
    }

    void effects()
    {
        // An effect the cell does not name is listed as 0, so it is switched off explicitly. The
        // delay time instead keeps the default patch's value.
        float chorus = 0, mdrive = 0, delay = 0, delayTime = qor::Patch().delayTime, reverb = 0, motion = 0;
        float wind = 0, reverse = 0;

        const string_view cell = row.effects;
        for (const auto p : cell == "-" ? std::vector<string_view>() : split (cell, ", "))
        {
            if (startsWith (p, "chorus "))
            {
                const int mode = indexOf (chorusNames, p.substr (7));
                // Below 1 rejects "OFF" as well as unknown names, since an unused chorus is simply
                // left out of the cell.
                if (mode < 1)
                    unreadable ("chorus", p);
                chorus = (float) mode;
            }
            else if (startsWith (p, "mdrive ")) mdrive = number (p.substr (7));
            else if (startsWith (p, "reverb ")) reverb = number (p.substr (7));
            else if (startsWith (p, "motion ")) motion = number (p.substr (7));
            else if (startsWith (p, "wind ")) wind = number (p.substr (5));
            else if (startsWith (p, "reverse ")) reverse = number (p.substr (8));
            else if (startsWith (p, "delay ") && p.back() == ')')
            {
                // "delay 0.3 (1/8D)" splits into the mix "0.3" and the time "1/8D", without the
                // parentheses.
                const auto open = p.find (" (");
                delay = number (p.substr (6, open - 6));
                const auto time = p.substr (open + 2, p.size() - open - 3);
                bool named = false;
                for (const auto& d : divisions)
                    if (time == d.name)
                    {
                        // 60 / tempo is one beat in seconds: at 120 a dotted eighth lasts 0.5 *
                        // 0.75 = 0.375 s. The tempo matters nowhere else and must not be zero
                        // here.
                        delayTime = 60.0f / tempo * d.beats;
                        named = true;
                    }
                if (! named)
                {
                    // Any other time must be given in seconds, as in "0.35 s".
                    if (time.size() < 3 || time.substr (time.size() - 2) != " s")
                        unreadable ("delay time", time);
                    else
                        delayTime = number (time.substr (0, time.size() - 2));
                }
            }
            else unreadable ("effect", p);
        }

        add (Field::chorusMode, chorus);
        add (Field::multidrive, mdrive);
        add (Field::delayMix, delay);
        add (Field::delayTime, delayTime);
        add (Field::reverbMix, reverb);
        add (Field::motionDepth, motion);
        add (Field::windLevel, wind);
        add (Field::reverseMix, reverse);
    }

    void modulation()
    {
        const string_view cell = row.mod;
        const auto slots = cell == "-" ? std::vector<string_view>() : split (cell, "; ");
        // Slots the cell does not fill are listed as zeros, which is OFF for source and
        // destination.
        for (int s = 0; s < 8; ++s)
        {
            float source = 0, destination = 0, amount = 0;
            if (s < (int) slots.size())
            {
                const auto slot = slots[(size_t) s];
                const auto arrow = slot.find (" > ");
                // Destination names contain spaces, so the amount follows the last one: "LFO 1 >
                // OSC1 PITCH 0.25" gives "LFO 1", "OSC1 PITCH" and 0.25.
                const auto space = slot.rfind (' ');
                const int src = arrow == string_view::npos ? -1 : indexOf (sourceNames, slot.substr (0, arrow));
                const int dst = arrow == string_view::npos ? -1
                                                           : indexOf (destinationNames, slot.substr (arrow + 3, space - arrow - 3));
                if (src < 1 || dst < 1)
                    unreadable ("modulation slot", slot);
                source = (float) src;
                destination = (float) dst;
                amount = number (slot.substr (space + 1));
            }
            // Relies on Field declaring source, destination and amount consecutively, slot after
            // slot from mod1Source; the third slot starts at mod1Source + 6. Inserting a field
            // among them would shift the later slots.
            const auto first = static_cast<int> (Field::mod1Source) + 3 * s;
            add (static_cast<Field> (first), source);
            add (static_cast<Field> (first + 1), destination);
            add (static_cast<Field> (first + 2), amount);
        }
    }
};
} // namespace

// The tempo is in beats per minute and turns named delay divisions into seconds.
std::vector<FieldValue> sheetValues (const SheetRow& row, float tempo)
{
    return Reader (row, tempo).read();
}

} // namespace nvx::test
