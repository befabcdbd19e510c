// The wet delay and the limiter on plain buffers.
#include "processor/OutputLimiter.h"
#include "processor/WetDelay.h"

#include <gtest/gtest.h>

#include <vector>

TEST (WetDelayStage, DelaysByWholeSamplesExactlyAndFlipsPolarity)
{
    struct Case
    {
        float delayMs, polarity;
        int shift;
        float sign;
    };
    // Each case gives delay in ms, polarity, expected shift in samples and sign: at 48 kHz, 2.5 ms
    // is 120 samples and 6 ms is 288, and polarity 1 negates the output.
    const Case cases[] = { { 0.0f, 0.0f, 0, 1.0f }, { 2.5f, 0.0f, 120, 1.0f }, { 6.0f, 1.0f, 288, -1.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.delayMs);
        WetDelay delay;
        delay.prepare (48000.0, 512, c.delayMs, c.polarity);

        std::vector<float> left (512, 0.0f), right (512, 0.0f);
        // One impulse per channel at different positions, so a wrong shift or a channel mix-up is
        // caught; every other sample must stay exactly zero.
        left[3] = 0.75f;
        right[7] = -0.5f;
        float* channels[] = { left.data(), right.data() };
        delay.process (channels, 2, 512);

        for (int k = 0; k < 512; ++k)
        {
            ASSERT_EQ (left[(size_t) k], k == 3 + c.shift ? c.sign * 0.75f : 0.0f) << k;
            ASSERT_EQ (right[(size_t) k], k == 7 + c.shift ? c.sign * -0.5f : 0.0f) << k;
        }
    }
}

TEST (WetDelayStage, AFractionalPositionInterpolatesLinearly)
{
    WetDelay delay;
    delay.prepare (48000.0, 64, 0.0f, 0.0f);
    // Sets the smoother straight to a delay of 2.25 samples, overriding the 0 ms given to prepare.
    delay.delaySmoother.setCurrentAndTargetValue (2.25);

    std::vector<float> samples (8, 0.0f);
    samples[0] = 1.0f;
    float* channels[] = { samples.data() };
    delay.process (channels, 1, 8);
    // An impulse at sample 0 delayed by 2.25 samples is split between samples 2 and 3 as 1 − 0.25
    // = 0.75 and 0.25.
    EXPECT_FLOAT_EQ (samples[2], 0.75f);
    EXPECT_FLOAT_EQ (samples[3], 0.25f);
}

TEST (LimiterStage, FadesOutOverItsRampWhenSwitchedOff)
{
    OutputLimiter limiter;
    // Prepared in safe mode, then targeted to off, so the enable smoother ramps down within the
    // block.
    limiter.prepare (48000.0, 48000.0f, (int) LimiterMode::safe);
    limiter.setEnableTarget ((int) LimiterMode::off);

    std::vector<float> loud (2000, 2.0f);
    float* channels[] = { loud.data() };
    limiter.process (channels, 1, 2000);

    EXPECT_LT (loud[0], 1.0f);           // still limiting at the start
    EXPECT_EQ (loud[1103], 2.0f);        // 23 ms = 1104 samples later it is gone
    EXPECT_EQ (loud[1999], 2.0f);
    // 2000 samples exceed the 1104-sample ramp, so the enable smoother must have settled at
    // exactly 0.
    EXPECT_EQ (limiter.limiterEnableSmoother.getCurrentValue(), 0.0f);
}
