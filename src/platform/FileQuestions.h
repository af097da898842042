#pragma once
// The questions a save or an open asks about the file on disk: a file someone else changed since
// this program read it, and the copy an unfinished save left behind. Texts are UTF-8.
#include <string>

#include "platform/FileIO.h"

namespace orvik {

class Dialogs;

// The message that the file at path changed on disk (naming the file and the time of the change),
// without the question that follows it.
std::string ChangedOnDiskText(const std::string& path, const FileStamp& now);

// Asks whether to overwrite a file that someone else changed since it was read (warning box,
// はい/いいえ, いいえ the default); true for はい. いいえ lets the caller offer another name.
bool AskOverwriteChanged(Dialogs& dialogs, const std::string& path, const FileStamp& now);

// When an unfinished save of the file left a copy of its old contents, says so and offers the
// copy back (はい, the default: the file gets the copy's contents and the copy goes; いいえ: the
// file stays as it is and the copy stays where it is, named in the box). Nothing is asked when
// there is no copy. A failed restore propagates (the file and the copy stay as they were).
void OfferLeftoverCopy(Dialogs& dialogs, const std::string& path);

}  // namespace orvik
