// Lookup of the data compiled into the module (factory presets, fonts, images) by exact resource name.
#pragma once

#include "KestaBinaryData.h"

namespace EmbeddedResources
{
inline constexpr int resourceCount = namedResourceListSize;

// Parallel arrays: resourceNames[i] is the item made from the file fileNames[i].
inline const char* const* const resourceNames = namedResourceList;
inline const char* const* const fileNames = originalFilenames;

// The item's bytes, or nullptr with size 0 for a null, empty or unknown name. Names match exactly,
// with case (the generated lookup compares hashes only).
const char* getResource (const char* resourceName, int& sizeInBytes);
} // namespace EmbeddedResources
