// The store on a disk that fails it: full, read-only, unreadable, or reached through a link. A
// failed write keeps the last good file and is told once; an unreadable store is kept, not moved.
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/prefs/PreferenceStore.h"
#include "tests/prefs/PrefsTestUtil.h"

using namespace sw;
using test::readFile;
using test::TempDir;

namespace {

/// A small tmpfs at `dir` for the test's length (skips the test where mounting is not allowed).
class SmallDisk {
public:
    // The default size gives 64 KiB of room, so one preferences file fits and a filler soon uses
    // up the rest.
    explicit SmallDisk(const std::string& dir, const char* size = "size=64k") : dir_(dir) {
        std::filesystem::create_directories(dir);
        // A refused mount leaves the reason in errno, which the first test prints when it skips.
        mounted_ = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, size) == 0;
    }
    ~SmallDisk() {
        // MNT_DETACH unhooks the mount at once even if a file on it is still open, where a plain
        // unmount would fail as busy.
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // MS_REMOUNT changes the flags of the mount already there, so the files on it stay; a second
    // plain mount would hide them.
    bool makeReadOnly() { return ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0; }
    /// Fills the disk; returns the filler's path.
    std::string fill() {
        std::string filler = dir_ + "/filler";
        std::ofstream out(filler, std::ios::binary);
        std::string block(4096, 'x');
        // The limit of 1000 blocks is about 4 MB, far past 64 KiB, so the loop ends by failing.
        // Flushing each block makes the full disk show up at once, and the next write on the
        // failed stream then stops the loop.
        for (int i = 0; i < 1000 && out.write(block.data(), block.size()); ++i) out.flush();
        return filler;
    }

private:
    std::string dir_;
    bool mounted_ = false;
};

// Collects the problem notices given while it lives. The handler is set for the whole process and
// captures `this`, so the destructor must clear it before `problems` goes away, and two of these
// must not overlap.
struct Told {
    std::vector<std::string> problems;
    Told() {
        PreferenceStore::setProblemHandler([this](const std::string& p) { problems.push_back(p); });
    }
    ~Told() { PreferenceStore::setProblemHandler(nullptr); }
};

TEST(PreferenceStoreDisk, AFullDiskKeepsTheLastGoodFileAndIsToldOnceUntilAWriteSucceeds) {
    TempDir dir;
    // Declared after `dir`, so it is unmounted before the scratch folder is destroyed.
    SmallDisk disk(dir.file("disk"));
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    const std::string path = dir.file("disk/prefs.txt");
    Told told;
    PreferenceStore store(path);
    store.setInt("levelno", 4);
    ASSERT_EQ(store.lastError(), "");
    const std::string good = readFile(path);
    const std::string filler = disk.fill();

    store.setInt("levelno", 5); // a won level on a full disk
    store.setInt("cash", 2500);
    EXPECT_NE(store.lastError().find(std::strerror(ENOSPC)), std::string::npos) << store.lastError();
    EXPECT_EQ(readFile(path), good) << "the last good file is kept";
    // A second store reads the disk and sees 4, while `store` already holds 5 in memory.
    EXPECT_EQ(PreferenceStore(path).getInt("levelno"), 4);
    ASSERT_EQ(told.problems.size(), 1u) << "one failure streak, one notice";

    std::filesystem::remove(filler);
    // Setting an unrelated key saves the whole set, so level 5 and cash 2500, which failed to save
    // earlier, reach the disk with it.
    store.setInt("rateuscount", 1);
    EXPECT_EQ(store.lastError(), "");
    PreferenceStore reopened(path);
    EXPECT_EQ(reopened.getInt("levelno"), 5);
    EXPECT_EQ(reopened.getInt("cash"), 2500);
    disk.fill();
    store.setInt("levelno", 6);
    EXPECT_EQ(told.problems.size(), 2u) << "a new failure after a success is told again";
}

TEST(PreferenceStoreDisk, AReadOnlyFolderFailsTheWriteAndKeepsTheFile) {
    TempDir dir;
    SmallDisk disk(dir.file("disk"));
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
    const std::string path = dir.file("disk/prefs.txt");
    PreferenceStore(path).setInt("unlocklevelno", 3);
    const std::string good = readFile(path);
    ASSERT_TRUE(disk.makeReadOnly());
    Told told;
    PreferenceStore store(path);
    EXPECT_EQ(store.getInt("unlocklevelno"), 3);
    store.setInt("unlocklevelno", 4);
    EXPECT_NE(store.lastError().find(std::strerror(EROFS)), std::string::npos) << store.lastError();
    EXPECT_EQ(readFile(path), good);
    EXPECT_EQ(told.problems.size(), 1u);
}

// The folder is opened to everyone, so the child could rename or add files there. That the file
// stays put is thus the store's choice and not the folder's permissions at work.
TEST(PreferenceStoreDisk, AStoreThatCannotBeReadIsKeptAndNothingIsSaved) {
    TempDir dir;
    const std::string path = dir.file("prefs.txt");
    PreferenceStore(path).setInt("levelno", 7);
    const std::string good = readFile(path);
    ::chmod(dir.path().c_str(), 0777);
    ::chmod(path.c_str(), 0000);
    // Run as a plain user in a child: the permission has to bite even when the tests run as root.
    pid_t pid = ::fork();
    if (pid == 0) {
        // The group is dropped first, because after giving up the root user the process may no
        // longer change its group. Exit code 10 marks a failed drop.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        Told told;
        PreferenceStore store(path);
        // Each failed check sets its own bit, so the one exit code tells the parent which of them
        // went wrong.
        int bad = 0;
        bad |= store.saving() ? 1 : 0;
        bad |= store.getInt("levelno") == 0 ? 0 : 2;
        bad |= told.problems.size() == 1 ? 0 : 4;
        store.setInt("levelno", 1);
        bad |= store.lastError().find("cannot be read") != std::string::npos ? 0 : 8;
        ::_exit(bad);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::chmod(path.c_str(), 0644);
    // The exit code means something only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bits: 1 still saving, 2 values read, 4 not told, 8 error text";
    EXPECT_EQ(readFile(path), good) << "the unreadable store is neither moved nor written over";
    EXPECT_EQ(dir.names(), std::vector<std::string>{"prefs.txt"});
}

TEST(PreferenceStoreDisk, ASymbolicLinkIsWrittenThroughToItsTarget) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("real"));
    const std::string target = dir.file("real/progress.txt");
    PreferenceStore(target).setInt("cash", 2500);
    const std::string link = dir.file("prefs.txt");
    // The link text is relative, so it is resolved from the folder that holds the link, not from
    // the working directory.
    std::filesystem::create_symlink("real/progress.txt", link);
    PreferenceStore store(link);
    EXPECT_EQ(store.getInt("cash"), 2500);
    store.setInt("cash", 5000);
    EXPECT_EQ(store.lastError(), "");
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays a link";
    EXPECT_EQ(PreferenceStore(target).getInt("cash"), 5000);
    // The list is exact, so a temporary or set-aside file left beside the link would fail it.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"prefs.txt", "real"}));
}

} // namespace
