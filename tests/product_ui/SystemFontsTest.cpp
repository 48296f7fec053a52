// Opening and drawing the product editor reads no font installed on the system. Its fonts come
// from the plug-in's own data; the framework's scan of the system's fonts (it opens every font
// file, slow on a desktop with many fonts) would hold up the first editor of the process.
#include "engine/DrellowAudioProcessor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <dlfcn.h>
#include <memory>

namespace
{
    std::atomic<int> fontFilesOpened { 0 };
}

// Every font file FreeType opens in this process passes through here (the framework calls it by
// this name; typefaces made from memory use another entry point).
extern "C" int FT_New_Face (void* library, const char* path, long faceIndex, void** face)
{
    ++fontFilesOpened;
    using Open = int (*) (void*, const char*, long, void**);
    static const auto open = reinterpret_cast<Open> (dlsym (RTLD_NEXT, "FT_New_Face"));
    return open (library, path, faceIndex, face);
}

TEST (SystemFonts, OpeningAndDrawingTheEditorReadsNoFontOfTheSystem)
{
    if (fontFilesOpened.load() > 0)
        GTEST_SKIP() << "an earlier test in this process read the system's fonts";

    DrellowAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);
    TestSupport::runMessageLoopFor (300);

    for (const auto scale : { 1.0f, 2.0f })
        EXPECT_TRUE (editor->createComponentSnapshot (editor->getLocalBounds(), true, scale).isValid());

    EXPECT_EQ (fontFilesOpened.load(), 0);
    processor.editorBeingDeleted (editor.get());
}
