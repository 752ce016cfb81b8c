/*
 * Holds the data for twelve bell-like sounds and publishes it as one block, which factoryPatch
 * searches by row number and hands to buildPatch one recipe at a time. Ten rows set the first
 * oscillator to FM and use modulation slot 1 to drive the FM index from the filter envelope, while
 * rows 418 and 422 use ring modulation instead. All twelve set the amp sustain to zero, turn key
 * sync on and set analog drift to zero. The rows store only differences, so a change to a Patch
 * default also changes each sound here that leaves that field out.
 */
#include "RecipeNames.h"

#include <iterator>

// The BELLS sounds, rows 418 to 429.
// Each row lists the fields that differ from the Patch defaults, with the
// values stored exactly as they are.
namespace nvx
{
namespace
{
using namespace recipeNames;

// Rows must stay consecutive and in order, because factoryPatch uses the row number minus 418 as
// an index: row 424 is looked up at index 6. If row 420 were removed, row 421 would move to index
// 2 while the lookup went to index 3, found 422 and fell back to the defaults, as would every
// later row. A field left out matters too: rows 423 and 428 set a delay mix and feedback but no
// delay time, so they take the default time. The enumerators convert to float inside braces, which
// compiles only for constants that a float holds exactly.
constexpr Recipe rows[] = {
    // Moon Chimes
    { 418, { { F::osc1Shape, 0.064f }, { F::osc2Shape, 0.189f }, { F::osc2Semitones, 30.3f },
             { F::osc2Fine, 0.0f }, { F::osc1Level, 0.5f }, { F::osc2Level, 0.9f }, { F::ringMod, 0.894f },
             { F::keySync, on }, { F::filterType, FilterType::svfLowPass }, { F::cutoff, 5455.966f },
             { F::resonance, 0.1f }, { F::filterEnvAmount, 1.0f }, { F::filterAttack, 0.001f },
             { F::filterDecay, 1.305f }, { F::filterSustain, 0.2f }, { F::ampAttack, 0.0017f },
             { F::ampDecay, 3.574f }, { F::ampSustain, 0.0f }, { F::ampRelease, 2.008f },
             { F::velocityToVolume, 0.703f }, { F::analogDrift, 0.0f }, { F::delayMix, 0.22f },
             { F::delayTime, 0.28125f }, { F::delayFeedback, 0.458f }, { F::reverbMix, 0.461f },
             { F::reverbSize, 0.99f }, { F::volume, 0.912f }, { F::wheelAmount, 0.745f } } },
    // Silver Celesta
    { 419, { { F::osc2Level, 0.0f }, { F::osc1Mode, OscMode::fm }, { F::fm1Ratio, 7.0f }, { F::fm1Index, 0.838f },
             { F::keySync, on }, { F::filterType, FilterType::svfLowPass }, { F::cutoff, 10523.75f },
             { F::filterEnvAmount, 0.0f }, { F::filterAttack, 0.001f }, { F::filterDecay, 1.576f },
             { F::filterSustain, 0.0f }, { F::ampAttack, 0.001f }, { F::ampDecay, 2.18f }, { F::ampSustain, 0.0f },
             { F::ampRelease, 1.552f }, { F::velocityToVolume, 0.51f }, { F::mod1Source, ModSource::filterEnv },
             { F::mod1Destination, ModDestination::fmIndex }, { F::mod1Amount, 0.341f }, { F::analogDrift, 0.0f },
             { F::reverbMix, 0.409f }, { F::reverbSize, 0.868f }, { F::volume, 0.6181f },
             { F::wheelAmount, 0.825f } } },
    // Tiny Celesta
    { 420, { { F::osc2Shape, 0.0f }, { F::osc1Octave, 1.0f }, { F::osc2Semitones, 24.0f },
             { F::osc2Level, 0.295f }, { F::osc1Mode, OscMode::fm }, { F::fm1Ratio, 5.0f },
             { F::fm1Index, 0.931f }, { F::keySync, on }, { F::filterType, FilterType::svfLowPass },
             { F::cutoff, 12000.0f }, { F::filterEnvAmount, 0.0f }, { F::filterAttack, 0.001f },
             { F::filterDecay, 0.971f }, { F::filterSustain, 0.0f }, { F::ampAttack, 0.001f },
             { F::ampDecay, 2.283f }, { F::ampSustain, 0.0f }, { F::ampRelease, 5.676f },
             { F::velocityToVolume, 0.76f }, { F::mod1Source, ModSource::filterEnv },
             { F::mod1Destination, ModDestination::fmIndex }, { F::mod1Amount, 0.4f }, { F::analogDrift, 0.0f },
             { F::reverbMix, 0.336f }, { F::reverbSize, 0.925f }, { F::warmth, 0.77f }, { F::air, 3.3f },
             { F::volume, 0.5122f }, { F::wheelTarget, WheelTarget::wave }, { F::wheelAmount, 0.714f } } },
    // Celestial Carillon
    { 421, { { F::osc2Shape, 0.0f }, { F::osc2Semitones, 24.0f }, { F::osc2Level, 0.207f },
             { F::osc1Mode, OscMode::fm }, { F::fm1Ratio, 5.0f }, { F::fm1Index, 0.987f }, { F::keySync, on },
             { F::filterType, FilterType::svfLowPass }, { F::cutoff, 12000.0f }, { F::filterEnvAmount, 0.0f },
             { F::filterAttack, 0.001f }, { F::filterDecay, 1.283f }, { F::filterSustain, 0.0f },
             { F::ampAttack, 0.001f }, { F::ampDecay, 1.564f }, { F::ampSustain, 0.0f }, { F::ampRelease, 0.751f },
             { F::velocityToVolume, 0.785f }, { F::mod1Source, ModSource::filterEnv },
             { F::mod1Destination, ModDestination::fmIndex }, { F::mod1Amount, 0.4f }, { F::analogDrift, 0.0f },
             { F::delayMix, 0.132f }, { F::delayTime, 0.5625f }, { F::delayFeedback, 0.465f },
             { F::reverbMix, 0.585f }, { F::reverbSize, 0.92f }, { F::motionRate, 0.2f },
             { F::motionDepth, 0.318f }, { F::volume, 0.8745f }, { F::wheelAmount, 0.615f } } },
    // Celestial Bells
    { 422, { { F::osc1Shape, 0.073f }, { F::osc2Shape, 0.271f }, { F::osc2Semitones, 26.4f },
             { F::osc2Fine, 0.0f }, { F::osc1Level, 0.5f }, { F::osc2Level, 0.9f }, { F::ringMod, 0.843f },
             { F::keySync, on }, { F::filterType, FilterType::svfLowPass }, { F::cutoff, 5125.673f },
             { F::resonance, 0.1f }, { F::filterEnvAmount, 1.0f }, { F::filterAttack, 0.001f },
             { F::filterDecay, 1.577f }, { F::filterSustain, 0.2f }, { F::ampAttack, 0.001f },
             { F::ampDecay, 4.335f }, { F::ampSustain, 0.0f }, { F::ampRelease, 2.524f },
             { F::velocityToVolume, 0.683f }, { F::analogDrift, 0.0f }, { F::delayMix, 0.28f },
             { F::delayTime, 0.28125f }, { F::delayFeedback, 0.318f }, { F::reverbMix, 0.261f },
             { F::reverbSize, 0.858f }, { F::volume, 0.8882f }, { F::wheelTarget, WheelTarget::wave },
             { F::wheelAmount, 0.74f } } },
    // Ice Bowl
    { 423, { { F::osc2Level, 0.0f }, { F::osc1Mode, OscMode::fm }, { F::fm1Ratio, 3.5f }, { F::fm1Index, 1.182f },
             { F::keySync, on }, { F::filterType, FilterType::svfLowPass }, { F::cutoff, 9545.964f },
             { F::filterEnvAmount, 0.0f }, { F::filterAttack, 0.001f }, { F::filterDecay, 1.632f },
             { F::filterSustain, 0.0f }, { F::ampAttack, 0.0019f }, { F::ampDecay, 4.116f },
             { F::ampSustain, 0.0f }, { F::ampRelease, 1.919f }, { F::velocityToVolume, 0.51f },
             { F::mod1Source, ModSource::filterEnv }, { F::mod1Destination, ModDestination::fmIndex },
             { F::mod1Amount, 0.371f }, { F::analogDrift, 0.0f }, { F::delayMix, 0.273f },
             { F::delayFeedback, 0.462f }, { F::reverbMix, 0.091f }, { F::reverbSize, 0.92f },
             { F::volume, 0.3984f }, { F::wheelTarget, WheelTarget::wave }, { F::wheelAmount, 0.817f } } },
    // Crystal Drops
    { 424, { { F::osc2Shape, 0.0f }, { F::osc1Octave, 1.0f }, { F::osc2Octave, -1.0f },
             { F::osc2Semitones, 24.0f }, { F::osc2Level, 0.183f }, { F::osc1Mode, OscMode::fm },
             { F::fm1Ratio, 5.0f }, { F::fm1Index, 0.848f }, { F::keySync, on },
             { F::filterType, FilterType::svfLowPass }, { F::cutoff, 12000.0f }, { F::filterEnvAmount, 0.0f },
             { F::filterAttack, 0.001f }, { F::filterDecay, 1.641f }, { F::filterSustain, 0.0f },
             { F::ampAttack, 0.001f }, { F::ampDecay, 1.674f }, { F::ampSustain, 0.0f }, { F::ampRelease, 4.492f },
             { F::velocityToVolume, 0.765f }, { F::mod1Source, ModSource::filterEnv },
             { F::mod1Destination, ModDestination::fmIndex }, { F::mod1Amount, 0.4f }, { F::analogDrift, 0.0f },
             { F::delayMix, 0.234f }, { F::delayTime, 0.5625f }, { F::delayFeedback, 0.358f },
             { F::reverbMix, 0.461f }, { F::reverbSize, 0.968f }, { F::volume, 0.8365f },
             { F::wheelAmount, 0.818f } } },
    // Shimmer Tines
    { 425, { { F::osc2Level, 0.5f }, { F::osc1Mode, OscMode::fm }, { F::osc2Mode, OscMode::fm },
             { F::fm1Ratio, 1.4f }, { F::fm1Index, 2.855f }, { F::fm1Feedback, 0.065f }, { F::fm2Ratio, 0.5f },
             { F::fm2Index, 0.58f }, { F::keySync, on }, { F::filterType, FilterType::svfLowPass },
             { F::cutoff, 10000.0f }, { F::filterEnvAmount, 0.0f }, { F::filterAttack, 0.001f },
             { F::filterDecay, 0.846f }, { F::filterSustain, 0.0f }, { F::ampAttack, 0.001f },
             { F::ampDecay, 6.942f }, { F::ampSustain, 0.0f }, { F::ampRelease, 3.363f },
             { F::velocityToVolume, 0.619f }, { F::mod1Source, ModSource::filterEnv },
             { F::mod1Destination, ModDestination::fmIndex }, { F::mod1Amount, 0.418f }, { F::analogDrift, 0.0f },
             { F::reverbMix, 0.47f }, { F::reverbSize, 0.894f }, { F::warmth, 1.99f }, { F::air, 2.69f },
             { F::volume, 0.4397f }, { F::wheelAmount, 0.855f } } },
    // Morning Bell
    { 426, { { F::osc2Octave, 1.0f }, { F::osc2Level, 0.5f }, { F::osc1Mode, OscMode::fm },
             { F::osc2Mode, OscMode::fm }, { F::fm1Ratio, 1.4f }, { F::fm1Index, 1.652f },
             { F::fm1Feedback, 0.105f }, { F::fm2Index, 0.664f }, { F::keySync, on },
             { F::filterType, FilterType::svfLowPass }, { F::cutoff, 10000.0f }, { F::filterEnvAmount, 0.0f },
             { F::filterAttack, 0.001f }, { F::filterDecay, 1.761f }, { F::filterSustain, 0.0f },
             { F::ampAttack, 0.001f }, { F::ampDecay, 5.377f }, { F::ampSustain, 0.0f }, { F::ampRelease, 2.989f },
             { F::velocityToVolume, 0.766f }, { F::mod1Source, ModSource::filterEnv },
             { F::mod1Destination, ModDestination::fmIndex }, { F::mod1Amount, 0.691f }, { F::analogDrift, 0.0f },
             { F::delayMix, 0.196f }, { F::delayTime, 0.28125f }, { F::delayFeedback, 0.449f },
             { F::reverbMix, 0.473f }, { F::reverbSize, 0.948f }, { F::motionRate, 0.23f },
             { F::motionDepth, 0.556f }, { F::volume, 0.5221f }, { F::wheelTarget, WheelTarget::wave },
             { F::wheelAmount, 0.626f } } },
    // Bright Mallets
    { 427, { { F::osc2Level, 0.5f }, { F::osc1Mode, OscMode::fm }, { F::osc2Mode, OscMode::fm },
             { F::fm1Ratio, 1.4f }, { F::fm1Index, 2.199f }, { F::fm1Feedback, 0.12f }, { F::fm2Ratio, 0.5f },
             { F::fm2Index, 0.909f }, { F::keySync, on }, { F::filterType, FilterType::svfLowPass },
             { F::cutoff, 10000.0f }, { F::filterEnvAmount, 0.0f }, { F::filterAttack, 0.001f },
             { F::filterDecay, 1.451f }, { F::filterSustain, 0.0f }, { F::ampAttack, 0.001f },
             { F::ampDecay, 4.997f }, { F::ampSustain, 0.0f }, { F::ampRelease, 4.703f },
             { F::velocityToVolume, 0.652f }, { F::mod1Source, ModSource::filterEnv },
             { F::mod1Destination, ModDestination::fmIndex }, { F::mod1Amount, 0.465f }, { F::analogDrift, 0.0f },
             { F::chorusMode, ChorusMode::one }, { F::reverbMix, 0.242f }, { F::reverbSize, 0.862f },
             { F::motionRate, 0.159f }, { F::motionDepth, 0.367f }, { F::warmth, 0.43f }, { F::air, 3.46f },
             { F::volume, 0.4442f }, { F::wheelTarget, WheelTarget::wave }, { F::wheelAmount, 0.656f } } },
    // Morning Music Box
    { 428, { { F::osc2Level, 0.0f }, { F::osc1Mode, OscMode::fm }, { F::fm1Ratio, 4.2f }, { F::fm1Index, 1.759f },
             { F::keySync, on }, { F::filterType, FilterType::svfLowPass }, { F::cutoff, 11030.422f },
             { F::filterEnvAmount, 0.0f }, { F::filterAttack, 0.001f }, { F::filterDecay, 1.669f },
             { F::filterSustain, 0.0f }, { F::ampAttack, 0.001f }, { F::ampDecay, 3.799f },
             { F::ampSustain, 0.0f }, { F::ampRelease, 1.052f }, { F::velocityToVolume, 0.758f },
             { F::mod1Source, ModSource::filterEnv }, { F::mod1Destination, ModDestination::fmIndex },
             { F::mod1Amount, 0.317f }, { F::analogDrift, 0.0f }, { F::delayMix, 0.12f },
             { F::delayFeedback, 0.457f }, { F::reverbMix, 0.508f }, { F::reverbSize, 0.891f },
             { F::motionRate, 0.208f }, { F::motionDepth, 0.496f }, { F::volume, 0.5996f },
             { F::wheelAmount, 0.661f } } },
    // Bright Rings
    { 429, { { F::osc2Shape, 0.0f }, { F::osc1Octave, 1.0f }, { F::osc2Semitones, 24.0f },
             { F::osc2Level, 0.279f }, { F::osc1Mode, OscMode::fm }, { F::fm1Ratio, 5.0f },
             { F::fm1Index, 0.521f }, { F::keySync, on }, { F::filterType, FilterType::svfLowPass },
             { F::cutoff, 12000.0f }, { F::filterEnvAmount, 0.0f }, { F::filterAttack, 0.001f },
             { F::filterDecay, 1.935f }, { F::filterSustain, 0.0f }, { F::ampAttack, 0.001f },
             { F::ampDecay, 1.673f }, { F::ampSustain, 0.0f }, { F::ampRelease, 2.876f },
             { F::velocityToVolume, 0.6f }, { F::mod1Source, ModSource::filterEnv },
             { F::mod1Destination, ModDestination::fmIndex }, { F::mod1Amount, 0.4f }, { F::analogDrift, 0.0f },
             { F::reverbMix, 0.184f }, { F::reverbSize, 0.954f }, { F::motionRate, 0.289f },
             { F::motionDepth, 0.585f }, { F::warmth, 0.35f }, { F::air, 1.24f }, { F::volume, 0.7287f },
             { F::wheelAmount, 0.689f } } },
};
} // namespace

// The extern declaration that arrives through RecipeNames.h gives this constant external linkage;
// without it a constexpr object at namespace scope would be private to this file and the block
// list could not link to it. The block holds two pointers into rows and copies nothing, which
// works because rows and the value lists behind it have static storage. The end pointer is one
// past row 429, so end minus begin is 12, the bound factoryPatch checks before it indexes. Both
// pointers come from the array itself, so adding a row at the end needs no change here.
constexpr RecipeBlock bellsRecipes { std::begin (rows), std::end (rows) };

} // namespace nvx
