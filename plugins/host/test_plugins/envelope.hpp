#pragma once
// The envelope follower that the CLAP and the VST3 test modules both build,
// so that the two formats of one effect can be compared sample by sample.
// The envelope jumps to a louder input and decays by a fixed factor per
// frame; the output is the input times the envelope. What comes out after a
// silence depends on every frame of that silence having been processed.
namespace morvalet::test_plugins {

struct Envelope {
    double level = 0.0;

    void next(float in_left, float in_right, float& out_left, float& out_right) {
        const double loudest = __builtin_fmax(__builtin_fabs(in_left), __builtin_fabs(in_right));
        level = __builtin_fmax(loudest, level * 0.9995);
        out_left = static_cast<float>(in_left * level);
        out_right = static_cast<float>(in_right * level);
    }
};

}  // namespace morvalet::test_plugins
