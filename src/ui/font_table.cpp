// The glyph table, read from the font's text form while compiling.
#include <string_view>

#include "ui/font.h"
#include "ui/font_source.h"

namespace {

// kGlyphSource: the text of src/ui/font_glyphs.txt, embedded by the build.
#include "font_glyphs.inc"

constexpr GlyphSourceResult kParsed =
    ParseGlyphSource(std::string_view(kGlyphSource, sizeof kGlyphSource - 1));

// A fault names its line in the compiler's message: "[with int line = N]".
template <int line>
constexpr bool GlyphSourceReadsUpToLine() {
    static_assert(line == 0, "font_glyphs.txt has a line that cannot be read");
    return true;
}
static_assert(GlyphSourceReadsUpToLine<kParsed.faultLine>());

}  // namespace

const std::array<Glyph, 256> ProportionalFont = kParsed.glyphs;
