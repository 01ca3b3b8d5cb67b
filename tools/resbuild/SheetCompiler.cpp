// Sheet manifests to archives and frame lists. Frames are packed in manifest order on shelves one
// pixel apart; everything is sorted or ordered by the manifest, so the output is reproducible.
#include "SheetCompiler.h"

#include "PngWriter.h"
#include "Plist.h"
#include "ZipWriter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace resbuild {

namespace {

// Reads manifests into lists of frames and pictures, then paints, packs and stores them in a
// separate step. read() can run for several manifests and gathers their content in the same
// object; a running State carries archive, size, colours and params down to later lines, and
// recipe() joins it with a drawing line into a self-contained PaintSpec. write() comes last and
// refuses to start if a read has failed. It paints sheets on worker threads, then fills the
// archives on the calling thread in manifest order, so thread timing does not reach the output.
const std::set<std::string> kColorRoles = {"body", "accent", "detail", "skin", "metal", "outline", "glow"};

// Frame i of animation n, by the game's naming rule: four digits below 100.
std::string frameName(const std::string& anim, int i) {
    // Callers keep i at 99 or less, so the text is nine characters and its terminator, which fits
    // the buffer. frameName("walk", 7) gives "walk_0007.png".
    char buf[16];
    std::snprintf(buf, sizeof buf, "_%04d.png", i);
    return anim + buf;
}

std::string rectText(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) + "}}";
}

std::string sizeText(int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; }

// Accepts a word that is a number from end to end: "12" passes, "12px" stops at the p and is
// refused. The empty word needs its own test because strtol leaves end on its terminator, which
// looks like a full match. Range checks are left to the caller.
bool toInt(const std::string& s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end) return false;
    out = int(v);
    return true;
}

} // namespace

// Copies the running state into spec first and lets the line's own words override it, so later
// state changes cannot reach a spec already made. A false result has already been reported through
// f, and the callers then skip the line.
bool SheetCompiler::recipe(const ContentFile& f, const ContentLine& l, size_t from, State& st, PaintSpec& spec) {
    // words[from] is the shape, then an optional motion, then key=value words.
    if (l.words.size() <= from) {
        f.error(l.number, "a shape is missing");
        return false;
    }
    spec.shape = l.words[from];
    if (!ShapePainter::knowsShape(spec.shape)) {
        f.error(l.number, "unknown shape \"" + spec.shape + "\"");
        return false;
    }
    size_t kv = from + 1;
    // The optional motion is told from a key=value word by its missing '='. In "ball spin w=32"
    // spin is the motion and the pairs start after it; in "ball w=32" spec.motion keeps its
    // default.
    if (kv < l.words.size() && l.words[kv].find('=') == std::string::npos) {
        spec.motion = l.words[kv];
        if (!ShapePainter::knowsMotion(spec.motion)) {
            f.error(l.number, "unknown motion \"" + spec.motion + "\"");
            return false;
        }
        ++kv;
    }
    spec.width = st.w;
    spec.height = st.h;
    spec.colors = st.colors;
    spec.params = st.params;
    for (const auto& [k, v] : keyValues(l.words, kv)) {
        if (k == "variant") {
            spec.variant = std::atoi(v.c_str());
        } else if (k == "w" || k == "h") {
            int n = 0;
            if (!toInt(v, n) || n <= 0 || n > 2048) {
                f.error(l.number, "bad frame size " + k + "=" + v);
                return false;
            }
            (k == "w" ? spec.width : spec.height) = n;
        } else if (kColorRoles.count(k)) {
            Rgba c;
            if (!parseColor(v, c)) {
                f.error(l.number, "bad colour " + k + "=" + v);
                return false;
            }
            spec.colors[k] = c;
        } else {
            spec.params[k] = v;
        }
    }
    return true;
}

// Names must be unique within a sheet because they key the frame list that write() builds. anim
// and tiles ignore the result and go on, so further clashes are reported too, while frame uses it
// to decide whether stamps may follow.
bool SheetCompiler::addFrame(const ContentFile& f, int line, Sheet& sheet, Item item) {
    for (const auto& other : sheet.frames)
        if (other.name == item.name) {
            f.error(line, "frame " + item.name + " appears twice in sheet " + sheet.name);
            return false;
        }
    sheet.frames.push_back(std::move(item));
    return true;
}

bool SheetCompiler::paintPicture(const Item& item, Canvas& out, std::string& error) {
    if (!ShapePainter::paint(item.spec, out, error)) return false;
    for (const auto& stamp : item.stamps) {
        // On a picture 64 high, an 8 by 8 stamp at (20, 10) gets its top left corner at x = 20 - 4
        // = 16, y = 64 - 10 - 4 = 50. Later stamps cover earlier ones.
        Canvas c;
        if (!ShapePainter::paint(stamp.spec, c, error)) return false;
        // Canvas rows run down from the top; a stamp's y runs up from the bottom, as the game
        // places a picture's children.
        out.over(c, stamp.x - c.width() / 2, out.height() - stamp.y - c.height() / 2);
    }
    return true;
}

bool SheetCompiler::read(const std::string& path) {
    ContentFile f;
    // _ok is shared by all reads and nothing sets it back to true, so one unreadable or faulty
    // manifest stops write() for the whole run.
    if (!f.load(path)) return _ok = false;
    State st;
    // Sheets are referred to by index while reading; pointers into the vector would move.
    int sheetIndex = -1;
    // The single picture or sheet frame that stamp lines paint over: set by a picture or frame
    // line, kept by the stamp lines that follow it, cleared by any other line.
    std::vector<Item>* stampList = nullptr;
    size_t stampIndex = 0;
    for (const auto& l : f.lines()) {
        const auto& w = l.words;
        const std::string& cmd = w[0];
        Sheet* sheet = sheetIndex >= 0 ? &_sheets[size_t(sheetIndex)] : nullptr;
        // This runs before the line is judged, so a picture or frame line that is refused leaves
        // no target, and a stamp after it is reported instead of landing on an earlier picture.
        if (cmd != "stamp") stampList = nullptr;
        if (cmd == "stamp") {
            int x = 0, y = 0, sw = 0, sh = 0;
            if (!stampList || w.size() < 6 || !toInt(w[1], x) || !toInt(w[2], y) || !toInt(w[3], sw) ||
                !toInt(w[4], sh) || sw <= 0 || sh <= 0) {
                f.error(l.number, "stamp <x> <y> <w> <h> <shape> ..., after a picture or frame line");
                continue;
            }
            State local = st;
            local.w = sw;
            local.h = sh;
            Stamp stamp;
            if (!recipe(f, l, 5, local, stamp.spec)) continue;
            stamp.x = x;
            stamp.y = y;
            (*stampList)[stampIndex].stamps.push_back(std::move(stamp));
        } else if (cmd == "folder") {
            // Loose pictures: the following picture lines become files of this folder of the tree.
            if (w.size() != 2 || w[1].empty() || w[1].find("..") != std::string::npos || w[1][0] == '/') {
                f.error(l.number, "folder <path under the resource root>");
                continue;
            }
            st = State{};
            // The prefix marks the key as a folder: sheet lines refuse it, and write() strips
            // these seven characters to get the path. The name is not put in _archives, so no
            // archive is made for it.
            st.archive = "folder:" + w[1];
            sheetIndex = -1;
        } else if (cmd == "archive") {
            if (w.size() != 2 || w[1].size() < 5 || w[1].substr(w[1].size() - 4) != ".dat") {
                f.error(l.number, "archive <name>.dat");
                continue;
            }
            st = State{};
            st.archive = w[1];
            // Recorded even if no content follows, so write() still produces the archive. Two
            // manifests naming the same archive add to the same one.
            _archives.insert(w[1]);
            sheetIndex = -1;
        } else if (cmd == "sheet") {
            if (w.size() != 2 || st.archive.empty() || st.archive.rfind("folder:", 0) == 0) {
                f.error(l.number, "sheet <name>, after an archive line");
                continue;
            }
            // Names must be unique over all archives, since the frame lists share one output
            // folder and are named after the sheet alone.
            for (const auto& s : _sheets)
                if (s.name == w[1]) f.error(l.number, "sheet " + w[1] + " is defined twice");
            _sheets.push_back(Sheet{w[1], st.archive, path, l.number, {}, {}});
            sheetIndex = int(_sheets.size()) - 1;
            // Colours and params start afresh for a new sheet, but the frame size stays in force
            // until another size, archive or folder line.
            st.colors.clear();
            st.params.clear();
        } else if (cmd == "size") {
            if (w.size() != 3 || !toInt(w[1], st.w) || !toInt(w[2], st.h) || st.w <= 0 || st.h <= 0)
                f.error(l.number, "size <w> <h>");
        } else if (cmd == "colors") {
            for (const auto& [k, v] : keyValues(w, 1)) {
                Rgba c;
                if (!kColorRoles.count(k) || !parseColor(v, c)) f.error(l.number, "bad colour " + k + "=" + v);
                else st.colors[k] = c;
            }
        } else if (cmd == "params") {
            for (const auto& [k, v] : keyValues(w, 1)) st.params[k] = v;
        } else if (cmd == "anim" || cmd == "tiles") {
            int count = 0;
            if (!sheet || w.size() < 4 || !toInt(w[2], count) || count < 1 || count > 100) {
                f.error(l.number, cmd + " <name> <count 1..100> <shape> ..., inside a sheet");
                continue;
            }
            if (cmd == "anim") {
                // An animation name belongs to one sheet across all manifests read. A repeat in
                // the same sheet passes here and is caught by addFrame() through its frame names.
                auto owner = _animationOwner.find(w[1]);
                if (owner != _animationOwner.end() && owner->second != sheet->name)
                    f.error(l.number, "animation " + w[1] + " is already in sheet " + owner->second);
                _animationOwner[w[1]] = sheet->name;
            }
            PaintSpec spec;
            if (!recipe(f, l, 3, st, spec)) continue;
            spec.frames = count;
            for (int i = 0; i < count; ++i) {
                // Each frame owns a copy of the spec and differs by its index: a count of 4 gives
                // frame 0 to 3. For tiles the index also replaces a variant= word.
                Item item{frameName(w[1], i), spec};
                item.spec.frame = i;
                if (cmd == "tiles") item.spec.variant = i;
                addFrame(f, l.number, *sheet, std::move(item));
            }
        } else if (cmd == "frame") {
            if (!sheet || w.size() < 3) {
                f.error(l.number, "frame <name> <shape> ..., inside a sheet");
                continue;
            }
            PaintSpec spec;
            if (!recipe(f, l, 2, st, spec)) continue;
            if (addFrame(f, l.number, *sheet, Item{w[1] + ".png", spec})) {
                stampList = &sheet->frames;
                stampIndex = sheet->frames.size() - 1;
            }
        } else if (cmd == "variant") {
            if (!sheet || w.size() < 2) {
                f.error(l.number, "variant <picture> [role=colour ...], inside a sheet");
                continue;
            }
            std::map<std::string, Rgba> colors;
            for (const auto& [k, v] : keyValues(w, 2)) {
                Rgba c;
                if (!parseColor(v, c)) f.error(l.number, "bad colour " + k + "=" + v);
                colors[k] = c;
            }
            std::string name = w[1];
            if (name.size() < 4 || name.substr(name.size() - 4) != ".png") name += ".png";
            sheet->variants.emplace_back(name, colors);
        } else if (cmd == "picture" || cmd == "frames") {
            bool many = cmd == "frames";
            // at is the index of the word before the width, so both forms share the tests below:
            // picture has its width at word 2 and its shape at 4, frames at 3 and 5.
            size_t at = many ? 2 : 1;
            int count = 1, pw = 0, ph = 0;
            if (st.archive.empty() || w.size() < at + 4 || (many && (!toInt(w[2], count) || count < 1 || count > 100)) ||
                !toInt(w[at + 1], pw) || !toInt(w[at + 2], ph) || pw <= 0 || ph <= 0) {
                f.error(l.number, many ? "frames <name> <count> <w> <h> <shape> ..." : "picture <name>.png <w> <h> <shape> ...");
                continue;
            }
            State local = st;
            local.w = pw;
            local.h = ph;
            PaintSpec spec;
            if (!recipe(f, l, at + 3, local, spec)) continue;
            spec.frames = count;
            auto& list = _pictures[st.archive];
            for (int i = 0; i < count; ++i) {
                std::string name = many ? frameName(w[1], i) : w[1];
                if (name.size() < 4 || name.substr(name.size() - 4) != ".png") name += ".png";
                for (const auto& p : list)
                    if (p.name == name) f.error(l.number, "picture " + name + " appears twice in " + st.archive);
                Item item{name, spec};
                item.spec.frame = i;
                if (many) item.spec.variant = i;
                list.push_back(std::move(item));
            }
            stampList = many ? nullptr : &list;
            stampIndex = list.size() - 1;
            sheetIndex = -1;  // a picture line ends the sheet it follows
        } else {
            f.error(l.number, "unknown line \"" + cmd + "\"");
        }
    }
    if (f.failed()) _ok = false;
    return !f.failed();
}

bool SheetCompiler::write() {
    if (!_ok) return false;
    std::map<std::string, ZipWriter> zips;
    for (const auto& a : _archives) zips[a];
    struct Packed {
        std::string plist;
        std::vector<std::pair<std::string, std::string>> pictures;  // entry name, PNG bytes
        std::string error;
    };
    std::vector<Packed> packed(_sheets.size());

    // Sheets are independent: paint them on a few threads, each writing only its own slot.
    auto paintSheet = [&](size_t si) {
        const Sheet& sheet = _sheets[si];
        Packed& out = packed[si];
        // Painting comes before packing because the layout needs the real canvas sizes. A failure
        // ends this sheet, and its message waits in the slot to be printed after the join, in
        // manifest order.
        std::vector<Canvas> frames(sheet.frames.size());
        for (size_t i = 0; i < sheet.frames.size(); ++i) {
            std::string err;
            if (!paintPicture(sheet.frames[i], frames[i], err)) {
                out.error = sheet.source + ":" + std::to_string(sheet.line) + ": " + sheet.frames[i].name + ": " + err;
                return;
            }
        }
        // Shelf packing: frames left to right, a new shelf when the row is full.
        int maxW = 1024;
        // A frame too wide for 1024 raises the limit so that it fits on a shelf by itself: a width
        // of 1500 gives 1502, with one pixel of margin on both sides.
        for (const auto& c : frames) maxW = std::max(maxW, c.width() + 2);
        std::vector<std::pair<int, int>> at(frames.size());
        // x and y are the next free corner, and shelf is the tallest frame of the current row.
        // With 16 by 16 frames x runs 1, 18, 35 up to 1004; a sixty-first would need 1021 + 17 =
        // 1038 and goes to x = 1, y = 18.
        int x = 1, y = 1, shelf = 0, usedW = 1;
        for (size_t i = 0; i < frames.size(); ++i) {
            if (x + frames[i].width() + 1 > maxW) {
                x = 1;
                y += shelf + 1;
                shelf = 0;
            }
            at[i] = {x, y};
            x += frames[i].width() + 1;
            usedW = std::max(usedW, x);
            shelf = std::max(shelf, frames[i].height());
        }
        // x already includes the gap after the last frame, so usedW ends with the right margin and
        // H adds the bottom one. One 16 by 16 frame gives 18 by 18; a sheet with no frames gives 1
        // by 2.
        int W = usedW, H = y + shelf + 1;
        Canvas atlas(W, H);
        for (size_t i = 0; i < frames.size(); ++i) atlas.blit(frames[i], at[i].first, at[i].second);
        out.pictures.emplace_back(sheet.name + ".png", PngWriter::encode(atlas));

        Plist doc;
        Plist& list = doc["frames"];
        for (size_t i = 0; i < frames.size(); ++i) {
            Plist& fr = list[sheet.frames[i].name];
            int fw = frames[i].width(), fh = frames[i].height();
            fr["frame"] = Plist::string(rectText(at[i].first, at[i].second, fw, fh));
            // Frames are packed whole and upright, hence the zero offset, no rotation and a source
            // rectangle that covers the full frame. Trimming or turning frames would change these
            // values together.
            fr["offset"] = Plist::string("{0,0}");
            fr["rotated"] = Plist::boolean(false);
            fr["sourceColorRect"] = Plist::string(rectText(0, 0, fw, fh));
            fr["sourceSize"] = Plist::string(sizeText(fw, fh));
        }
        Plist& meta = doc["metadata"];
        meta["format"] = Plist::integer(2);
        meta["size"] = Plist::string(sizeText(W, H));
        meta["textureFileName"] = Plist::string(sheet.name + ".png");
        meta["realTextureFileName"] = Plist::string(sheet.name + ".png");
        out.plist = doc.toXml();

        // Repaints in other colours share the layout and the frame list.
        for (const auto& [picture, colors] : sheet.variants) {
            Canvas v(W, H);
            for (size_t i = 0; i < frames.size(); ++i) {
                // The spec is copied because the sheet must stay as read for the next variant. The
                // new colours replace those of the frame's own spec; its stamps keep theirs.
                PaintSpec spec = sheet.frames[i].spec;
                for (const auto& [role, c] : colors) spec.colors[role] = c;
                Canvas fc;
                std::string err;
                paintPicture(Item{sheet.frames[i].name, spec, sheet.frames[i].stamps}, fc, err);
                v.blit(fc, at[i].first, at[i].second);
            }
            out.pictures.emplace_back(picture, PngWriter::encode(v));
        }
    };
    unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    std::atomic<size_t> next{0};
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // next++ on the atomic hands an index to exactly one thread, so no slot has two
            // writers, and a thread that finishes early takes the next sheet.
            for (size_t i = next++; i < _sheets.size(); i = next++) paintSheet(i);
        });
    for (auto& t : pool) t.join();

    bool ok = true;
    for (size_t si = 0; si < _sheets.size(); ++si) {
        if (!packed[si].error.empty()) {
            std::fprintf(stderr, "%s\n", packed[si].error.c_str());
            ok = false;
            continue;
        }
        ZipWriter& zip = zips[_sheets[si].archive];
        for (auto& [name, bytes] : packed[si].pictures) {
            if (zip.has(name)) {
                std::fprintf(stderr, "%s: %s is written twice into %s\n", _sheets[si].source.c_str(), name.c_str(),
                             _sheets[si].archive.c_str());
                ok = false;
            }
            zip.add(name, std::move(bytes));
        }
        // The call stands before && ok so that the file is still written after an earlier failure;
        // with the operands swapped it would be skipped.
        ok = _out.write(std::string(folder()) + "/" + _sheets[si].name + ".plist", packed[si].plist) && ok;
    }
    for (const auto& [archive, items] : _pictures) {
        if (archive.rfind("folder:", 0) == 0) {
            for (const auto& item : items) {
                Canvas c;
                std::string err;
                if (!paintPicture(item, c, err)) {
                    std::fprintf(stderr, "%s: %s\n", item.name.c_str(), err.c_str());
                    ok = false;
                    continue;
                }
                ok = _out.write(archive.substr(7) + "/" + item.name, PngWriter::encode(c)) && ok;
            }
            continue;
        }
        ZipWriter& zip = zips[archive];
        for (const auto& item : items) {
            Canvas c;
            std::string err;
            if (!paintPicture(item, c, err)) {
                std::fprintf(stderr, "%s: %s\n", item.name.c_str(), err.c_str());
                ok = false;
                continue;
            }
            // read() compares pictures only with each other; this also catches one that shares its
            // name with a sheet's picture.
            if (zip.has(item.name)) {
                std::fprintf(stderr, "%s is written twice into %s\n", item.name.c_str(), archive.c_str());
                ok = false;
            }
            zip.add(item.name, PngWriter::encode(c));
        }
    }
    for (auto& [archive, zip] : zips) ok = writeArchive(_out, std::string(folder()) + "/" + archive, zip) && ok;
    return ok;
}

bool writeArchive(OutputTree& out, const std::string& relPath, const ZipWriter& zip) {
    // minizip writes to a file: write beside the target, then hand the bytes to the tree so that an
    // unchanged archive keeps its date.
    if (!out.makeFolderFor(relPath)) return false;
    std::string tmp = out.path(relPath) + ".tmp";
    bool ok = zip.write(tmp);
    std::string bytes;
    // The tree receives the archive only if it was written and read back; after a failure in
    // either step out.write() is not called.
    ok = ok && readWholeFile(tmp, bytes);
    // The error_code overload keeps a failed removal from throwing. The temporary file is removed
    // on the failure path too, and the outcome does not affect the result.
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    return ok && out.write(relPath, bytes);
}

} // namespace resbuild
