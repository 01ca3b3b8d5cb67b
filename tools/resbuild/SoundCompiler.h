// Sound effects (WAV, 44100 Hz, 16-bit mono) and music loops (Ogg Vorbis) synthesised from recipes.
//
// content/sounds/effects.txt, one effect per line, in the game's effect id order:
//   <name> <folder> | <voice> | <voice> ...
//   voice: <wave> f=<hz>[:<hz at end>] [t=<start s>] [d=<length s>] [a=<attack s>] [r=<release s>]
//          [v=<volume 0..1>] [vib=<hz>:<depth hz>] [rep=<count>] [gap=<s>]
//   wave: sine, square, saw, triangle, noise (f is then the low-pass cut-off)
//   The file is written as Resources/Audio/SFX/<folder>/<name>.wav.
//
// content/sounds/music.txt, one loop per line, in the game's music id order:
//   <name> bpm=<n> root=<midi note> scale=major|minor|dorian|penta bars=<n> prog=<degrees, e.g. 1-5-6-4>
//          lead=<wave> bass=<wave> seed=<n> [v=<volume>] [pad=<wave>] [drums=0|1]
//   The file is written as Resources/Audio/BGM/<name>.ogg.
#pragma once

#include "ContentFile.h"
#include "OutputTree.h"

#include <string>
#include <vector>

namespace resbuild {

class SoundCompiler {
public:
    explicit SoundCompiler(OutputTree& out) : _out(out) {}
    bool buildEffects(const std::string& path);
    bool buildMusic(const std::string& path);
    static const int kRate = 44100;

    // Exposed for the music generator and tests of the tool itself.
    static std::string wavBytes(const std::vector<float>& samples);
    // Empty on failure.
    static std::string oggBytes(const std::vector<float>& samples, int serial);

private:
    OutputTree& _out;
};

} // namespace resbuild
