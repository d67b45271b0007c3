/*
 * Keeps integer and string settings in memory and mirrors them to a checksummed text file.
 * Construction reads that file: a missing one leaves the settings empty, a malformed one is
 * renamed aside, and one that cannot be opened or read turns saving off for the life of the store.
 * Setters and deletions change the entries under the store's mutex and then rewrite the whole file
 * through a temporary file, fsync and rename. Save failures are logged, kept as the last error and
 * passed once to a process-wide handler until a save succeeds again. One shared store can be
 * created lazily or replaced, guarded by its own mutex.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sw {
namespace {

// parse() compares the first line with this whole text, so changing it makes existing files
// unreadable to the parser and they get set aside.
constexpr std::string_view kHeader = "sitework-prefs 1";
// Far above any real settings file; stops a stray huge file from being slurped into memory.
constexpr off_t kMaxFileSize = 64 * 1024 * 1024;

// Table-driven, reflected CRC-32 with all-ones start value and final inversion, the variant zlib
// uses. The table is built once, on the first call; initialisation of a local static is
// thread-safe.
uint32_t crc32(std::string_view data) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Each round shifts out the low bit and folds in the polynomial when that bit was set;
            // eight rounds cover one byte.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string errnoText(int err) { return std::strerror(err); }

// Length of the well-formed UTF-8 sequence at s[i], or 0 when the bytes there are not one.
size_t utf8Length(std::string_view s, size_t i) {
    // The unsigned cast matters: with a signed char, bytes from 0x80 up would be negative and fail
    // the range tests below.
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t len;
    uint32_t cp;
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong forms, so
    // lead bytes begin at 0xC2.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits. E2 82 AC starts with cp = 2, becomes 0x82, then
        // 0x20AC.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// Writes s so that it stays on one line and readQuoted() gives back the same bytes. Well-formed
// UTF-8 passes through unchanged; a stray byte such as 0xFF becomes \xff.
void appendQuoted(std::string& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // A byte that starts no valid sequence falls through to the switch, is escaped alone, and
        // decoding resumes at the very next byte.
        if (c >= 0x80) {
            if (size_t len = utf8Length(s, i)) {
                out.append(s.substr(i, len));
                i += len;
                continue;
            }
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    out += '"';
}

// Returns -1 for a non-digit. Upper case is accepted too, although appendQuoted() writes lower
// case.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted token at line[pos]; leaves pos after the closing quote.
bool readQuoted(std::string_view line, size_t& pos, std::string& out, std::string& err) {
    out.clear();
    if (pos >= line.size() || line[pos] != '"') {
        err = "expected '\"'";
        return false;
    }
    ++pos;
    while (pos < line.size()) {
        char c = line[pos++];
        if (c == '"') return true;
        unsigned char u = static_cast<unsigned char>(c);
        // appendQuoted() escapes these bytes, so a raw one means the line did not come from it.
        // Bytes from 0x80 up are accepted without a UTF-8 check.
        if (u < 0x20 || u == 0x7F) {
            err = "raw control byte inside quotes";
            return false;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character leaves the loop and ends as unterminated text.
        if (pos >= line.size()) break;
        char e = line[pos++];
        switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            // Each digit is bounds-checked separately, so a line ending in the middle of the
            // escape is reported and not read past. With "41", hi is 4 and lo is 1, giving 4 * 16
            // + 1 = 65, the letter A.
            int hi = pos < line.size() ? hexDigit(line[pos]) : -1;
            int lo = pos + 1 < line.size() ? hexDigit(line[pos + 1]) : -1;
            if (hi < 0 || lo < 0) {
                err = "bad \\x escape (needs two hex digits)";
                return false;
            }
            out += static_cast<char>(hi * 16 + lo);
            pos += 2;
            break;
        }
        default:
            err = std::string("bad escape '\\") + (u >= 0x20 && u < 0x7F ? std::string(1, e) : "?") + "'";
            return false;
        }
    }
    err = "unterminated quoted text";
    return false;
}

// Strict decimal: optional '-', digits only, must fit in 32 bits.
template <class T> bool parseNumber(std::string_view s, T& out, int base = 10) {
    if (s.empty() || s[0] == '+') return false;
    // from_chars skips no spaces, takes no 0x prefix and reports values too large for T, so
    // 2147483648 fails for an int. The end-pointer test rejects trailing text such as "12a"; out
    // may have been written by then, so use it only when the result is true.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return ec == std::errc() && p == s.data() + s.size();
}

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".". The results "/" and "." are their
// own parents, which is what ends the recursion in makeDirs().
std::string parentDir(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// mkdir -p; returns 0 or an errno value.
int makeDirs(const std::string& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    // Only a missing folder is worth creating; other errors, such as a denied search permission,
    // go back to the caller.
    if (errno != ENOENT) return errno;
    std::string up = parentDir(dir);
    if (up != dir) {
        if (int e = makeDirs(up)) return e;
    }
    // 0700: the data folder is the player's own.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    // Also reached when mkdir reported EEXIST, as happens when another process creates the folder
    // after the stat above.
    return 0;
}

// Shared by save() and removeStaleTemps(), which must agree on the name or leftovers would not be
// recognised.
std::string tempPrefix(const std::string& base) { return base + ".tmp-"; }

// Fixed-width UTC time, so names built from it sort by age. gmtime_r fills a local tm, where
// gmtime would use a buffer shared between threads.
std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// rename() that refuses to replace an existing target; 0 or errno.
int renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two errors mean the flag is unsupported. Others, including EEXIST for a taken name,
    // are real results.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // Filesystem without the flag: a check then rename is the best left.
    struct stat st;
    // lstat, not stat, so that a dangling link also counts as a taken name.
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Guards globalSlot(). Where a store's own mutex is needed as well, this one is taken first; keep
// that order to avoid deadlock.
std::mutex& globalMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<PreferenceStore>& globalSlot() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

} // namespace

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
    load();
    removeStaleTemps();
}

// Takes no lock, since the constructor calls it before other threads can reach the store.
void PreferenceStore::load() {
    // O_NONBLOCK so a FIFO at the path cannot hang the game; regular files ignore it.
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A store that is there but cannot be read holds progress we cannot see: moving it aside or
    // writing over it would lose that, so the game runs without saving and says so.
    auto unreadable = [&](const std::string& why) {
        // From here on save() returns at once, so changes live only in memory and the file stays
        // as it was.
        saving_ = false;
        lastError_ = "preferences " + path_ + " cannot be read (" + why + "); progress is not saved in this run";
        Log::error("prefs: " + lastError_);
        reportProblem(lastError_);
    };
    if (fd < 0) {
        // ENOTDIR: a path component is a file, so there is no store file to move away either.
        if (errno == ENOENT || errno == ENOTDIR) return;
        unreadable(errnoText(errno));
        return;
    }
    std::string text;
    std::string readError;
    struct stat st;
    // Checks the opened descriptor, not the path, so the answer is about the very file that is
    // read below.
    if (::fstat(fd, &st) != 0) {
        readError = "cannot stat: " + errnoText(errno);
    } else if (!S_ISREG(st.st_mode)) {
        // A folder or device is not ours to move away; writes will report the problem.
        ::close(fd);
        Log::error("prefs: " + path_ + " is not a regular file; starting with empty preferences");
        return;
    } else if (st.st_size > kMaxFileSize) {
        readError = "file too large (" + std::to_string(st.st_size) + " bytes)";
    } else {
        char buf[16384];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                // Kept before close(), which may overwrite errno.
                int err = errno;
                ::close(fd);
                unreadable("read failed: " + errnoText(err));
                return;
            }
            if (n == 0) break;
            text.append(buf, static_cast<size_t>(n));
            // Checked again while reading because the file can grow after fstat.
            if (text.size() > static_cast<size_t>(kMaxFileSize)) {
                readError = "file too large";
                break;
            }
        }
    }
    ::close(fd);
    // Covers a failed fstat and an oversized file, which are moved aside with saving left on. A
    // failed read() has already returned through unreadable(), with the file left in place.
    if (!readError.empty()) {
        setAside(readError);
        return;
    }
    std::string parseError;
    if (!parse(text, entries_, parseError)) {
        entries_.clear();
        setAside(parseError);
    }
}

// Renames the bad file within its own folder, so its content is kept and the next save starts a
// fresh one. If the rename fails, the store still starts empty with saving on.
void PreferenceStore::setAside(const std::string& reason) {
    const std::string stem = path_ + ".corrupt-" + utcStamp();
    // The stamp has one-second resolution, so further files set aside in the same second get -1,
    // -2 and so on.
    for (int n = 0; n < 10000; ++n) {
        std::string target = n == 0 ? stem : stem + "-" + std::to_string(n);
        int err = renameNoReplace(path_, target);
        if (err == EEXIST) continue;
        if (err != 0) {
            Log::error("prefs: " + path_ + " is corrupt (" + reason + ") and could not be moved to " + target +
                       ": " + errnoText(err) + "; starting with empty preferences");
            return;
        }
        Log::warning("prefs: " + path_ + " is corrupt (" + reason + "); moved it to " + target +
                     " and started with empty preferences");
        return;
    }
    Log::error("prefs: " + path_ + " is corrupt (" + reason + ") and every " + stem +
               "-N name is taken; starting with empty preferences");
}

// A writer killed between creating its temp file and the rename leaves "<name>.tmp-<pid>-<n>" behind.
// Only files of processes that no longer exist are removed, so a live writer is never disturbed.
void PreferenceStore::removeStaleTemps() const {
    const std::string dir = parentDir(path_);
    const std::string prefix = tempPrefix(baseName(path_));
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        // substr clamps to the length, so names shorter than the prefix simply do not match.
        if (name.substr(0, prefix.size()) != prefix) continue;
        std::string_view rest = name.substr(prefix.size());
        size_t dash = rest.find('-');
        long pid = 0;
        // For "prefs.txt.tmp-4321-7", rest is "4321-7" and pid is 4321. Zero and negative values
        // must be skipped because kill() treats them as process groups.
        if (dash == std::string_view::npos || !parseNumber(rest.substr(0, dash), pid) || pid <= 0) continue;
        // Signal 0 sends nothing and only tests for the process. EPERM means it exists under
        // another user, so only ESRCH allows the removal.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::string full = dir + "/" + std::string(name);
        ::unlink(full.c_str());
    }
    ::closedir(d);
}

// Expects the header line, one line per entry such as i "volume" 80, and an end line with the
// entry count and checksum. A failure returns false with out empty and error set, so callers never
// see half a file.
bool PreferenceStore::parse(std::string_view text, Entries& out, std::string& error) {
    out.clear();
    error.clear();
    size_t lineNo = 0;
    size_t pos = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        out.clear();
        return false;
    };
    if (text.empty()) {
        error = "empty file";
        return false;
    }
    while (pos < text.size()) {
        ++lineNo;
        size_t eol = text.find('\n', pos);
        // The last line needs its newline too, so a file cut anywhere in its final line is
        // rejected.
        if (eol == std::string_view::npos) return fail("no line end (file truncated?)");
        std::string_view line = text.substr(pos, eol - pos);
        // Remembered so that the checksum can cover everything before the end line.
        size_t lineStart = pos;
        pos = eol + 1;

        if (lineNo == 1) {
            if (line != kHeader) {
                // 15 is the length of the name with its space; a match means the right kind of
                // file but another version.
                if (line.substr(0, 15) == "sitework-prefs ") return fail("unsupported version line");
                return fail("not a preferences file (bad first line)");
            }
            continue;
        }
        if (line.substr(0, 4) == "end ") {
            // pos is already past this line's newline, so it must equal the file size.
            if (pos != text.size()) return fail("text after the end line");
            std::string_view rest = line.substr(4);
            size_t sp = rest.find(' ');
            size_t count = 0;
            uint32_t crc = 0;
            // The checksum must be exactly eight digits: for "3 0123abcd", sp is 1 and 10 - 1 - 1
            // = 8.
            if (sp == std::string_view::npos || !parseNumber(rest.substr(0, sp), count) ||
                rest.size() - sp - 1 != 8 || !parseNumber(rest.substr(sp + 1), crc, 16))
                return fail("malformed end line");
            if (count != out.size())
                return fail("entry count " + std::to_string(count) + " but " + std::to_string(out.size()) +
                            " entries");
            // Hashes the header and entries including their newlines, the same bytes serialize()
            // hashes. The end line itself is outside the checksum.
            if (crc != crc32(text.substr(0, lineStart))) return fail("checksum mismatch");
            return true;
        }
        if (line.size() < 2 || line[1] != ' ' || (line[0] != 'i' && line[0] != 's'))
            return fail("expected an 'i' or 's' entry or the end line");
        size_t p = 2;
        std::string key;
        std::string err;
        if (!readQuoted(line, p, key, err)) return fail("key: " + err);
        if (p >= line.size() || line[p] != ' ') return fail("expected a space after the key");
        ++p;
        Value value;
        if (line[0] == 'i') {
            int v = 0;
            if (!parseNumber(line.substr(p), v)) {
                std::string shown;
                // Quoted and cut to 40 bytes so that damaged input cannot flood or break up the
                // log message.
                appendQuoted(shown, line.substr(p, 40));
                return fail("bad 32-bit integer " + shown);
            }
            value = v;
        } else {
            std::string s;
            if (!readQuoted(line, p, s, err)) return fail("value: " + err);
            if (p != line.size()) return fail("text after the string value");
            value = std::move(s);
        }
        // emplace leaves an existing key alone and reports it, so a repeated key fails the file
        // instead of one value silently winning.
        if (!out.emplace(std::move(key), std::move(value)).second) return fail("duplicate key");
    }
    return fail("no end line (file truncated?)");
}

std::string PreferenceStore::serialize(const Entries& entries) {
    std::string out;
    out += kHeader;
    out += '\n';
    for (const auto& [key, value] : entries) {
        out += std::holds_alternative<int>(value) ? "i " : "s ";
        appendQuoted(out, key);
        out += ' ';
        if (const int* i = std::get_if<int>(&value))
            out += std::to_string(*i);
        else
            appendQuoted(out, std::get<std::string>(value));
        out += '\n';
    }
    // Eight hex digits and the terminating null.
    char crc[9];
    // The checksum must be taken before the end line is appended, because parse() hashes only the
    // text ahead of that line.
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(crc32(out)));
    out += "end " + std::to_string(entries.size()) + " " + crc + "\n";
    return out;
}

// Call with mutex_ held, as the setters do. Until the rename succeeds the old file is untouched;
// after a failure the entries in memory keep the new values, and the next change tries to write
// them all again.
void PreferenceStore::save() {
    if (!saving_) return; // lastError_ still says why
    const std::string text = serialize(entries_);
    // A link is written through: the new file replaces its target, and the link stays.
    std::string target = path_;
    struct stat lst;
    if (::lstat(path_.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        std::error_code ec;
        std::filesystem::path resolved = std::filesystem::weakly_canonical(path_, ec);
        // If the link cannot be resolved, target stays path_ and the rename replaces the link
        // itself.
        if (!ec) target = resolved.string();
    }
    // The temporary file goes beside the target because rename() cannot cross filesystems.
    const std::string dir = parentDir(target);
    // Shared by all stores in the process, so together with the pid two stores saving at once get
    // different names.
    static std::atomic<uint64_t> counter{0};

    auto failWith = [&](const std::string& step, int err) {
        lastError_ = "cannot write preferences " + path_ + ": " + step + ": " + errnoText(err);
        Log::error("prefs: " + lastError_);
        reportProblem(lastError_);
    };

    if (int err = makeDirs(dir)) return failWith("cannot create folder " + dir, err);

    std::string tmp;
    int fd = -1;
    // O_EXCL refuses an existing name, perhaps left by an earlier process with the same pid; each
    // retry takes the next counter value.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = dir + "/" + tempPrefix(baseName(target)) + std::to_string(::getpid()) + "-" +
              std::to_string(counter.fetch_add(1));
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) return failWith("cannot create " + tmp, errno);
    }
    if (fd < 0) return failWith("no free temporary name in " + dir, EEXIST);

    // err is a parameter so that errno is captured before close() and unlink() can change it.
    auto abandon = [&](const std::string& step, int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        failWith(step, err);
    };
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("write to " + tmp, errno);
        }
        // write() may accept only part of the data, so the loop continues from what was taken.
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (::fsync(fd) != 0) return abandon("fsync " + tmp, errno);
    // close() can report a delayed write error. abandon() is not used here because it would close
    // the descriptor a second time.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return failWith("close " + tmp, err);
    }
    // Replaces the target in one step, so a reader sees either the old file or the new one.
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return failWith("rename " + tmp, err);
    }
    // The rename itself is only durable once the folder is flushed.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here the new file is already in place; an error means only that it may not survive a
    // crash.
    if (dfd < 0) return failWith("open folder " + dir, errno);
    // EINVAL is let through for filesystems that cannot fsync a folder.
    if (::fsync(dfd) != 0 && errno != EINVAL) {
        int err = errno;
        ::close(dfd);
        return failWith("fsync folder " + dir, err);
    }
    ::close(dfd);
    // Only a complete save gets here. It clears the error and lets the next failure be reported
    // again.
    lastError_.clear();
    reported_ = false;
}

namespace {
std::function<void(const std::string&)>& problemHandler() {
    static std::function<void(const std::string&)> h;
    return h;
}
std::mutex& handlerMutex() {
    static std::mutex m;
    return m;
}
} // namespace

// Reports the first of a series of failures, so a broken disk does not call the handler on each
// change.
void PreferenceStore::reportProblem(const std::string& what) {
    if (reported_) return;
    reported_ = true;
    problem_ = what;
    std::function<void(const std::string&)> h;
    {
        std::lock_guard lock(handlerMutex());
        // Copied so that handlerMutex() is free while the handler runs. The store's mutex is still
        // held when a setter's failed save led here, so the handler must not call back into the
        // store.
        h = problemHandler();
    }
    if (h) h(what);
}

bool PreferenceStore::saving() const {
    std::lock_guard lock(mutex_);
    return saving_;
}

// Installs the handler, then passes it the global store's current error if there is one, so a
// problem met while loading is not lost when the handler comes later. An empty handler turns
// reporting off.
void PreferenceStore::setProblemHandler(std::function<void(const std::string&)> handler) {
    {
        std::lock_guard lock(handlerMutex());
        problemHandler() = handler;
    }
    std::string pending;
    {
        std::lock_guard lock(globalMutex());
        if (auto& slot = globalSlot(); slot && handler) {
            std::lock_guard storeLock(slot->mutex_);
            if (!slot->saving_ || !slot->lastError_.empty()) pending = slot->lastError_;
        }
    }
    // Called after the locks are released, so here the handler may use the store.
    if (!pending.empty()) handler(pending);
}

// Returns def both when the key is absent and when it holds a string; there is no conversion.
int PreferenceStore::getInt(std::string_view key, int def) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

// Returns a copy, which stays valid once the lock is released and the entry changes. An integer
// entry yields def.
std::string PreferenceStore::getString(std::string_view key, std::string_view def) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(def);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

// Replaces an entry of either type, so a string key becomes an integer. The file is written before
// this returns, even if the value is unchanged.
void PreferenceStore::setInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(std::string(key), value);
    save();
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(std::string(key), std::string(value));
    save();
}

bool PreferenceStore::hasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return entries_.find(key) != entries_.end();
}

// Saves even when the key was absent, which also retries an earlier failed write.
void PreferenceStore::deleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
    save();
}

void PreferenceStore::deleteAll() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    save();
}

// Empty after a successful save; otherwise the latest load or save failure that was recorded.
std::string PreferenceStore::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

// Built and loaded under the lock, so two threads cannot create two stores. The reference lasts
// only until setGlobal() replaces the store.
PreferenceStore& PreferenceStore::global() {
    std::lock_guard lock(globalMutex());
    auto& slot = globalSlot();
    if (!slot) slot = std::make_unique<PreferenceStore>(defaultPath());
    return *slot;
}

// Destroys the previous store, so no reference from global() may still be in use. Passing null
// makes the next global() call load the default path.
void PreferenceStore::setGlobal(std::unique_ptr<PreferenceStore> store) {
    std::lock_guard lock(globalMutex());
    globalSlot() = std::move(store);
}

std::string PreferenceStore::defaultPath() {
    // Relative values are ignored, as the base-directory convention says.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // With XDG_DATA_HOME set to /data the result is /data/sitework/prefs.txt.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/sitework/prefs.txt";
    std::string home;
    // An empty HOME counts as unset and falls back to the user database.
    if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        // Last resort: the path is then relative to the working directory.
        home = ".";
    }
    return home + "/.local/share/sitework/prefs.txt";
}

} // namespace sw
