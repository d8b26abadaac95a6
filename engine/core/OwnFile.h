#pragma once

#include <filesystem>
#include <string>

namespace gb {

/// Opens one of the game's own files in the data directory (the lock, the log, a settings temporary) for
/// writing, creating it when missing, without ever writing through it into some other file: a symbolic
/// link in its place is refused, and so is anything but a plain file with no other name (a hard link would
/// let a truncation reach the file it shares). Returns the descriptor (close-on-exec), or -1 with a reason
/// for the player in `whyNot`. `truncate` empties the file once it is known to be the game's own.
int openOwnFile(const std::filesystem::path& file, bool truncate, std::string& whyNot);

}  // namespace gb
