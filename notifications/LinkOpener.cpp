#include "notifications/LinkOpener.h"

#include "widgets/DesktopOpener.h"

namespace ZibAudio::PluginNotifications
{

bool LinkOpener::isSafeLink (const juce::String& link)
{
    if (link.isEmpty() || link.length() > maxLength)
        return false;

    // Characters a link never needs unencoded, and those a shell would read as quoting,
    // substitution or command separators.
    static const juce::String refused ("\"'`<>\\^{}|$;");

    for (auto p = link.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (c <= 0x20 || c >= 0x7f || refused.containsChar (c))
            return false;
    }

    const auto lower = link.toLowerCase();
    const auto prefixLength = lower.startsWith ("https://") ? 8 : lower.startsWith ("http://") ? 7 : 0;

    if (prefixLength == 0)
        return false;

    // A host must follow: not empty, not starting with a path, query or fragment.
    const auto rest = link.substring (prefixLength);
    const auto host = rest.upToFirstOccurrenceOf ("/", false, false)
                          .upToFirstOccurrenceOf ("?", false, false)
                          .upToFirstOccurrenceOf ("#", false, false);
    return host.isNotEmpty() && ! host.startsWith ("@") && ! host.startsWith (":");
}

bool LinkOpener::openInBrowser (const juce::String& link)
{
    if (! isSafeLink (link))
        return false;

    return DesktopOpener::startDetached ({ "xdg-open", link });
}

LinkOpener::Function& LinkOpener::current()
{
    static Function opener = openInBrowser;
    return opener;
}

} // namespace ZibAudio::PluginNotifications
