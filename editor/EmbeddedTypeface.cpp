/*
 * On Linux and BSD, builds a typeface from font data in memory with FreeType; on other systems it
 * hands the data to the framework's own typeface from memory. The constructor copies the data,
 * opens a FreeType library and a face on that copy, and picks a Unicode character map. It takes
 * the font's height as ascender minus descender, then preloads printable ASCII. Each glyph load
 * turns the outline into a path through OutlineToPath's callbacks, scaled by that height, and
 * records its advance and kerning pairs. If any setup step fails, face stays null, so every glyph
 * load returns false.
 */
#include "EmbeddedTypeface.h"

#if JUCE_LINUX || JUCE_BSD

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace
{
    // Collects one glyph's outline as a path in units of the font's height (ascent plus descent),
    // y pointing down, every contour closed.
    struct OutlineToPath
    {
        juce::Path& path;
        float scale;
        bool inContour = false;

        juce::Point<float> point (const FT_Vector* v) const
        {
            // FreeType's y axis points up, so it is negated. For example, with a height of 1000,
            // the point (500, 800) becomes (0.5, -0.8).
            return { scale * (float) v->x, -scale * (float) v->y };
        }

        // The user pointer is the `this` that read passes to FT_Outline_Decompose.
        static OutlineToPath& of (void* user) { return *static_cast<OutlineToPath*> (user); }

        static int moveTo (const FT_Vector* to, void* user)
        {
            auto& self = of (user);
            // Each new contour closes the one before it; read closes the last one.
            if (self.inContour)
                self.path.closeSubPath();
            self.path.startNewSubPath (self.point (to));
            self.inContour = true;
            return 0;
        }

        static int lineTo (const FT_Vector* to, void* user)
        {
            auto& self = of (user);
            self.path.lineTo (self.point (to));
            return 0;
        }

        // FreeType's conic segment is a quadratic Bézier, so it maps directly onto quadraticTo.
        static int conicTo (const FT_Vector* control, const FT_Vector* to, void* user)
        {
            auto& self = of (user);
            self.path.quadraticTo (self.point (control), self.point (to));
            return 0;
        }

        static int cubicTo (const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
        {
            auto& self = of (user);
            self.path.cubicTo (self.point (control1), self.point (control2), self.point (to));
            return 0;
        }

        bool read (FT_Outline& outline)
        {
            FT_Outline_Funcs funcs {};
            funcs.move_to = &moveTo;
            funcs.line_to = &lineTo;
            funcs.conic_to = &conicTo;
            funcs.cubic_to = &cubicTo;

            // Each callback returns 0 so that decomposition goes on; any nonzero result from
            // FreeType counts as a failed glyph.
            if (FT_Outline_Decompose (&outline, &funcs, this) != 0)
                return false;

            if (inContour)
                path.closeSubPath();
            return true;
        }
    };

    // Printable ASCII: loaded as the typeface is made, so plain text never loads a glyph later.
    constexpr juce::juce_wchar firstPlainCharacter = 0x20, lastPlainCharacter = 0x7e;

    class EmbeddedTypeface final : public juce::CustomTypeface
    {
    public:
        EmbeddedTypeface (const void* data, std::size_t size)
            : fontData (data, size)
        {
            // Resetting the library to null makes the destructor skip FT_Done_FreeType; face stays
            // null.
            if (FT_Init_FreeType (&library) != 0)
            {
                library = nullptr;
                return;
            }

            // The face reads from fontData's bytes and does not copy them, so the member must stay
            // alive as long as the face.
            if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (fontData.getData()),
                                    (FT_Long) fontData.getSize(), 0, &face) != 0)
            {
                face = nullptr;
                return;
            }

            // A font with no Unicode map falls back to its first map, so character codes still
            // find glyphs.
            if (FT_Select_Charmap (face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
                FT_Set_Charmap (face, face->charmaps[0]);

            // FreeType's descender is negative: an ascender of 800 and a descender of -200 give a
            // height of 1000.
            height = (float) (face->ascender - face->descender);
            if (height <= 0.0f)
            {
                FT_Done_Face (face);
                face = nullptr;
                return;
            }

            setCharacteristics (face->family_name, face->style_name, (float) face->ascender / height, L' ');

            // 95 characters, from space to tilde.
            for (juce::juce_wchar c = firstPlainCharacter; c <= lastPlainCharacter; ++c)
                loadGlyphIfPossible (c);
        }

        ~EmbeddedTypeface() override
        {
            if (face != nullptr)
                FT_Done_Face (face);
            if (library != nullptr)
                FT_Done_FreeType (library);
        }

        // A character the font lacks is drawn with the font's own missing-glyph shape, as the
        // framework's typefaces draw it.
        bool loadGlyphIfPossible (juce::juce_wchar character) override
        {
            if (face == nullptr)
                return false;

            const auto glyphIndex = FT_Get_Char_Index (face, (FT_ULong) character);
            // Unscaled and unhinted loading leaves outlines and metrics in font units, the same
            // units as the height they are divided by.
            constexpr auto loadFlags = FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING;

            // A bitmap-only glyph has no outline to read.
            if (FT_Load_Glyph (face, glyphIndex, loadFlags) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
                return false;

            juce::Path shape;
            OutlineToPath outline { shape, 1.0f / height };
            if (! outline.read (face->glyph->outline))
                return false;

            // The advance is in heights: a horiAdvance of 600 over a height of 1000 gives 0.6.
            addGlyph (character, shape, (float) face->glyph->metrics.horiAdvance / height);

            if (FT_HAS_KERNING (face))
                addKerningAfter (character, glyphIndex);

            return true;
        }

    private:
        // Every pair of this character and a following one that the font's kerning table moves.
        void addKerningAfter (juce::juce_wchar character, FT_UInt glyphIndex)
        {
            // Walks every character in the current map; FT_Get_First_Char sets glyph index 0 on an
            // empty map, which ends the loop at once. Only pairs with a nonzero horizontal offset
            // are recorded.
            FT_UInt nextGlyph = 0;
            for (auto next = FT_Get_First_Char (face, &nextGlyph); nextGlyph != 0; next = FT_Get_Next_Char (face, next, &nextGlyph))
            {
                FT_Vector kerning {};
                if (FT_Get_Kerning (face, glyphIndex, nextGlyph, FT_KERNING_UNSCALED, &kerning) == 0 && kerning.x != 0)
                    addKerningPair (character, (juce::juce_wchar) next, (float) kerning.x / height);
            }
        }

        // The owned copy of the font data that the FreeType face reads.
        juce::MemoryBlock fontData;
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        // Set from the face before any glyph is loaded; 1 only guards the unset state.
        float height = 1.0f;

        JUCE_DECLARE_NON_COPYABLE (EmbeddedTypeface)
    };
}

// A typeface is returned even when setup failed; it then loads no glyphs.
juce::Typeface::Ptr makeEmbeddedTypeface (const void* data, std::size_t size)
{
    return new EmbeddedTypeface (data, size);
}

#else

juce::Typeface::Ptr makeEmbeddedTypeface (const void* data, std::size_t size)
{
    // The framework's own typeface from memory, used on every other system.
    return juce::Typeface::createSystemTypefaceFor (data, size);
}

#endif
