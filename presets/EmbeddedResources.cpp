// Exact-name lookup over the generated resource table.
#include "presets/EmbeddedResources.h"

#include <cstring>

namespace EmbeddedResources
{
// Zeroing the size first means every nullptr return reports 0, and strcmp confirms an exact,
// case-sensitive name before the generated lookup is trusted.
const char* getResource (const char* resourceName, int& sizeInBytes)
{
    sizeInBytes = 0;
    if (resourceName == nullptr || *resourceName == 0)
        return nullptr;

    for (int i = 0; i < resourceCount; ++i)
        if (std::strcmp (resourceNames[i], resourceName) == 0)
            return getNamedResource (resourceNames[i], sizeInBytes);

    return nullptr;
}
} // namespace EmbeddedResources
