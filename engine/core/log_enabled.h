#pragma once

namespace engine {

// Off, no line reaches standard error whatever the threshold (Log::SetThreshold), which is kept
// for when it is switched on again. The sink records either way. On between tests.
void SetLogEnabled(bool enabled);
bool LogEnabled();

}  // namespace engine
