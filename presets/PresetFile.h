#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace ZibPresetMenu
{
    // Reading and writing preset files: XML in the framework's text format (declaration, an empty
    // line, CR LF line ends, attributes wrapped after 60 characters).
    namespace PresetFile
    {
        // Preset files are a few kilobytes; anything larger is not read.
        constexpr juce::int64 maximumFileSize = 1024 * 1024;

        // Deeper element nesting than this is refused before the XML parser (which recurses) sees it.
        constexpr int maximumNesting = 32;

        // The file's tree, or an invalid tree when the file is missing, not a regular file, too
        // large, nested too deeply, carries a document type declaration, or is not XML.
        juce::ValueTree read (const juce::File& file);

        // True when no element in the text is nested deeper than maximumDepth. Scans without
        // recursion; quoted attribute values, comments, CDATA and processing instructions are skipped.
        bool nestingWithin (const juce::String& text, int maximumDepth);

        // Writes the element through a temporary file in the target's folder, which then replaces
        // the target whole. False when anything of that failed; the target is then untouched.
        bool write (const juce::XmlElement& element, const juce::File& target);

        // The chosen file, with the extension appended when its name does not end with it.
        juce::File withExtension (const juce::File& chosen, const juce::String& extension);
    }
}
