#include "runtime/FeatureLinks.h"

namespace {
RUNTIME_FEATURES g_Features;
}

const RUNTIME_FEATURES& GetRuntimeFeatures() { return g_Features; }

void SetRuntimeFeatures(const RUNTIME_FEATURES& features) { g_Features = features; }
