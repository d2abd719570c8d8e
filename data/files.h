// SPDX-License-Identifier: GPL-3.0-or-later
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
// Pictures: the largest a shipped set has is under 300 KiB; 32 MiB still holds an
// uncompressed 24-bit picture of 3000 x 3000 pixels (ui/render.cpp also limits the size
// of a picture once decoded).
inline constexpr std::size_t PictureFileMaxBytes = std::size_t{32} << 20;

// Reads the whole of the regular file at path into bytes. Returns 0, or an errno value:
// that of the call that failed (ENOENT for a missing file), EISDIR for a folder, EINVAL
// for anything else that is not a regular file (a FIFO, a device, a socket), EFBIG for a
// file longer than maxBytes. It never waits for a writer on a FIFO and never reads more
// than maxBytes + 1 bytes, whatever the path leads to.
int readFile(const std::string& path, std::size_t maxBytes, std::string& bytes);

// Follows symbolic links from path to the name they finally lead to, which need not
// exist yet. Returns 0 or an errno value (ELOOP for a ring of links).
int followLinks(const std::string& path, std::string& target);

// Replaces the file at path by bytes, so that a crash or a full disk never leaves half a
// file: the bytes go to a temporary file of this save's own in the target's folder, which
// is then renamed over it. Two copies of the program saving the same file at once each
// write their own temporary file, so the file ends up as one of the two, whole.
//  - A symbolic link is followed to its final target, which is replaced; the link stays.
//  - Only a regular file is replaced, and only when the user may write to it; a missing
//    file is created. A replaced file keeps its permissions and, where the user may give
//    it away, its owner.
// Returns 0, or an errno value: that of the call that failed, EISDIR for a folder,
// EINVAL for anything else that is not a regular file, EACCES for a read-only file. On
// failure the old file is left as it was and no temporary file remains. A save that is
// killed leaves at most its own temporary file, which the next save in that folder or
// removeStaleTemporaryFilesBeside removes.
int replaceFileAtomically(const std::string& path, const std::string& bytes);

// Removes the temporary files that saves cut short (by a crash or a kill) left in the
// folder where file is replaced, that of the file its links lead to. A temporary file that
// a save is writing right now is locked by it and stays.
void removeStaleTemporaryFilesBeside(const std::string& file);

// The program's folder joined with a file name by "/"; the name alone when no folder is
// given.
std::string AppFile(const std::string& programDir, const std::string& name);

// What went wrong with a file, in the player's words. The numbers are those of the
// placement menu's error box; PathFileAccess is what a cancelled dialog amounts to and is
// never shown there, every other number is.
namespace fileerror {
inline constexpr int BadFileName = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int DeviceIO = 57; // also a file too large to use
inline constexpr int DiskFull = 61;
inline constexpr int TooManyFiles = 67;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
} // namespace fileerror

struct FileError {
    int number = 0;
    std::string description; // what went wrong, in the player's words
};

// The error number and description for a failed call on path (errno value err): the
// reason, a line break and the path. A path that leads to a folder, a FIFO, a device or a
// socket has the number of a bad file name and says it is no regular file.
FileError fileErrorFromErrno(int err, const std::string& path);

} // namespace tv
