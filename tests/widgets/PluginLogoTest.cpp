/*
 * Tests what a press and release on PluginLogo does: the embedded manual is written as Manual.pdf
 * in maker and product folders under the application-data folder and then handed to openDocument,
 * unless onClick is set. LogoFixture points HOME at a temporary folder so every write lands there.
 * It fills a 50000-byte manual with a letter pattern and swaps openDocument for a recorder that
 * also reads the file at the moment it is opened. Further tests cover writes that fail, the three
 * painted looks, weak references, the embedded art and DesktopOpener's argument vector.
 */
#include "widgets/DesktopOpener.h"
#include "widgets/PluginLogo.h"

#include "BinaryData.h"
#include "LooksTestHelpers.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using TestSupport::leftButton;
using TestSupport::mouseEvent;

namespace
{
    // Points the user's home, and with it the application-data folder (~/.config), at a fresh
    // temporary folder for the test.
    struct TemporaryAppData
    {
        // The steps must run in this order: HOME has to be replaced before the application-data
        // folder is looked up, or folder would point at the real user's one.
        TemporaryAppData()
        {
            home.createDirectory();
            previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
            ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
            // On Linux this resolves to $HOME/.config, so it follows the HOME set just above.
            folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
        }

        ~TemporaryAppData()
        {
            ::setenv ("HOME", previousHome.toRawUTF8(), 1);
            // HOME goes back to its earlier value (an empty string if it had none) before the
            // temporary home and everything written under it is removed.
            home.deleteRecursively();
        }

        // createTempFile only picks an unused name; the constructor then creates it as a
        // directory.
        juce::File home = juce::File::createTempFile ("home");
        juce::String previousHome;
        juce::File folder;
    };

    struct LogoFixture
    {
        LogoFixture()
        {
            // A repeating a–z pattern makes every byte matter, so a truncated or shifted copy
            // never compares equal to manual.
            for (size_t i = 0; i < manual.getSize(); ++i)
                static_cast<char*> (manual.getData())[i] = (char) ('a' + i % 26);

            logo.setSize (60, 24);
            logo.manualData = manual.getData();
            logo.manualSize = (int) manual.getSize();
            logo.makerFolderName = "Zib Audio";
            logo.productFolderName = "Drellow";
            // No real viewer is started: the recorder keeps the file and its content as text at
            // call time, which lets a test check the whole manual was on disk before opening.
            logo.openDocument = [this] (const juce::File& f)
            {
                opened.add (f);
                contentWhenOpened.add (f.loadFileAsString());
                return true;
            };
        }

        // The default point (30, 12) is the centre of the 60 x 24 logo; down and up at the same
        // point inside the bounds count as a click.
        void click (juce::Point<float> at = { 30.0f, 12.0f })
        {
            logo.mouseDown (mouseEvent (logo, at, leftButton()));
            logo.mouseUp (mouseEvent (logo, at, leftButton()));
        }

        juce::File expectedFile() const
        {
            return appData.folder.getChildFile ("Zib Audio").getChildFile ("Drellow").getChildFile ("Manual.pdf");
        }

        TemporaryAppData appData;
        juce::MemoryBlock manual { 50000 };
        PluginLogo logo;
        juce::Array<juce::File> opened;
        juce::StringArray contentWhenOpened;
    };
}

TEST (PluginLogo, ClickWritesTheWholeManualThenOpensIt)
{
    LogoFixture f;
    // Guards every later check: if the folder were not under the temporary home, the test would
    // write into the real configuration folder.
    ASSERT_TRUE (f.appData.folder.isAChildOf (f.appData.home));
    f.click();

    ASSERT_EQ (f.opened.size(), 1);
    EXPECT_EQ (f.opened[0], f.expectedFile());
    // 50000 characters seen inside openDocument show the write finished before the open, not
    // after.
    EXPECT_EQ (f.contentWhenOpened[0].length(), 50000);

    juce::MemoryBlock written;
    ASSERT_TRUE (f.expectedFile().loadFileAsData (written));
    EXPECT_EQ (written, f.manual);

    // Further clicks open the copy as it is: it is not rewritten under a viewer that shows it.
    auto inode = [&] { struct stat info {}; ::stat (f.expectedFile().getFullPathName().toRawUTF8(), &info); return info.st_ino; };
    // An unchanged inode shows the later clicks did not replace the file with a new one.
    const auto firstCopy = inode();
    f.click();
    f.click();
    ASSERT_EQ (f.opened.size(), 3);
    EXPECT_EQ (inode(), firstCopy);

    // A copy that is no longer the one written (here damaged) is written again.
    f.expectedFile().replaceWithText ("damaged");
    // The damaged content differs from the manual, so this click must write it again before
    // opening.
    f.click();
    ASSERT_EQ (f.opened.size(), 4);
    written.reset();
    ASSERT_TRUE (f.expectedFile().loadFileAsData (written));
    EXPECT_EQ (written, f.manual);

    // No temporary files are left beside it.
    EXPECT_EQ (f.expectedFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories
                                                                              | juce::File::ignoreHiddenFiles), 1);
    // Counting again without ignoreHiddenFiles also catches dot-named temporary files.
    EXPECT_EQ (f.expectedFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (PluginLogo, OnClickTakesPrecedence)
{
    LogoFixture f;
    int clicks = 0;
    f.logo.onClick = [&] { ++clicks; };
    f.click();
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (f.opened.isEmpty());
    EXPECT_FALSE (f.expectedFile().exists());
}

// The release at x = 70 lies outside the 60-wide logo, so it is not a click: the pressed look
// goes, nothing is written or opened.
TEST (PluginLogo, ReleaseOutsideOnlyClearsThePressedLook)
{
    LogoFixture f;
    f.logo.mouseDown (mouseEvent (f.logo, { 30.0f, 12.0f }, leftButton()));
    EXPECT_TRUE (f.logo.pressed.load());
    f.logo.mouseUp (mouseEvent (f.logo, { 70.0f, 12.0f }, leftButton()));
    EXPECT_FALSE (f.logo.pressed.load());
    EXPECT_TRUE (f.opened.isEmpty());
    EXPECT_FALSE (f.expectedFile().exists());
}

// A null data pointer and a zero size are each enough to stop the manual; the second case calls
// openManual directly.
TEST (PluginLogo, WithoutManualDataNothingHappens)
{
    LogoFixture f;
    f.logo.manualData = nullptr;
    f.click();
    f.logo.manualData = f.manual.getData();
    f.logo.manualSize = 0;
    f.logo.openManual();
    EXPECT_TRUE (f.opened.isEmpty());
    EXPECT_FALSE (f.expectedFile().exists());
}

// A manual that cannot be written whole is never opened.
TEST (PluginLogo, ManualThatCannotBeWrittenIsNotOpened)
{
    {
        SCOPED_TRACE ("the product folder's place is taken by a file");
        LogoFixture f;
        f.appData.folder.getChildFile ("Zib Audio").createDirectory();
        // A plain file named Drellow sits where the product folder must be created.
        f.appData.folder.getChildFile ("Zib Audio").getChildFile ("Drellow").replaceWithText ("in the way");
        f.logo.openManual();
        EXPECT_TRUE (f.opened.isEmpty());
    }
    {
        SCOPED_TRACE ("Manual.pdf is a folder");
        LogoFixture f;
        f.expectedFile().createDirectory();
        f.logo.openManual();
        EXPECT_TRUE (f.opened.isEmpty());
    }
    {
        SCOPED_TRACE ("the disk takes only part of it");
        LogoFixture f;
        f.expectedFile().getParentDirectory().createDirectory();
        f.expectedFile().replaceWithText ("old copy");

        // Files may grow to 4096 bytes only: the 50000-byte manual is cut short.
        struct rlimit previous {};
        // RLIMIT_FSIZE makes writes past 4096 bytes fail; SIGXFSZ is ignored because its default
        // action ends the process, and ignoring it turns the overflow into a failed write.
        ASSERT_EQ (::getrlimit (RLIMIT_FSIZE, &previous), 0);
        const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        struct rlimit small = previous;
        small.rlim_cur = 4096;
        ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &small), 0);

        f.logo.openManual();

        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);

        // Both the limit and the handler are restored before the expectations run.
        EXPECT_TRUE (f.opened.isEmpty());
        // The path never holds a partial manual.
        EXPECT_EQ (f.expectedFile().loadFileAsString(), "old copy");
        // One child only: nothing partial was left beside the old copy.
        EXPECT_EQ (f.expectedFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    }
}

TEST (PluginLogo, LookFollowsPressAndHover)
{
    // Normal, hover and pressed drawables in that order; the centre pixel shows which one painted,
    // and pressed wins whether or not hovered is set.
    PluginLogo logo (LooksTest::solid (juce::Colours::red), LooksTest::solid (juce::Colours::green),
                     LooksTest::solid (juce::Colours::blue));
    logo.setBounds (0, 0, 20, 20);

    auto centre = [&]
    {
        auto image = LooksTest::blankImage (20, 20);
        juce::Graphics g (image);
        logo.paint (g);
        return image.getPixelAt (10, 10);
    };

    EXPECT_EQ (centre(), juce::Colours::red);
    logo.mouseEnter (mouseEvent (logo, {}, {}));
    EXPECT_EQ (centre(), juce::Colour (juce::Colours::green));
    logo.pressed = true;
    EXPECT_EQ (centre(), juce::Colours::blue);
    logo.hovered = false;
    EXPECT_EQ (centre(), juce::Colours::blue);
}

// The weak reference reads null as soon as the logo is destroyed.
TEST (PluginLogo, WeakReferencesSeeTheLogoGo)
{
    juce::WeakReference<PluginLogo> weak;
    {
        PluginLogo logo;
        weak = &logo;
        EXPECT_NE (weak.get(), nullptr);
    }
    EXPECT_EQ (weak.get(), nullptr);
}

TEST (PluginLogo, EmbeddedArtAndManual)
{
    for (auto [data, size] : { std::pair { BinaryData::Drellow_Normal_svg, BinaryData::Drellow_Normal_svgSize },
                               std::pair { BinaryData::Drellow_Hover_svg, BinaryData::Drellow_Hover_svgSize },
                               std::pair { BinaryData::Drellow_Click_svg, BinaryData::Drellow_Click_svgSize } })
    {
        auto drawable = juce::Drawable::createFromImageData (data, (size_t) size);
        ASSERT_NE (drawable, nullptr);
        // Every look spans the whole 102.08 x 40.84 view box, so the three line up.
        EXPECT_NEAR (drawable->getDrawableBounds().getWidth() / drawable->getDrawableBounds().getHeight(),
                     102.08f / 40.84f, 0.01f);
    }

    ASSERT_GT (BinaryData::Manual_pdfSize, 1000);
    EXPECT_EQ (juce::String (BinaryData::Manual_pdf, 5), "%PDF-");
}

// The opener is started with an argument vector: the path is one argument, whatever it holds.
TEST (DesktopOpener, PathIsASingleArgument)
{
    // Quotes, $( ), a semicolon and backticks in the path must arrive unchanged as the single
    // second argument.
    const auto file = juce::File ("/tmp/odd \"name\" $(rm -rf x); `y`/Manual.pdf");
    const auto arguments = ZibAudio::DesktopOpener::argumentsFor (file);
    ASSERT_EQ (arguments.size(), 2);
    EXPECT_EQ (arguments[0], "xdg-open");
    EXPECT_EQ (arguments[1], file.getFullPathName());

    // The test expects false for a file that does not exist.
    EXPECT_FALSE (ZibAudio::DesktopOpener::openWithSystem (juce::File ("/nonexistent/Manual.pdf")));
}

// The real launcher, with a stand-in "xdg-open" first on PATH that records what it was given.
TEST (DesktopOpener, StartsTheOpenerWithThePathAsItIs)
{
    auto folder = juce::File::createTempFile ("opener");
    folder.createDirectory();
    auto opener = folder.getChildFile ("xdg-open");
    opener.replaceWithText ("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/seen.part\"\n"
                            "mv \"$(dirname \"$0\")/seen.part\" \"$(dirname \"$0\")/seen\"\n",
                            false, false, "\n");
    opener.setExecutePermission (true);

    auto document = folder.getChildFile ("odd \"name\" $(touch pwned); `x` & y.pdf");
    document.replaceWithText ("%PDF-");

    const auto previousPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    ::setenv ("PATH", (folder.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    const auto started = ZibAudio::DesktopOpener::openWithSystem (document);
    ::setenv ("PATH", previousPath.toRawUTF8(), 1);

    EXPECT_TRUE (started);
    const auto seen = folder.getChildFile ("seen");
    // The opener runs as a process of its own: a minute is a bound only a failure reaches.
    for (int i = 0; i < 6000 && ! seen.existsAsFile(); ++i)
        juce::Thread::sleep (10);

    // "1|" followed by the path means exactly one argument arrived and it was the path as it is.
    EXPECT_EQ (seen.loadFileAsString(), "1|" + document.getFullPathName());
    // The touch command embedded in the file name must not have run, neither in the folder nor in
    // the working directory.
    EXPECT_FALSE (folder.getChildFile ("pwned").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
    folder.deleteRecursively();
}
