// Files as the program reads and writes them: whole small files read in one go, files
// replaced through a temporary file and a rename, and program-folder paths. Plain C++ on
// the POSIX calls, no Qt.
#pragma once

#include <cstddef>
#include <string>

namespace tv {

// Reads the whole file at path into bytes. Returns 0, or the errno value of the call
// that failed (ENOENT for a missing file).
int readFileBytes(const std::string& path, std::string& bytes);

// Reads the file at path when it is no longer than `limit` bytes, else its first
// limit + 1 bytes (enough to tell that the length is wrong without reading a large
// file). Returns 0 or an errno value: EISDIR for a folder, EINVAL for anything else that
// is not a regular file.
int readUpTo(const std::string& path, std::size_t limit, std::string& bytes);

// Writing replaces the file by a rename, which would turn a symbolic link into a plain
// file; the link's target is written instead, as writing in place would have done.
std::string writeTarget(const std::string& path);

// Writes bytes to path through a temporary file in the same folder and a rename. Returns
// 0, or the errno value of the call that failed; the old file is then left as it was.
int replaceFileAtomically(const std::string& path, const std::string& bytes);

// The program's folder joined with a file name by "/".
std::string AppFile(const std::string& programDir, const std::string& name);

} // namespace tv
