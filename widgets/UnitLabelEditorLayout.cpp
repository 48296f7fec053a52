// Where the text being typed into a UnitLabel goes.
//
// The text editor opens over the label in the value record's font, with its text centred, and the
// label still draws the unit beside it. A typed text that, with the caret after it, would come
// within a pixel of the unit's ink gives way as the shown number does (UnitLabelLayout.cpp): the
// editor moves left just enough, coming no nearer the label's left edge than the unit's ink keeps
// from the right edge, and where that is not room enough the text is drawn smaller (the editor
// centres it in the field's height, as any text). A text clear of the unit keeps the editor's
// place and font.
#include "UnitLabel.h"

#include <cmath>

namespace ZibAudio
{
namespace
{
    // The whole text and the caret after its last character, in the editor's coordinates.
    juce::Rectangle<int> textAndCaretAtItsEnd (const juce::TextEditor& editor)
    {
        const int length = editor.getTotalNumChars();
        auto area = editor.getCaretRectangleForCharIndex (length);
        if (length > 0)
            area = area.getUnion (editor.getTextBounds ({ 0, length }).getBounds());
        return area;
    }

    // Physical pixels per unit of the component: its transforms (a host's content scale) and the
    // desktop's scale of its window.
    float pixelScaleOf (const juce::Component& component)
    {
        auto scale = juce::Component::getApproximateScaleFactorForComponent (&component);
        if (auto* peer = component.getPeer())
            scale *= (float) peer->getPlatformScaleFactor();
        return juce::jmax (1.0f, scale);
    }
}

void UnitLabel::placeEditorText()
{
    auto* textEditor = getCurrentTextEditor();
    if (textEditor == nullptr)
        return;

    const auto fullFont = valueFont.font.withHeight ((float) getHeight() * valueFont.heightRatio);
    if (textEditor->getFont() != fullFont)
        textEditor->applyFontToAllText (fullFont);
    textEditor->setTopLeftPosition (editorHome);

    const float scale = pixelScaleOf (*this);
    juce::Path unitOutline;
    layoutTexts (scale).unit.createPath (unitOutline);
    const auto unitInk = unitOutline.getBounds();
    if (unitInk.isEmpty())
        return;

    // One clear physical column between the caret (or the text) and the unit at any scale, as
    // between a shown number and its unit.
    const float apart = (std::floor (scale) + 1.0f) / scale;
    const int limit = (int) std::floor (unitInk.getX() - apart);
    const int leftmost = (int) std::ceil (juce::jmax (0.0f, (float) getWidth() - unitInk.getRight()));

    auto text = textAndCaretAtItsEnd (*textEditor) + editorHome;
    if (text.getRight() <= limit)
        return;

    if (text.getX() - (text.getRight() - limit) < leftmost)
    {
        // Smaller, until text and caret fit between the leftmost place and the limit.
        constexpr float caretWidth = 2.0f; // the framework's caret, which does not scale with the font
        auto smaller = fullFont;
        for (int attempt = 0; attempt < 4 && text.getWidth() > limit - leftmost; ++attempt)
        {
            const auto room = (float) (limit - leftmost) - caretWidth;
            const auto textWidth = juce::jmax (1.0f, (float) text.getWidth() - caretWidth);
            smaller = smaller.withHeight (juce::jmax (1.0f, smaller.getHeight() * juce::jmin (0.98f, room / textWidth)));
            textEditor->applyFontToAllText (smaller);
            text = textAndCaretAtItsEnd (*textEditor) + editorHome;
        }
    }

    if (text.getRight() > limit)
        textEditor->setTopLeftPosition (textEditor->getPosition().translated (limit - text.getRight(), 0));
}

} // namespace ZibAudio
