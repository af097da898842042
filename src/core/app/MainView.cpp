/*
 * Builds the two status bar counts in UTF-8, a label and the number.
 */
#include "core/app/MainView.h"

namespace orvik {

std::string TransferCountText(std::int32_t transferCount) { return "振込数=" + std::to_string(transferCount); }

std::string MasterCountText(std::int32_t masterCount) { return "登録数=" + std::to_string(masterCount); }

}  // namespace orvik
