#pragma once
// The six service barcodes the welder recognises when they come as a
// scanned line, in the order of the barcodes page's combos C1..C6. They are
// data of the build: these stand until the maker supplies the welder's own.

#include <array>

inline constexpr std::array<const char *, 6> ServiceBarcodes = {
    "990000000000000000000017", // show the work counter
    "990000000000000000000024", // reset the work counter
    "990000000000000000000031", // run the auto-test
    "990000000000000000000048", // show the device information
    "990000000000000000000055", // start
    "990000000000000000000062", // stop
};
