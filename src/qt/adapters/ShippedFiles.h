#pragma once
// Where the program finds the data files shipped with it (the bank codes, the holidays): beside the
// program in the build tree, or in ../../share/orvik when installed. They are never copied into
// the user's working folder.
#include <string>

namespace orvik::qt {

// The path of a shipped data file (beside the program when it is there, else the installed one).
std::string ShippedFilePath(const char* name);

}  // namespace orvik::qt
