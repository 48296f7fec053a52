// The panel's value labels never run a number into its unit: drawn where the panel places them,
// at 1x, 1.5x and 2x, the number's ink and the unit's ink leave at least one clear physical
// column between them and stay inside the label, for the values at the ends of every knob's
// range and the widest ones between; and a label paints exactly those two texts.
#include "PanelTestFixture.h"

#include "support/SamePixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
    using UI = DrellowUI::UI;

    // The physical columns a text inks, counted from the one that holds the label's left edge.
    struct Columns
    {
        int first = 0, last = -1;
        bool isEmpty() const { return last < first; }
    };

    // Paints into an image with room on both sides of a label, as the panel's paint at `scale`
    // would: the label's left edge falls where its place in the panel puts it, which at a
    // fractional scale may be inside a physical pixel.
    struct PaintAtScale
    {
        static constexpr int room = 8; // physical pixels on either side of the label

        PaintAtScale (const juce::Component& label, float s)
            : scale (s),
              left ((float) label.getX() * s - std::floor ((float) label.getX() * s)),
              width ((int) std::ceil (left + (float) label.getWidth() * s)),
              image (juce::Image::ARGB, width + 2 * room, (int) std::ceil ((float) label.getHeight() * s) + 1, true)
        {
        }

        juce::Image paint (const std::function<void (juce::Graphics&)>& draw) const
        {
            juce::Image target = image.createCopy();
            juce::Graphics g (target);
            g.addTransform (juce::AffineTransform::scale (scale).translated ((float) room + left, 0.0f));
            draw (g);
            return target;
        }

        Columns inkedColumns (const juce::GlyphArrangement& text) const
        {
            const auto drawn = paint ([&] (juce::Graphics& g)
            {
                g.setColour (juce::Colours::white);
                text.draw (g);
            });

            Columns columns { drawn.getWidth(), -1 };
            for (int x = 0; x < drawn.getWidth(); ++x)
                for (int y = 0; y < drawn.getHeight(); ++y)
                    if (drawn.getPixelAt (x, y).getAlpha() > 0)
                    {
                        columns.first = std::min (columns.first, x - room);
                        columns.last = std::max (columns.last, x - room);
                    }
            return columns;
        }

        float scale, left;
        int width; // physical columns the label touches
        juce::Image image;
    };

    struct LabelCase
    {
        const char* name;
        std::unique_ptr<ZibAudio::UnitLabel> UI::*label;
        int slider;
    };

    struct Group
    {
        std::vector<LabelCase> labels;
        std::vector<double> values;
    };
}

using ValueLabelSpacing = PanelTest::PanelFixture;

TEST_F (ValueLabelSpacing, NumberAndUnitStandApartAtEveryScale)
{
    makePanel();
    auto& ui = *panel;

    const Group groups[] = {
        { { { "Tape 1 Gain", &UI::tape1GainLabel, UI::tape1GainSlider },
            { "Tape 2 Gain", &UI::tape2GainLabel, UI::tape2GainSlider } },
          { -12.0, -7.5, -2.0, 0.0, 12.0 } },
        { { { "Tape 1 Age", &UI::tape1AgeLabel, UI::tape1AgeSlider },
            { "Tape 1 Shine", &UI::tape1ShineLabel, UI::tape1ShineSlider },
            { "Tape 2 Age", &UI::tape2AgeLabel, UI::tape2AgeSlider },
            { "Tape 2 Shine", &UI::tape2ShineLabel, UI::tape2ShineSlider },
            { "Feedback", &UI::feedbackLabel, UI::feedbackSlider }, // ends at 95
            { "Spread", &UI::spreadLabel, UI::spreadSlider },
            { "Mix", &UI::mixLabel, UI::mixSlider } },
          { 0.0, 88.0, 100.0 } },
        // A final 4 reaches furthest right (1004), 2004 has the widest ink.
        { { { "Time ms", &UI::timeMsLabel, UI::timeMsSlider } },
          { 10.0, 1004.0, 2004.0, 4000.0 } },
    };

    for (const auto& group : groups)
        for (const auto& labelCase : group.labels)
            for (const double value : group.values)
            {
                auto& label = *(ui.*(labelCase.label));
                slider (labelCase.slider).setValue (value, juce::sendNotificationSync);
                for (auto& plate : label.plates)
                    plate = std::make_unique<juce::DrawableComposite>();

                for (const float scale : { 1.0f, 1.5f, 2.0f })
                {
                    SCOPED_TRACE (juce::String (labelCase.name) + " " + label.getText() + label.getUnit() + " at "
                                  + juce::String (scale) + "x");
                    const PaintAtScale painter (label, scale);
                    const auto texts = label.layoutTexts (scale);
                    const auto number = painter.inkedColumns (texts.number);
                    const auto unit = painter.inkedColumns (texts.unit);
                    ASSERT_FALSE (number.isEmpty());
                    ASSERT_FALSE (unit.isEmpty());

                    EXPECT_GE (unit.first - number.last - 1, 1) << "clear columns between the number (" << number.first
                                                                << " to " << number.last << ") and the unit ("
                                                                << unit.first << " to " << unit.last << ")";
                    EXPECT_GE (number.first, 0) << "the number starts inside the label";
                    EXPECT_LT (unit.last, painter.width) << "the unit ends inside the label";

                    // What was measured is what the label paints.
                    const auto painted = painter.paint ([&] (juce::Graphics& g) { label.paint (g); });
                    const auto drawn = painter.paint ([&] (juce::Graphics& g)
                    {
                        g.setColour (label.stateColours[(size_t) label.getState()]);
                        texts.number.draw (g);
                        texts.unit.draw (g);
                    });
                    EXPECT_TRUE (TestSupport::samePixels (painted, drawn));
                }
            }
}
