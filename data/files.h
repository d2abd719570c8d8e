// Files as the program reads and writes them: whole small files read in one go, files
// replaced through a temporary file and a rename, and program-folder paths. Plain C++ on
// the POSIX calls, no Qt.
#pragma once

#include <cstddef>
#include <string>

namespace tv {

// The most the program reads of one file, by kind. Settings and definition files are a
// few kilobytes; a placement file has one exact length (see placementfile.h).
inline constexpr std::size_t IniFileMaxBytes = std::size_t{4} << 20;

// Reads the whole of the regular file at path into bytes. Returns 0, or an errno value:
// that of the call that failed (ENOENT for a missing file), EISDIR for a folder, EINVAL
// for anything else that is not a regular file (a FIFO, a device, a socket), EFBIG for a
// file longer than maxBytes. It never waits for a writer on a FIFO and never reads more
// than maxBytes + 1 bytes, whatever the path leads to.
int readFile(const std::string& path, std::size_t maxBytes, std::string& bytes);

// Writing replaces the file by a rename, which would turn a symbolic link into a plain
// file; the link's target is written instead, as writing in place would have done.
std::string writeTarget(const std::string& path);

// Writes bytes to path through a temporary file in the same folder and a rename. Returns
// 0, or the errno value of the call that failed; the old file is then left as it was.
int replaceFileAtomically(const std::string& path, const std::string& bytes);

// The program's folder joined with a file name by "/".
std::string AppFile(const std::string& programDir, const std::string& name);

} // namespace tv
