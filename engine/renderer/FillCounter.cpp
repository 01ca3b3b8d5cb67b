// The fill counter behind BW_FILL_COUNTS: occlusion queries read back once a frame.
#include "renderer/FillCounter.h"

#include "renderer/GLHeaders.h"
#include "renderer/Texture2D.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace cocos2d {

namespace FillCounter {

namespace {

// Counts the samples that pass in each draw call, one occlusion query a call. beginDraw takes a
// query from the free list, or makes one, and queues it as pending; endDraw closes it and fills in
// the entry's label and blending; endFrame reads the pending queries, adds them to the totals,
// hands them back to the free list and writes the results. The three share one State, which is
// null when BW_FILL_COUNTS is unset or empty; they then return at once.
struct Pending {
    GLuint query;
    std::string texture;
    bool blended;
};

struct State {
    std::string path;
    std::vector<GLuint> free;
    std::vector<Pending> pending;
    bool open = false;
    std::map<std::string, unsigned long long> perTexture;
    unsigned long frames = 0;
};

// Made on first use, left to the end of the process.
State* state() {
    // The lambda runs once, so the variable is read at the first call only and a null result is
    // kept as well.
    static State* made = [] {
        const char* path = std::getenv("BW_FILL_COUNTS");
        if (!path || !*path) return static_cast<State*>(nullptr);
        auto* s = new State();
        s->path = path;
        return s;
    }();
    return made;
}

std::string textureLabel(const Texture2D* texture) {
    if (!texture) return "custom";
    char label[64];
    std::snprintf(label, sizeof label, "%dx%d@%p", texture->getPixelsWide(), texture->getPixelsHigh(),
                  static_cast<const void*>(texture));
    return label;
}

} // namespace

bool enabled() {
    return state() != nullptr && GLEW_VERSION_1_5;
}

void beginDraw() {
    State* s = state();
    // GL allows one active query per target, so a second begin before the end is ignored.
    if (!s || s->open) return;
    GLuint query = 0;
    if (s->free.empty()) {
        glGenQueries(1, &query);
    } else {
        query = s->free.back();
        s->free.pop_back();
    }
    glBeginQuery(GL_SAMPLES_PASSED, query);
    s->pending.push_back({query, std::string(), true});
    s->open = true;
}

void endDraw(const Texture2D* texture, bool blended) {
    State* s = state();
    if (!s || !s->open) return;
    glEndQuery(GL_SAMPLES_PASSED);
    s->pending.back().texture = textureLabel(texture);
    s->pending.back().blended = blended;
    s->open = false;
}

void endFrame() {
    State* s = state();
    if (!s) return;
    // A query must be ended before its result can be read; one still open is counted as blended
    // custom drawing.
    if (s->open) endDraw(nullptr, true);
    unsigned long long blended = 0, unblended = 0;
    for (const Pending& p : s->pending) {
        GLuint samples = 0;
        // Waits until the GPU has finished the query.
        glGetQueryObjectuiv(p.query, GL_QUERY_RESULT, &samples);
        (p.blended ? blended : unblended) += samples;
        s->perTexture[p.texture] += samples;
        s->free.push_back(p.query);
    }
    s->pending.clear();
    if (FILE* out = std::fopen(s->path.c_str(), "a")) {
        std::fprintf(out, "%llu %llu\n", blended, unblended);
        std::fclose(out);
    }
    if (++s->frames % 60 != 0) return;
    std::vector<std::pair<unsigned long long, std::string>> rows;
    for (const auto& entry : s->perTexture)
        rows.emplace_back(entry.second, entry.first);
    // Sorting the reversed range puts the largest count first; equal counts go by label,
    // descending.
    std::sort(rows.rbegin(), rows.rend());
    if (FILE* out = std::fopen((s->path + ".textures").c_str(), "w")) {
        std::fprintf(out, "# fragments over %lu frames, per texture\n", s->frames);
        for (const auto& row : rows)
            std::fprintf(out, "%llu %s\n", row.first, row.second.c_str());
        std::fclose(out);
    }
}

} // namespace FillCounter

} // namespace cocos2d
