#include "files.h"

#include "game/texts.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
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

std::string temporaryPathFor(const std::string& target) {
    // FNV-1a over the file's name: the same target always gets the same temporary, so a
    // save that was cut short leaves at most one behind and the next save replaces it.
    std::size_t slash = target.rfind('/');
    std::string_view name =
        slash == std::string::npos ? std::string_view(target) : std::string_view(target).substr(slash + 1);
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    std::string folder = folderOf(target);
    return (folder == "/" ? "" : folder) + "/.taravelle-" + hex + ".tmp";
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

    const std::string temp = temporaryPathFor(target);
    ::unlink(temp.c_str()); // what a save cut short left behind; a link there is removed, never followed
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, exists ? 0600 : 0666);
    if (fd < 0) return errno;
    int err = exists ? takeOverOwnerAndMode(fd, old) : 0;
    if (err == 0 && !writeAll(fd, bytes)) err = errno;
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return err;
    }
    // Make the rename itself durable; the new file is in place either way.
    int dir = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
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
    case EISDIR:
    case ELOOP:
    case EINVAL: return made(fileerror::BadFileName, text::BadFileName);
    case EFBIG: return made(fileerror::DeviceIO, text::FileTooLarge);
    case EMFILE:
    case ENFILE: return made(fileerror::TooManyFiles, text::TooManyFiles);
    default: return made(fileerror::DeviceIO, text::FileIOError);
    }
}

} // namespace tv
