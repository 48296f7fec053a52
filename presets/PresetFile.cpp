/*
 * Reads and writes preset files. read checks that the path is a regular file within
 * maximumFileSize, reads at most one byte more than that, and turns the bytes into text. It
 * refuses document type and entity declarations and nesting deeper than maximumNesting. Only then
 * does it hand the text to the XML parser and convert the root element into a ValueTree. Any
 * failed step yields an invalid tree.
 */
#include "PresetFile.h"

#include <sys/stat.h>

namespace ZibPresetMenu::PresetFile
{
    namespace
    {
        // stat follows links, so a link to a regular file passes, while folders, devices and pipes
        // are refused.
        bool isRegularFile (const juce::File& file)
        {
            struct stat info {};
            return file.getFullPathName().isNotEmpty()
                && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0
                && S_ISREG (info.st_mode);
        }

        // On a match p is left just past the terminator; with no match p ends at the end of the
        // text and false is returned.
        bool skipPast (juce::String::CharPointerType& p, const char* terminator)
        {
            const auto length = (int) std::strlen (terminator);

            while (! p.isEmpty())
            {
                if (p.compareUpTo (juce::CharPointer_ASCII (terminator), length) == 0)
                {
                    p += length;
                    return true;
                }
                ++p;
            }
            return false;
        }

        // Moves past the '>' that ends a tag, honouring quotes; returns whether the tag ended "/>".
        bool skipTag (juce::String::CharPointerType& p)
        {
            juce::juce_wchar quote = 0, previous = 0;

            while (! p.isEmpty())
            {
                const auto c = p.getAndAdvance();

                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    // A '/' inside a quoted value never counts: in <a b="x/"> the character before
                    // '>' is the closing quote.
                    return previous == '/';
                }

                previous = c;
            }
            return false;
        }
    }

    bool nestingWithin (const juce::String& text, int maximumDepth)
    {
        int depth = 0;
        auto p = text.getCharPointer();

        while (! p.isEmpty())
        {
            if (p.getAndAdvance() != '<')
                continue;

            // Comments, CDATA and processing instructions are skipped whole, so a '<' inside them
            // is never taken for a tag.
            if (p.compareUpTo (juce::CharPointer_ASCII ("!--"), 3) == 0)
                skipPast (p, "-->");
            else if (p.compareUpTo (juce::CharPointer_ASCII ("![CDATA["), 8) == 0)
                skipPast (p, "]]>");
            else if (*p == '?')
                skipPast (p, "?>");
            else if (*p == '!')
                skipTag (p);
            else if (*p == '/')
            {
                skipTag (p);
                // A closing tag ends one level.
                --depth;
            }
            else if (! skipTag (p) && ++depth > maximumDepth)
                return false;
        }

        return true;
    }

    juce::ValueTree read (const juce::File& file)
    {
        // The size is checked before opening and again after reading.
        if (! isRegularFile (file) || file.getSize() > maximumFileSize)
            return {};

        juce::FileInputStream in (file);
        if (in.failedToOpen())
            return {};

        // Read one byte more than allowed, so that a file that grew meanwhile is still refused.
        juce::MemoryBlock data;
        in.readIntoMemoryBlock (data, (ssize_t) maximumFileSize + 1);
        if ((juce::int64) data.getSize() > maximumFileSize)
            return {};

        // createStringFromData detects UTF-16 and UTF-8 byte order marks and otherwise reads the
        // bytes as UTF-8.
        const auto text = juce::String::createStringFromData (data.getData(), (int) data.getSize());

        // Preset files never declare a document type; entity declarations are not expanded here.
        if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY")
            || ! nestingWithin (text, maximumNesting))
            return {};

        juce::XmlDocument document (text);
        const auto element = document.getDocumentElement();
        if (element == nullptr)
            return {};

        return juce::ValueTree::fromXml (*element);
    }

    bool write (const juce::XmlElement& element, const juce::File& target)
    {
        // An empty path or an existing folder is refused before anything is written.
        if (target.getFullPathName().isEmpty() || target.isDirectory())
            return false;

        return element.writeTo (target, juce::XmlElement::TextFormat());
    }

    juce::File withExtension (const juce::File& chosen, const juce::String& extension)
    {
        // The test is case-sensitive. With extension ".preset", Lead becomes Lead.preset and
        // Lead.preset stays as it is, while Lead.PRESET becomes Lead.PRESET.preset.
        if (chosen.getFileName().endsWith (extension))
            return chosen;

        return chosen.getSiblingFile (chosen.getFileName() + extension);
    }
}
