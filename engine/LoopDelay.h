#pragma once

#include "DspState.h"

// The block routine of the two-tape loop delay: processes n samples (n >= 1) from the two inputs
// into the six outputs, advancing the state.
void perform (DspState& state, const double* const* inputs, double* const* outputs, int n) noexcept;

// The same routine with the two read heads always run one after the other, never side by side.
// Its output is identical to perform's; tests hold perform against it.
void performOneHeadAtATime (DspState& state, const double* const* inputs, double* const* outputs, int n) noexcept;
