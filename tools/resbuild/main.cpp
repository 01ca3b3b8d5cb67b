// resbuild: builds the game's resource tree from the sources in content/.
//
//   resbuild <content folder> <output folder> [stamp file]
//
// content/manifest.txt lists every source file; each is compiled by the kind its folder and name
// give (sheets/*.sheet, maps/*.map, texts/languages.txt, sounds/effects.txt, sounds/music.txt,
// fonts/fonts.txt). The stamp file is written last, only when everything succeeded.
#include "ContentFile.h"
#include "FontCompiler.h"
#include "MapCompiler.h"
#include "OutputTree.h"
#include "SheetCompiler.h"
#include "SoundCompiler.h"
#include "TextCompiler.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

using namespace resbuild;

namespace {
bool endsWith(const std::string& s, const std::string& tail) {
    // The size test must come first: with a tail longer than s, the unsigned subtraction would
    // wrap around.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
// compare() stops at the end of s, so an s shorter than head is simply unequal.
bool startsWith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }
} // namespace

// Sorts the manifest entries by kind, then runs the compilers. Returns 2 for wrong usage, 1 for a
// failed build and 0 on success.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: resbuild <content folder> <output folder> [stamp file]\n");
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    std::string content = argv[1];
    // Shared by the compilers below. TextCompiler and SoundCompiler hold it by reference, so it
    // must outlive them.
    OutputTree out(argv[2]);
    ContentFile manifest;
    if (!manifest.load(content + "/manifest.txt")) return 1;

    SheetCompiler sheets(out);
    bool ok = true;
    std::vector<std::string> maps;
    // A path left empty means that the manifest does not list that source, and its step is
    // skipped.
    std::string languages, effects, music, fonts;
    for (const auto& l : manifest.lines()) {
        const std::string& rel = l.words[0];
        std::string path = content + "/" + rel;
        // Sheets are read at once but written after the loop; the other kinds only have their
        // paths kept here.
        if (startsWith(rel, "sheets/") && endsWith(rel, ".sheet")) ok = sheets.read(path) && ok;
        else if (startsWith(rel, "maps/") && endsWith(rel, ".map")) maps.push_back(path);
        else if (rel == "texts/languages.txt") languages = path;
        else if (startsWith(rel, "texts/") && endsWith(rel, ".txt")) continue;  // read through languages.txt
        else if (rel == "sounds/effects.txt") effects = path;
        else if (rel == "sounds/music.txt") music = path;
        else if (rel == "fonts/fonts.txt") fonts = path;
        else if (rel == "README.md") continue;
        else {
            // An unknown entry does not end the loop, so all of them are reported in one run.
            manifest.error(l.number, "no compiler for " + rel);
            ok = false;
        }
    }
    // Stops before any of the write and build steps below when a sheet or manifest entry failed.
    if (!ok) return 1;
    // Here and below the call comes before "&& ok": the step runs even after an earlier one
    // failed, and ok still stays false.
    ok = sheets.write() && ok;
    if (!fonts.empty()) ok = FontCompiler(out).build(fonts) && ok;
    if (!languages.empty()) ok = TextCompiler(out).build(languages) && ok;
    SoundCompiler sounds(out);
    if (!effects.empty()) ok = sounds.buildEffects(effects) && ok;
    if (!music.empty()) ok = sounds.buildMusic(music) && ok;
    for (const auto& m : maps) ok = MapCompiler(out).build(m) && ok;
    if (!ok) {
        std::fprintf(stderr, "resbuild: the resource tree was not built\n");
        return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("resbuild: %d files in %s (%.1f s)\n", out.filesWritten(), out.root().c_str(), seconds);
    // Reached only on success, so a failed run leaves an earlier stamp untouched. Truncating and
    // rewriting renews the file's modification time although its text stays the same.
    if (argc > 3) {
        std::ofstream stamp(argv[3], std::ios::trunc);
        stamp << "built\n";
    }
    return 0;
}
