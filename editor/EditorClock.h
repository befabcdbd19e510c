// The editor's millisecond clock: the toolkit's, which tests can take over.
#pragma once

#include "ui/style/ToolkitClock.h"

inline juce::uint32 nowMs() noexcept { return sarnworks::ui::ToolkitClock::getMillisecondCounter(); }
