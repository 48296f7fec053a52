// The preset browser: its tree, sorting, expansion, layout, row drawing and mouse handling.
#include "PresetTestSupport.h"

using namespace PresetTests;
using ZibPresetMenu::PresetBrowser::Element;
using ZibPresetMenu::PresetBrowser::ElementContainer;

namespace
{
    struct PresetBrowser : public ::testing::Test
    {
        ScopedPresetsRoot root;
        DrellowAudioProcessor processor;
        ZibPresetMenu::Presets& presets = *processor.presets;
        FakeDialogs dialogs { presets };
        juce::File folder = root.presetsFolder();
        ElementContainer& container = presets.presetBrowser.elementContainer;

        juce::File addFile (const juce::String& relativePath)
        {
            const auto file = folder.getChildFile (relativePath);
            EXPECT_TRUE (writeText (file, presetText ("PARAMS", { "<PARAM id=\"mix\" value=\"50.0\"/>" })));
            return file;
        }

        void clearFolder()
        {
            for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
                entry.getFile().deleteRecursively();
        }

        static juce::StringArray names (const Element& element)
        {
            juce::StringArray result;
            for (const auto* child : element.children)
                result.add (child->file.getFileName());
            return result;
        }

        Element* find (const juce::String& name, Element* in = nullptr)
        {
            for (auto* child : (in != nullptr ? in : &container.rootElement)->children)
            {
                if (child->file.getFileName() == name)
                    return child;
                if (auto* deeper = find (name, child))
                    return deeper;
            }
            return nullptr;
        }

        void click (juce::Component& c) { c.mouseUp (mouseEventAt (c, { 3, 3 })); }
    };

TEST_F (PresetBrowser, TreeIsSortedNaturallyWithFoldersFirst)
{
    clearFolder();
    addFile ("Preset 10.drellowpreset");
    addFile ("preset 2.drellowpreset");
    addFile ("Zeta/z.drellowpreset");
    addFile ("alpha/v1.5/deep.drellowpreset");
    addFile ("notes.txt");
    addFile (".DS_Store");
    ASSERT_TRUE (folder.getChildFile ("Empty").createDirectory());
    addFile ("Old.DSP/Inside.drellowpreset");

    presets.refreshPresetList();

    EXPECT_EQ (names (container.rootElement),
               juce::StringArray ({ "alpha", "Zeta", "Inside.drellowpreset", "notes.txt", "preset 2.drellowpreset", "Preset 10.drellowpreset" }));

    // The folder hidden by its name lists its presets one level up, indented by their real depth.
    auto* inside = find ("Inside.drellowpreset");
    ASSERT_NE (inside, nullptr);
    EXPECT_EQ (inside->depth(), 2);

    // A file without the extension is a row with the preset icon, shown without its extension.
    auto* notes = find ("notes.txt");
    ASSERT_NE (notes, nullptr);
    EXPECT_NE (notes->presetIcon, nullptr);
    EXPECT_EQ (notes->currentIcon(), notes->presetIcon);

    // Every row, at any depth, is a direct child of the container.
    EXPECT_EQ (container.getNumChildComponents(), 9);
    EXPECT_EQ (find ("deep.drellowpreset")->getParentComponent(), &container);
}

TEST_F (PresetBrowser, SortingEqualsAdjacentSwapsRestartedAtTheFront)
{
    // The plain rule: swap a row with the one before it when it comes first by the natural
    // order of the names without extension, then start again at the front. Equal names keep
    // the order in which they were met.
    auto reference = [] (juce::StringArray names)
    {
        auto key = [] (const juce::String& name) { return name.upToLastOccurrenceOf (".", false, false); };
        for (int i = 0; i < names.size();)
        {
            if (i > 0 && key (names[i]).compareNatural (key (names[i - 1]), false) < 0)
            {
                names.move (i, i - 1);
                i = 0;
            }
            else
            {
                ++i;
            }
        }
        return names;
    };

    const juce::StringArray pool { "a.drellowpreset", "A.drellowpreset", "b2.drellowpreset", "B02.drellowpreset",
                                   "b10.drellowpreset", "Preset 2.drellowpreset", "preset 10.drellowpreset",
                                   "x 1.drellowpreset", "X 01.drellowpreset", "c.txt", "v1.5.drellowpreset", "v1.drellowpreset" };
    juce::Random random (7);

    for (int round = 0; round < 40; ++round)
    {
        juce::StringArray met;
        for (int i = 0; i < 2 + random.nextInt (10); ++i)
            met.add (pool[random.nextInt (pool.size())]);

        Element parent (folder, presets);
        for (const auto& name : met)
            parent.children.add (new Element (folder.getChildFile ("missing").getChildFile (name), presets));

        ElementContainer::sortElements (parent);
        EXPECT_EQ (names (parent), reference (met)) << met.joinIntoString (", ");
    }
}

TEST_F (PresetBrowser, SingleTopLevelFolderOpensByItself)
{
    TestEditor editor (presets);

    presets.showPresetBrowser (true);
    auto* factory = find ("Factory Presets");
    ASSERT_NE (factory, nullptr);
    EXPECT_TRUE (factory->expanded);

    // Collapsed and reopened: expanded again, as it is the only entry.
    click (*factory);
    EXPECT_FALSE (factory->expanded);
    presets.showPresetBrowser (false);
    presets.showPresetBrowser (true);
    EXPECT_TRUE (find ("Factory Presets")->expanded);

    // A hidden ".DS_Store" beside it does not count; any other entry does, even an empty folder.
    struct Case { const char* entry; bool isFolder; bool expanded; };
    for (auto c : { Case { ".DS_Store", false, true }, Case { "Loose", true, false }, Case { "loose.drellowpreset", false, false } })
    {
        clearFolder();
        addFile ("Factory Presets/Initialize.drellowpreset");
        if (c.isFolder)
            folder.getChildFile (c.entry).createDirectory();
        else
            addFile (c.entry);

        presets.showPresetBrowser (false);
        find ("Factory Presets")->expanded = false;
        presets.showPresetBrowser (true);
        EXPECT_EQ (find ("Factory Presets")->expanded, c.expanded) << c.entry;
    }
}

TEST_F (PresetBrowser, ExpansionSurvivesRebuildsByPath)
{
    clearFolder();
    addFile ("One/Inner/a.drellowpreset");
    addFile ("Two/b.drellowpreset");
    presets.refreshPresetList();
    EXPECT_FALSE (find ("One")->expanded);

    // A folder inside a collapsed folder keeps its state too.
    find ("Inner")->expanded = true;
    find ("Two")->expanded = true;
    presets.refreshPresetList();
    EXPECT_TRUE (find ("Inner")->expanded);
    EXPECT_TRUE (find ("Two")->expanded);
    EXPECT_FALSE (find ("One")->expanded);

    ASSERT_TRUE (folder.getChildFile ("Two").deleteRecursively());
    presets.refreshPresetList();
    EXPECT_EQ (find ("Two"), nullptr);
    addFile ("Two/b.drellowpreset");
    presets.refreshPresetList();
    EXPECT_FALSE (find ("Two")->expanded);
}

TEST_F (PresetBrowser, HeightsAndRowBoundsFollowExpansion)
{
    TestEditor editor (presets);
    clearFolder();
    presets.showPresetBrowser (true);
    EXPECT_EQ (container.getHeight(), 40);

    addFile ("F/a.drellowpreset");
    addFile ("F/b.drellowpreset");
    addFile ("F/G/c.drellowpreset");
    addFile ("z.drellowpreset");
    presets.showPresetBrowser (false);
    presets.showPresetBrowser (true);

    // F, z visible (F collapsed, two entries at the top level): 40 + 2 x 20.
    EXPECT_FALSE (find ("F")->expanded);
    EXPECT_EQ (container.getHeight(), 80);
    EXPECT_EQ (find ("a.drellowpreset")->getBounds(), juce::Rectangle<int>());
    EXPECT_EQ (find ("c.drellowpreset")->getBounds(), juce::Rectangle<int>());

    click (*find ("F"));
    // F, G, a, b, z: 40 + 5 x 20; G is collapsed, so c has no size.
    EXPECT_EQ (container.getHeight(), 140);
    EXPECT_EQ (find ("F")->getBounds(), juce::Rectangle<int> (0, 0, 983, 20));
    EXPECT_EQ (find ("G")->getBounds(), juce::Rectangle<int> (0, 20, 983, 20));
    EXPECT_EQ (find ("a.drellowpreset")->getBounds(), juce::Rectangle<int> (0, 40, 983, 20));
    EXPECT_EQ (find ("b.drellowpreset")->getBounds(), juce::Rectangle<int> (0, 60, 983, 20));
    EXPECT_EQ (find ("z.drellowpreset")->getBounds(), juce::Rectangle<int> (0, 80, 983, 20));
    EXPECT_TRUE (find ("c.drellowpreset")->getBounds().isEmpty());

    // A double click on a folder leaves it as its two releases made it.
    auto* g = find ("G");
    click (*g);
    click (*g);
    g->mouseDoubleClick (mouseEventAt (*g, { 3, 3 }));
    EXPECT_FALSE (g->expanded);
}

TEST_F (PresetBrowser, RowsDrawIconAndTextAtTheirDepth)
{
    const auto top = ZibPresetMenu::PresetBrowser::layoutRow (300, 20, 1, true);
    EXPECT_EQ (top.icon, juce::Rectangle<float> (29.0f, 2.0f, 16.0f, 16.0f));
    EXPECT_EQ (top.text.getX(), 52);
    EXPECT_EQ (top.text.getRight(), 295);

    const auto deeper = ZibPresetMenu::PresetBrowser::layoutRow (300, 20, 2, true);
    EXPECT_EQ (deeper.icon.getX(), 51.0f);
    EXPECT_EQ (deeper.text.getX(), 74);

    const auto bare = ZibPresetMenu::PresetBrowser::layoutRow (300, 20, 1, false);
    EXPECT_EQ (bare.text.getX(), 27);
    EXPECT_TRUE (ZibPresetMenu::PresetBrowser::layoutRow (10, 20, 3, true).text.isEmpty());

    // Drawn: the preset icon (#4d4d4d, #999 for the current preset) within x 29..45, the text after 52.
    clearFolder();
    const auto file = addFile ("Row.drellowpreset");
    presets.refreshPresetList();
    auto* row = find ("Row.drellowpreset");
    row->setSize (300, 20);

    auto inkOf = [] (const juce::Image& image, juce::Colour colour)
    {
        juce::Image mask (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                if (c.getAlpha() > 200 && std::abs (c.getRed() - colour.getRed()) < 12 && std::abs (c.getBlue() - colour.getBlue()) < 12)
                    mask.setPixelAt (x, y, juce::Colours::black);
            }
        return opaqueBounds (mask);
    };

    const auto idle = render (*row);
    EXPECT_FALSE (inkOf (idle, juce::Colour (0xff4d4d4d)).isEmpty());
    const auto icon = opaqueBounds (idle.getClippedImage ({ 0, 0, 50, 20 }), 20);
    EXPECT_GE (icon.getX(), 29);
    EXPECT_LE (icon.getRight(), 45);
    EXPECT_GE (icon.getWidth(), 14);

    const auto text = opaqueBounds (idle.getClippedImage ({ 46, 0, 254, 20 }), 60);
    EXPECT_GE (46 + text.getX(), 52);
    EXPECT_LE (46 + text.getX(), 54);

    presets.currentPreset = file;
    EXPECT_EQ (row->currentIcon(), row->presetHoverIcon);
    EXPECT_FALSE (inkOf (render (*row), juce::Colour (0xff999999)).isEmpty());

    // Hovered: a light band over the whole row.
    presets.currentPreset = juce::File();
    row->mouseEnter (mouseEventAt (*row, { 100, 5 }));
    EXPECT_NEAR (render (*row).getPixelAt (290, 10).getAlpha(), 0x40, 2);
    row->mouseExit (mouseEventAt (*row, { 400, 5 }));
    EXPECT_EQ (render (*row).getPixelAt (290, 10).getAlpha(), 0);
}

TEST_F (PresetBrowser, OpeningClosingAndLoadingFromRows)
{
    TestEditor editor (presets);

    // A click in the name field opens the browser with overlay and close button in the editor.
    presets.mouseDown (mouseEventAt (presets, { 200, 12 }));
    presets.mouseUp (mouseEventAt (presets, { 200, 12 }));
    ASSERT_NE (presets.bgOverlay, nullptr);
    EXPECT_TRUE (presets.presetBrowser.isVisible());
    EXPECT_FALSE (presets.isNamePressed.load());

    juce::Array<juce::Component*> order;
    for (auto* child : editor.getChildren())
        order.add (child);
    EXPECT_EQ (order, juce::Array<juce::Component*> ({ presets.bgOverlay.get(), &presets.presetBrowser, &presets, &presets.closeButton }));
    EXPECT_EQ (presets.bgOverlay->getBounds(), editor.getLocalBounds());
    EXPECT_EQ (presets.bgOverlay->headerHeight, 41);

    // A click on a preset row loads it and leaves the browser open; the row shows it as current.
    auto* row = find ("Fading Memories.drellowpreset");
    ASSERT_NE (row, nullptr);
    click (*row);
    EXPECT_TRUE (pumpUntil ([&] { return presets.currentPreset == row->file; }));
    EXPECT_TRUE (presets.presetBrowser.isVisible());
    EXPECT_TRUE (row->showsCurrentPreset());

    // The overlay closes the browser (it is deleted inside its own mouse release).
    presets.bgOverlay->mouseUp (mouseEventAt (*presets.bgOverlay, { 500, 300 }));
    EXPECT_EQ (presets.bgOverlay, nullptr);
    EXPECT_FALSE (presets.presetBrowser.isVisible());
    EXPECT_EQ (editor.getNumChildComponents(), 1);

    // A release outside the field only clears the pressed look.
    presets.mouseDown (mouseEventAt (presets, { 200, 12 }));
    presets.mouseUp (mouseEventAt (presets, { 440, 12 }));
    EXPECT_FALSE (presets.presetBrowser.isVisible());
    EXPECT_FALSE (presets.isNamePressed.load());

    // Name field again: open; again: closed.
    presets.mouseUp (mouseEventAt (presets, { 200, 12 }));
    EXPECT_TRUE (presets.presetBrowser.isVisible());
    presets.mouseUp (mouseEventAt (presets, { 200, 12 }));
    EXPECT_FALSE (presets.presetBrowser.isVisible());

    // The close button, through a real click.
    presets.showPresetBrowser (true);
    presets.closeButton.triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return ! presets.presetBrowser.isVisible(); }));
    EXPECT_EQ (presets.bgOverlay, nullptr);
    EXPECT_EQ (presets.closeButton.getParentComponent(), nullptr);

    // A double click on a file loads it and closes the browser.
    presets.showPresetBrowser (true);
    auto* other = find ("Wild Bees.drellowpreset");
    other->mouseDoubleClick (mouseEventAt (*other, { 3, 3 }));
    EXPECT_FALSE (presets.presetBrowser.isVisible());
    EXPECT_TRUE (pumpUntil ([&] { return presets.currentPreset.getFileName() == "Wild Bees.drellowpreset"; }));

    // Without a parent, closing does nothing.
    editor.removeChildComponent (&presets);
    presets.closePresetBrowser();
    presets.showPresetBrowser (true);
    EXPECT_FALSE (presets.presetBrowser.isVisible());
}

TEST_F (PresetBrowser, EditorClosedWhileOpenLeavesTheBrowserToTheNextClick)
{
    {
        TestEditor editor (presets);
        presets.showPresetBrowser (true);
    }

    // Left open: visible, without a parent; the first click in a new editor closes it.
    EXPECT_TRUE (presets.presetBrowser.isVisible());
    EXPECT_EQ (presets.presetBrowser.getParentComponent(), nullptr);

    TestEditor editor (presets);
    presets.mouseUp (mouseEventAt (presets, { 200, 12 }));
    EXPECT_FALSE (presets.presetBrowser.isVisible());
    EXPECT_EQ (presets.bgOverlay, nullptr);
    presets.mouseUp (mouseEventAt (presets, { 200, 12 }));
    EXPECT_TRUE (presets.presetBrowser.isVisible());
    EXPECT_EQ (presets.presetBrowser.getParentComponent(), &editor);
}

} // namespace
