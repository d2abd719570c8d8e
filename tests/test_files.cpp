// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing files: through links, never over what must stay, keeping mode and owner,
// through a temporary file of each save's own, and clearing what killed saves left.
#include "data/files.h"
#include "data/ini.h"
#include "game/texts.h"
#include "support/foldertest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tv;

namespace {

using Replace = tv::testing::FolderTest;

TEST_F(Replace, WritesThroughLinksToTheirFinalTargetAndKeepsTheLinks) {
    fs::create_directory(dir / "real");
    struct Case {
        const char* name;
        std::string link;   // what the program is given
        std::string target; // the file that must end up written
    };
    put(path("real/a.ini"), "old");
    fs::create_symlink(path("real/a.ini"), path("absolute.ini"));
    fs::create_symlink("real/a.ini", path("relative.ini"));
    fs::create_symlink("absolute.ini", path("chain.ini"));
    fs::create_symlink("real/new.ini", path("dangling.ini")); // the target is created
    const Case cases[] = {
        {"absolute link", path("absolute.ini"), path("real/a.ini")},
        {"relative link", path("relative.ini"), path("real/a.ini")},
        {"link to a link", path("chain.ini"), path("real/a.ini")},
        {"link to a file yet to be made", path("dangling.ini"), path("real/new.ini")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(replaceFileAtomically(c.link, c.name), 0);
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(get(c.target), c.name);
        // Through the INI writer too, as the settings are saved.
        ASSERT_TRUE(WriteIni(c.link, "S", {{"k", "v"}}).ok());
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(get(c.target), std::string(c.name) + "\r\n[S]\r\nk=v\r\n");
    }
    EXPECT_EQ(listing(dir / "real"), (std::vector<std::string>{"a.ini", "new.ini"})); // no temporary left
}

TEST_F(Replace, LeavesAloneWhatIsReadOnlyOrNoRegularFile) {
    put(path("read-only.ini"), "keep");
    ASSERT_EQ(::chmod(path("read-only.ini").c_str(), 0444), 0);
    ASSERT_EQ(::mkfifo(path("fifo.ini").c_str(), 0600), 0);
    fs::create_directory(path("folder.ini"));
    fs::create_symlink("fifo.ini", path("link-to-fifo.ini"));
    struct Case {
        std::string target;
        int error;
        fs::file_type typeAfter;
    };
    std::vector<Case> cases = {
        {path("read-only.ini"), EACCES, fs::file_type::regular},
        {path("fifo.ini"), EINVAL, fs::file_type::fifo},
        {path("folder.ini"), EISDIR, fs::file_type::directory},
        {path("link-to-fifo.ini"), EINVAL, fs::file_type::fifo},
    };
    // A device node of our own stands for /dev/null where one may be made (as root).
    if (::mknod(path("null.ini").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        cases.push_back({path("null.ini"), EINVAL, fs::file_type::character});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(replaceFileAtomically(c.target, "new"), c.error);
        EXPECT_EQ(WriteIni(c.target, "S", {{"k", "v"}}).error, c.error);
        EXPECT_EQ(fs::status(c.target).type(), c.typeAfter);
    }
    EXPECT_EQ(get(path("read-only.ini")), "keep");
    EXPECT_EQ(fs::status(path("read-only.ini")).permissions(), fs::perms(0444));
    EXPECT_EQ(listing().size(), cases.size()); // no temporary left behind
}

TEST_F(Replace, KeepsTheModeAndWherePossibleTheOwnerOfTheFileItReplaces) {
    for (mode_t mode : {0600, 0640, 0604, 0755, 0660}) {
        SCOPED_TRACE(mode);
        const std::string file = path("p.ini");
        put(file, "old");
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        ASSERT_EQ(replaceFileAtomically(file, "new"), 0);
        EXPECT_EQ(get(file), "new");
        EXPECT_EQ(fs::status(file).permissions(), fs::perms(mode));
    }
    if (::geteuid() != 0) return; // only root can give a file away to check the owner
    const std::string file = path("theirs.ini");
    put(file, "old");
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    ASSERT_EQ(replaceFileAtomically(file, "new"), 0);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
}

TEST_F(Replace, ASaveKilledMidWriteLeavesTheFileWholeAndOnlyItsOwnTemporary) {
    const std::string file = path("s.ini");
    put(file, "old");
    // A save killed in the middle of writing: the file size limit stops the child with
    // SIGXFSZ after its first bytes.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        rlimit small{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &small);
        replaceFileAtomically(file, std::string(4096, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(get(file), "old");
    ASSERT_EQ(listing().size(), 2u); // the file and the killed save's temporary

    // The next start clears it away, and the next save works as ever.
    removeStaleTemporaryFilesBeside(file);
    EXPECT_EQ(listing(), std::vector<std::string>{"s.ini"});
    ASSERT_EQ(replaceFileAtomically(file, "new"), 0);
    EXPECT_EQ(get(file), "new");
    EXPECT_EQ(listing(), std::vector<std::string>{"s.ini"});
}

TEST_F(Replace, TheCleanupRemovesStaleTemporariesButNotOneASaveIsWriting) {
    const std::string file = path("s.ini");
    put(file, "settings");
    const std::string stale = ".taravelle-0123456789abcdef.tmp";
    const std::string busy = ".taravelle-fedcba9876543210.tmp";
    put(path(stale), "half a save");
    put(path(busy), "half of another");
    put(path(".taravelle-notours.tmp"), "someone else's");
    fs::create_directory(path(".taravelle-00000000000000aa.tmp"));
    // A save that is writing holds a lock on its temporary file.
    int held = ::open(path(busy).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    removeStaleTemporaryFilesBeside(file);
    EXPECT_EQ(listing(),
              (std::vector<std::string>{".taravelle-00000000000000aa.tmp", busy, ".taravelle-notours.tmp", "s.ini"}));
    EXPECT_EQ(get(path(busy)), "half of another");
    EXPECT_EQ(get(file), "settings");

    // Once that save is over, what it left is stale too.
    ::close(held);
    removeStaleTemporaryFilesBeside(file);
    EXPECT_EQ(listing(),
              (std::vector<std::string>{".taravelle-00000000000000aa.tmp", ".taravelle-notours.tmp", "s.ini"}));
}

TEST_F(Replace, TheCleanupLooksInTheFolderOfTheFileTheLinksLeadTo) {
    fs::create_directory(dir / "real");
    put(path("real/s.ini"), "settings");
    put(path("real/.taravelle-0123456789abcdef.tmp"), "half");
    fs::create_symlink("real/s.ini", path("link.ini"));
    removeStaleTemporaryFilesBeside(path("link.ini"));
    EXPECT_EQ(listing(dir / "real"), std::vector<std::string>{"s.ini"});
    EXPECT_TRUE(fs::is_symlink(path("link.ini")));
}

// Two copies of the program saving one large file at the same moment, many times over,
// the second of them either finishing or killed halfway, while a third starts up and
// clears the folder and a fourth reads the file. Every save that finishes succeeds, and
// whoever reads the file, during the saves or after them, finds one version whole.
TEST_F(Replace, TwoCopiesSavingOneFileAtOnceLeaveOneWholeVersion) {
    const std::string file = path("big.ini");
    const std::string old = "[Taravelle]\r\n";
    const std::string versions[2] = {std::string(std::size_t{3} << 20, 'a'),
                                     std::string((std::size_t{3} << 20) + 4096, 'b')};
    auto whole = [&](const std::string& bytes) { return bytes == old || bytes == versions[0] || bytes == versions[1]; };
    // Each copy waits until the pipe is closed, so that both start together, and exits
    // with what the save returned; the file size limit kills one at its first MiB.
    auto saveInAnotherCopy = [&](int go[2], const std::string& bytes, rlim_t sizeLimit) {
        pid_t child = ::fork();
        if (child != 0) return child;
        ::close(go[1]);
        char c;
        while (::read(go[0], &c, 1) < 0 && errno == EINTR) {
        }
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        rlimit size{sizeLimit, sizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::_exit(replaceFileAtomically(file, bytes));
    };
    struct Case {
        const char* name;
        rlim_t secondLimit;
    };
    for (const Case& c : {Case{"both finish", RLIM_INFINITY}, Case{"the second is killed", rlim_t{1} << 20}}) {
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE(::testing::Message() << c.name << ", round " << round);
            put(file, old);
            int go[2];
            ASSERT_EQ(::pipe(go), 0);
            const pid_t first = saveInAnotherCopy(go, versions[0], RLIM_INFINITY);
            const pid_t second = saveInAnotherCopy(go, versions[1], c.secondLimit);
            ASSERT_GT(first, 0);
            ASSERT_GT(second, 0);
            ::close(go[0]);

            std::atomic<bool> saving{true};
            std::vector<std::size_t> brokenReads; // the lengths of what the reader found
            std::thread cleaner([&] {
                while (saving) removeStaleTemporaryFilesBeside(file);
            });
            std::thread reader([&] {
                while (saving) {
                    const std::string bytes = get(file);
                    if (!whole(bytes)) brokenReads.push_back(bytes.size());
                }
            });
            ::close(go[1]); // off they go
            int firstStatus = 0, secondStatus = 0;
            EXPECT_EQ(::waitpid(first, &firstStatus, 0), first);
            EXPECT_EQ(::waitpid(second, &secondStatus, 0), second);
            saving = false;
            cleaner.join();
            reader.join();

            EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0) << firstStatus;
            const std::string after = get(file);
            if (c.secondLimit == RLIM_INFINITY) {
                EXPECT_TRUE(WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 0) << secondStatus;
                EXPECT_TRUE(after == versions[0] || after == versions[1]) << after.size() << " bytes";
            } else {
                EXPECT_TRUE(WIFSIGNALED(secondStatus) && WTERMSIG(secondStatus) == SIGXFSZ) << secondStatus;
                EXPECT_TRUE(after == versions[0]) << after.size() << " bytes";
            }
            EXPECT_EQ(brokenReads, std::vector<std::size_t>{});
            removeStaleTemporaryFilesBeside(file);
            EXPECT_EQ(listing(), std::vector<std::string>{"big.ini"});
        }
    }
}

TEST_F(Replace, ANameOfTheLongestLegalLengthIsWritten) {
    const std::string name(NAME_MAX, 'n');
    ASSERT_EQ(replaceFileAtomically(path(name), "new"), 0);
    EXPECT_EQ(get(path(name)), "new");
    ASSERT_TRUE(WriteIni(path(name), "S", {{"k", "v"}}).ok());
    EXPECT_EQ(listing(), std::vector<std::string>{name});
}

// What the player is told for a name that leads to something other than a regular file:
// the number of a bad file name, with that as the reason. Another EINVAL keeps the plain
// bad-name reason.
using FileErrors = Replace;

TEST_F(FileErrors, WhatIsNoRegularFileIsSaidToBeNone) {
    ASSERT_EQ(::mkfifo(path("fifo.ini").c_str(), 0600), 0);
    fs::create_directory(path("folder.ini"));
    fs::create_symlink("fifo.ini", path("link-to-fifo.ini"));
    put(path("plain.ini"), "[S]\r\n");
    auto reading = [](const std::string& p) {
        std::string bytes;
        return readFile(p, 1024, bytes);
    };
    auto writing = [](const std::string& p) { return replaceFileAtomically(p, "new"); };
    auto invalid = [](const std::string&) { return EINVAL; }; // as from some other call
    struct Case {
        const char* name;
        std::string path;
        std::function<int(const std::string&)> call;
        const char* reason;
    };
    const Case cases[] = {
        {"reading a FIFO", path("fifo.ini"), reading, text::NotRegularFile},
        {"reading a folder", path("folder.ini"), reading, text::NotRegularFile},
        {"reading a device", "/dev/null", reading, text::NotRegularFile},
        {"reading through a link to a FIFO", path("link-to-fifo.ini"), reading, text::NotRegularFile},
        {"writing a FIFO", path("fifo.ini"), writing, text::NotRegularFile},
        {"writing a folder", path("folder.ini"), writing, text::NotRegularFile},
        {"another EINVAL on a regular file", path("plain.ini"), invalid, text::BadFileName},
        {"another EINVAL on a missing file", path("missing.ini"), invalid, text::BadFileName},
        {"a name too long", path(std::string(NAME_MAX + 1, 'n')), reading, text::BadFileName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileError error = fileErrorFromErrno(c.call(c.path), c.path);
        EXPECT_EQ(error.number, fileerror::BadFileName);
        EXPECT_EQ(error.description, std::string(c.reason) + text::CRLF + c.path);
    }
}

} // namespace
