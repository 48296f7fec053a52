// Renders Drellow's editor into PNG files with the same fixed input as the panel picture test:
// the default state at 1x and 2x (and, with --states, the second state: tape 2 off, tape 1
// reversed at the slow speed, Freeze on, milliseconds, the Feedback name lit).
//
//   drellow_render_panel <output folder>  [--states]
#include "PanelPictures.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: drellow_render_panel <output folder> [--states]" << std::endl;
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const bool states = argc > 2 && juce::String (argv[2]) == "--states";

    juce::ScopedJuceInitialiser_GUI juce;
    const auto pictures = PanelPictures::renderAll (states);
    bool ok = ! pictures.empty();

    for (const auto& picture : pictures)
    {
        const auto file = folder.getChildFile (picture.name + ".png");
        const bool written = PanelPictures::writePng (picture.image, file);
        std::cout << (written ? "wrote " : "could not write ") << file.getFullPathName() << " ("
                  << picture.image.getWidth() << " x " << picture.image.getHeight() << ")" << std::endl;
        ok = written && ok;
    }
    return ok ? 0 : 1;
}
