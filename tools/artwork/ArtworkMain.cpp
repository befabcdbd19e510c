// kesta_artwork <resources folder>: renders the knob images and the background into <resources>/images,
// using the embedded fonts from <resources>/fonts for the lettering.
#include "BackgroundArtwork.h"
#include "KnobArtwork.h"
#include "ArtworkPainting.h"

#include <iostream>

namespace
{
// Returns nullptr for a file that cannot be read or is empty; main treats either as fatal.
juce::Typeface::Ptr loadTypeface (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! file.loadFileAsData (data) || data.isEmpty())
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

// Written beside the target and then moved over it, so an interrupted run leaves the old picture intact.
bool writePng (const juce::Image& image, const juce::File& target)
{
    // The temporary file sits beside the target, so the final move stays on the same volume.
    juce::TemporaryFile temporary (target);

    {
        // Scoped so the stream is closed before the temporary file replaces the target.
        juce::FileOutputStream stream (temporary.getFile());

        if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
            return false;

        // Flushing first makes errors from buffered writes visible in the status check.
        stream.flush();

        if (stream.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace

int main (int argc, char* argv[])
{
    // Exit code 2 marks wrong usage; 1 marks a failure while running.
    if (argc != 2)
    {
        std::cerr << "usage: kesta_artwork <resources folder>\n";
        return 2;
    }

    // A relative argument is resolved against the working directory; an absolute one is used as
    // given.
    const juce::File resources (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));
    const auto fonts = resources.getChildFile ("fonts");
    const auto images = resources.getChildFile ("images");

    const auto jost = loadTypeface (fonts.getChildFile ("JostBlack.ttf"));
    const auto montserratBold = loadTypeface (fonts.getChildFile ("MontserratBold.ttf"));

    if (jost == nullptr || montserratBold == nullptr)
    {
        std::cerr << "kesta_artwork: cannot read the fonts in " << fonts.getFullPathName() << "\n";
        return 1;
    }

    if (! images.createDirectory())
    {
        std::cerr << "kesta_artwork: cannot create " << images.getFullPathName() << "\n";
        return 1;
    }

    using namespace kesta::artwork;
    // Every image is rendered before any file is written.
    const std::pair<const char*, juce::Image> outputs[] = {
        { "KNOB_SMALL_BLACK.png", renderSmallKnob (true) },
        { "KNOB_SMALL_WHITE.png", renderSmallKnob (false) },
        { "KNOB_BIG_BLUE.png", renderBigKnob (palette::blue) },
        { "KNOB_BIG_GREEN.png", renderBigKnob (palette::green) },
        { "KNOB_BIG_PINK.png", renderBigKnob (palette::pink) },
        { "KNOB_BIG_YELLOW.png", renderBigKnob (palette::yellow) },
        { "KESTA_BG.png", renderBackground (jost, montserratBold) },
    };

    // Stops at the first failed write. Files written before it have already been replaced.
    for (const auto& [name, image] : outputs)
    {
        const auto target = images.getChildFile (name);

        if (! writePng (image, target))
        {
            std::cerr << "kesta_artwork: cannot write " << target.getFullPathName() << "\n";
            return 1;
        }

        std::cout << target.getFullPathName() << "\n";
    }

    return 0;
}
