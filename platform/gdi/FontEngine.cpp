#include "platform/gdi/FontEngine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#if defined(__SANITIZE_ADDRESS__)
// The leak-checker calls below are compiled in only for AddressSanitizer builds, detected either
// by GCC's macro or by clang's feature test.
#define BRIMVALE_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIMVALE_LSAN 1
#endif
#endif
#ifdef BRIMVALE_LSAN
#include <sanitizer/lsan_interface.h>
#endif

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace platform::ui {

namespace {

// FreeType's library and faces are not safe for concurrent use; one lock covers them all.
std::recursive_mutex& EngineLock()
{
    // The lock is allocated once and never freed. Destructors that run at process exit, such as
    // those of cached faces, can still lock it.
    static auto* lock = new std::recursive_mutex;
    return *lock;
}

FT_Library Library()
{
    // The library is initialised once, on first use. If initialisation fails, the handle stays
    // null and every face load fails.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        FT_Init_FreeType(&lib);
        return lib;
    }();
    return library;
}

bool EqualsNoCase(const char16_t* a, const char16_t* b)
{
    // Only ASCII letters are folded. The names are equal only when both end at the same point.
    for (; *a && *b; ++a, ++b) {
        char16_t x = *a >= u'A' && *a <= u'Z' ? *a + 32 : *a;
        char16_t y = *b >= u'A' && *b <= u'Z' ? *b + 32 : *b;
        if (x != y)
            return false;
    }
    return *a == *b;
}

// "Tahoma Bold" (in any case) is Tahoma's bold face: the name asks for the weight, and the rest
// of it names the face.
LOGFONTW WithBoldFromName(const LOGFONTW& lf)
{
    // For example, "Tahoma Bold" is 11 characters long. It is cut at 6 to "Tahoma", and the weight
    // is raised to at least FW_BOLD. A name that is only " bold" is left alone.
    static constexpr char16_t suffix[] = u" bold";
    constexpr std::size_t suffixLength = sizeof suffix / sizeof suffix[0] - 1;
    std::size_t length = 0;
    while (length < LF_FACESIZE && lf.lfFaceName[length])
        ++length;
    if (length <= suffixLength || !EqualsNoCase(lf.lfFaceName + (length - suffixLength), suffix))
        return lf;
    LOGFONTW bold = lf;
    bold.lfFaceName[length - suffixLength] = u'\0';
    bold.lfWeight = std::max<LONG>(bold.lfWeight, FW_BOLD);
    return bold;
}

// The face that stands in for a Windows face: Liberation (metric-compatible with Arial, Courier
// New and Times New Roman, so dialog units come out as on Windows), else DejaVu.
struct StandIn {
    // The family and file stem are tried first. The fallback family and stem are used when the
    // first font is not found.
    const char* family;
    const char* folder;
    const char* stem;
    const char* fallbackFamily;
    const char* fallbackStem;
};
const StandIn sansStandIn{"Liberation Sans", "liberation2", "LiberationSans", "DejaVu Sans", "DejaVuSans"};
const StandIn monoStandIn{"Liberation Mono", "liberation2", "LiberationMono", "DejaVu Sans Mono", "DejaVuSansMono"};
const StandIn serifStandIn{"Liberation Serif", "liberation2", "LiberationSerif", "DejaVu Serif", "DejaVuSerif"};

const StandIn& StandInFor(const LOGFONTW& lf)
{
    static const char16_t* fixed[] = {u"Courier New", u"Courier", u"Lucida Console", u"Fixedsys", u"Terminal",
        u"Consolas", u"Liberation Mono", u"DejaVu Sans Mono", u"Monospace"};
    static const char16_t* roman[] = {u"Times New Roman", u"Times", u"Georgia", u"Liberation Serif", u"DejaVu Serif", u"Serif"};
    for (const char16_t* name : fixed)
        if (EqualsNoCase(lf.lfFaceName, name))
            return monoStandIn;
    for (const char16_t* name : roman)
        if (EqualsNoCase(lf.lfFaceName, name))
            return serifStandIn;
    // An empty name falls back on the pitch in the low two bits and the family in the high four
    // bits.
    if (!lf.lfFaceName[0] && (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH)
        return monoStandIn;
    if (!lf.lfFaceName[0] && (lf.lfPitchAndFamily & 0xF0) == FF_ROMAN)
        return serifStandIn;
    return sansStandIn;
}

// The file a family's style has in Debian's font folders, for machines where fontconfig does not
// know it.
std::string PackagedFile(const std::string& folder, const std::string& stem, bool bold, bool italic)
{
    // For example, LiberationSans in bold italic gives
    // .../liberation2/LiberationSans-BoldItalic.ttf. DejaVuSans in italic gives
    // DejaVuSans-Oblique.ttf, and plain DejaVuSans gives DejaVuSans.ttf with no suffix.
    std::string style;
    if (bold)
        style += "Bold";
    if (italic)
        style += stem.find("Serif") != std::string::npos || stem.rfind("Liberation", 0) == 0 ? "Italic" : "Oblique";
    if (stem.rfind("Liberation", 0) == 0 && style.empty())
        style = "Regular";
    return "/usr/share/fonts/truetype/" + folder + "/" + stem + (style.empty() ? "" : "-" + style) + ".ttf";
}

std::string FallbackFile(const StandIn& standIn, bool bold, bool italic)
{
    return PackagedFile("dejavu", standIn.fallbackStem, bold, italic);
}

// fontconfig's file for exactly this family; empty when the family is not installed.
std::string MatchFamily(const std::string& family, bool bold, bool italic)
{
    std::string file;
#ifdef BRIMVALE_LSAN
    // fontconfig loses a few blocks of its configuration while reading it, once per process.
    __lsan_disable();
#endif
    // A failed fontconfig initialisation returns an empty name, so the callers move on to their
    // next source.
    bool ready = FcInit();
#ifdef BRIMVALE_LSAN
    __lsan_enable();
#endif
    if (!ready)
        return file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
    // Configuration and default substitutions fill in the pattern before matching, as fontconfig
    // requires.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        FcChar8* found = nullptr;
        // Only the family itself is taken, so measurements do not depend on what else the
        // machine has installed.
        if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch && family == reinterpret_cast<char*>(found)
            && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

std::string FindFile(const StandIn& standIn, bool bold, bool italic)
{
    std::lock_guard guard(EngineLock());
    static std::map<std::string, std::string> cache;
    // Keys look like "Liberation Sans|b" or "Liberation Sans|bi". The last step always yields a
    // path, so each key is cached after its first lookup, even when that file does not exist.
    std::string key = std::string(standIn.family) + (bold ? "|b" : "|") + (italic ? "i" : "");
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::string file = MatchFamily(standIn.family, bold, italic);
    // The packaged file is used only if it exists on disk. The final DejaVu path is taken
    // unchecked; a missing file then makes the face load fail.
    if (file.empty() && std::filesystem::exists(PackagedFile(standIn.folder, standIn.stem, bold, italic)))
        file = PackagedFile(standIn.folder, standIn.stem, bold, italic);
    if (file.empty())
        file = MatchFamily(standIn.fallbackFamily, bold, italic);
    if (file.empty())
        file = FallbackFile(standIn, bold, italic);
    cache[key] = file;
    return file;
}

// Whether the face's own table of sizes (gasp) asks for grey smoothing at this size; the small
// dialog sizes of the Liberation faces are drawn black and white, as the classic look draws them.
bool GreyAt(FT_Face face, double ppem)
{
    // A gasp table holds a version word and a range count, then four-byte ranges: a maximum size
    // and a behaviour word. The first range covering the rounded size decides. A missing or short
    // table, or a size past every range, means grey.
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_gasp, 0, nullptr, &length) != 0 || length < 4)
        return true;
    std::vector<FT_Byte> table(length);
    if (FT_Load_Sfnt_Table(face, TTAG_gasp, 0, table.data(), &length) != 0)
        return true;
    auto word = [&](std::size_t at) { return static_cast<unsigned>(table[at] << 8 | table[at + 1]); };
    unsigned ranges = word(2);
    auto size = static_cast<unsigned>(std::lround(ppem));
    // The bound on length stops the scan at a truncated table instead of reading past it.
    for (unsigned i = 0; i < ranges && 4 + i * 4 + 4 <= length; ++i) {
        if (size <= word(4 + i * 4))
            return (word(4 + i * 4 + 2) & 0x0002) != 0; // GASP_DOGRAY
    }
    return true;
}

class FreeTypeFace : public FontFace {
public:
    // A negative lfHeight is the character height in pixels. A positive one is the cell height,
    // scaled by the em size over winAscent plus winDescent, and zero means 16. For example, with
    // an em of 2048, winAscent 1800 and winDescent 500, a height of 23 gives ppem 20.48. The
    // ascent is then 18 and the descent 5. A height of -20 gives an ascent of ceil(17.58) = 18 and
    // a descent of ceil(4.88) = 5, so the height is 23 with 3 pixels of internal leading.
    FreeTypeFace(const LOGFONTW& lf, FT_Face face, bool marlett) : face_(face), marlett_(marlett)
    {
        std::copy(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), name_);
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        double upem = face->units_per_EM ? face->units_per_EM : 2048;
        double winAscent = os2 ? os2->usWinAscent : face->ascender;
        double winDescent = os2 ? os2->usWinDescent : -face->descender;
        double avgWidth = os2 && os2->xAvgCharWidth ? os2->xAvgCharWidth : upem / 2;
        double ppem;
        if (lf.lfHeight < 0)
            ppem = -lf.lfHeight;
        else
            ppem = (lf.lfHeight ? lf.lfHeight : 16) * upem / (winAscent + winDescent);
        // A positive lfWidth sets the horizontal scale from the average width. For example, an
        // average of 1000 units in a 2048 em with lfWidth 8 gives xppem 16.384.
        double xppem = lf.lfWidth > 0 ? lf.lfWidth * upem / avgWidth : ppem;
        ppem_ = ppem;
        // Sizes are in 26.6 fixed point at 72 dpi, so one point equals one pixel.
        FT_Set_Char_Size(face_, static_cast<FT_F26Dot6>(std::lround(xppem * 64)), static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72);
        // Escapement is in tenths of a degree. A rotation matrix in 16.16 fixed point is built
        // only when the angle is not a whole number of turns.
        escapement_ = lf.lfEscapement / 10.0 * 3.14159265358979323846 / 180.0;
        if (lf.lfEscapement % 3600) {
            FT_Matrix m;
            m.xx = static_cast<FT_Fixed>(std::cos(escapement_) * 65536);
            m.xy = static_cast<FT_Fixed>(-std::sin(escapement_) * 65536);
            m.yx = static_cast<FT_Fixed>(std::sin(escapement_) * 65536);
            m.yy = m.xx;
            matrix_ = m;
            rotated_ = true;
        }
        TEXTMETRICW& tm = metrics_;
        if (lf.lfHeight > 0) {
            // A cell height is kept exactly.
            tm.tmAscent = static_cast<LONG>(std::lround(winAscent * ppem / upem));
            tm.tmDescent = lf.lfHeight - tm.tmAscent;
        } else {
            tm.tmAscent = static_cast<LONG>(std::ceil(winAscent * ppem / upem - 1e-6));
            tm.tmDescent = static_cast<LONG>(std::ceil(winDescent * ppem / upem - 1e-6));
        }
        tm.tmHeight = tm.tmAscent + tm.tmDescent;
        tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - static_cast<LONG>(std::lround(ppem)));
        tm.tmExternalLeading = 0;
        tm.tmAveCharWidth = static_cast<LONG>(std::lround(avgWidth * xppem / upem));
        tm.tmMaxCharWidth = static_cast<LONG>(std::lround(face->max_advance_width * xppem / upem));
        tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
        tm.tmDigitizedAspectX = 96;
        tm.tmDigitizedAspectY = 96;
        tm.tmFirstChar = 0x20;
        tm.tmLastChar = 0xFFFC;
        tm.tmDefaultChar = 0x1F;
        tm.tmBreakChar = 0x20;
        tm.tmItalic = lf.lfItalic ? 1 : 0;
        tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
        tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
        bool fixed = FT_IS_FIXED_WIDTH(face) != 0;
        // The pitch bit is set for variable-pitch fonts, as Windows reports it.
        tm.tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : 1) | 0x02 | 0x04 | (lf.lfPitchAndFamily & 0xF0));
        tm.tmCharSet = marlett ? SYMBOL_CHARSET : lf.lfCharSet;
        // Marlett is drawn as square cells, so its average and maximum widths are both the em
        // size.
        if (marlett) {
            tm.tmAveCharWidth = tm.tmMaxCharWidth = static_cast<LONG>(std::lround(ppem));
        }
        // Positions and thickness are in pixels. The underline is at least one pixel below the
        // baseline and at least one pixel thick. Without an OS/2 table, strikeout sits at a third
        // of the ascent.
        double thickness = face->underline_thickness * ppem / upem;
        thickness_ = std::max(1, static_cast<int>(std::lround(thickness)));
        underline_ = std::max(1, static_cast<int>(std::lround(-face->underline_position * ppem / upem)));
        strike_ = os2 ? static_cast<int>(std::lround(os2->yStrikeoutPosition * ppem / upem)) : tm.tmAscent / 3;
        // Glyphs are black and white when non-antialiased quality is asked for, or when default
        // quality meets a gasp entry without grey.
        mono_ = lf.lfQuality == NONANTIALIASED_QUALITY || (lf.lfQuality == DEFAULT_QUALITY && !GreyAt(face, ppem));
    }
    ~FreeTypeFace() override
    {
        // The last owner may release a face from any thread, so freeing it takes the same lock as
        // every other FreeType call.
        std::lock_guard guard(EngineLock());
        FT_Done_Face(face_);
    }

    const TEXTMETRICW& Metrics() const override { return metrics_; }
    int UnderlinePosition() const override { return underline_; }
    int StrikeoutPosition() const override { return strike_; }
    int LineThickness() const override { return thickness_; }
    double Escapement() const override { return escapement_; }
    const char16_t* FaceName() const override { return name_; }

    double Advance(char32_t ch) override
    {
        std::lock_guard guard(EngineLock());
        if (auto it = advances_.find(ch); it != advances_.end())
            return it->second;
        double advance = 0;
        if (marlett_) {
            advance = static_cast<double>(std::lround(ppem_));
        } else {
            // The transform is cleared so that a rotated face still measures its advances along
            // the baseline.
            FT_Set_Transform(face_, nullptr, nullptr);
            // Kept in 64ths, so sums are exact and the same on every machine.
            if (FT_Load_Glyph(face_, FT_Get_Char_Index(face_, ch), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
                advance = std::round(face_->glyph->linearHoriAdvance / 1024.0) / 64.0;
        }
        advances_[ch] = advance;
        return advance;
    }

    const GlyphImage& Glyph(char32_t ch) override
    {
        std::lock_guard guard(EngineLock());
        auto it = glyphs_.find(ch);
        if (it != glyphs_.end())
            return it->second;
        GlyphImage image;
        // The bitmap's advance is the 64ths advance rounded to a whole pixel.
        image.advance = static_cast<int>(std::floor(Advance(ch) + 0.5));
        if (marlett_) {
            MarlettGlyph(ch, image);
        } else {
            // The rotation is applied only while rendering and is reset afterwards, so Advance
            // keeps measuring unrotated.
            FT_Set_Transform(face_, rotated_ ? &matrix_ : nullptr, nullptr);
            // Hinted up and down only: glyphs sit at their unhinted advances, and a glyph widened by
            // full hinting (the dialog size's "w" grows by two pixels) would eat the blank after it.
            FT_Int32 flags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;
            if (FT_Load_Glyph(face_, FT_Get_Char_Index(face_, ch), flags) == 0
                && FT_Render_Glyph(face_->glyph, mono_ ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_LIGHT) == 0) {
                const FT_Bitmap& b = face_->glyph->bitmap;
                image.left = face_->glyph->bitmap_left;
                image.top = face_->glyph->bitmap_top;
                image.width = static_cast<int>(b.width);
                image.height = static_cast<int>(b.rows);
                image.coverage.resize(static_cast<size_t>(image.width) * image.height);
                for (int y = 0; y < image.height; ++y) {
                    const unsigned char* row = b.buffer + static_cast<long>(y) * b.pitch;
                    for (int x = 0; x < image.width; ++x) {
                        // Mono bitmaps pack eight pixels per byte, most significant bit first, and
                        // expand to 0 or 255. Grey bitmaps are copied byte for byte.
                        std::uint8_t v = b.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : row[x];
                        image.coverage[static_cast<size_t>(y) * image.width + x] = v;
                    }
                }
            }
            FT_Set_Transform(face_, nullptr, nullptr);
        }
        // The returned reference stays valid while the face lives, because unordered_map elements
        // do not move when others are inserted.
        return glyphs_.emplace(ch, std::move(image)).first->second;
    }

private:
    // The symbols of the Marlett face that programs draw, as shapes in an em square.
    void MarlettGlyph(char32_t ch, GlyphImage& image)
    {
        // The square is the em size rounded, at least 4 pixels. Characters without a shape get an
        // empty square. The arrows are triangles whose rows widen by one pixel on each side. For
        // example, at n = 16 the up arrow spans rows 6 to 9, from a one-pixel tip down to seven
        // pixels wide.
        int n = std::max(4, static_cast<int>(std::lround(ppem_)));
        image.width = n;
        image.height = n;
        image.left = 0;
        image.top = metrics_.tmAscent;
        image.coverage.assign(static_cast<size_t>(n) * n, 0);
        auto set = [&](int x, int y) {
            if (x >= 0 && y >= 0 && x < n && y < n)
                image.coverage[static_cast<size_t>(y) * n + x] = 255;
        };
        auto hline = [&](int x0, int x1, int y) {
            for (int x = x0; x <= x1; ++x)
                set(x, y);
        };
        int m = n / 2;
        int s = std::max(2, n / 4); // arrow half size
        switch (ch) {
        // For example, at n = 16 the bar fills x 4 to 11 on rows 10 and 11.
        case U'0': // minimise
            hline(n / 4, n - n / 4 - 1, n - n / 4 - 1);
            hline(n / 4, n - n / 4 - 1, n - n / 4 - 2);
            break;
        case U'1': // maximise
            for (int y = n / 5; y < n - n / 5; ++y)
                for (int x = n / 5; x < n - n / 5; ++x)
                    if (y == n / 5 || y == n / 5 + 1 || y == n - n / 5 - 1 || x == n / 5 || x == n - n / 5 - 1)
                        set(x, y);
            break;
        case U'2': // restore: two overlapping boxes
            for (int box = 0; box < 2; ++box) {
                int o = box ? n / 3 : n / 5;
                int l = box ? n / 5 : n / 3;
                int size = n / 2;
                for (int y = o; y < o + size; ++y)
                    for (int x = l; x < l + size; ++x)
                        if (y == o || y == o + 1 || y == o + size - 1 || x == l || x == l + size - 1)
                            if (box == 1 || !(x < n / 5 + size && y >= n / 3))
                                set(x, y);
            }
            break;
        case U'r': // close
            for (int i = n / 5; i < n - n / 5; ++i) {
                set(i, i);
                set(i + 1, i);
                set(n - 1 - i, i);
                set(n - 2 - i, i);
            }
            break;
        case U's': // help: a question mark as a dot and a hook
            hline(m - 2, m + 1, n / 5);
            set(m + 2, n / 5 + 1);
            set(m + 2, n / 5 + 2);
            set(m + 1, n / 5 + 3);
            set(m, n / 5 + 4);
            set(m, n / 5 + 5);
            set(m, n - n / 5);
            break;
        case U'3': case U'4': case U'5': case U'6': case U'8': case U'7': {
            for (int i = 0; i < s; ++i) {
                for (int j = -i; j <= i; ++j) {
                    switch (ch) {
                    case U'5': set(m + j, m - s / 2 + i); break; // up
                    case U'6': set(m + j, m + s / 2 - i); break; // down
                    case U'3': set(m - s / 2 + i, m + j); break; // left
                    default: set(m + s / 2 - i, m + j); break; // right, and the submenu arrow
                    }
                }
            }
            break;
        }
        case U'a': case U'b': // check mark
            for (int i = 0; i < n / 3; ++i) {
                int x = n / 5 + i;
                int y = m + i - n / 8;
                for (int t = 0; t < 3; ++t)
                    set(x, y + t);
            }
            for (int i = 0; i < n / 2; ++i) {
                int x = n / 5 + n / 3 + i;
                int y = m + n / 3 - n / 8 - i - 1;
                for (int t = 0; t < 3; ++t)
                    set(x, y + t);
            }
            break;
        case U'h': case U'i': case U'n': { // bullets
            double r = n / 6.0;
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                    if ((x + 0.5 - n / 2.0) * (x + 0.5 - n / 2.0) + (y + 0.5 - n / 2.0) * (y + 0.5 - n / 2.0) <= r * r)
                        set(x, y);
            break;
        }
        default: break;
        }
        image.top = metrics_.tmAscent; // the em square stands on the cell's top
        image.height = n;
    }

    FT_Face face_;
    bool marlett_;
    bool mono_ = false;
    bool rotated_ = false;
    FT_Matrix matrix_{};
    double ppem_ = 11;
    double escapement_ = 0;
    int underline_ = 1;
    int strike_ = 3;
    int thickness_ = 1;
    char16_t name_[LF_FACESIZE]{};
    TEXTMETRICW metrics_{};
    std::unordered_map<char32_t, double> advances_;
    std::unordered_map<char32_t, GlyphImage> glyphs_;
};

std::string KeyOf(const LOGFONTW& lf)
{
    // The key is the raw bytes of every field before the face name, followed by the name with
    // ASCII letters lowered. Other characters contribute only their low byte.
    std::string key(reinterpret_cast<const char*>(&lf), offsetof(LOGFONTW, lfFaceName));
    for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i]; ++i) {
        char16_t c = lf.lfFaceName[i];
        key.push_back(static_cast<char>(c >= u'A' && c <= u'Z' ? c + 32 : c & 0xFF));
    }
    return key;
}

} // namespace

std::string FontFileFor(const LOGFONTW& font)
{
    LOGFONTW lf = WithBoldFromName(font);
    // Semibold or heavier asks for the bold file. The weight is raised by a " Bold" suffix first,
    // so that name finds the bold file too.
    return FindFile(StandInFor(lf), lf.lfWeight >= FW_SEMIBOLD, lf.lfItalic != 0);
}

std::shared_ptr<FontFace> RealizeFont(const LOGFONTW& requested)
{
    LOGFONTW lf = requested;
    // Orientation is cleared before the key is built, so requests that differ only in orientation
    // share one face.
    lf.lfOrientation = 0;
    std::lock_guard guard(EngineLock());
    // Cache entries do not keep faces alive. A face lives while callers or the recent list hold
    // it, and a dead entry is rebuilt on the next request.
    static std::map<std::string, std::weak_ptr<FontFace>> cache;
    static std::vector<std::shared_ptr<FontFace>> recent; // keeps the last faces warm
    std::string key = KeyOf(lf);
    if (auto it = cache.find(key); it != cache.end())
        if (auto face = it->second.lock())
            return face;
    bool marlett = EqualsNoCase(lf.lfFaceName, u"Marlett");
    std::string file = FontFileFor(lf);
    // The face is built from the name with " Bold" removed and the weight raised. Its metrics and
    // face name therefore report the bold face.
    LOGFONTW named = WithBoldFromName(lf);
    FT_Face face = nullptr;
    // If the chosen file will not load, regular DejaVu Sans is tried. If that fails as well, the
    // caller gets nullptr.
    if (FT_New_Face(Library(), file.c_str(), 0, &face) != 0) {
        std::string fallback = FallbackFile(sansStandIn, false, false);
        if (FT_New_Face(Library(), fallback.c_str(), 0, &face) != 0)
            return nullptr;
    }
    auto realised = std::make_shared<FreeTypeFace>(named, face, marlett);
    cache[key] = realised;
    recent.push_back(realised);
    // Only the 32 most recently built faces are kept alive without other owners. The oldest is
    // released first.
    if (recent.size() > 32)
        recent.erase(recent.begin());
    return realised;
}

} // namespace platform::ui
