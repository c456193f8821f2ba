// libFuzzer target for the save reader.
#include <cstddef>
#include <cstdint>

#include "SaveReaderHarness.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::Reset(false);  // warnings about unknown keys are expected
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    save_fuzz::RunOne(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
