// Knob images turned about their centres, and the typeface answer shared with the toolkit.
#include "ui/widgets/VornLookAndFeel.h"

#include "KestaBinaryData.h"
#include "ui/style/Fonts.h"

VornLookAndFeel::VornLookAndFeel()
{
    preloadTypefaces();

    // Through the image cache, so each picture is decoded once per process.
    const auto load = [] (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); };

    // These keys are the values a slider's "knob_type" property can select. An image that fails to
    // decode is invalid, and drawRotarySlider treats it like an unknown key.
    knobImages["blue"] = load (EmbeddedResources::KNOB_BIG_BLUE_png, EmbeddedResources::KNOB_BIG_BLUE_pngSize);
    knobImages["green"] = load (EmbeddedResources::KNOB_BIG_GREEN_png, EmbeddedResources::KNOB_BIG_GREEN_pngSize);
    knobImages["yellow"] = load (EmbeddedResources::KNOB_BIG_YELLOW_png, EmbeddedResources::KNOB_BIG_YELLOW_pngSize);
    knobImages["pink"] = load (EmbeddedResources::KNOB_BIG_PINK_png, EmbeddedResources::KNOB_BIG_PINK_pngSize);
    knobImages["black"] = load (EmbeddedResources::KNOB_SMALL_BLACK_png, EmbeddedResources::KNOB_SMALL_BLACK_pngSize);
    knobImages["white"] = load (EmbeddedResources::KNOB_SMALL_WHITE_png, EmbeddedResources::KNOB_SMALL_WHITE_pngSize);
}

VornLookAndFeel::~VornLookAndFeel()
{
    knobImages.clear();
}

juce::Typeface::Ptr VornLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Whatever findTypefaceForFont returns wins; only when it returns null does the font fall back
    // to Montserrat Medium.
    if (auto typeface = findTypefaceForFont (font))
        return typeface;

    return getMontserratMediumTypeface();
}

juce::Image VornLookAndFeel::getKnobImage (const juce::String& knobType) const
{
    const auto found = knobImages.find (knobType);
    // find does not insert for an unknown key, as operator[] would, so the method stays const and
    // returns a null image.
    return found != knobImages.end() ? found->second : juce::Image();
}

void VornLookAndFeel::setKnobImage (const juce::String& knobType, const juce::Image& image)
{
    knobImages[knobType] = image;
}

void VornLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto image = getKnobImage (slider.getProperties()["knob_type"].toString());

    // A knob type without a usable image is drawn as the standard V4 knob.
    if (! image.isValid() || image.getWidth() < 1 || image.getHeight() < 1)
    {
        juce::LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle,
                                                slider);
        return;
    }

    // The slider's own bounds, not the arguments: the picture is centred, as large as fits, and
    // turned about its own centre.
    const auto imageWidth = (float) image.getWidth();
    const auto imageHeight = (float) image.getHeight();
    const auto sliderWidth = (float) slider.getWidth();
    const auto sliderHeight = (float) slider.getHeight();

    // For example, with a start of −2.5 rad, an end of 2.5 rad and sliderPos 0.5, the angle is 0,
    // the picture's resting orientation.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    // The smaller ratio keeps the whole picture inside the slider: a 200×200 image in a 100×60
    // slider scales by 0.3 to 60×60.
    const auto scale = std::min (sliderHeight / imageHeight, sliderWidth / imageWidth);

    // The order matters: rotation about the image's own centre comes first, then scaling, then a
    // translation that centres it. In the example above, the offset is ((100 − 60) / 2, 0) = (20,
    // 0).
    const auto transform = juce::AffineTransform::rotation (angle, imageWidth * 0.5f, imageHeight * 0.5f)
                               .scaled (scale)
                               .translated ((sliderWidth - scale * imageWidth) * 0.5f,
                                            (sliderHeight - scale * imageHeight) * 0.5f);

    // Drawing is skipped when none of the component lies inside the clip.
    if (! g.getClipBounds().isEmpty())
        g.drawImageTransformed (image, transform, false);
}
