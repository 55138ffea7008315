/*
 * Turns CP932 text into pixels and single characters into polylines, using fontconfig to find a
 * font file and FreeType to read it. FontFace::get resolves a family to a file and hands out one
 * shared face per file, height and weight; draw then walks the bytes, renders a glyph on its first
 * use and paints it from the cache afterwards. outline takes a separate path over unscaled font
 * units. Faces of one file share a single FT_Face, whose glyph slot, active size and transform are
 * changed by rendering, so the registry's mutex guards that work.
 */
#include "platform/FontFace.h"

#include "platform/Cp932.h"
#include "platform/Raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <tuple>

namespace {

// Larger cells are no text anyone reads; refusing them keeps glyph bitmaps bounded.
constexpr int kMaxHeight = 4096;
// Flattening tolerance of outline curves, in font heights.
constexpr double kOutlineTolerance = 1.0 / 512;
const char* const kSystemFamily = "IPAGothic";
const char* const kSystemFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

std::atomic<bool> g_antialias{false};

// Takes the sequence length from the lead byte and then checks the continuation bytes. 0x80-0xC1
// and 0xF5-0xFF cannot lead, so a CP932 name starting with 0x82 gives n = 0 and is refused. Empty
// and pure ASCII text pass.
bool isUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<uint8_t>(s[i]);
        const size_t n = b < 0x80                ? 1
                         : b >= 0xC2 && b < 0xE0 ? 2
                         : b >= 0xE0 && b < 0xF0 ? 3
                         : b >= 0xF0 && b < 0xF5 ? 4
                                                 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// Bytes of multi-byte UTF-8 characters are 0x80 or above and stay as they are, so full-width
// letters keep their case.
std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The names the game asks for stand for the Japanese system face.
std::string mapFamily(std::string_view family) {
    // UTF-8 is tried first; only a name that fails the test is converted from CP932.
    std::string name = isUtf8(family) ? std::string(family) : Cp932::toUtf8(family);
    const std::string low = lowerAscii(name);
    if (low.empty() || low == "ms gothic" || low == "system" || name == "ＭＳ ゴシック" ||
        name == "MS ゴシック" || name == "ｍｓ ゴシック")
        return kSystemFamily;
    return name;
}

// Everything FreeType and fontconfig hand out, shared by all faces and kept for the run:
// faces live in statics of their users, which may be torn down after this would be.
struct Registry {
    // Not recursive: open, glyph and render expect the caller to hold it already.
    std::mutex mutex;
    FT_Library library = nullptr;
    std::map<std::string, FT_Face> files;
    std::map<std::string, std::string> paths; // family as asked -> font file
    // Keyed by file rather than family, so two names that resolve to one file share a face. The
    // weak pointers let a face die with its last user; get refills the expired slot.
    std::map<std::tuple<std::string, int, bool>, std::weak_ptr<FontFace>> faces;

    // Remembers a file that failed as null, so it is not tried again. A failed FreeType start is
    // not remembered and is retried on the next call.
    FT_Face open(const std::string& path) {
        if (!library && FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            return nullptr;
        }
        auto it = files.find(path);
        if (it != files.end()) return it->second;
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0 || !FT_IS_SCALABLE(face)) {
            if (face) FT_Done_Face(face);
            face = nullptr;
        } else if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
            FT_Done_Face(face);
            face = nullptr;
        }
        files.emplace(path, face);
        return face;
    }
};

Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

} // namespace

struct FontFace::Impl {
    struct Span {
        int32_t y, x0, x1; // row and columns x0 .. x1 - 1, relative to the cell's corner
    };
    struct Run {
        int32_t offset, length; // pixels from the box's corner in a picture of one stride
    };
    struct Glyph {
        int left = 0, top = 0, w = 0, h = 0; // bitmap box relative to the cell's corner
        std::vector<uint8_t> alpha;          // anti-aliased: coverage, w * h
        std::vector<Span> spans;             // one-bit: the runs of set pixels
        // The spans as offsets for the picture last drawn into, which is nearly always the
        // same back buffer.
        int runStride = -1;
        std::vector<Run> runs;

        // Rebuilds the runs only when the stride changes; the spans are fixed once rendered. With
        // stride 640, left 1 and top 2, a span at y 5 covering columns 3 to 6 becomes offset 3 *
        // 640 + 2 = 1922, length 4.
        const std::vector<Run>& runsFor(int stride) {
            if (stride != runStride) {
                runs.clear();
                for (const Span& s : spans)
                    runs.push_back({(s.y - top) * stride + (s.x0 - left), s.x1 - s.x0});
                runStride = stride;
            }
            return runs;
        }
    };
    using Page = std::array<std::unique_ptr<Glyph>, 256>;

    FT_Face face = nullptr;
    // Each Impl has its own size object, because the FT_Face is shared between heights and
    // weights.
    FT_Size size = nullptr;
    int upem = 0;
    int cellUnits = 0; // font units of one cell height
    double emPx = 0;   // pixels per em
    // Indexed by anti-aliasing, high byte and low byte, with pages allocated on first use: code
    // 0x82A0 is entry 0xA0 of page 0x82, and single-byte codes live in page 0.
    std::unique_ptr<Page> pages[2][256];

    // Changes the shared face, so it has to run with the registry's mutex held.
    ~Impl() {
        if (size) FT_Done_Size(size);
    }

    // Emboldening strength in 26.6 pixels: a pixel at small sizes, a sixteenth of the
    // height at large ones, to the width only so that the cell height stays.
    static FT_Pos boldStrength(int height) { return std::max<FT_Pos>(64, FT_Pos{height} * 4); }

    // A glyph that cannot be rendered is cached too, as an empty one, so the attempt is made only
    // once. Glyphs are held by pointer, so the returned reference stays good while other entries
    // are added.
    Glyph& glyph(uint16_t code, bool aa, const FontFace& f) {
        std::unique_ptr<Page>& page = pages[aa][code >> 8];
        if (!page) page = std::make_unique<Page>();
        std::unique_ptr<Glyph>& g = (*page)[code & 0xFF];
        if (!g) {
            g = std::make_unique<Glyph>();
            render(code, aa, f, *g);
        }
        return *g;
    }

    void render(uint16_t code, bool aa, const FontFace& f, Glyph& g) {
        const char32_t cp = glyphCodePoint(code);
        if (cp == 0) return;
        const FT_UInt gi = FT_Get_Char_Index(face, cp);
        // Another FontFace may have left its own size active on the shared face, so this one is
        // activated before loading.
        if (gi == 0 || FT_Activate_Size(size) != 0) return;
        const int cellW = code < 256 ? f.halfAdvance() : f.fullAdvance();
        // A wide glyph in a narrow cell (the yen sign of 0x5C is full-width in this face) is
        // narrowed to fit, as a system font has its own half-width form.
        FT_Fixed natural = 0;
        FT_Get_Advance(face, gi, FT_LOAD_NO_SCALE, &natural);
        const double naturalPx = double(natural) * emPx / upem;
        bool squeezed = false;
        // Up to a quarter over the cell width is tolerated. At a cell of 8 pixels and a natural
        // width of 16, the limit is 10, so the horizontal scale becomes 8 / 16 * 65536 = 0x8000,
        // one half; the height is untouched.
        if (naturalPx > cellW * 1.25 && naturalPx > 0) {
            FT_Matrix m{static_cast<FT_Fixed>(cellW / naturalPx * 65536.0), 0, 0, 0x10000};
            FT_Set_Transform(face, &m, nullptr);
            squeezed = true;
        }
        const FT_Int32 flags =
            FT_LOAD_NO_BITMAP | (aa ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
        const FT_Error err = FT_Load_Glyph(face, gi, flags);
        // The transform stays on the shared face until replaced, so it is cleared before the error
        // check can return; otherwise later glyphs would be narrowed as well.
        if (squeezed) FT_Set_Transform(face, nullptr, nullptr);
        FT_GlyphSlot slot = face->glyph;
        if (err != 0 || slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
        if (f.bold()) FT_Outline_EmboldenXY(&slot->outline, boldStrength(f.height()), 0);
        // Half a pixel goes right: odd sizes round their advance up, and ink left of the
        // cell would touch the previous character.
        const auto offset =
            static_cast<long>(std::floor((cellW * 64.0 - double(slot->advance.x)) / 128 + 0.5));
        if (FT_Render_Glyph(slot, aa ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return;
        const FT_Bitmap& bm = slot->bitmap;
        // The offset centres the advance in whole pixels: a 9-pixel cell and an advance of 512 (8
        // pixels in 26.6) give floor(64 / 128 + 0.5) = 1.
        g.left = slot->bitmap_left + static_cast<int>(offset);
        // FreeType measures bitmap_top upwards from the baseline, while the cell counts down from
        // its top: ascent 14 and bitmap_top 12 put the first row at 2.
        g.top = f.ascent() - slot->bitmap_top;
        g.w = static_cast<int>(bm.width);
        g.h = static_cast<int>(bm.rows);
        // Row 0 is the top row for either sign of the pitch; a negative one means that the buffer
        // starts with the bottom row.
        auto rowBits = [&](int r) {
            return bm.pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch
                                 : bm.buffer + static_cast<ptrdiff_t>(g.h - 1 - r) * -bm.pitch;
        };
        const bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
        if (!mono && bm.pixel_mode != FT_PIXEL_MODE_GRAY) return;
        // One-bit rows hold eight pixels a byte, highest bit first: column 10 is bit 0x20 of byte
        // 1. Grey rows count as set from half coverage.
        auto on = [&](const unsigned char* row, int c) {
            return mono ? (row[c >> 3] & (0x80 >> (c & 7))) != 0 : row[c] >= 128;
        };
        if (aa) {
            g.alpha.resize(static_cast<size_t>(g.w) * g.h);
            for (int r = 0; r < g.h; ++r) {
                const unsigned char* row = rowBits(r);
                uint8_t* a = g.alpha.data() + static_cast<size_t>(r) * g.w;
                for (int c = 0; c < g.w; ++c)
                    a[c] = mono ? (on(row, c) ? 255 : 0) : row[c];
            }
            return;
        }
        for (int r = 0; r < g.h; ++r) {
            const unsigned char* row = rowBits(r);
            int run = -1;
            // Goes one column past the end, which counts as unset, to close a run touching the
            // right edge: with w = 5 and columns 2 to 4 set, the span 2 .. 5 is stored at c = 5.
            for (int c = 0; c <= g.w; ++c) {
                const bool set = c < g.w && on(row, c);
                if (set && run < 0) {
                    run = c;
                } else if (!set && run >= 0) {
                    g.spans.push_back({r + g.top, run + g.left, c + g.left});
                    run = -1;
                }
            }
        }
    }
};

FontFace::FontFace(int height, bool bold, std::unique_ptr<Impl> impl)
    : m_height(height), m_bold(bold), m_impl(std::move(impl)) {
    const FT_Face face = m_impl->face;
    const int asc = face->ascender;
    m_ascent = static_cast<int>(std::lround(double(height) * asc / m_impl->cellUnits));
    // Keeps both ascent and descent within 0 .. height, even for a font with odd metrics.
    m_ascent = std::clamp(m_ascent, 0, height);
    // Rounds down, so an odd height of 15 gives advances of 7 and 14.
    m_half = height / 2;
}

// The size has to be released under the lock, so the reset is explicit instead of being left to
// the member's own destruction. The last reference to a face must therefore not be dropped by code
// that holds the mutex. The FT_Face stays in the registry.
FontFace::~FontFace() {
    std::lock_guard<std::mutex> lock(registry().mutex);
    m_impl.reset();
}

std::string FontFace::findFile(std::string_view family) {
    const std::string name = mapFamily(family);
    std::string file;
    bool exact = false;
    if (FcInit()) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
        // Both substitutions have to be applied to the pattern before matching; they add the
        // configured aliases and fill in defaults.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pat, &res);
        if (match) {
            FcChar8* s = nullptr;
            // The string belongs to the match, so it is copied before the pattern is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &s) == FcResultMatch)
                file = reinterpret_cast<const char*>(s);
            // A font may carry several family names, for instance one per language, so each is
            // compared.
            for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &s) == FcResultMatch; ++i)
                if (lowerAscii(reinterpret_cast<const char*>(s)) == lowerAscii(name)) exact = true;
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    // fontconfig always offers something; for the system face a stand-in with other
    // metrics would break the fixed cells, so prefer the known file.
    std::error_code ec;
    if (!exact && name == kSystemFamily && std::filesystem::exists(kSystemFile, ec))
        return kSystemFile;
    return file;
}

std::shared_ptr<FontFace> FontFace::get(int pixelHeight, bool bold, std::string_view family) {
    if (pixelHeight < 1 || pixelHeight > kMaxHeight) return nullptr;
    Registry& reg = registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    // Keyed by the bytes as passed in, so fontconfig is asked once per spelling; an empty result
    // is kept as well.
    auto known = reg.paths.find(std::string(family));
    if (known == reg.paths.end())
        known = reg.paths.emplace(std::string(family), findFile(family)).first;
    const std::string& path = known->second;
    if (path.empty()) return nullptr;
    std::weak_ptr<FontFace>& slot = reg.faces[{path, pixelHeight, bold}];
    if (auto f = slot.lock()) return f;
    FT_Face face = reg.open(path);
    if (!face) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->face = face;
    impl->upem = face->units_per_EM;
    impl->cellUnits = face->ascender - face->descender;
    if (impl->cellUnits <= 0) impl->cellUnits = impl->upem;
    // Scales so that ascent plus descent, not the em, fills the height: with 1000 units per em,
    // ascender 900 and descender -300, a height of 24 gives 24 * 1000 / 1200 = 20 pixels per em.
    impl->emPx = double(pixelHeight) * impl->upem / impl->cellUnits;
    // FT_Set_Char_Size acts on the active size, so the new one is activated first. At 72 dpi a
    // point is a pixel, and 20 pixels are passed as 1280. On failure impl frees the size while the
    // lock is still held.
    if (FT_New_Size(face, &impl->size) != 0 || FT_Activate_Size(impl->size) != 0 ||
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(impl->emPx * 64)), 72, 72) !=
            0)
        return nullptr;
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<FontFace> f(new FontFace(pixelHeight, bold, std::move(impl)));
    slot = f;
    return f;
}

// Relaxed order is enough, as no other data depends on the flag. Cached glyphs stay valid after a
// switch because the two renderings have separate pages.
void FontFace::setAntialias(bool on) {
    g_antialias.store(on, std::memory_order_relaxed);
}
bool FontFace::antialias() {
    return g_antialias.load(std::memory_order_relaxed);
}

char32_t FontFace::glyphCodePoint(uint16_t code) {
    // Compares the whole code, so a two-byte character with 0x5C as its trail byte is unaffected.
    if (code == 0x5C) return 0xA5;
    if (code < 0x20 || code == 0x7F) return 0;
    return Cp932::codeToUnicode(code);
}

void FontFace::draw(Raster& dst, int x, int y, std::string_view text, uint32_t rgb) const {
    draw(dst, x, y, text, rgb, antialias());
}

void FontFace::draw(Raster& dst, int x, int y, std::string_view text, uint32_t rgb, bool aa) const {
    const int W = dst.width();
    const int H = dst.height();
    if (text.empty() || W == 0 || H == 0) return;
    // Glyphs may reach a little outside their cell; a cell height of margin is plenty.
    if (int64_t{y} + 2 * m_height <= 0 || int64_t{y} - m_height >= H) return;
    // Held for the whole text, because a glyph may be rendered into the shared face and runsFor
    // may rewrite its cached runs.
    std::lock_guard<std::mutex> lock(registry().mutex);
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const auto* end = p + text.size();
    // 64 bits wide, so that long text or an extreme x cannot overflow the position.
    int64_t pen = x;
    const uint32_t sr = rgb >> 16 & 0xFF, sg = rgb >> 8 & 0xFF, sb = rgb & 0xFF;
    while (p < end && pen < W) {
        uint16_t code = p[0];
        int bytes = 1;
        // A lead byte at the very end has no partner and is handled as a single-byte code, taking
        // half a cell.
        if (Cp932::isLead(p[0]) && p + 1 < end) {
            code = static_cast<uint16_t>(p[0] << 8 | p[1]);
            bytes = 2;
        }
        p += bytes;
        const int cell = bytes * m_half;
        // Characters too far left to reach the picture are skipped without being rendered, but
        // still move the pen.
        if (pen + cell + m_height > 0) {
            Impl::Glyph& g = m_impl->glyph(code, aa, *this);
            const int64_t gx = pen + g.left;
            const int64_t gy = int64_t{y} + g.top;
            if (!g.spans.empty()) {
                if (gx >= 0 && gx + g.w <= W && gy >= 0 && gy + g.h <= H) {
                    // Wholly inside: no clipping per run.
                    uint32_t* corner = dst.row(static_cast<int>(gy)) + gx;
                    for (const Impl::Run& run : g.runsFor(dst.stride()))
                        Raster::fillRun(corner + run.offset, static_cast<size_t>(run.length), rgb);
                } else {
                    // Spans are relative to the cell, so they are added to y and pen; the runs
                    // above start from the glyph box and use its corner.
                    for (const Impl::Span& s : g.spans)
                        dst.fillSpan(int64_t{y} + s.y, pen + s.x0, pen + s.x1, rgb);
                }
            } else if (!g.alpha.empty() && gx < W && gx + g.w > 0 && gy < H && gy + g.h > 0) {
                // Clips the box to the picture: at gx = -3 with a width of 10, columns 3 to 9 are
                // drawn.
                const int c0 = static_cast<int>(std::max<int64_t>(0, -gx));
                const int c1 = static_cast<int>(std::min<int64_t>(g.w, W - gx));
                const int r0 = static_cast<int>(std::max<int64_t>(0, -gy));
                const int r1 = static_cast<int>(std::min<int64_t>(g.h, H - gy));
                for (int r = r0; r < r1; ++r) {
                    const uint8_t* a = g.alpha.data() + static_cast<size_t>(r) * g.w;
                    uint32_t* d = dst.row(static_cast<int>(gy + r)) + gx;
                    for (int c = c0; c < c1; ++c) {
                        const uint32_t k = a[c];
                        if (k == 0) continue;
                        if (k == 255) {
                            d[c] = rgb;
                            continue;
                        }
                        const uint32_t o = d[c];
                        const uint32_t ik = 255 - k;
                        // Adding 127 rounds to the nearest value: colour 100 over 0 at coverage
                        // 254 gives (25400 + 127) / 255 = 100, where plain division would give 99.
                        const uint32_t r8 = (sr * k + (o >> 16 & 0xFF) * ik + 127) / 255;
                        const uint32_t g8 = (sg * k + (o >> 8 & 0xFF) * ik + 127) / 255;
                        const uint32_t b8 = (sb * k + (o & 0xFF) * ik + 127) / 255;
                        d[c] = r8 << 16 | g8 << 8 | b8;
                    }
                }
            }
        }
        pen += cell;
    }
}

namespace {

// Collects an outline in font units as polylines, flattening the curves.
struct Flattener {
    std::vector<std::vector<GlyphOutline::Point>> contours;
    double tol = 1; // font units
    double cx = 0, cy = 0;

    void add(double x, double y) {
        contours.back().push_back({static_cast<float>(x), static_cast<float>(y)});
        cx = x;
        cy = y;
    }
    // The error of a chord falls with the square of the step count, hence the root: a deviation of
    // 18 at tolerance 2 needs 3 steps. The clamp bounds the points per curve and yields one step
    // for a straight one.
    static int segments(double deviation, double tol) {
        const double n = std::ceil(std::sqrt(deviation / tol));
        return static_cast<int>(std::clamp(n, 1.0, 64.0));
    }

    // Starts the contour that add appends to, so it has to come before any other callback;
    // FT_Outline_Decompose opens each contour with it. Returning 0 lets the decomposition go on.
    static int moveTo(const FT_Vector* to, void* user) {
        auto* f = static_cast<Flattener*>(user);
        f->contours.emplace_back();
        f->add(to->x, to->y);
        return 0;
    }
    static int lineTo(const FT_Vector* to, void* user) {
        static_cast<Flattener*>(user)->add(to->x, to->y);
        return 0;
    }
    // A quadratic's chords over n equal steps stray at most |p0 - 2 p1 + p2| / (4 n^2).
    static int conicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
        auto* f = static_cast<Flattener*>(user);
        // The start point is copied because add moves cx and cy with each step.
        const double x0 = f->cx, y0 = f->cy;
        const double ax = x0 - 2.0 * c->x + to->x, ay = y0 - 2.0 * c->y + to->y;
        const int n = segments(std::hypot(ax, ay) / 4, f->tol);
        for (int i = 1; i <= n; ++i) {
            const double t = double(i) / n, u = 1 - t;
            f->add(u * u * x0 + 2 * u * t * c->x + t * t * to->x,
                   u * u * y0 + 2 * u * t * c->y + t * t * to->y);
        }
        return 0;
    }
    // A cubic's second derivative is at most 6 max(|p0 - 2 p1 + p2|, |p1 - 2 p2 + p3|).
    static int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        auto* f = static_cast<Flattener*>(user);
        const double x0 = f->cx, y0 = f->cy;
        const double d1 = std::hypot(x0 - 2.0 * c1->x + c2->x, y0 - 2.0 * c1->y + c2->y);
        const double d2 = std::hypot(c1->x - 2.0 * c2->x + to->x, c1->y - 2.0 * c2->y + to->y);
        // A chord strays at most an eighth of the second derivative over n^2: d1 = 4 and d2 = 2
        // give 6 * 4 / 8 = 3, which at tolerance 0.75 takes 2 steps.
        const int n = segments(6 * std::max(d1, d2) / 8, f->tol);
        for (int i = 1; i <= n; ++i) {
            const double t = double(i) / n, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
            f->add(a * x0 + b * c1->x + cc * c2->x + d * to->x,
                   a * y0 + b * c1->y + cc * c2->y + d * to->y);
        }
        return 0;
    }
};

} // namespace

bool FontFace::outline(uint16_t code, GlyphOutline& out) const {
    out.contours.clear();
    // Set before anything can fail, so the caller can advance past a character without an outline.
    out.advance = code < 256 ? 0.5f : 1.0f;
    const char32_t cp = glyphCodePoint(code);
    if (cp == 0) return false;
    std::lock_guard<std::mutex> lock(registry().mutex);
    const FT_Face face = m_impl->face;
    const FT_UInt gi = FT_Get_Char_Index(face, cp);
    // Unscaled loading returns font units whatever size is active, so no size has to be activated
    // here.
    if (gi == 0 ||
        FT_Load_Glyph(face, gi, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    const double unit = m_impl->cellUnits; // font units per font height
    FT_Outline& ol = face->glyph->outline;
    if (m_bold) {
        // The same share of the height as the bitmaps get.
        const double px = Impl::boldStrength(m_height) / 64.0;
        // Converts pixels to font units: at height 32 the strength is 2 pixels, so 1200 units per
        // height give 2 / 32 * 1200 = 75.
        FT_Outline_EmboldenXY(&ol, static_cast<FT_Pos>(std::lround(px / m_height * unit)), 0);
    }
    Flattener fl;
    fl.tol = kOutlineTolerance * unit;
    // Zeroed so that shift and delta leave the coordinates unchanged.
    FT_Outline_Funcs funcs{};
    funcs.move_to = &Flattener::moveTo;
    funcs.line_to = &Flattener::lineTo;
    funcs.conic_to = &Flattener::conicTo;
    funcs.cubic_to = &Flattener::cubicTo;
    if (FT_Outline_Decompose(&ol, &funcs, &fl) != 0) return false;
    // Centre the glyph's own advance in the cell, narrowing a wide glyph in a narrow cell.
    const double cell = out.advance * unit;
    const double natural = double(face->glyph->metrics.horiAdvance);
    // With 1000 units per height, a half-width cell is 500: an advance of 1000 exceeds 625 and is
    // halved with no shift. In a full-width cell an advance of 800 keeps its width and moves right
    // by 100.
    const double sx = natural > cell * 1.25 ? cell / natural : 1.0;
    const double shift = (cell - natural * sx) / 2;
    for (auto& c : fl.contours) {
        // FreeType closes a contour by returning to its start, which would repeat the first point.
        if (c.size() > 1 && c.front().x == c.back().x && c.front().y == c.back().y) c.pop_back();
        // Fewer than three points enclose no area.
        if (c.size() < 3) continue;
        for (auto& p : c)
            p = {static_cast<float>((p.x * sx + shift) / unit), static_cast<float>(p.y / unit)};
        out.contours.push_back(std::move(c));
    }
    // Also reached for a glyph without ink, such as a space, which leaves the contours empty.
    return true;
}
