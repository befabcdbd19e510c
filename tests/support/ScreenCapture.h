// X's own pictures of the screen (ImageMagick's import), for tests that check what really reached the
// display, and a place to keep them for a look after the run.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <filesystem>

namespace kesta::test
{
// The picture that `import IMPORT_ARGUMENTS` takes, read from the program's output: no file that
// another test process could replace or delete while this one reads it. A capture can fail on a busy
// machine, so it is tried a few times; a null image when every try failed, which says nothing about
// what the screen shows.
inline juce::Image captureWithImport (const juce::String& importArguments)
{
    const auto command = "import -silent " + importArguments + " png:-";
    constexpr int attempts = 3;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        juce::MemoryOutputStream png;
        if (auto* output = popen (command.toRawUTF8(), "r"))
        {
            char buffer[16384];
            for (size_t count; (count = std::fread (buffer, 1, sizeof (buffer), output)) > 0;)
                png.write (buffer, count);
            if (pclose (output) == 0)
                if (auto picture = juce::ImageFileFormat::loadFrom (png.getData(), png.getDataSize()); picture.isValid())
                    return picture;
        }
        juce::Thread::sleep (100);
    }
    return {};
}

// Keeps a picture as a PNG file for a look after the run: written under a name of its own and renamed
// into place, so a reader never finds half a file. Tests never read it back.
inline void keepPicture (const juce::Image& picture, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    const juce::TemporaryFile temporary (file);
    if (auto stream = temporary.getFile().createOutputStream();
        stream != nullptr && juce::PNGImageFormat().writeImageToStream (picture, *stream))
    {
        stream.reset();
        const auto path = [] (const juce::File& f) { return std::filesystem::u8path (f.getFullPathName().toStdString()); };
        std::error_code ignored;
        std::filesystem::rename (path (temporary.getFile()), path (file), ignored);
    }
}
} // namespace kesta::test
