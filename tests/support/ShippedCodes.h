#pragma once
// The shipped bank and branch code data, read once for the whole test program.
#include <string>

#include "core/zengin/ZenginCodes.h"

namespace orvik::test {

inline const ZenginCodes& ShippedCodes() {
    static const ZenginCodes codes = ZenginCodes::Load(std::string(ORVIK_DATA_DIR) + "/zengin-code.txt");
    return codes;
}

}  // namespace orvik::test
