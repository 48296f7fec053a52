/*
 * Checks ClientConfig::isValid by changing one field at a time from a valid configuration. Also
 * checks that an address in the environment replaces the built-in service address, is trimmed of
 * surrounding whitespace, and disables the client when set but empty.
 */
#include "notifications/NotificationTestSupport.h"

#include "notifications/NotificationServiceAddress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace NotificationTest;

TEST (NotificationsConfig, AClientNeedsAProductAMakerAPositiveRatioAFolderAndAnAddress)
{
    // Each case changes one field of a freshly built configuration and states whether isValid
    // should still hold afterwards.
    struct Case { const char* what; std::function<void (ClientConfig&)> change; bool valid; };
    const Case cases[] = {
        { "the product's configuration", [] (ClientConfig&) {}, true },
        { "no product id", [] (ClientConfig& c) { c.productId = {}; }, false },
        { "no maker", [] (ClientConfig& c) { c.companyName = {}; }, false },
        { "a zero panel ratio", [] (ClientConfig& c) { c.panelAspectRatio = 0.0f; }, false },
        { "a NaN panel ratio", [] (ClientConfig& c) { c.panelAspectRatio = std::nanf (""); }, false },
        { "no folder", [] (ClientConfig& c) { c.folder = juce::File(); }, false },
        { "no address", [] (ClientConfig& c) { c.baseUrl = juce::URL(); }, false },
        { "a zero bubble ratio (not checked)", [] (ClientConfig& c) { c.bubbleSizeRatio = 0.0f; }, true },
    };

    for (auto& c : cases)
    {
        // The configuration is rebuilt for every case, so each change starts from the valid one.
        auto config = configFor (notificationsFolder ("Zib Audio", "drellow"), "https://service.example");
        c.change (config);
        EXPECT_EQ (config.isValid(), c.valid) << c.what;
    }

    // The folder path ends in .config, then the maker, then PNClient, then the product id.
    EXPECT_TRUE (notificationsFolder ("Zib Audio", "drellow").getFullPathName().endsWith ("/.config/Zib Audio/PNClient/drellow"));
}

TEST (NotificationsConfig, TheEnvironmentOverridesTheBuiltInServiceAddress)
{
    const char* previous = std::getenv (serviceAddressVariable);
    // The string getenv returns may be overwritten by the setenv calls below, so it is copied into
    // a juce::String first and put back at the end.
    const juce::String saved = previous != nullptr ? juce::String (previous) : juce::String();

    // With the variable unset, the built-in address applies.
    unsetenv (serviceAddressVariable);
    EXPECT_EQ (serviceBaseUrl(), builtInServiceBaseUrl());

    struct Case { const char* value; const char* effective; };
    const Case cases[] = {
        { "https://service.example/api", "https://service.example/api" },
        { "  http://127.0.0.1:8080 \n", "http://127.0.0.1:8080" },
        { "", "" }, // set but empty: no client
    };

    for (auto& c : cases)
    {
        // The overwrite flag 1 replaces the value left by the previous case.
        setenv (serviceAddressVariable, c.value, 1);
        EXPECT_EQ (serviceBaseUrl(), c.effective) << c.value;
    }

    if (previous != nullptr)
        setenv (serviceAddressVariable, saved.toRawUTF8(), 1);
    else
        unsetenv (serviceAddressVariable);
}
