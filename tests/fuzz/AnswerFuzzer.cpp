// The service's answer and the notification files' framing: parsing, serialising, framing and
// reading back.
#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzInputs::parseAnswerAndFraming (data, size);
    return 0;
}
