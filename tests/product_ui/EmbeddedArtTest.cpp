#include "ArtTheLooksAskFor.h"

#include <gtest/gtest.h>

#include <set>

// Every piece of art the looks and deck widgets ask for is embedded in the plug-in: SVGs parse
// to drawables, PNGs decode.
TEST (EmbeddedArt, EveryArtTheLooksAskForIsEmbeddedAndReadable)
{
    std::set<std::string> asked;
    ArtRequests::recordArtTheLooksAskFor (asked);

    EXPECT_EQ (asked.size(), 91u);

    for (const auto& name : asked)
    {
        SCOPED_TRACE (name);
        const auto resource = DrellowUI::ArtSource::embedded().find (name.c_str());
        ASSERT_TRUE (resource.exists());

        if (juce::String (name).endsWith ("_png"))
            EXPECT_TRUE (juce::ImageFileFormat::loadFrom (resource.data, (size_t) resource.size).isValid());
        else
            EXPECT_NE (DrellowUI::ArtSource::embedded().drawable (name.c_str()), nullptr);
    }
}

// The embedded art is parsed once per process; every look gets a drawable of its own.
TEST (EmbeddedArt, EveryRequestGetsItsOwnCopy)
{
    const auto& art = DrellowUI::ArtSource::embedded();
    auto first = art.drawable ("Gain_BG_svg");
    auto second = art.drawable ("Gain_BG_svg");
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_NE (first.get(), second.get());
    EXPECT_EQ (first->getDrawableBounds(), second->getDrawableBounds());
    EXPECT_EQ (art.drawable ("No_Such_Art_svg"), nullptr);
    EXPECT_EQ (art.drawable (nullptr), nullptr);
}
