#pragma once
// Files of another kind: the readers of the recipient master file and of the settings file take
// any bytes, so a text in another encoding or a binary file would load as garbage without a word
// and a later save would change its structure. Before such a load the user is asked.
#include <optional>
#include <string>
#include <string_view>

namespace orvik {

class Dialogs;

// Why the bytes may not be a text file of this program (UTF-8 byte-order mark at the start, a NUL
// byte, bytes that are not CP932), or nullopt when they are CP932 text.
std::optional<std::string> ForeignTextProblem(std::string_view bytes);

// When the file's bytes look like another kind of file, asks whether to load it all the same
// (warning box, はい/いいえ, いいえ the default). True: load it.
bool ConfirmTextFile(Dialogs& dialogs, const std::string& fileName, std::string_view bytes);

}  // namespace orvik
