#pragma once

// Everything the product needs of the oscilloscope's capture side.
#include "OscilloscopeHelpers.h"
#include "OscilloscopeProcessor.h"
#include "Phasor.h"
