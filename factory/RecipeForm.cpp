#include "RecipeForm.h"

namespace nvx
{

static void assignSlotField (qor::Patch& patch, Field field, float value)
{
    const int index = static_cast<int> (field) - static_cast<int> (Field::mod1Source);
    auto& slot = patch.modSlots[index / 3];

    switch (index % 3)
    {
        case 0:  slot.source = static_cast<int32_t> (value); break;
        case 1:  slot.destination = static_cast<int32_t> (value); break;
        default: slot.amount = value; break;
    }
}

void assignField (qor::Patch& patch, Field field, float value)
{
    if (field >= Field::mod1Source && field <= Field::mod8Amount)
    {
        assignSlotField (patch, field, value);
        return;
    }

    switch (field)
    {
        case Field::osc1Shape: patch.osc1Shape = value; break;
        case Field::osc2Shape: patch.osc2Shape = value; break;
        case Field::osc1Octave: patch.osc1Octave = value; break;
        case Field::osc2Octave: patch.osc2Octave = value; break;
        case Field::osc2Semitones: patch.osc2Semitones = value; break;
        case Field::osc2Fine: patch.osc2Fine = value; break;
        case Field::osc1Level: patch.osc1Level = value; break;
        case Field::osc2Level: patch.osc2Level = value; break;
        case Field::subLevel: patch.subLevel = value; break;
        case Field::noiseLevel: patch.noiseLevel = value; break;
        case Field::subOctave: patch.subOctave = static_cast<int32_t> (value); break;
        case Field::osc2Sync: patch.osc2Sync = value != 0.0f; break;
        case Field::crossMod: patch.crossMod = value; break;
        case Field::ringMod: patch.ringMod = value; break;
        case Field::osc1Supersaw: patch.osc1Supersaw = value != 0.0f; break;
        case Field::supersawDetune: patch.supersawDetune = value; break;
        case Field::supersawMix: patch.supersawMix = value; break;
        case Field::osc1Mode: patch.osc1Mode = static_cast<int32_t> (value); break;
        case Field::osc2Mode: patch.osc2Mode = static_cast<int32_t> (value); break;
        case Field::fm1Ratio: patch.fm1Ratio = value; break;
        case Field::fm1Index: patch.fm1Index = value; break;
        case Field::fm1Feedback: patch.fm1Feedback = value; break;
        case Field::fm2Ratio: patch.fm2Ratio = value; break;
        case Field::fm2Index: patch.fm2Index = value; break;
        case Field::fm2Feedback: patch.fm2Feedback = value; break;
        case Field::wt1Table: patch.wt1Table = static_cast<int32_t> (value); break;
        case Field::wt2Table: patch.wt2Table = static_cast<int32_t> (value); break;
        case Field::wt1Position: patch.wt1Position = value; break;
        case Field::wt2Position: patch.wt2Position = value; break;
        case Field::pwmDepth: patch.pwmDepth = value; break;
        case Field::pwmRate: patch.pwmRate = value; break;
        case Field::osc2EnvPitch: patch.osc2EnvPitch = value; break;
        case Field::keySync: patch.keySync = value != 0.0f; break;
        case Field::pitchEnvAmount: patch.pitchEnvAmount = value; break;
        case Field::pitchEnvTime: patch.pitchEnvTime = value; break;
        case Field::feedback: patch.feedback = value; break;
        case Field::filterType: patch.filterType = static_cast<int32_t> (value); break;
        case Field::filterPoles: patch.filterPoles = static_cast<int32_t> (value); break;
        case Field::cutoff: patch.cutoff = value; break;
        case Field::resonance: patch.resonance = value; break;
        case Field::filterDrive: patch.filterDrive = value; break;
        case Field::keyTrack: patch.keyTrack = value; break;
        case Field::filterEnvAmount: patch.filterEnvAmount = value; break;
        case Field::highPass: patch.highPass = value; break;
        case Field::velocityToFilter: patch.velocityToFilter = value; break;
        case Field::filterAttack: patch.filterAttack = value; break;
        case Field::filterDecay: patch.filterDecay = value; break;
        case Field::filterSustain: patch.filterSustain = value; break;
        case Field::filterRelease: patch.filterRelease = value; break;
        case Field::filterEnvLoop: patch.filterEnvLoop = value != 0.0f; break;
        case Field::ampAttack: patch.ampAttack = value; break;
        case Field::ampDecay: patch.ampDecay = value; break;
        case Field::ampSustain: patch.ampSustain = value; break;
        case Field::ampRelease: patch.ampRelease = value; break;
        case Field::velocityToVolume: patch.velocityToVolume = value; break;
        case Field::vibratoRate: patch.vibratoRate = value; break;
        case Field::vibratoDepth: patch.vibratoDepth = value; break;
        case Field::vibratoDelay: patch.vibratoDelay = value; break;
        case Field::lfo1ToCutoff: patch.lfo1ToCutoff = value; break;
        case Field::lfo1Rate: patch.lfo1Rate = value; break;
        case Field::lfo1Wave: patch.lfo1Wave = static_cast<int32_t> (value); break;
        case Field::lfo2Rate: patch.lfo2Rate = value; break;
        case Field::lfo2Wave: patch.lfo2Wave = static_cast<int32_t> (value); break;
        case Field::bendRange: patch.bendRange = value; break;
        case Field::glide: patch.glide = value; break;
        case Field::mono: patch.mono = value != 0.0f; break;
        case Field::legato: patch.legato = value != 0.0f; break;
        case Field::polyGlide: patch.polyGlide = value != 0.0f; break;
        case Field::unisonVoices: patch.unisonVoices = static_cast<int32_t> (value); break;
        case Field::unisonDetune: patch.unisonDetune = value; break;
        case Field::analogDrift: patch.analogDrift = value; break;
        case Field::multidrive: patch.multidrive = value; break;
        case Field::chorusMode: patch.chorusMode = static_cast<int32_t> (value); break;
        case Field::delayMix: patch.delayMix = value; break;
        case Field::delayTime: patch.delayTime = value; break;
        case Field::delayFeedback: patch.delayFeedback = value; break;
        case Field::reverbMix: patch.reverbMix = value; break;
        case Field::reverbSize: patch.reverbSize = value; break;
        case Field::motionRate: patch.motionRate = value; break;
        case Field::motionDepth: patch.motionDepth = value; break;
        case Field::warmth: patch.warmth = value; break;
        case Field::air: patch.air = value; break;
        case Field::unisonWidth: patch.unisonWidth = value; break;
        case Field::volume: patch.volume = value; break;
        case Field::wheelTarget: patch.wheelTarget = static_cast<int32_t> (value); break;
        case Field::wheelAmount: patch.wheelAmount = value; break;
        case Field::lfo1Sync: patch.lfo1Sync = static_cast<int32_t> (value); break;
        case Field::lfo2Sync: patch.lfo2Sync = static_cast<int32_t> (value); break;
        case Field::windLevel: patch.windLevel = value; break;
        case Field::windTone: patch.windTone = value; break;
        case Field::windMovement: patch.windMovement = value; break;
        case Field::windSync: patch.windSync = static_cast<int32_t> (value); break;
        case Field::reverseMix: patch.reverseMix = value; break;
        case Field::reverseFeedback: patch.reverseFeedback = value; break;
        case Field::reverseTime: patch.reverseTime = static_cast<int32_t> (value); break;
        default: break;
    }
}

qor::Patch buildPatch (const Recipe& recipe)
{
    qor::Patch patch;

    for (const auto& v : recipe.values)
        assignField (patch, v.field, v.value);

    return patch;
}

} // namespace nvx
