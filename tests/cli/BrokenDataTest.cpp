// Every data file the game reads, broken the ways files break (truncated, not the format, a field
// of the wrong kind or out of range, hostile paths and sizes): the game stops with exit 3 and one
// line naming the file and the field, and never crashes, hangs or runs on degraded.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One row of the table: an edit to a single file in a private copy of the data folder, the scene
// to load afterwards and a fragment of the message expected in the game's output.
struct Broken {
    // Part of the temporary folder's name and of the GoogleTest case name, so it has to be unique
    // in the table and hold only letters, digits and '_'.
    const char* name;
    const char* file; ///< under the data folder
    std::string find; ///< replaced (first occurrence) by `with`; "" replaces the whole file
    std::string with;
    int scene;        ///< build index the script loads
    // Matched as a substring of stdout and stderr together, so it may stop in the middle of the
    // line, as in "music.wav: ".
    const char* says; ///< part of the error line
};
// GoogleTest prints a failing case's parameter through this operator; without it the report would
// show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Broken& b) { return os << b.name; }

// Binary mode keeps line ends as they are, so multi-line `find` strings match the bytes on disk. A
// file that cannot be opened reads as an empty string, which makes a replacing case fail at its
// search.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes all the openings, then all the closings: nested(2, "[", "]") gives "[[]]", and depth 0
// gives an empty string.
std::string nested(int depth, const std::string& open, const std::string& close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

/// A PNG signature and header chunk claiming `w` x `h` pixels, and no picture data.
std::string pngHeader(uint32_t w, uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    // PNG stores integers with the highest byte first, so the shift runs from 24 down to 0: 100000
    // (0x186A0) is appended as 00 01 86 A0, whatever the byte order of the machine.
    auto be32 = [&](uint32_t v) {
        for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    // The chunk length counts the data only: 4 bytes of width, 4 of height and the 5 appended
    // below, but neither the type nor the CRC.
    be32(13);
    s += "IHDR";
    be32(w);
    be32(h);
    // The explicit length is needed because of the zero bytes: built from the bare literal, the
    // string would end after its second byte.
    s += std::string("\x08\x06\x00\x00\x00", 5);
    be32(0); // CRC
    return s;
}

class BrokenData : public ::testing::TestWithParam<Broken> {};

// Runs the real program as a child process on a damaged copy of the data, so a crash there shows
// up as a failed case and does not take the test program down with it.
TEST_P(BrokenData, StopsTheStartWithExit3NamingTheFileAndField) {
    const Broken& b = GetParam();
    // Case name and process id together keep test processes that run side by side out of each
    // other's folders.
    fs::path dir = fs::path(::testing::TempDir()) / ("sw_broken_" + std::string(b.name) + "_" + std::to_string(::getpid()));
    // Clears what an earlier run under the same process id may have left; otherwise the copy below
    // would run into files that already exist.
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // As the destination folder already exists, the contents of the source land directly in it.
    // The edit is made to this copy, so the source data stays whole for the next case.
    fs::copy(SW_DATA_DIR, dir / "data", fs::copy_options::recursive);
    fs::path target = dir / "data" / b.file;
    std::string text = readAll(target);
    if (b.find.empty()) {
        text = b.with;
    } else {
        // If the data has changed and the text is gone, the case has to stop here: going on would
        // break nothing, and replace() throws when given npos as a position.
        auto at = text.find(b.find);
        ASSERT_NE(at, std::string::npos) << b.file << " has no '" << b.find << "' any more: update the case";
        text.replace(at, b.find.size(), b.with);
    }
    // The temporary stream closes at the end of the statement, so the text is flushed to disk
    // before the game is started.
    std::ofstream(target, std::ios::binary | std::ios::trunc) << text;
    std::ofstream(dir / "run.play") << "load " << b.scene << "\nwait 0.2\n";

    // The single quotes keep paths with spaces in one piece for the shell. 2>&1 merges both
    // streams into the pipe, and the preferences file lies in the case's own folder, so cases do
    // not share one.
    std::string cmd = "'" SW_BINARY "' --headless --quiet --script '" + (dir / "run.play").string() + "' --data '" +
                      (dir / "data").string() + "' --prefs '" + (dir / "prefs.txt").string() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    // Reading goes on until the child closes its output. Emptying the pipe before pclose matters,
    // since a child blocked on a full pipe would not exit and pclose would wait for it.
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // pclose waits for the child and returns a wait status, not an exit code, hence the two macros
    // below.
    int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by a signal: " << out;
    // A shell may report a child killed by a signal as exit code 128 plus the signal number, such
    // as 139 for signal 11; that gets past the check above but fails here.
    EXPECT_EQ(WEXITSTATUS(status), 3) << out;
    // The whole path relative to the data folder has to appear, such as
    // "animators/MenuPanel.json". For a bad reference that is the file holding the reference, not
    // the one it points to.
    EXPECT_NE(out.find(b.file), std::string::npos) << "names no file:\n"
                                                   << out;
    EXPECT_NE(out.find(b.says), std::string::npos) << out;
    fs::remove_all(dir);
}

// Ends just before the value. The replacements supply their own gravity and then open a
// "sensitivity" key that takes over the old value, so `"gravity": 3` would become `"gravity":
// 1e400, "sensitivity": 3`, and only the intended fault is left.
const std::string kGravity = R"("gravity": )";

// Only the first match is edited, so `find` has to occur first at the place `says` points to: the
// first "loop": true belongs to state 0. Positions count from 1: `{"layers": [` has 12 characters,
// so its error is at 1:13. 1e400 does not fit a double and fails as a number, while 1e30 does fit
// and fails the field's own range. Scene 3 is used where the gameplay scene or something it needs
// is broken. The lambda at the end turns `name` into the case name.
INSTANTIATE_TEST_SUITE_P(
    Reader, BrokenData,
    ::testing::Values(
        // settings
        Broken{"SettingsTruncated", "settings.json", "", "{\n  \"adverts\": {", 0, "settings.json:2:"},
        Broken{"SettingsNumberOverflow", "settings.json", R"("loadDelaySeconds": 1.0)", R"("loadDelaySeconds": 1e400)", 0,
               "number out of range"},
        Broken{"SettingsWrongKind", "settings.json", R"("address": "https://store.example.com")", R"("address": 7)", 0,
               "/store/address: expected a string, got a number"},
        Broken{"SettingsUserInfo", "settings.json", R"("https://store.example.com")", R"("https://store.example.com@other.net")",
               0, "/store/address: "},
        Broken{"SettingsTooDeep", "settings.json", R"("comment": )", "\"deep\": " + nested(5000, "[", "]") + ", \"comment\": ",
               0, "nested deeper than 128 levels"},
        // input settings (a crash before: numbers too large escaped the reader)
        Broken{"InputNumberOverflow", "input.json", kGravity, R"("gravity": 1e400, "sensitivity": )", 0, "number out of range"},
        Broken{"InputWrongKind", "input.json", kGravity, R"("gravity": "fast", "sensitivity": )", 0,
               "/axes/0/gravity: expected a number"},
        Broken{"InputTruncated", "input.json", "", "{\"axes\": [", 0, "not JSON"},
        Broken{"InputNotAnObject", "input.json", "", "[1, 2]", 0, "input.json: /: expected an object"},
        // animator controllers (type errors aborted the process before)
        Broken{"AnimatorLoopYes", "animators/MenuPanel.json", R"("loop": true)", R"("loop": "yes")", 0,
               "/layers/0/states/0/loop: expected a boolean, got a string"},
        Broken{"AnimatorEventsNone", "animators/MenuPanel.json", R"("loop": true)", R"("loop": true, "events": "none")", 0,
               "/layers/0/states/0/events: expected an array, got a string"},
        Broken{"AnimatorTransitionsSeven", "animators/MenuPanel.json", R"("loop": false)", R"("loop": false, "transitions": 7)",
               0, "/layers/0/states/1/transitions: expected an array, got an integer"},
        Broken{"AnimatorNotJson", "animators/MenuPanel.json", "", "{\"layers\": [", 0, "MenuPanel.json:1:13: not JSON"},
        Broken{"AnimatorOutOfTheData", "scenes/menu.json", R"("controller": "MenuPanel.json")",
               R"("controller": "../../../../etc/passwd")", 0, "/controller: animator controller '../../../../etc/passwd': '..' leads out of the data folder"},
        // scenes and templates
        Broken{"SceneNestedTooDeep", "scenes/menu.json", "",
               "{\"name\": \"Deep\", \"objects\": [" + nested(50000, "{\"children\": [", "]}") + "]}", 0,
               "nested deeper than 128 levels"},
        Broken{"ScenePositionFarOut", "scenes/gameplay.json", "\"position\": [\n              0.0,", "\"position\": [\n              1e30,", 3,
               "/position/0: value 1e+30 out of range"},
        Broken{"SceneTemplateOutOfTheData", "scenes/gameplay.json", R"("template": "DumperTruck")",
               R"("template": "../../../etc/passwd")", 3, "/template: template '../../../etc/passwd.json': '..' leads out"},
        Broken{"SceneTemplateAbsolute", "scenes/gameplay.json", R"("template": "DumperTruck")", R"("template": "/etc/passwd")", 3,
               "is an absolute path"},
        Broken{"MassZero", "templates/DumperTruck.json", R"("mass": 10000)", R"("mass": 0)", 3, "/mass: value 0 out of range"},
        Broken{"TerrainHuge", "scenes/gameplay.json", "\"size\": [\n              500,", "\"size\": [\n              1e38,", 3,
               "/terrainData/size/0: extent 1e+38 m outside"},
        Broken{"SplatMapTooBig", "scenes/gameplay.json", R"("alphamapResolution": 64,
            "alphamapLayers": 2)",
               R"("alphamapResolution": 4096,
            "alphamapLayers": 16)",
               3, "/terrainData/alphamapResolution: 4096 x 4096 x 16 layers"},
        Broken{"OverlayTruncated", "templates/PromotionOverlay.json", "", "{\"object\": {\"name\": ", 0,
               "PromotionOverlay.json:1:21: not JSON"},
        Broken{"BuildListOutOfTheData", "build.json", R"("scenes/menu.json")", R"("../scenes/menu.json")", 0,
               "/scenes/0: scene '../scenes/menu.json': '..' leads out"},
        // sounds
        Broken{"WavTruncated", "audio/music.wav", "", "RIFF\x10\x00\x00\x00WAVEfmt ", 0, "music.wav: "},
        Broken{"WavNotRiff", "audio/music.wav", "", "this is no sound", 0, "music.wav: not a RIFF/WAVE file"},
        Broken{"ClipOutOfTheData", "scenes/menu.json", R"("clip": "music")", R"("clip": "../../../etc/passwd")", 0,
               "/clip: clip '../../../etc/passwd.wav': '..' leads out"},
        // pictures and height-map stamps
        Broken{"PngGarbage", "textures/promo_icon0.png", "", "not a picture", 0, "promo_icon0.png: not a PNG or PGM"},
        Broken{"PngHugeHeader", "textures/promo_picture0.png", "", pngHeader(100000, 100000), 0, "promo_picture0.png: "},
        Broken{"PngTruncated", "textures/promo_picture1.png", "", pngHeader(64, 64), 0, "promo_picture1.png: picture cannot be decoded"},
        Broken{"TextureOutOfTheData", "templates/PromotionOverlay.json", R"("promo_icon0.png")", R"("/etc/passwd")", 0,
               "/icon_sprite/0: picture '/etc/passwd' is an absolute path"},
        Broken{"PgmTruncated", "textures/crater.pgm", "", "P5 64 64 255\n\x01\x02", 3, "crater.pgm: PGM pixel data is truncated"},
        Broken{"PgmHugeHeader", "textures/crater.pgm", "", "P5 99999 99999 255\n", 3, "crater.pgm: PGM size 99999 x 99999 outside"},
        Broken{"PgmValueAboveItsMaximum", "textures/crater.pgm", "", std::string("P5 2 2 10\n\xff\x01\x02\x03", 14), 3,
               "crater.pgm: PGM value 255 outside 0..10"},
        Broken{"PgmNotPgm", "textures/crater.pgm", "", "root:x:0:0:root:/root:/bin/bash\n", 3, "crater.pgm: not a PGM file"}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

} // namespace
