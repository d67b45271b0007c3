// A writer process is killed with SIGKILL at random moments while it saves; every reopening must find
// exactly the state after some whole write, never older than the last write the writer saw finish.
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "tests/prefs/PrefsTestUtil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace sw {
namespace {

using Entries = PreferenceStore::Entries;

// Write number w (1-based) sets key kKeys[(w-1) % 5] to round (w-1) / 5 + 1.
constexpr const char* kKeys[] = {"n", "a", "b", "c", "s"};
constexpr int kKeyCount = 5;

std::string bigString(int round) {
    // Varying length and characters that need escaping, so a torn write could not look whole.
    std::string piece = "value-" + std::to_string(round) + " \"q\"\n";
    std::string out;
    for (int k = 0; k < 20 + round % 50; ++k) out += piece;
    return out;
}

Entries stateAfter(int writes) {
    Entries e;
    for (int j = 0; j < kKeyCount; ++j) {
        if (writes < j + 1) continue;
        int round = (writes - j - 1) / kKeyCount + 1;
        if (j == 4)
            e.emplace(kKeys[j], bigString(round));
        else
            e.emplace(kKeys[j], round);
    }
    return e;
}

// Which whole-write state `e` is, if any.
std::optional<int> stateIndex(const Entries& e) {
    if (e.empty()) return 0;
    auto n = e.find("n");
    if (n == e.end() || !std::holds_alternative<int>(n->second)) return std::nullopt;
    const int round = std::get<int>(n->second);
    if (round < 1) return std::nullopt;
    for (int w = (round - 1) * kKeyCount + 1; w <= round * kKeyCount; ++w)
        if (stateAfter(w) == e) return w;
    return std::nullopt;
}

Entries readBack(const PreferenceStore& store) {
    Entries e;
    for (int j = 0; j < kKeyCount; ++j) {
        if (!store.hasKey(kKeys[j])) continue;
        if (j == 4)
            e.emplace(kKeys[j], store.getString(kKeys[j]));
        else
            e.emplace(kKeys[j], store.getInt(kKeys[j]));
    }
    return e;
}

bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// False on end of stream.
bool readInt(int fd, int& out) {
    char* p = reinterpret_cast<char*>(&out);
    size_t got = 0;
    while (got < sizeof out) {
        ssize_t n = ::read(fd, p + got, sizeof out - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Child: continue the write sequence from whatever the file holds, reporting on `fd` the state it
// opened and then each write that returned without error.
[[noreturn]] void runWriter(const std::string& path, int fd) {
    Log::setEcho(false);
    PreferenceStore store(path);
    std::optional<int> start = stateIndex(readBack(store));
    if (!start) ::_exit(3);
    if (!writeAll(fd, &*start, sizeof(int))) ::_exit(4);
    for (int w = *start + 1; w <= *start + 100000; ++w) {
        const int j = (w - 1) % kKeyCount;
        const int round = (w - 1) / kKeyCount + 1;
        if (j == 4)
            store.setString(kKeys[j], bigString(round));
        else
            store.setInt(kKeys[j], round);
        if (!store.lastError().empty()) ::_exit(5);
        if (!writeAll(fd, &w, sizeof w)) ::_exit(6);
    }
    ::_exit(0);
}

TEST(PreferenceStoreCrash, KilledWriterAlwaysLeavesAWholeRecentState) {
    test::TempDir dir;
    const std::string path = dir.file("prefs.txt");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<long> delayUs(0, 3000);

    constexpr int kKills = 220;
    int lastState = 0;
    int forcedWrites = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            runWriter(path, fds[1]);
        }
        ::close(fds[1]);

        // Most kills land after the open; some during it. Every tenth waits for a finished write so
        // the sequence is sure to move on however slow the disk is.
        std::optional<int> reported;
        int value = 0;
        const bool forceWrite = kill % 10 == 0;
        if (kill % 7 != 3 || forceWrite) {
            if (readInt(fds[0], value)) {
                EXPECT_EQ(value, lastState) << "the writer opened a different state than was last read";
                reported = value;
            }
        }
        if (forceWrite && readInt(fds[0], value)) {
            reported = value;
            ++forcedWrites;
        }
        timespec ts{0, delayUs(rng) * 1000};
        ::nanosleep(&ts, nullptr);
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        while (readInt(fds[0], value)) reported = value;
        ::close(fds[0]);
        ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                    (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "writer failed on its own, status " << status;

        const uint64_t seq = Log::lastSeq();
        PreferenceStore store(path);
        ASSERT_FALSE(Log::containsSince("corrupt", seq)) << "a killed write damaged the file";
        // The store's view and the file's full contents (no stray keys) must be the same whole state.
        Entries onDisk;
        std::string err;
        if (std::filesystem::exists(path)) {
            ASSERT_TRUE(PreferenceStore::parse(test::readFile(path), onDisk, err)) << err;
        }
        ASSERT_EQ(readBack(store), onDisk);
        const std::optional<int> state = stateIndex(onDisk);
        ASSERT_TRUE(state.has_value()) << "file holds a mix of writes";

        // The last write the writer saw return is on disk; at most one more that it did not report.
        const int floor = reported.value_or(lastState);
        ASSERT_GE(*state, floor) << "a finished write was lost";
        ASSERT_LE(*state, floor + 1);
        ASSERT_GE(*state, lastState) << "state went backwards";
        lastState = *state;
    }
    EXPECT_GE(lastState, forcedWrites);
    EXPECT_GT(forcedWrites, 0);
    // Reopening after each kill removed the dead writers' temporary files.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"prefs.txt"});
}

} // namespace
} // namespace sw
