#pragma once

#include <cstddef>

namespace engine {

// The log's sink keeps at most about this many lines, dropping the oldest half when it is passed
// (200000 unless set): a program that runs for hours keeps a few, tests keep plenty.
void SetLogKept(size_t lines);

}  // namespace engine
