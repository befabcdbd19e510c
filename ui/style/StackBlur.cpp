// Stack Blur over the three pixel formats. A horizontal pass over every row, then a vertical pass over
// every column; each output is (weighted sum x multiplier) >> shift from the published tables.
#include "ui/style/StackBlur.h"

#include <array>
#include <cstdint>

namespace
{
// Indexed by radius from 0 to 254. Lookups use the radius directly as the index, so both tables
// must stay the same length and match maxStackBlurRadius.
constexpr std::array<std::uint16_t, 255> stackBlurMultipliers {
    512, 512, 456, 512, 328, 456, 335, 512, 405, 328, 271, 456, 388, 335, 292, 512,
    454, 405, 364, 328, 298, 271, 496, 456, 420, 388, 360, 335, 312, 292, 273, 512,
    482, 454, 428, 405, 383, 364, 345, 328, 312, 298, 284, 271, 259, 496, 475, 456,
    437, 420, 404, 388, 374, 360, 347, 335, 323, 312, 302, 292, 282, 273, 265, 512,
    497, 482, 468, 454, 441, 428, 417, 405, 394, 383, 373, 364, 354, 345, 337, 328,
    320, 312, 305, 298, 291, 284, 278, 271, 265, 259, 507, 496, 485, 475, 465, 456,
    446, 437, 428, 420, 412, 404, 396, 388, 381, 374, 367, 360, 354, 347, 341, 335,
    329, 323, 318, 312, 307, 302, 297, 292, 287, 282, 278, 273, 269, 265, 261, 512,
    505, 497, 489, 482, 475, 468, 461, 454, 447, 441, 435, 428, 422, 417, 411, 405,
    399, 394, 389, 383, 378, 373, 368, 364, 359, 354, 350, 345, 341, 337, 332, 328,
    324, 320, 316, 312, 309, 305, 301, 298, 294, 291, 287, 284, 281, 278, 274, 271,
    268, 265, 262, 259, 257, 507, 501, 496, 491, 485, 480, 475, 470, 465, 460, 456,
    451, 446, 442, 437, 433, 428, 424, 420, 416, 412, 408, 404, 400, 396, 392, 388,
    385, 381, 377, 374, 370, 367, 363, 360, 357, 354, 350, 347, 344, 341, 338, 335,
    332, 329, 326, 323, 320, 318, 315, 312, 310, 307, 304, 302, 299, 297, 294, 292,
    289, 287, 285, 282, 280, 278, 275, 273, 271, 269, 267, 265, 263, 261, 259,};

constexpr std::array<std::uint8_t, 255> stackBlurShifts {
    9, 11, 12, 13, 13, 14, 14, 15, 15, 15, 15, 16, 16, 16, 16, 17,
    17, 17, 17, 17, 17, 17, 18, 18, 18, 18, 18, 18, 18, 18, 18, 19,
    19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 20, 20, 20,
    20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 21,
    21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21,
    21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 22, 22, 22, 22, 22, 22,
    22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22,
    22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 23,
    23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
    23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
    23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
    23, 23, 23, 23, 23, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,};

// One line (a row or a column) of `length` pixels, `step` bytes apart, each with `Channels` bytes.
// The sums are 64-bit: at radius 254 a white line's sum times the multiplier passes 2^31.
template <int Channels>
void blurLine (std::uint8_t* line, int length, int step, int radius, std::uint8_t* stack)
{
    // The stack is a ring of div slots holding a window of 2r+1 pixels. The centre slot weighs r+1
    // and the weights fall by one towards each end, so they total (r+1)^2; for radius 2 that is
    // 1+2+3+2+1 = 9.
    const int div = radius * 2 + 1;
    const std::uint64_t multiplier = stackBlurMultipliers[static_cast<size_t> (radius)];
    const unsigned shift = stackBlurShifts[static_cast<size_t> (radius)];
    const int lastIndex = length - 1;

    // sum is the weighted window, sumOut the unweighted left half including the centre, and sumIn
    // the right half. Sliding one pixel is sum -= sumOut, then sum += sumIn once the new pixel has
    // entered.
    std::uint64_t sum[Channels] {}, sumIn[Channels] {}, sumOut[Channels] {};

    const auto* first = line;
    // Left of the line the first pixel repeats: slots 0..r all hold it with weights 1..r+1, and
    // all of them go into sumOut.
    for (int i = 0; i <= radius; ++i)
    {
        auto* entry = stack + i * Channels;
        for (int c = 0; c < Channels; ++c)
        {
            entry[c] = first[c];
            sum[c] += static_cast<std::uint64_t> (first[c]) * static_cast<std::uint64_t> (i + 1);
            sumOut[c] += first[c];
        }
    }

    const std::uint8_t* source = line;
    // Slots r+1..2r take pixels 1..r with weights r..1. On a line shorter than the radius, source
    // stops at the last pixel and repeats it.
    for (int i = 1; i <= radius; ++i)
    {
        if (i <= lastIndex)
            source += step;
        auto* entry = stack + (i + radius) * Channels;
        for (int c = 0; c < Channels; ++c)
        {
            entry[c] = source[c];
            sum[c] += static_cast<std::uint64_t> (source[c]) * static_cast<std::uint64_t> (radius + 1 - i);
            sumIn[c] += source[c];
        }
    }

    // The pointer starts at the centre slot, and sourceIndex names the last pixel already read,
    // clamped to the line's end.
    int stackPointer = radius;
    int sourceIndex = radius < lastIndex ? radius : lastIndex;
    source = line + sourceIndex * step;
    auto* destination = line;

    for (int x = 0; x < length; ++x)
    {
        for (int c = 0; c < Channels; ++c)
        {
            // Tracing radius 1 over pixels a, b, c: the first output uses 3a + b (slots a, a, b
            // weighted 1, 2, 1) and the second uses a + 2b + c. The multiply and shift scale the
            // weighted sum back to a pixel value.
            destination[c] = static_cast<std::uint8_t> ((sum[c] * multiplier) >> shift);
            sum[c] -= sumOut[c];
        }
        destination += step;

        // The oldest slot, r behind the centre in the ring, leaves the window and is reused for
        // the incoming pixel.
        int stackStart = stackPointer + div - radius;
        if (stackStart >= div)
            stackStart -= div;
        auto* entry = stack + stackStart * Channels;

        // Past the end the last pixel keeps entering, matching the repeat of the first pixel at
        // the left edge.
        if (sourceIndex < lastIndex)
        {
            source += step;
            ++sourceIndex;
        }

        for (int c = 0; c < Channels; ++c)
        {
            sumOut[c] -= entry[c];
            entry[c] = source[c];
            sumIn[c] += source[c];
            sum[c] += sumIn[c];
        }

        // Moving the centre one slot on shifts that pixel from the right half of the sums into the
        // left half.
        if (++stackPointer >= div)
            stackPointer = 0;
        entry = stack + stackPointer * Channels;

        for (int c = 0; c < Channels; ++c)
        {
            sumOut[c] += entry[c];
            sumIn[c] -= entry[c];
        }
    }
}

template <int Channels>
void blurBitmap (juce::Image::BitmapData& data, int radius)
{
    // One buffer serves every row and column, because blurLine refills it completely at the start
    // of each line.
    std::vector<std::uint8_t> stack (static_cast<size_t> ((radius * 2 + 1) * Channels));

    // Rows step by pixelStride. The vertical pass then runs over the already blurred rows, which
    // turns two one-dimensional passes into a two-dimensional blur.
    for (int y = 0; y < data.height; ++y)
        blurLine<Channels> (data.getLinePointer (y), data.width, data.pixelStride, radius, stack.data());

    for (int x = 0; x < data.width; ++x)
        blurLine<Channels> (data.getPixelPointer (x, 0), data.height, data.lineStride, radius, stack.data());
}
} // namespace

int getStackBlurMultiplier (int radius) noexcept
{
    // Out-of-range radii are clamped, so any value can be asked for without indexing past the
    // tables.
    return stackBlurMultipliers[static_cast<size_t> (juce::jlimit (0, maxStackBlurRadius, radius))];
}

int getStackBlurShift (int radius) noexcept
{
    return stackBlurShifts[static_cast<size_t> (juce::jlimit (0, maxStackBlurRadius, radius))];
}

void applyStackBlur (juce::Image& image, int radius)
{
    if (! image.isValid() || radius < 1)
        return;

    // Radii above 254 are clamped to the largest table entry rather than refused.
    radius = juce::jmin (radius, maxStackBlurRadius);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    switch (image.getFormat())
    {
        // Each byte of a pixel is blurred the same way whatever it means, so ARGB alpha is blurred
        // together with the colours. An unknown format leaves the image untouched.
        case juce::Image::SingleChannel: blurBitmap<1> (data, radius); break;
        case juce::Image::RGB: blurBitmap<3> (data, radius); break;
        case juce::Image::ARGB: blurBitmap<4> (data, radius); break;
        case juce::Image::UnknownFormat:
        default: break;
    }
}
