// SPDX-License-Identifier: GPL-3.0-or-later
#include "files.h"

#include "game/texts.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {

namespace fs = std::filesystem;

namespace {

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A file the user may not write to is left alone, though the rename would replace it
// anyway. A file without any write permission counts as read-only even for root, who
// could write it: someone took that permission away on purpose.
int refusesWriting(const std::string& path, const struct stat& st) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    if ((st.st_mode & 0222) == 0) return EACCES;
    return 0;
}

// The new file takes the owner and the permissions of the one it replaces. Another
// owner can only be given by root; short of that the group is kept where the user is
// one of its members, and otherwise the file becomes the user's, with the same bits.
int takeOverOwnerAndMode(int fd, const struct stat& old) {
    const bool sameOwner = old.st_uid == ::geteuid() && old.st_gid == ::getegid();
    if (!sameOwner && ::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Neither could be kept: the new file is the user's own.
    }
    // Set after the owner, as a change of owner clears the set-user and set-group bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

// ---------------------------------------------------------------------------------------
// Temporary files. Every save writes a file of its own, hidden in the target's folder and
// named ".taravelle-" with 16 random hexadecimal digits and ".tmp", the same length
// whatever the length of the target's name. The save holds a lock on it from its creation
// to the rename, so a cleanup can tell a save that is under way from one that was killed:
// it removes only the files of that name it can lock without waiting.

constexpr std::string_view TemporaryPrefix = ".taravelle-";
constexpr std::string_view TemporarySuffix = ".tmp";
constexpr std::size_t TemporaryDigits = 16;

bool isTemporaryName(std::string_view name) {
    if (name.size() != TemporaryPrefix.size() + TemporaryDigits + TemporarySuffix.size() ||
        !name.starts_with(TemporaryPrefix) || !name.ends_with(TemporarySuffix))
        return false;
    std::string_view digits = name.substr(TemporaryPrefix.size(), TemporaryDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string randomTemporaryName() {
    std::uint64_t key = 0;
    if (::getrandom(&key, sizeof key, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof key)) {
        // No random bytes to be had: the time, the process and a count still differ from
        // one save to the next, and a name that is taken anyway is simply drawn again.
        static std::atomic<std::uint64_t> count{0};
        key = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
              (static_cast<std::uint64_t>(::getpid()) << 40) ^ (++count * 0x9E3779B97F4A7C15u);
    }
    char digits[TemporaryDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(key));
    return std::string(TemporaryPrefix) + digits + std::string(TemporarySuffix);
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Creates a new temporary file in folder, locked, and names it in temp. Returns the open
// file, or -1 with errno set.
int createTemporary(const std::string& folder, mode_t mode, std::string& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = (folder == "/" ? "" : folder) + "/" + randomTemporaryName();
        // O_EXCL: a name that is taken, even by a link, is never opened.
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        // A cleanup may come between the creation and the lock, find the file unlocked
        // and remove it. The wait is for such a cleanup only, and the name is checked
        // afterwards: if it went, the save starts over under another. Where the file
        // system has no locks the file is written all the same, and no cleanup can lock
        // it either.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::lstat(temp.c_str(), &named) == 0 && sameFile(held, named)) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Removes from folder the temporary files of saves that are no longer under way.
void removeStaleTemporaries(const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;
    const int dir = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryName(entry->d_name)) continue;
        // Opened only to be locked; what is no regular file is left alone, and so is a
        // file that cannot be opened at all.
        const int flags = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
        int fd = ::openat(dir, entry->d_name, O_RDONLY | flags);
        if (fd < 0 && errno == EACCES) fd = ::openat(dir, entry->d_name, O_WRONLY | flags);
        if (fd < 0) continue;
        // Locked, the file is no save's any more; it is removed only while the name still
        // leads to it, for a save may have renamed it in the meantime.
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dir, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, named))
            ::unlinkat(dir, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(listing);
}

} // namespace

int readFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    // Opening a FIFO without a writer would wait for one, so nothing is opened blocking;
    // a regular file reads the same either way.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    int err = 0;
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        err = EINVAL;
    else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        err = EFBIG;
    // The file may still grow while it is read: one byte past the cap is enough to tell.
    if (err == 0) bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    while (err == 0) {
        if (got == bytes.size()) {
            if (got > maxBytes) break;
            bytes.resize(std::min(maxBytes + 1, got + std::max<std::size_t>(got, 8192)));
        }
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (err == 0 && got > maxBytes) err = EFBIG;
    bytes.resize(err == 0 ? got : 0);
    return err;
}

int followLinks(const std::string& path, std::string& target) {
    target = path;
    // As many hops as the kernel itself follows before it gives up with ELOOP.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        char link[PATH_MAX];
        ssize_t n = ::readlink(target.c_str(), link, sizeof link);
        if (n < 0) return errno;
        if (n == 0) return ENOENT; // no name to follow
        if (static_cast<std::size_t>(n) == sizeof link) return ENAMETOOLONG;
        std::string next(link, static_cast<std::size_t>(n));
        target = next.front() == '/' ? next : folderOf(target) + "/" + next;
    }
    return ELOOP;
}

int replaceFileAtomically(const std::string& path, const std::string& bytes) {
    std::string target;
    if (int err = followLinks(path, target)) return err;
    struct stat old {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return errno;
    if (exists) {
        // Only a regular file is ever replaced: a rename over a device, a FIFO or a socket
        // would put a plain file in its place.
        if (S_ISDIR(old.st_mode)) return EISDIR;
        if (!S_ISREG(old.st_mode)) return EINVAL;
        if (int err = refusesWriting(target, old)) return err;
    }

    const std::string folder = folderOf(target);
    removeStaleTemporaries(folder);
    std::string temp;
    int fd = createTemporary(folder, exists ? 0600 : 0666, temp);
    if (fd < 0) return errno;
    int err = exists ? takeOverOwnerAndMode(fd, old) : 0;
    if (err == 0 && !writeAll(fd, bytes)) err = errno;
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    // Renamed while still open: closing the file gives up its lock, and until the rename
    // no cleanup may take it away.
    if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) ::unlink(temp.c_str());
    ::close(fd);
    if (err != 0) return err;
    // Make the rename itself durable; the new file is in place either way.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

void removeStaleTemporaryFilesBeside(const std::string& file) {
    std::string target;
    if (followLinks(file, target) == 0) removeStaleTemporaries(folderOf(target));
}

std::string AppFile(const std::string& programDir, const std::string& name) {
    if (programDir.empty()) return name; // no folder given: the name as it stands
    if (programDir.back() == '/') return programDir + name;
    return programDir + "/" + name;
}

FileError fileErrorFromErrno(int err, const std::string& path) {
    auto made = [&](int number, const char* description) {
        return FileError{number, std::string(description) + text::CRLF + path};
    };
    switch (err) {
    case ENOENT: {
        // The dialogs only offer existing folders, but a folder can vanish in between.
        std::error_code ec;
        fs::path folder = fs::path(path).parent_path();
        bool folderThere = folder.empty() || fs::is_directory(folder, ec);
        return folderThere ? made(fileerror::FileNotFound, text::FileNotFound)
                           : made(fileerror::PathNotFound, text::FolderNotFound);
    }
    case ENOTDIR: return made(fileerror::PathNotFound, text::FolderNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return made(fileerror::PermissionDenied, text::FileAccessDenied);
    case ENOSPC:
    case EDQUOT: return made(fileerror::DiskFull, text::DiskFull);
    case ENAMETOOLONG:
    case ELOOP: return made(fileerror::BadFileName, text::BadFileName);
    case EISDIR:
    case EINVAL: {
        // These are what reading and replacing return for a folder, a FIFO, a device or a
        // socket; the path itself tells whether that was the reason, for EINVAL also comes
        // from calls that have nothing to do with the kind of file.
        struct stat st {};
        const bool noRegularFile = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
        return made(fileerror::BadFileName, noRegularFile ? text::NotRegularFile : text::BadFileName);
    }
    case EFBIG: return made(fileerror::DeviceIO, text::FileTooLarge);
    case EMFILE:
    case ENFILE: return made(fileerror::TooManyFiles, text::TooManyFiles);
    default: return made(fileerror::DeviceIO, text::FileIOError);
    }
}

} // namespace tv
