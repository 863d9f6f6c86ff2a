/*
 * Holds one shadow quality for the whole process behind static accessors.
 */
#include "engine/render/quality_settings.h"

#include "engine/core/statics.h"

namespace engine {
namespace {

ShadowQuality shadowQuality = ShadowQuality::All;
// Must repeat the initial value above, or a reset would differ from a fresh start.
StaticReset resetShadows{[] { shadowQuality = ShadowQuality::All; }};

}  // namespace

ShadowQuality QualitySettings::shadows() {
    return shadowQuality;
}

void QualitySettings::SetShadows(ShadowQuality quality) {
    shadowQuality = quality;
}

}  // namespace engine
