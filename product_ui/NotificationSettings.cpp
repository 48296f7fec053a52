#include "NotificationSettings.h"

namespace DrellowUI
{

bool NotificationSettings::isValid() const
{
    return productId.isNotEmpty()
        && companyName.isNotEmpty()
        && panelAspectRatio > 0.0f
        && folder.getFullPathName().isNotEmpty()
        && baseUrl.toString (true).isNotEmpty();
}

NotificationSettings makeNotificationSettings (const juce::String& serviceBaseUrl)
{
    NotificationSettings settings;
    settings.productId = "drellow";
    settings.companyName = "Zib Audio";
    settings.panelAspectRatio = 1.7f;
    settings.bubbleSizeRatio = 1.0f;
    settings.folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                          .getChildFile (settings.companyName)
                          .getChildFile ("PNClient")
                          .getChildFile (settings.productId);
    settings.baseUrl = juce::URL (serviceBaseUrl);
    return settings;
}

} // namespace DrellowUI
