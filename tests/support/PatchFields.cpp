#include "PatchFields.h"

#include <iomanip>
#include <sstream>

namespace nvx::test
{

namespace
{
template <typename T>
std::string printed (T value)
{
    std::ostringstream out;
    out << std::setprecision (9) << +value;
    return out.str();
}

// Calls check (name, expected, actual) for every field, in Patch order.
template <typename Check>
void compareFields (const qor::Patch& expected, const qor::Patch& actual, Check&& check)
{
    check ("osc1Shape", expected.osc1Shape, actual.osc1Shape);
    check ("osc2Shape", expected.osc2Shape, actual.osc2Shape);
    check ("osc1Octave", expected.osc1Octave, actual.osc1Octave);
    check ("osc2Octave", expected.osc2Octave, actual.osc2Octave);
    check ("osc2Semitones", expected.osc2Semitones, actual.osc2Semitones);
    check ("osc2Fine", expected.osc2Fine, actual.osc2Fine);
    check ("osc1Level", expected.osc1Level, actual.osc1Level);
    check ("osc2Level", expected.osc2Level, actual.osc2Level);
    check ("subLevel", expected.subLevel, actual.subLevel);
    check ("noiseLevel", expected.noiseLevel, actual.noiseLevel);
    check ("subOctave", expected.subOctave, actual.subOctave);
    check ("osc2Sync", expected.osc2Sync, actual.osc2Sync);
    check ("crossMod", expected.crossMod, actual.crossMod);
    check ("ringMod", expected.ringMod, actual.ringMod);
    check ("osc1Supersaw", expected.osc1Supersaw, actual.osc1Supersaw);
    check ("supersawDetune", expected.supersawDetune, actual.supersawDetune);
    check ("supersawMix", expected.supersawMix, actual.supersawMix);
    check ("osc1Mode", expected.osc1Mode, actual.osc1Mode);
    check ("osc2Mode", expected.osc2Mode, actual.osc2Mode);
    check ("fm1Ratio", expected.fm1Ratio, actual.fm1Ratio);
    check ("fm1Index", expected.fm1Index, actual.fm1Index);
    check ("fm1Feedback", expected.fm1Feedback, actual.fm1Feedback);
    check ("fm2Ratio", expected.fm2Ratio, actual.fm2Ratio);
    check ("fm2Index", expected.fm2Index, actual.fm2Index);
    check ("fm2Feedback", expected.fm2Feedback, actual.fm2Feedback);
    check ("wt1Table", expected.wt1Table, actual.wt1Table);
    check ("wt2Table", expected.wt2Table, actual.wt2Table);
    check ("wt1Position", expected.wt1Position, actual.wt1Position);
    check ("wt2Position", expected.wt2Position, actual.wt2Position);
    check ("pwmDepth", expected.pwmDepth, actual.pwmDepth);
    check ("pwmRate", expected.pwmRate, actual.pwmRate);
    check ("osc2EnvPitch", expected.osc2EnvPitch, actual.osc2EnvPitch);
    check ("keySync", expected.keySync, actual.keySync);
    check ("pitchEnvAmount", expected.pitchEnvAmount, actual.pitchEnvAmount);
    check ("pitchEnvTime", expected.pitchEnvTime, actual.pitchEnvTime);
    check ("feedback", expected.feedback, actual.feedback);
    check ("filterType", expected.filterType, actual.filterType);
    check ("filterPoles", expected.filterPoles, actual.filterPoles);
    check ("cutoff", expected.cutoff, actual.cutoff);
    check ("resonance", expected.resonance, actual.resonance);
    check ("filterDrive", expected.filterDrive, actual.filterDrive);
    check ("keyTrack", expected.keyTrack, actual.keyTrack);
    check ("filterEnvAmount", expected.filterEnvAmount, actual.filterEnvAmount);
    check ("highPass", expected.highPass, actual.highPass);
    check ("velocityToFilter", expected.velocityToFilter, actual.velocityToFilter);
    check ("filterAttack", expected.filterAttack, actual.filterAttack);
    check ("filterDecay", expected.filterDecay, actual.filterDecay);
    check ("filterSustain", expected.filterSustain, actual.filterSustain);
    check ("filterRelease", expected.filterRelease, actual.filterRelease);
    check ("filterEnvLoop", expected.filterEnvLoop, actual.filterEnvLoop);
    check ("ampAttack", expected.ampAttack, actual.ampAttack);
    check ("ampDecay", expected.ampDecay, actual.ampDecay);
    check ("ampSustain", expected.ampSustain, actual.ampSustain);
    check ("ampRelease", expected.ampRelease, actual.ampRelease);
    check ("velocityToVolume", expected.velocityToVolume, actual.velocityToVolume);
    check ("vibratoRate", expected.vibratoRate, actual.vibratoRate);
    check ("vibratoDepth", expected.vibratoDepth, actual.vibratoDepth);
    check ("vibratoDelay", expected.vibratoDelay, actual.vibratoDelay);
    check ("lfo1ToCutoff", expected.lfo1ToCutoff, actual.lfo1ToCutoff);
    check ("lfo1Rate", expected.lfo1Rate, actual.lfo1Rate);
    check ("lfo1Wave", expected.lfo1Wave, actual.lfo1Wave);
    check ("lfo2Rate", expected.lfo2Rate, actual.lfo2Rate);
    check ("lfo2Wave", expected.lfo2Wave, actual.lfo2Wave);

    static const char* const slotNames[8][3] = {
        { "modSlots[0].source", "modSlots[0].destination", "modSlots[0].amount" },
        { "modSlots[1].source", "modSlots[1].destination", "modSlots[1].amount" },
        { "modSlots[2].source", "modSlots[2].destination", "modSlots[2].amount" },
        { "modSlots[3].source", "modSlots[3].destination", "modSlots[3].amount" },
        { "modSlots[4].source", "modSlots[4].destination", "modSlots[4].amount" },
        { "modSlots[5].source", "modSlots[5].destination", "modSlots[5].amount" },
        { "modSlots[6].source", "modSlots[6].destination", "modSlots[6].amount" },
        { "modSlots[7].source", "modSlots[7].destination", "modSlots[7].amount" }
    };

    for (int i = 0; i < 8; ++i)
    {
        check (slotNames[i][0], expected.modSlots[i].source, actual.modSlots[i].source);
        check (slotNames[i][1], expected.modSlots[i].destination, actual.modSlots[i].destination);
        check (slotNames[i][2], expected.modSlots[i].amount, actual.modSlots[i].amount);
    }

    check ("bendRange", expected.bendRange, actual.bendRange);
    check ("glide", expected.glide, actual.glide);
    check ("mono", expected.mono, actual.mono);
    check ("legato", expected.legato, actual.legato);
    check ("polyGlide", expected.polyGlide, actual.polyGlide);
    check ("unisonVoices", expected.unisonVoices, actual.unisonVoices);
    check ("unisonDetune", expected.unisonDetune, actual.unisonDetune);
    check ("analogDrift", expected.analogDrift, actual.analogDrift);
    check ("multidrive", expected.multidrive, actual.multidrive);
    check ("chorusMode", expected.chorusMode, actual.chorusMode);
    check ("delayMix", expected.delayMix, actual.delayMix);
    check ("delayTime", expected.delayTime, actual.delayTime);
    check ("delayFeedback", expected.delayFeedback, actual.delayFeedback);
    check ("reverbMix", expected.reverbMix, actual.reverbMix);
    check ("reverbSize", expected.reverbSize, actual.reverbSize);
    check ("motionRate", expected.motionRate, actual.motionRate);
    check ("motionDepth", expected.motionDepth, actual.motionDepth);
    check ("warmth", expected.warmth, actual.warmth);
    check ("air", expected.air, actual.air);
    check ("unisonWidth", expected.unisonWidth, actual.unisonWidth);
    check ("volume", expected.volume, actual.volume);
    check ("wheelTarget", expected.wheelTarget, actual.wheelTarget);
    check ("wheelAmount", expected.wheelAmount, actual.wheelAmount);
    check ("lfo1Sync", expected.lfo1Sync, actual.lfo1Sync);
    check ("lfo2Sync", expected.lfo2Sync, actual.lfo2Sync);
    check ("windLevel", expected.windLevel, actual.windLevel);
    check ("windTone", expected.windTone, actual.windTone);
    check ("windMovement", expected.windMovement, actual.windMovement);
    check ("windSync", expected.windSync, actual.windSync);
    check ("reverseMix", expected.reverseMix, actual.reverseMix);
    check ("reverseFeedback", expected.reverseFeedback, actual.reverseFeedback);
    check ("reverseTime", expected.reverseTime, actual.reverseTime);
}
} // namespace

std::vector<std::string> patchDifferences (const qor::Patch& expected, const qor::Patch& actual)
{
    std::vector<std::string> differences;

    // Plain ==: a stored negative zero equals the default 0.
    compareFields (expected, actual, [&differences] (const char* name, auto e, auto a)
    {
        if (! (e == a))
            differences.push_back (std::string (name) + ": expected " + printed (e) + ", got " + printed (a));
    });

    return differences;
}

std::vector<std::string> patchFieldNames()
{
    std::vector<std::string> names;
    const qor::Patch p;
    compareFields (p, p, [&names] (const char* name, auto, auto) { names.emplace_back (name); });
    return names;
}

std::vector<float> patchFieldValues (const qor::Patch& patch)
{
    std::vector<float> values;
    compareFields (patch, patch, [&values] (const char*, auto value, auto) { values.push_back (static_cast<float> (value)); });
    return values;
}

bool samePatch (const qor::Patch& a, const qor::Patch& b)
{
    bool same = true;
    compareFields (a, b, [&same] (const char*, auto x, auto y) { same = same && x == y; });
    return same;
}

void setSlot (qor::Patch& patch, int slot, int source, int destination, float amount)
{
    patch.modSlots[slot - 1] = { source, destination, amount };
}

} // namespace nvx::test
