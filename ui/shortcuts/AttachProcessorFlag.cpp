// The product glue of the shortcut switch: the processor's flag word under the key "KESTA".
#include "ui/shortcuts/ShortcutSwitch.h"

#include "processor/KestaAudioProcessor.h"

namespace sarnUiShortcuts
{
void attachProcessorFlag (KestaAudioProcessor& processor, Subscription& subscription,
                          std::function<void()> onChanged)
{
    readEnabledFlag (processor.uiShortcutsEnabled, "KESTA");
    subscription.subscribe (&processor.uiShortcutsEnabled, "KESTA", static_cast<int> (processor.wrapperType),
                            std::move (onChanged));
}
} // namespace sarnUiShortcuts
