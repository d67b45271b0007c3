/*
 * Checks the preference store from outside: what it writes, what it accepts back, and how it acts
 * when the file is damaged or cannot be written. Most tests work in a scratch folder, write
 * through one store and read through a second one opened on the same path, so that values are
 * proved to come from disk and not memory. Damaged files are built as text with a correct count
 * and checksum, so that the fault under test is the one that gets them refused. Log checks take
 * the last sequence number first and look only at later lines, since the log is shared by the
 * whole process.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "tests/prefs/PrefsTestUtil.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace sw {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;
using Value = PreferenceStore::Value;
using Entries = PreferenceStore::Entries;

using namespace std::string_literals;

// The first line of a valid file. Test bodies start with it so that parsing gets as far as the
// entries.
const std::string kHead = "sitework-prefs 1\n";

// Bit-at-a-time CRC-32, written apart from the store's table version so the two check each other.
uint32_t referenceCrc32(std::string_view s) {
    // The register starts as all ones and is inverted at the end, as the usual CRC-32 asks.
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : s) {
        c ^= b;
        // `0u - (c & 1u)` is all ones when the low bit is set and zero when it is not, so the
        // polynomial is mixed in only when a 1 is shifted out, without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Appends a correct end line, so a case fails only for the fault it was built to show.
std::string sealed(const std::string& body, size_t count) {
    // Eight hex digits and the closing null.
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(referenceCrc32(body)));
    // The checksum covers the header and the entries but not the end line itself. With a count of
    // 2 the last line reads "end 2 " followed by eight lowercase hex digits.
    return body + "end " + std::to_string(count) + " " + crc + "\n";
}

// Looks for a line of exactly this level that contains `needle`. The comparison with `afterSeq` is
// strict, so a number taken from Log::lastSeq() just before an action leaves out what was logged
// earlier.
bool logged(LogLevel level, const std::string& needle, uint64_t afterSeq) {
    for (const auto& l : Log::lines())
        if (l.seq > afterSeq && l.level == level && l.text.find(needle) != std::string::npos) return true;
    return false;
}

// Parses the file directly, without opening a store, so a bad file fails the test here and is not
// set aside.
Entries parseFile(const std::string& path) {
    Entries out;
    std::string err;
    EXPECT_TRUE(PreferenceStore::parse(readFile(path), out, err)) << err;
    return out;
}

// "prefs.txt.corrupt-yyyymmddThhmmssZ", followed by "-N" when `numbered`.
bool isAsideName(const std::string& name, bool numbered) {
    const std::string prefix = "prefs.txt.corrupt-";
    // In this pattern a 'd' stands for one digit, and the 'T' and 'Z' must match as they are.
    const std::string shape = "ddddddddTddddddZ";
    // The length check comes before the loop, which reads the name at fixed offsets past the
    // prefix.
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() < prefix.size() + shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        char c = name[prefix.size() + i];
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != shape[i]) return false;
    }
    std::string rest = name.substr(prefix.size() + shape.size());
    if (!numbered) return rest.empty();
    // At least one digit must follow the dash: "-1" and "-12" pass, while a lone "-" is refused.
    return rest.size() >= 2 && rest[0] == '-' &&
           std::all_of(rest.begin() + 1, rest.end(), [](unsigned char c) { return std::isdigit(c); });
}

TEST(PreferenceCrc, ReferenceMatchesKnownAnswer) { EXPECT_EQ(referenceCrc32("123456789"), 0xCBF43926u); }

// --- round trips ---------------------------------------------------------------------------------

const std::vector<std::pair<std::string, Value>>& trickyEntries() {
    // Kept static because callers hold references into it. The control-byte value is given its
    // length of 5, since without it the string would end at the embedded null and lose the 'z'.
    // Some keys imitate the file's own syntax, such as an end line or an integer entry, to prove
    // that quoting keeps them apart from the real thing.
    static const std::vector<std::pair<std::string, Value>> entries = {
        {"volume", 80},
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"zero", 0},
        {"minus one", -1},
        {"player name", std::string("Dana the digger")},
        {"quote\"key", std::string("she said \"dig\" \\ twice")},
        {"multi\nline key", std::string("line1\nline2\r\nline3")},
        {"tabs", std::string("a\tb\t")},
        {"backslash", std::string("C:\\maps\\x41\\n")}, // literal \x41 must not come back as 'A'
        {"unicode", std::string("Bagger \xF0\x9F\x9A\x9C Gr\xC3\xB6\xC3\x9F"
                                "e \xE6\x97\xA5\xE6\x9C\xAC")},
        {"\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", std::string("\xD0\xB7\xD0\xBD\xD0\xB0\xD1\x87")},
        {"", std::string("empty key")},
        {"empty value", std::string()},
        {"control bytes", std::string("\x01\x1f\x7f\0z", 5)},
        {"not utf8", std::string("\xff\xc3(\xed\xa0\x80\xc0\xaf")},
        {"  padded key  ", std::string("  spaces  ")},
        {"end 1 00000000", std::string("a key that looks like the end line")},
        {"i \"x\" 1", 7},
    };
    return entries;
}

TEST(PreferenceStore, RoundTripsTrickyKeysAndValuesThroughTheFile) {
    TempDir dir;
    const std::string path = dir.file("prefs.txt");
    {
        // The inner scope destroys the writing store before the file is opened again.
        PreferenceStore store(path);
        for (const auto& [key, value] : trickyEntries()) {
            if (const int* i = std::get_if<int>(&value))
                store.setInt(key, *i);
            else
                store.setString(key, std::get<std::string>(value));
            // Checked after each write, so a failure is caught at the entry that caused it.
            ASSERT_EQ(store.lastError(), "");
        }
    }
    const uint64_t seq = Log::lastSeq();
    PreferenceStore reopened(path);
    // A file that fails to parse would be set aside and leave an empty store; this tells that case
    // from a single lost value.
    EXPECT_FALSE(Log::containsSince("corrupt", seq));
    for (const auto& [key, value] : trickyEntries()) {
        SCOPED_TRACE("key '" + key + "'");
        ASSERT_TRUE(reopened.hasKey(key));
        // The fallbacks 12345 and "<default>" are not in the table, so a value that was lost or
        // changed kind cannot pass by matching its default.
        if (const int* i = std::get_if<int>(&value))
            EXPECT_EQ(reopened.getInt(key, 12345), *i);
        else
            EXPECT_EQ(reopened.getString(key, "<default>"), std::get<std::string>(value));
    }
    // One line per entry plus header and end line: newlines inside keys and values were escaped.
    const std::string text = readFile(path);
    // With the 19 entries in the table this expects 21 newlines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(trickyEntries().size() + 2));
}

TEST(PreferenceStore, FileIsPlainTextWithCheckedEndLine) {
    TempDir dir;
    const std::string path = dir.file("prefs.txt");
    PreferenceStore store(path);
    store.setString("player name", "Dana \"the digger\"");
    store.setInt("music volume", 80);
    // The whole file is compared byte for byte. Entries come out in key order, so "music volume"
    // stands before "player name" although it was set later.
    EXPECT_EQ(readFile(path),
              sealed(kHead + "i \"music volume\" 80\n" + "s \"player name\" \"Dana \\\"the digger\\\"\"\n", 2));
}

TEST(PreferenceStore, GetFallsBackToDefaultForAbsentOrOtherKind) {
    TempDir dir;
    PreferenceStore store(dir.file("prefs.txt"));
    store.setInt("volume", 80);
    store.setString("name", "Dana");

    EXPECT_EQ(store.getInt("volume", 5), 80);
    // The key exists but holds a string. Asking for the other kind gives the caller's default,
    // with no conversion and no error.
    EXPECT_EQ(store.getInt("name", 5), 5);
    EXPECT_EQ(store.getInt("absent", 7), 7);
    EXPECT_EQ(store.getInt("absent"), 0);
    EXPECT_EQ(store.getString("name", "x"), "Dana");
    EXPECT_EQ(store.getString("volume", "x"), "x");
    EXPECT_EQ(store.getString("absent", "d"), "d");
    EXPECT_EQ(store.getString("absent"), "");
    EXPECT_TRUE(store.hasKey("volume"));
    EXPECT_TRUE(store.hasKey("name"));
    EXPECT_FALSE(store.hasKey("absent"));
    // Keys are case-sensitive.
    EXPECT_FALSE(store.hasKey("Volume"));
}

// A key holds one value of one kind. Setting the other kind drops the old value, in both
// directions and also after reopening; two entries for one key would make the file invalid.
TEST(PreferenceStore, SettingOtherKindReplacesValueAndPersists) {
    TempDir dir;
    const std::string path = dir.file("prefs.txt");
    {
        PreferenceStore store(path);
        store.setInt("k", 1);
        store.setString("k", "text");
        EXPECT_EQ(store.getInt("k", 9), 9);
        EXPECT_EQ(store.getString("k"), "text");
        store.setString("j", "text");
        store.setInt("j", 3);
    }
    PreferenceStore reopened(path);
    EXPECT_EQ(reopened.getInt("k", 9), 9);
    EXPECT_EQ(reopened.getString("k"), "text");
    EXPECT_EQ(reopened.getInt("j"), 3);
    EXPECT_EQ(reopened.getString("j", "d"), "d");
}

TEST(PreferenceStore, DeletesPersist) {
    TempDir dir;
    const std::string path = dir.file("prefs.txt");
    {
        PreferenceStore store(path);
        store.setInt("a", 1);
        store.setString("b", "two");
        store.setInt("c", 3);
        store.deleteKey("a");
        // Deleting a key that is not there is allowed and leaves no error.
        store.deleteKey("never there");
        EXPECT_EQ(store.lastError(), "");
        EXPECT_FALSE(store.hasKey("a"));
        EXPECT_EQ(store.getInt("a", -1), -1);
    }
    {
        PreferenceStore store(path);
        EXPECT_FALSE(store.hasKey("a"));
        EXPECT_EQ(store.getString("b"), "two");
        EXPECT_EQ(store.getInt("c"), 3);
        store.deleteAll();
        EXPECT_FALSE(store.hasKey("b"));
    }
    PreferenceStore reopened(path);
    EXPECT_FALSE(reopened.hasKey("b"));
    EXPECT_FALSE(reopened.hasKey("c"));
    // After deleteAll the file is still valid, with a header and an end line that counts 0
    // entries. A file of no bytes would be refused as corrupt.
    EXPECT_TRUE(parseFile(path).empty());
}

TEST(PreferenceStore, MissingFileIsEmptyAndFirstWriteCreatesFolders) {
    TempDir dir;
    const std::string path = dir.file("deep/er/prefs.txt");
    const uint64_t seq = Log::lastSeq();
    PreferenceStore store(path);
    EXPECT_EQ(store.path(), path);
    EXPECT_FALSE(store.hasKey("volume"));
    // The sequence number must not move at all, so a log line of any level would fail this.
    EXPECT_EQ(Log::lastSeq(), seq) << "opening a missing store should say nothing";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "deep")) << "nothing is created before a write";

    store.setInt("volume", 80);
    EXPECT_EQ(store.lastError(), "");
    EXPECT_EQ(PreferenceStore(path).getInt("volume"), 80);
    store.setInt("volume", 81);
    store.setString("name", "Dana");
    // Every write replaced the file; no temporary is left beside it.
    std::vector<std::string> inFolder;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "deep/er"))
        inFolder.push_back(e.path().filename());
    EXPECT_EQ(inFolder, std::vector<std::string>{"prefs.txt"});
}

// --- corrupt files ----------------------------------------------------------------------------------

struct CorruptCase {
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    std::string content;
};

std::string validFile() { return sealed(kHead + "i \"volume\" 80\ns \"player name\" \"Dana\"\n", 2); }

// Replaces each occurrence of `from`. The search goes on after the inserted text, because turning
// "\n" into "\r\n" would otherwise find the same newline again and never end.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}

std::vector<CorruptCase> corruptCases() {
    const std::string valid = validFile();
    // No entry in the valid file contains "end ", so the first match is the start of the end line.
    const size_t endLine = valid.find("end ");
    // Sealed cases have a correct checksum, so only their syntax, version or count can fail them.
    // The checksum case does the reverse: it turns 80 into 81, which still parses, under the old
    // checksum. The two cases just outside the int range are 2147483648 and -2147483649. The
    // garbage text needs the `s` suffix, as it would otherwise be cut at its first null.
    return {
        {"garbage", "\x7f"
                    "ELF\x02\x01\x01\0\0 not prefs\n\xff\xfe"s},
        {"empty", ""},
        {"header_only", kHead},
        {"wrong_header", sealed("prefs 1\ni \"volume\" 80\n", 1)},
        {"future_version", sealed("sitework-prefs 2\ni \"volume\" 80\n", 1)},
        {"truncated_in_header", valid.substr(0, 9)},
        {"truncated_in_first_entry", valid.substr(0, kHead.size() + 8)},
        {"truncated_in_second_entry", valid.substr(0, endLine - 5)},
        {"truncated_before_end_line", valid.substr(0, endLine)},
        {"truncated_in_end_line", valid.substr(0, valid.size() - 4)},
        {"missing_final_newline", valid.substr(0, valid.size() - 1)},
        {"bad_escape", sealed(kHead + "s \"k\" \"a\\qb\"\n", 1)},
        {"bad_hex_escape", sealed(kHead + "s \"k\" \"a\\x4\"\n", 1)},
        {"escape_at_line_end", sealed(kHead + "s \"k\" \"a\\\n", 1)},
        {"unterminated_quote", sealed(kHead + "s \"k\" \"abc\n", 1)},
        {"raw_tab_in_string", sealed(kHead + "s \"k\" \"a\tb\"\n", 1)},
        {"int_overflow", sealed(kHead + "i \"k\" 99999999999\n", 1)},
        {"int_just_over_max", sealed(kHead + "i \"k\" 2147483648\n", 1)},
        {"int_just_under_min", sealed(kHead + "i \"k\" -2147483649\n", 1)},
        {"int_with_junk", sealed(kHead + "i \"k\" 12abc\n", 1)},
        {"int_with_plus", sealed(kHead + "i \"k\" +5\n", 1)},
        {"int_missing", sealed(kHead + "i \"k\" \n", 1)},
        {"string_under_int_kind", sealed(kHead + "i \"k\" \"12\"\n", 1)},
        {"unquoted_string", sealed(kHead + "s \"k\" hello\n", 1)},
        {"unquoted_key", sealed(kHead + "i volume 80\n", 1)},
        {"unknown_kind", sealed(kHead + "f \"k\" 1.5\n", 1)},
        {"text_after_string", sealed(kHead + "s \"k\" \"v\" extra\n", 1)},
        {"duplicate_key", sealed(kHead + "i \"k\" 1\ns \"k\" \"v\"\n", 2)},
        {"count_too_high", sealed(kHead + "i \"k\" 1\n", 2)},
        {"count_too_low", sealed(kHead + "i \"k\" 1\ni \"l\" 2\n", 1)},
        {"checksum_mismatch", replaced(valid, "80", "81")},
        {"short_checksum", replaced(valid, valid.substr(valid.size() - 9), "abc\n")},
        {"crlf_line_ends", replaced(valid, "\n", "\r\n")},
        {"text_after_end_line", valid + "i \"x\" 1\n"},
        {"two_stores_concatenated", valid + valid},
    };
}

class CorruptFile : public ::testing::TestWithParam<CorruptCase> {};

// Takes one damaged file through its whole course: opening does not throw, the file is renamed
// with its bytes unchanged, a warning names the new path, and the store then works as an empty
// one.
TEST_P(CorruptFile, IsSetAsideLoggedAndStoreStartsEmpty) {
    TempDir dir;
    const std::string path = dir.file("prefs.txt");
    const std::string& content = GetParam().content;
    writeFile(path, content);
    const uint64_t seq = Log::lastSeq();

    // The optional lets the store be built inside the no-throw check and still live on for the
    // rest of the test.
    std::optional<PreferenceStore> store;
    ASSERT_NO_THROW(store.emplace(path));

    const std::vector<std::string> names = dir.names();
    // One name means the damaged file was moved, not copied, and that opening alone wrote no new
    // store.
    ASSERT_EQ(names.size(), 1u) << "expected only the set-aside file";
    const std::string aside = dir.file(names[0]);
    EXPECT_TRUE(isAsideName(names[0], false)) << names[0];
    EXPECT_EQ(readFile(aside), content) << "the set-aside file must keep the bytes for inspection";
    EXPECT_TRUE(logged(LogLevel::Warning, aside, seq)) << "warning must name " << aside;

    EXPECT_FALSE(store->hasKey("volume"));
    EXPECT_FALSE(store->hasKey("k"));
    // The next write holds only what was written since, nothing left over from the damaged file.
    store->setInt("fresh", 1);
    EXPECT_EQ(store->lastError(), "");
    const Entries onDisk = parseFile(path);
    // Comparing the full set also catches entries salvaged from the damaged file, which the two
    // key checks above could miss.
    EXPECT_EQ(onDisk, (Entries{{"fresh", 1}}));
}

INSTANTIATE_TEST_SUITE_P(Table, CorruptFile, ::testing::ValuesIn(corruptCases()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PreferenceStoreParse, EveryTruncationOfAValidFileIsRejected) {
    Entries entries;
    for (const auto& [key, value] : trickyEntries()) entries.emplace(key, value);
    // Serialized from the tricky entries, so the cuts also fall inside escapes and inside keys
    // that look like an end line.
    const std::string text = PreferenceStore::serialize(entries);

    Entries out;
    std::string err;
    ASSERT_TRUE(PreferenceStore::parse(text, out, err)) << err;
    EXPECT_EQ(out, entries);
    // Runs from the empty prefix up to all but the last byte, so even a file that lacks only its
    // final newline must be refused.
    for (size_t len = 0; len < text.size(); ++len) {
        EXPECT_FALSE(PreferenceStore::parse(std::string_view(text).substr(0, len), out, err))
            << "prefix of " << len << " bytes was accepted";
        // `out` was filled by the successful parse above, so finding it empty shows that a failed
        // parse clears it and hands back no partial result.
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(err.empty());
    }
}

TEST(PreferenceStoreParse, ErrorNamesTheLine) {
    Entries out;
    std::string err;
    EXPECT_FALSE(PreferenceStore::parse(sealed(kHead + "i \"a\" 1\ni \"b\" 1x\n", 2), out, err));
    EXPECT_NE(err.find("line 3"), std::string::npos) << err;
}

// Builds the time stamp in UTC, in the shape isAsideName expects: time 0 gives "19700101T000000Z".
std::string stampIn(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

TEST(PreferenceStore, SetAsideNeverReplacesAnEarlierOne) {
    TempDir dir;
    const std::string path = dir.file("prefs.txt");
    // Names for the next few seconds are taken, so the store must pick a "-N" name.
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> taken;
    // Takes the names for `now` to `now + 4`, as the clock may tick between here and the moment
    // the store picks its name.
    for (int s = 0; s < 5; ++s) {
        taken.push_back(path + ".corrupt-" + stampIn(now + s));
        writeFile(taken.back(), "taken " + std::to_string(s));
    }
    writeFile(path, "first garbage");
    { PreferenceStore store(path); }
    writeFile(path, "second garbage");
    // Taken between the two openings, so the warning about the first garbage cannot satisfy the
    // last check.
    const uint64_t seq = Log::lastSeq();
    { PreferenceStore store(path); }

    // The earlier files must keep their own text, which a rename over one of them would destroy.
    for (int s = 0; s < 5; ++s) EXPECT_EQ(readFile(taken[s]), "taken " + std::to_string(s));
    std::vector<std::string> fresh;
    for (const auto& n : dir.names())
        if (std::find(taken.begin(), taken.end(), dir.file(n)) == taken.end()) fresh.push_back(n);
    ASSERT_EQ(fresh.size(), 2u);
    std::vector<std::string> contents = {readFile(dir.file(fresh[0])), readFile(dir.file(fresh[1]))};
    // Sorted because the order of the file names need not match the order in which the files were
    // set aside.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
    for (const auto& n : fresh)
        EXPECT_TRUE(isAsideName(n, true)) << n;
    // The later warning names the file the second garbage went to.
    const std::string second = readFile(dir.file(fresh[0])) == "second garbage" ? fresh[0] : fresh[1];
    EXPECT_TRUE(logged(LogLevel::Warning, dir.file(second), seq));
}

// --- write failures ---------------------------------------------------------------------------------

struct UnwritableCase {
    const char* name;
    // May name folders that do not exist yet, which the store makes on its first write.
    const char* relPath; // where the store lives, under the scratch folder
    // Says whether the obstacle is made as a folder or as a plain file.
    bool blockerIsFolder;
    const char* blocker; // what stands in the way
    // The errno value whose text must appear in both the error and the log.
    int err;
};

class UnwritableStore : public ::testing::TestWithParam<UnwritableCase> {};

// The obstacle is in place before the store opens, so each write fails until it is removed.
// Meanwhile changes are kept in memory and nothing throws, and lastError stays set.
TEST_P(UnwritableStore, ReportsErrorKeepsValueAndRecovers) {
    const UnwritableCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file(c.relPath);
    const std::string blocker = dir.file(c.blocker);
    if (c.blockerIsFolder)
        std::filesystem::create_directories(blocker);
    else
        writeFile(blocker, "in the way");

    PreferenceStore store(path);
    // Taken after the constructor, so the log lines found below come from the failed write and not
    // from opening.
    const uint64_t seq = Log::lastSeq();
    ASSERT_NO_THROW(store.setInt("volume", 80));
    const std::string errText = std::strerror(c.err);
    const std::string error = store.lastError();
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(errText), std::string::npos) << error;
    EXPECT_TRUE(logged(LogLevel::Error, path, seq));
    EXPECT_TRUE(logged(LogLevel::Error, errText, seq));
    EXPECT_EQ(store.getInt("volume"), 80) << "the value stays in memory";
    ASSERT_NO_THROW(store.setString("name", "Dana"));
    ASSERT_NO_THROW(store.deleteKey("name"));
    EXPECT_NE(store.lastError(), "");

    // Once the way is clear the next write succeeds and carries the earlier value too.
    std::filesystem::remove_all(blocker);
    // Only "other" is set here; "volume" reaches the disk because a write saves the whole set.
    store.setInt("other", 1);
    EXPECT_EQ(store.lastError(), "");
    PreferenceStore reopened(path);
    EXPECT_EQ(reopened.getInt("volume"), 80);
    EXPECT_EQ(reopened.getInt("other"), 1);
}

// A plain file where a folder is needed gives ENOTDIR, whether it is the direct parent or further
// up. A folder standing at the store's own path gives EISDIR.
INSTANTIATE_TEST_SUITE_P(
    Table, UnwritableStore,
    ::testing::Values(UnwritableCase{"parent_is_a_file", "blocker/prefs.txt", false, "blocker", ENOTDIR},
                      UnwritableCase{"ancestor_is_a_file", "blocker/a/b/prefs.txt", false, "blocker", ENOTDIR},
                      UnwritableCase{"path_is_a_folder", "prefs.txt", true, "prefs.txt", EISDIR}),
    [](const auto& p) { return std::string(p.param.name); });

// --- leftovers of killed writers --------------------------------------------------------------------

pid_t deadPid() {
    // Gives the id of a process that has already ended. The parent must wait for it, since an
    // unreaped child still holds its id and would look alive.
    pid_t pid = ::fork();
    // _exit leaves the child without running exit handlers or flushing output buffers copied from
    // the parent.
    if (pid == 0) ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

TEST(PreferenceStore, OpeningRemovesTempFilesOfDeadWritersOnly) {
    TempDir dir;
    const std::string path = dir.file("prefs.txt");
    writeFile(path, validFile());
    // The process id in the name tells whether the writer still runs. This one has ended, so its
    // file may be removed.
    const std::string dead = "prefs.txt.tmp-" + std::to_string(deadPid()) + "-0";
    // Carries this test's own id, which is certainly alive, so the file must survive.
    const std::string live = "prefs.txt.tmp-" + std::to_string(::getpid()) + "-999";
    // The writer is dead, but the name belongs to another file, so this store must leave it alone.
    const std::string foreign = "other.json.tmp-" + std::to_string(deadPid()) + "-0";
    for (const auto& n : {dead, live, foreign}) writeFile(dir.file(n), "partial");

    PreferenceStore store(path);
    EXPECT_EQ(store.getInt("volume"), 80);
    std::vector<std::string> expected = {foreign, "prefs.txt", live};
    // Sorted to match the order in which names() lists the folder.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.names(), expected);
}

// --- process-wide instance and default location ----------------------------------------------------

class EnvGuard {
public:
    // Remembers the variable's value for the length of a scope. `old_` stays empty when the
    // variable was not set, which is different from being set to an empty string, and the
    // destructor puts back whichever it was.
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A null pointer removes the variable, while "" sets it to an empty value; the default path
    // cases need both.
    void set(const char* value) {
        if (value)
            ::setenv(name_, value, 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

struct DefaultPathCase {
    const char* name;
    // Null means the variable is not set.
    const char* xdg;
    const char* home;
    const char* expected;
};

class DefaultPath : public ::testing::TestWithParam<DefaultPathCase> {};

TEST_P(DefaultPath, FollowsEnvironment) {
    // The guards restore both variables when the test ends, even after a failed check, so later
    // tests see the real environment.
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");
    xdg.set(GetParam().xdg);
    home.set(GetParam().home);
    EXPECT_EQ(PreferenceStore::defaultPath(), GetParam().expected);
}

// An unset, empty or relative XDG_DATA_HOME falls back to .local/share under HOME; only an
// absolute path is used.
INSTANTIATE_TEST_SUITE_P(
    Table, DefaultPath,
    ::testing::Values(
        DefaultPathCase{"xdg_set", "/data/x", "/home/u", "/data/x/sitework/prefs.txt"},
        DefaultPathCase{"xdg_unset", nullptr, "/home/u", "/home/u/.local/share/sitework/prefs.txt"},
        DefaultPathCase{"xdg_empty", "", "/home/u", "/home/u/.local/share/sitework/prefs.txt"},
        DefaultPathCase{"xdg_relative_is_ignored", "rel/data", "/home/u",
                        "/home/u/.local/share/sitework/prefs.txt"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PreferenceStoreGlobal, UsesTheStoreSetAndFallsBackToDefaultPath) {
    TempDir dir;
    auto own = std::make_unique<PreferenceStore>(dir.file("mine.json"));
    // Kept for comparing addresses, since ownership passes to the global slot on the next line.
    PreferenceStore* raw = own.get();
    PreferenceStore::setGlobal(std::move(own));
    EXPECT_EQ(&PreferenceStore::global(), raw);
    PreferenceStore::global().setInt("volume", 70);
    EXPECT_EQ(PreferenceStore(dir.file("mine.json")).getInt("volume"), 70);

    EnvGuard xdg("XDG_DATA_HOME");
    // Must be set before global() is next called, because that call builds the store from the
    // default path; this keeps it inside the scratch folder.
    xdg.set(dir.path().c_str());
    PreferenceStore::setGlobal(nullptr);
    EXPECT_EQ(PreferenceStore::global().path(), dir.file("sitework/prefs.txt"));
    // Repeated calls return the one store and do not build a new one each time.
    EXPECT_EQ(&PreferenceStore::global(), &PreferenceStore::global());
    // Drops the store that points into the scratch folder, so no later test gets it from global()
    // after the folder is gone.
    PreferenceStore::setGlobal(nullptr);
}

} // namespace
} // namespace sw
