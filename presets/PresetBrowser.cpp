/*
 * Builds and shows the preset tree. ElementContainer scans the presets folder and turns each
 * file's relative path into a chain of Element rows, each owned by its parent's children array. It
 * sorts every level with folders first, then lays all rows out as direct children of itself, one
 * rowHeight apart and indented by depth. Browser puts the container in a viewport and sizes it
 * from addRowHeights. A rebuild reads which folders are expanded from the old rows before deleting
 * them, so that choice survives. A click on a row either toggles a folder or loads the row's file
 * through the owner.
 */
#include "PresetBrowser.h"

#include "PresetLocations.h"
#include "Presets.h"

#include <vector>

namespace ZibPresetMenu::PresetBrowser
{
    // Carves the row from left to right. Example: width 200, height 20, depth 1 loses 27 on the
    // left and 5 on the right, leaving x 27, width 168. The icon square is 20 wide and is drawn
    // inset by 2, as (29, 2, 16, 16). After the 5 gap the text gets (52, 0, 143, 20). Every cut is
    // capped at what is left, so a narrow row ends with empty parts rather than negative sizes.
    RowLayout layoutRow (int width, int height, int depth, bool hasIcon)
    {
        juce::Rectangle<int> area (0, 0, juce::jmax (0, width), juce::jmax (0, height));
        area.removeFromLeft (juce::jmin (area.getWidth(), 22 * depth + 5));
        area.removeFromRight (juce::jmin (area.getWidth(), 5));

        RowLayout layout;

        if (hasIcon)
        {
            const int side = juce::jmin (area.getWidth(), area.getHeight());
            const auto square = area.removeFromLeft (side);
            layout.icon = { (float) square.getX() + 2.0f, 2.0f,
                            (float) juce::jmax (side - 4, 0), (float) juce::jmax (area.getHeight() - 4, 0) };
            area.removeFromLeft (juce::jmin (area.getWidth(), 5));
        }

        layout.text = area;
        return layout;
    }

    //==============================================================================
    Element::Element (juce::File f, Presets& o)
        : file (std::move (f)), owner (o)
    {
        // The icon pointers are chosen once, by what the path is now. If the path later changes
        // kind on disk, currentIcon looks at the other set, which is null, and the row draws no
        // icon.
        if (file.getFullPathName().isNotEmpty() && file.isDirectory())
        {
            folderClosedIcon = icons->folderClosed.get();
            folderClosedHoverIcon = icons->folderClosedHover.get();
            folderOpenIcon = icons->folderOpen.get();
            folderOpenHoverIcon = icons->folderOpenHover.get();
        }
        else
        {
            presetIcon = icons->preset.get();
            presetHoverIcon = icons->presetHover.get();
        }

        // Counts the components of the relative path split at '/': a top-level preset gets 1, one
        // inside a single folder gets 2, and layoutRow indents 22 pixels per level.
        depthBelowPresetsFolder = juce::StringArray::fromTokens (file.getRelativePathFrom (owner.presetsFolder), "/", "").size();
    }

    Element::~Element()
    {
        // Deletes the owned child rows, and with them every row further down.
        children.clear();
    }

    void Element::mouseEnter (const juce::MouseEvent&)
    {
        isHovered = true;
        repaint();
    }

    void Element::mouseExit (const juce::MouseEvent&)
    {
        isHovered = false;
        repaint();
    }

    void Element::mouseUp (const juce::MouseEvent&)
    {
        if (isExistingFolder())
        {
            // A folder click flips expanded, calls the owner's resized() and returns, so it never
            // loads a preset.
            expanded = ! expanded;
            owner.resized();
            return;
        }

        // Any row that is not an existing folder loads its file, without the showPresetBrowser
        // (false) call that a double click adds.
        owner.loadCurrentStateFromPreset (juce::File (file), false);
    }

    void Element::mouseDoubleClick (const juce::MouseEvent&)
    {
        if (isExistingFolder())
            return;

        // A file double click loads it and then closes the browser through the owner.
        owner.loadCurrentStateFromPreset (juce::File (file), false);
        owner.showPresetBrowser (false);
    }

    bool Element::showsCurrentPreset() const
    {
        // Compares full paths ignoring case, so a current preset reached through a differently
        // cased path still counts.
        return file.getFullPathName().equalsIgnoreCase (owner.getCurrentPreset().getFullPathName());
    }

    const juce::Drawable* Element::currentIcon() const
    {
        const bool hovered = isHovered.load();

        if (isExistingFolder())
        {
            if (expanded)
                return hovered ? folderOpenHoverIcon : folderOpenIcon;

            return hovered ? folderClosedHoverIcon : folderClosedIcon;
        }

        // A preset row uses its hover art both under the mouse and while it is the current preset,
        // which marks it in the list. Either pointer may be null if its art failed to parse.
        return (hovered || showsCurrentPreset()) ? presetHoverIcon : presetIcon;
    }

    void Element::paint (juce::Graphics& g)
    {
        const bool hovered = isHovered.load();

        if (hovered)
            g.fillAll (juce::Colours::white.withAlpha ((juce::uint8) 0x40));

        const auto* icon = currentIcon();
        // Whether an icon exists decides whether layoutRow reserves the icon square, so a row with
        // no icon starts its text right at the indentation.
        const auto layout = layoutRow (getWidth(), getHeight(), depthBelowPresetsFolder, icon != nullptr);

        if (icon != nullptr)
            icon->drawWithin (g, layout.icon, juce::RectanglePlacement::centred, 1.0f);

        // Uses the same rule currentIcon uses for presets, so a preset's text and icon brighten
        // together.
        const bool highlighted = hovered || showsCurrentPreset();
        g.setFont (juce::Font (12.0f));
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (highlighted ? 0xe6 : 0x99)));
        // Folders keep their full names; presets drop the extension.
        g.drawText (isExistingFolder() ? file.getFileName() : file.getFileNameWithoutExtension(),
                    layout.text, juce::Justification::left, true);
    }

    //==============================================================================
    ElementContainer::ElementContainer (Presets& o)
        : owner (o), rootElement (o.presetsFolder, o)
    {
    }

    ElementContainer::~ElementContainer()
    {
        // Detaches every row before the rows are deleted along with rootElement, which is
        // destroyed after this body.
        removeAllChildren();
    }

    int ElementContainer::addRowHeights (const Element& element)
    {
        // Counts the element's own row, even for the root. Each file or collapsed folder child
        // adds one row, and each expanded folder adds its whole subtree. Example: a root with one
        // file and one expanded folder of three presets gives 20 + 20 + (20 + 60) = 120.
        int height = rowHeight;

        for (const auto* child : element.children)
            height += (child->expanded && child->isExistingFolder()) ? addRowHeights (*child) : rowHeight;

        return height;
    }

    void ElementContainer::resized()
    {
        auto area = getLocalBounds();
        layoutElements (rootElement.children, area, true);
    }

    void ElementContainer::layoutElements (juce::OwnedArray<Element>& elements, juce::Rectangle<int>& area, bool shown)
    {
        for (auto* element : elements)
        {
            // area is shared by reference across the recursion, so rows stack in depth-first
            // order, which is the order the tree reads on screen.
            element->setBounds (area.removeFromTop (rowHeight));

            // Rows inside a collapsed folder are also hidden, so that painting the container
            // passes over them without looking at their bounds.
            element->setVisible (shown);

            if (! element->isExistingFolder())
                continue;

            if (element->expanded)
            {
                // The children follow directly below, in the same area.
                layoutElements (element->children, area, shown);
            }
            else
            {
                // Hidden rows, at every depth, get no size.
                juce::Rectangle<int> none;
                // shown false is passed down too, so a folder expanded inside a collapsed one
                // stays hidden but keeps its expanded flag for later.
                layoutElements (element->children, none, false);
            }
        }
    }

    void ElementContainer::collectExpandedFolders (const Element& element, juce::StringArray& paths)
    {
        for (const auto* child : element.children)
        {
            // Walks every level, including below collapsed folders, so nested folders remember
            // being expanded while their parent is closed.
            if (child->expanded)
                paths.add (child->file.getFullPathName());

            collectExpandedFolders (*child, paths);
        }
    }

    namespace
    {
        // A stable merge sort that never reads outside its range, whatever the comparison says.
        template <typename Item, typename Less>
        void stableSort (std::vector<Item>& items, Less less)
        {
            // Bottom-up merge: each pass merges neighbouring runs of the current width into
            // scratch and swaps it in. Five items, for example, pass at widths 1, 2 and 4. Each
            // pass writes every index again, so no stale scratch value survives. Empty and
            // one-item vectors skip the loop.
            std::vector<Item> scratch (items.size());

            for (size_t width = 1; width < items.size(); width *= 2)
            {
                for (size_t left = 0; left < items.size(); left += 2 * width)
                {
                    const auto middle = juce::jmin (left + width, items.size());
                    const auto right = juce::jmin (left + 2 * width, items.size());
                    size_t i = left, j = middle, k = left;

                    while (i < middle && j < right)
                        scratch[k++] = less (items[j], items[i]) ? items[j++] : items[i++];
                    while (i < middle)
                        scratch[k++] = items[i++];
                    while (j < right)
                        scratch[k++] = items[j++];
                }

                items.swap (scratch);
            }
        }
    }

    void ElementContainer::sortElements (Element& element)
    {
        struct Entry
        {
            Element* element = nullptr;
            juce::String key;
            bool isFolder = false;
        };

        std::vector<Entry> entries;
        entries.reserve ((size_t) element.children.size());

        for (auto* child : element.children)
        {
            const bool isFolder = child->isExistingFolder();
            // Nested levels are sorted before this level's entries are taken.
            if (isFolder)
                sortElements (*child);

            // Folders are keyed without the extension too, so a folder named "a.b" sorts as "a".
            entries.push_back ({ child, child->file.getFileNameWithoutExtension(), isFolder });
        }

        // Natural order of the names without extension; equal names keep the order they were met in.
        stableSort (entries, [] (const Entry& a, const Entry& b) { return a.key.compareNatural (b.key, false) < 0; });

        // Folders first, each group in its sorted order.
        stableSort (entries, [] (const Entry& a, const Entry& b) { return a.isFolder && ! b.isFolder; });

        // clear (false) lets go of the rows without deleting them; the same pointers are added
        // back in the new order, so ownership never leaves the array.
        element.children.clear (false);
        for (auto& entry : entries)
            element.children.add (entry.element);
    }

    juce::Array<juce::File> ElementContainer::scanFiles (const juce::File& folder)
    {
        juce::Array<juce::File> files;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles,
                                                                juce::File::FollowSymlinks::noCycles))
            files.add (entry.getFile());

        return files;
    }

    void ElementContainer::rebuildPresetBrowser()
    {
        rebuildPresetBrowser (scanFiles (owner.presetsFolder));
    }

    void ElementContainer::rebuildPresetBrowser (const juce::Array<juce::File>& files)
    {
        juce::StringArray expandedPaths;
        // The expanded folders must be read before the old rows are deleted, since that state
        // lives only in them.
        collectExpandedFolders (rootElement, expandedPaths);

        // Taking the rows out in one go first spares each of them searching the child list.
        removeAllChildren();
        // Deletes the old rows; every row is made anew from the file list.
        rootElement.children.clear();

        const auto& folder = owner.presetsFolder;
        const auto& extension = owner.presetExtension;

        // The folder rows reached for each folder path: files of one folder walk its path once.
        std::map<juce::String, Element*> folderRows;

        for (const auto& file : files)
        {
            // Example: presets/Bass/Deep/Sub.preset gives the tokens Bass, Deep and Sub.preset, so
            // fileToken is Sub.preset and directory is Bass/Deep. A top-level file has no
            // directory tokens, so its walk stays at the root.
            auto tokens = juce::StringArray::fromTokens (file.getRelativePathFrom (folder), "/", "");

            if (tokens.isEmpty())
                continue;

            const auto fileToken = tokens[tokens.size() - 1];
            tokens.remove (tokens.size() - 1);
            const auto directory = tokens.joinIntoString ("/");

            Element* parent = &rootElement;
            const auto known = folderRows.find (directory);

            if (known != folderRows.end())
            {
                // A later file in Bass/Deep finds its parent here and skips the walk.
                parent = known->second;
            }
            else
            {
                // Each token either descends into a folder row, making it when it is new, or stays
                // at this level for extension and .DS tokens.
                for (const auto& token : tokens)
                    parent = rowFor (*parent, token, file, expandedPaths);

                // A folder named with the extension adds a row for each file below it, so only
                // plain paths are remembered.
                if (! directory.contains (extension))
                    folderRows[directory] = parent;
            }

            // The last token places the file itself; with the extension in it, the file becomes a
            // preset row under parent.
            rowFor (*parent, fileToken, file, expandedPaths);
        }

        sortElements (rootElement);

        if (expandedPaths.isEmpty())
            expandSingleTopLevelEntry();

        // Lays the rows out within the container's current bounds; Browser::resized sets the
        // container's height.
        resized();
    }

    Element* ElementContainer::rowFor (Element& parent, const juce::String& token, const juce::File& file,
                                       const juce::StringArray& expandedPaths)
    {
        // A token with the preset extension anywhere in it stands for the file itself.
        if (token.contains (owner.presetExtension))
        {
            // The row is made from the full file, not from parent.file joined with the token.
            // parent is returned, so the next token stays at this level.
            auto* row = parent.children.add (new Element (file, owner));
            addAndMakeVisible (row);
            return &parent;
        }

        // Finder's ".DS_Store" files (and any name with ".DS") are left out; the level stays.
        if (token.contains (".DS"))
            return &parent;

        // A folder met before is reused, matched by exact name; a file row with the same name does
        // not count.
        for (auto* child : parent.children)
            if (child->file.getFileName() == token && child->isExistingFolder())
                return child;

        auto* row = parent.children.add (new Element (parent.file.getChildFile (token), owner));
        addAndMakeVisible (row);

        if (row->isExistingFolder())
            row->expanded = expandedPaths.contains (row->file.getFullPathName(), true);

        return row;
    }

    void ElementContainer::expandSingleTopLevelEntry()
    {
        int visibleEntries = 0;

        for (const auto& entry : juce::RangedDirectoryIterator (owner.presetsFolder, false, "*", juce::File::findFilesAndDirectories))
        {
            // Counts entries that PresetLocations::isHiddenEntry does not reject, stopping at the
            // second, since only a count of exactly one matters.
            if (! PresetLocations::isHiddenEntry (entry.getFile()) && ++visibleEntries == 2)
                break;
        }

        // After sorting, the first row is a folder whenever any top-level folder exists.
        if (visibleEntries == 1 && ! rootElement.children.isEmpty())
            rootElement.children.getFirst()->expanded = true;
    }

    //==============================================================================
    Browser::Browser (Presets& owner)
        : elementContainer (owner)
    {
        viewport.setVisible (true);
        addAndMakeVisible (viewport);
        // false: the viewport shows the container but does not own it; the container is a member
        // of Browser.
        viewport.setViewedComponent (&elementContainer, false);
        // A vertical bar is shown when needed and no horizontal bar ever; scrolling without a bar
        // is allowed both ways.
        viewport.setScrollBarsShown (true, false, true, true);
        elementContainer.setVisible (true);
        elementContainer.rebuildPresetBrowser();
    }

    Browser::~Browser()
    {
        // Detaches the container from the viewport before the members are destroyed.
        viewport.setViewedComponent (nullptr, false);
    }

    void Browser::resized()
    {
        // Adds one extra row to the tree's total, which already counts the root itself. With the
        // addRowHeights example, the height is 20 + 120 = 140.
        const int height = rowHeight + ElementContainer::addRowHeights (elementContainer.rootElement);
        // Keeps the container's x and y, which the viewport moves when scrolling, and changes only
        // its size. The width follows the browser so rows span it.
        elementContainer.setBounds (elementContainer.getX(), elementContainer.getY(), getWidth(), height);
        viewport.setBounds (0, 0, getWidth(), getHeight());
    }
}
