// The one entry point every fuzz target defines (libFuzzer's): read one input, never crash,
// hang or leak on it. replay_main.cpp drives it over corpus files where libFuzzer is absent.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
