/*
 * Pins down the play-script language: what each command form parses to, and the exact text of each
 * error. Two tables carry most of the weight, one pairing a line with its expected command and one
 * pairing a line with its expected message, and a loop runs each row through parseScript as a
 * one-line script. The remaining tests cover what a single line cannot show, such as line numbers
 * across a whole script, mixed line endings, a leading byte order mark and scripts cut short. Path
 * splitting is also tested by itself through parsePath, which reports errors without a location.
 */
#include "app/script/ScriptParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sw::script {
namespace {

// The text stays as written while the parts hold the split names, and both take part in the
// comparison. The caller gives the parts by hand, so the expected value does not depend on the
// splitting under test.
Path root(std::string text, std::vector<std::string> parts) {
    return Path{std::move(text), Path::Root, std::move(parts)};
}

// Fields a kind does not use keep neutral values here, since the whole Value is compared. The
// token is the spelling in the script: 40.5 is held both as a double and as the characters "40.5".
Value number(double n, std::string token) {
    return Value{Value::Kind::Number, n, false, "", std::move(token)};
}
Value boolean(bool b) {
    return Value{Value::Kind::Bool, 0.0, b, "", b ? "true" : "false"};
}
// The token keeps the quotes and backslashes of the script, while the text has them removed. This
// is what tells a quoted "true", which is Text, from a bare true, which is Bool.
Value text(std::string t, std::string token) {
    return Value{Value::Kind::Text, 0.0, false, std::move(t), std::move(token)};
}

// Returns the message of a failed parse. A script that parses gives "(parsed)" instead, so a
// comparison with an expected message fails readably rather than throwing from std::get.
std::string errorOf(std::string_view script, std::string_view file = "t.play") {
    auto result = parseScript(script, file);
    if (auto* error = std::get_if<ParseError>(&result))
        return error->message;
    return "(parsed)";
}

// The line is parsed alone, so a row must hold exactly one command.
struct GoodLine {
    std::string line;
    Command::Body expected;
};

// This must stay above the table: both are set up at run time, in the order they are defined in
// this file, and the rows copy this path.
const Path kA = root("A", {"A"});

// One row per command form, defaults and optional clauses included.
const GoodLine kGoodLines[] = {
    {"seed 42", Seed{42}},
    {"seed 18446744073709551615", Seed{18446744073709551615ull}},
    {"platform desktop", Platform{PlatformKind::Desktop}},
    {"platform android", Platform{PlatformKind::Android}},
    {"pref set levelno 5", PrefSet{"levelno", 5}},
    {"pref set cash -20", PrefSet{"cash", -20}},
    {"pref set name \"5\"", PrefSet{"name", std::string("5")}},
    {"pref set \"odd key\" \"\"", PrefSet{"odd key", std::string()}},
    {"pref delete cash", PrefDelete{"cash"}},
    {"pref clear", PrefClear{}},
    {"load 3", Load{3}},
    {"wait 0.5", Wait{0.5}},
    {"wait 12.", Wait{12.0}},
    {"wait +2", Wait{2.0}},
    {"wait frames 10", WaitFrames{10}},
    {"wait until active Canvas/PauseDialoge",
     WaitUntil{WaitUntil::Kind::Active, root("Canvas/PauseDialoge", {"Canvas", "PauseDialoge"}), "", 0,
               30.0}},
    {"wait until inactive //Loading timeout 5",
     WaitUntil{WaitUntil::Kind::Inactive, Path{"//Loading", Path::Anywhere, {"Loading"}}, "", 0, 5.0}},
    {"wait until event GameCompleteEvent timeout 60",
     WaitUntil{WaitUntil::Kind::Event, {}, "GameCompleteEvent", 0, 60.0}},
    {"wait until log \"level 3 started\"", WaitUntil{WaitUntil::Kind::Log, {}, "level 3 started", 0, 30.0}},
    {"wait until scene 3 timeout 2.5", WaitUntil{WaitUntil::Kind::Scene, {}, "", 3, 2.5}},
    {"click Canvas/PauseDialoge/GamePause.false",
     Click{root("Canvas/PauseDialoge/GamePause.false", {"Canvas", "PauseDialoge", "GamePause.false"})}},
    {"click \"Canvas/Main Menu/Play\"",
     Click{root("Canvas/Main Menu/Play", {"Canvas", "Main Menu", "Play"})}},
    {"press //RacePressed", Press{Path{"//RacePressed", Path::Anywhere, {"RacePressed"}}}},
    {"release /Controls/RacePressed",
     Release{Path{"/Controls/RacePressed", Path::Global, {"Controls", "RacePressed"}}}},
    {"drag A 120 -40 0.5", Drag{kA, 120.0, -40.0, 0.5}},
    {"drag A arc -90 1.5", DragArc{kA, -90.0, 1.5}},
    {"press A -150 0", Press{kA, -150.0, 0.0}},
    {"key down A", Key{KeyAction::Down, "a"}},
    {"key up 7", Key{KeyAction::Up, "7"}},
    {"key tap SPACE", Key{KeyAction::Tap, "space"}},
    {"key tap LShift", Key{KeyAction::Tap, "lshift"}},
    {"key down escape", Key{KeyAction::Down, "escape"}},
    {"axis \"Mouse ScrollWheel\" -1", Axis{"Mouse ScrollWheel", -1.0}},
    {"virtual Horizontal 0.75", Virtual{"Horizontal", 0.75}},
    {"tilt 0 -1 0.25", Tilt{0.0, -1.0, 0.25}},
    {"call //SwitchSteer.1 CarController.SwitchSteer 1",
     Call{Path{"//SwitchSteer.1", Path::Anywhere, {"SwitchSteer.1"}}, "CarController", "SwitchSteer",
          number(1.0, "1")}},
    {"call A UIManager.GamePause true", Call{kA, "UIManager", "GamePause", boolean(true)}},
    {"call A T.M \"true\"", Call{kA, "T", "M", text("true", "\"true\"")}},
    {"call A _T2.do_it -0.5", Call{kA, "_T2", "do_it", number(-0.5, "-0.5")}},
    {"call A T.M", Call{kA, "T", "M", std::nullopt}},
    {"drive to //ParkingSite", DriveTo{Path{"//ParkingSite", Path::Anywhere, {"ParkingSite"}}, 3.0, 120.0}},
    {"drive to A timeout 60 within 2", DriveTo{kA, 2.0, 60.0}},
    {"drive to A within 0.5", DriveTo{kA, 0.5, 120.0}},
    {"place A 1 2 -3", Place{kA, 1.0, 2.0, -3.0, std::nullopt}},
    {"place A 1 2 3 90", Place{kA, 1.0, 2.0, 3.0, 90.0}},
    {"expect pref levelno >= 2", ExpectPref{"levelno", CmpOp::Ge, 2}},
    {"expect pref name == \"bob\"", ExpectPref{"name", CmpOp::Eq, std::string("bob")}},
    {"expect pref name != \"\"", ExpectPref{"name", CmpOp::Ne, std::string()}},
    {"expect active A", ExpectActive{kA}},
    {"expect inactive A", ExpectInactive{kA}},
    {"expect timescale == 0", ExpectTimescale{CmpOp::Eq, 0.0}},
    {"expect text A \"Cash: 100\"", ExpectText{kA, "Cash: 100"}},
    {"expect text A \"\"", ExpectText{kA, ""}},
    {"expect log saved", ExpectLog{"saved"}},
    {"expect event GameCompleteEvent", ExpectEvent{"GameCompleteEvent", CmpOp::Ge, 1}},
    {"expect event LevelFailEvent == 0", ExpectEvent{"LevelFailEvent", CmpOp::Eq, 0}},
    {"expect scene < 3", ExpectScene{CmpOp::Lt, 3}},
    {"expect field A CarController.maxSpeed <= 40.5",
     ExpectField{kA, "CarController", "maxSpeed", CmpOp::Le, number(40.5, "40.5")}},
    {"expect field A GameController.isPaused != false",
     ExpectField{kA, "GameController", "isPaused", CmpOp::Ne, boolean(false)}},
    {"expect field A Text.text == \"Go \\\"now\\\"\"",
     ExpectField{kA, "Text", "text", CmpOp::Eq, text("Go \"now\"", "\"Go \\\"now\\\"\"")}},
    {"expect near A 1 0 -2", ExpectNear{kA, 1.0, 0.0, -2.0, 1.0}},
    {"expect near A 1 0 -2 within 0.25", ExpectNear{kA, 1.0, 0.0, -2.0, 0.25}},
    {"expect toast \"Not enough cash\"", ExpectToast{"Not enough cash"}},
    {"expect opened \"https://example.org/sitework\"", ExpectOpened{"https://example.org/sitework"}},
    {"advert ready false", AdvertReady{false}},
    {"advert outcome skipped", AdvertOutcome{AdvertResult::Skipped}},
    {"advert outcome closed", AdvertOutcome{AdvertResult::Closed}},
    {"screenshot shots/level1.png", Screenshot{"shots/level1.png"}},
    {"dump //DumperTruck", Dump{Path{"//DumperTruck", Path::Anywhere, {"DumperTruck"}}}},
    // Lexical details.
    {"  click\tA\t\t# a comment", Click{kA}},
    {"click A#note", Click{kA}},
    {"expect log \"a # b\"", ExpectLog{"a # b"}},
    {"expect log \"say \\\"hi\\\" \\\\ now\"", ExpectLog{"say \"hi\" \\ now"}},
    {"expect log \"x\"# note", ExpectLog{"x"}},
    {"wait 1\r", Wait{1.0}},
};

// The table also fixes what omitted clauses become. A wait until has a timeout of 30 s, drive to
// uses within 3 and timeout 120, expect near uses within 1, and expect event without an operator
// means at least one. A changed default in the parser therefore shows up here.
TEST(ScriptParser, GoodLinesParseToTheirValues) {
    for (const auto& c : kGoodLines) {
        SCOPED_TRACE(c.line);
        auto result = parseScript(c.line, "t.play");
        const auto* script = std::get_if<Script>(&result);
        // The message is built only when the assertion fails. On success the variant holds a
        // Script, and std::get<ParseError> would throw.
        ASSERT_NE(script, nullptr) << std::get<ParseError>(result).message;
        ASSERT_EQ(script->commands.size(), 1u);
        EXPECT_EQ(script->commands[0].line, 1);
        // Compares the variant as a whole, so both the kind of command and its fields must match.
        // Press and drag forms of one word are told apart this way: drag A arc -90 1.5 must give
        // DragArc, not Drag.
        EXPECT_EQ(script->commands[0].body, c.expected);
        // The reported name is how the command is written.
        std::string_view trimmed = c.line;
        // Leading blanks are cut so that the name can be looked for at the start. A blank row
        // would make find_first_not_of return npos, which remove_prefix must not be given, so rows
        // need some text.
        trimmed.remove_prefix(trimmed.find_first_not_of(" \t"));
        // Matches only at position 0. The name may be shorter than the words the line opens with:
        // a line starting "wait until active" is reported as "wait until".
        EXPECT_EQ(trimmed.rfind(commandName(script->commands[0].body), 0), 0u);
    }
}

// Goes from the operator's text to the enum value and back through toString, so a pair swapped in
// only one direction is caught, for instance < read as <=.
TEST(ScriptParser, EveryOperatorRoundTrips) {
    for (const char* op : {"==", "!=", "<", "<=", ">", ">="}) {
        auto result = parseScript(std::string("expect scene ") + op + " 1", "t.play");
        ASSERT_TRUE(std::holds_alternative<Script>(result)) << op;
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(toString(std::get<ExpectScene>(std::get<Script>(result).commands[0].body).op), op);
    }
}

// Builds 45 names: nine words, 26 letters and 10 digits. All are lower case and must come back
// unchanged; the folding of upper case, such as SPACE to space, is covered by the table of good
// lines.
TEST(ScriptParser, EveryKeyNameIsAccepted) {
    std::vector<std::string> names = {"space", "return", "escape", "up", "down",
                                      "left", "right", "lshift", "tab"};
    // The letters are contiguous in ASCII, so the loop reaches each one. The constructor with a
    // count of 1 turns the character into a one-letter string.
    for (char c = 'a'; c <= 'z'; ++c)
        names.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c)
        names.emplace_back(1, c);
    for (const auto& name : names) {
        auto result = parseScript("key tap " + name, "t.play");
        ASSERT_TRUE(std::holds_alternative<Script>(result)) << name;
        EXPECT_EQ(std::get<Key>(std::get<Script>(result).commands[0].body).name, name);
    }
}

struct BadLine {
    std::string line;
    std::string message; // after "t.play:1: "
};

// Most messages have the shape "command: expected WHAT, got 'word'", with "got nothing" at the end
// of the line. The word is shown as written, quotes included, and an unprintable byte as an escape
// such as \x01. A number that is well formed but too big gets "(out of range)" added: 3000000000
// is above the 32-bit int limit of 2147483647. A wrong sign has its own wording, as in "SECONDS >=
// 0".
const BadLine kBadLines[] = {
    {"xyz 1", "unknown command 'xyz'"},
    {"Click A", "unknown command 'Click'"},
    {"\"click\" A", "unknown command '\"click\"'"},
    {"xy\x01z", "unknown command 'xy\\x01z'"},
    {"wait abc", "wait: expected SECONDS, got 'abc'"},
    {"wait", "wait: expected SECONDS, got nothing"},
    {"wait -1", "wait: expected SECONDS >= 0, got '-1'"},
    {"wait 1e5", "wait: expected SECONDS, got '1e5'"},
    {"wait .5", "wait: expected SECONDS, got '.5'"},
    {"wait 1.2.3", "wait: expected SECONDS, got '1.2.3'"},
    {"wait -", "wait: expected SECONDS, got '-'"},
    {"wait inf", "wait: expected SECONDS, got 'inf'"},
    {"wait 0x10", "wait: expected SECONDS, got '0x10'"},
    {"wait \"1\"", "wait: expected SECONDS, got '\"1\"'"},
    {"wait 1 2", "wait: expected end of line, got '2'"},
    {"wait frames 2.5", "wait frames: expected N, got '2.5'"},
    {"wait frames -3", "wait frames: expected N >= 0, got '-3'"},
    {"wait frames 99999999999", "wait frames: expected N, got '99999999999' (out of range)"},
    {"wait until", "wait until: expected 'active', 'inactive', 'event', 'log' or 'scene', got nothing"},
    {"wait until visible A",
     "wait until: expected 'active', 'inactive', 'event', 'log' or 'scene', got 'visible'"},
    {"wait until active A timeout", "wait until active: expected S after 'timeout', got nothing"},
    {"wait until active A timeout -2", "wait until active: expected S >= 0 after 'timeout', got '-2'"},
    {"wait until active A within 2", "wait until active: expected end of line or 'timeout S', got 'within'"},
    {"wait until active A timeout 1 timeout 2", "wait until active: 'timeout' given twice"},
    {"wait until event \"\"", "wait until event: expected NAME, got '\"\"'"},
    {"wait until scene one", "wait until scene: expected INDEX, got 'one'"},
    {"click", "click: expected PATH, got nothing"},
    {"click a//b", "click: path 'a//b' has an empty part"},
    {"click a/", "click: path 'a/' has an empty part"},
    {"click /", "click: path '/' names no object"},
    {"click \"\"", "click: empty path"},
    {"click A B", "click: expected end of line, got 'B'"},
    {"press", "press: expected PATH, got nothing"},
    {"dump ///x", "dump: path '///x' has an empty part"},
    {"drag A 1 2", "drag: expected SECONDS, got nothing"},
    {"drag A 1 x 2", "drag: expected DY, got 'x'"},
    {"drag A arc 90", "drag arc: expected SECONDS, got nothing"},
    {"press A 10", "press: expected DY, got nothing"},
    {"drag A arc 90 -1", "drag arc: expected SECONDS >= 0, got '-1'"},
    {"key press a", "key: expected 'down', 'up' or 'tap', got 'press'"},
    {"key tap f1", "key tap: expected NAME (a letter, a digit, space, return, escape, up, down, left, right, "
                   "lshift or tab), "
                   "got 'f1'"},
    {"key down", "key down: expected NAME (a letter, a digit, space, return, escape, up, down, left, right, "
                 "lshift or tab), got nothing"},
    {"axis \"\" 1", "axis: expected NAME, got '\"\"'"},
    {"virtual Horizontal", "virtual: expected VALUE, got nothing"},
    {"tilt 1 2 3 4", "tilt: expected end of line, got '4'"},
    {"call A Foo", "call: expected TYPE.METHOD, got 'Foo'"},
    {"call A Foo.1x", "call: expected TYPE.METHOD, got 'Foo.1x'"},
    {"call A .M", "call: expected TYPE.METHOD, got '.M'"},
    {"call A T.M.x", "call: expected TYPE.METHOD, got 'T.M.x'"},
    {"call A T.M maybe", "call: expected ARG (a number, true, false or a \"TEXT\"), got 'maybe'"},
    {"call A T.M 1 2", "call: expected end of line, got '2'"},
    {"drive ParkingSite", "drive: expected 'to', got 'ParkingSite'"},
    {"drive to", "drive to: expected PATH, got nothing"},
    {"drive to X within -1", "drive to: expected M >= 0 after 'within', got '-1'"},
    {"drive to X within 1 within 2", "drive to: 'within' given twice"},
    {"drive to X speed 3", "drive to: expected end of line, 'within M' or 'timeout S', got 'speed'"},
    {"place A 1 2", "place: expected Z, got nothing"},
    {"place A 1 2 3 north", "place: expected YAW, got 'north'"},
    {"place A 1 2 3 4 5", "place: expected end of line, got '5'"},
    {"expect",
     "expect: expected 'pref', 'active', 'inactive', 'timescale', 'text', 'log', 'event', 'scene', 'field', "
     "'near', 'toast' or 'opened', got nothing"},
    {"expect pref levelno = 2", "expect pref: expected OP (==, !=, <, <=, > or >=), got '='"},
    {"expect pref levelno == two", "expect pref: expected INT or \"TEXT\", got 'two'"},
    {"expect pref levelno == 2.5", "expect pref: expected INT or \"TEXT\", got '2.5'"},
    {"expect active", "expect active: expected PATH, got nothing"},
    {"expect timescale == fast", "expect timescale: expected VALUE, got 'fast'"},
    {"expect text A", "expect text: expected \"TEXT\", got nothing"},
    {"expect event E >=", "expect event: expected COUNT, got nothing"},
    {"expect event E >= -1", "expect event: expected COUNT >= 0, got '-1'"},
    {"expect event E 2", "expect event: expected OP (==, !=, <, <=, > or >=), got '2'"},
    {"expect scene 3", "expect scene: expected OP (==, !=, <, <=, > or >=), got '3'"},
    {"expect field A T == 1", "expect field: expected TYPE.FIELD, got 'T'"},
    {"expect field A T.f == maybe",
     "expect field: expected VALUE (a number, true, false or a \"TEXT\"), got 'maybe'"},
    {"expect near A 1 2 3 timeout 4", "expect near: expected end of line or 'within M', got 'timeout'"},
    {"expect log", "expect log: expected \"TEXT\", got nothing"},
    {"pref set cash 1.5", "pref set: expected INT or \"TEXT\", got '1.5'"},
    {"pref set cash 3000000000", "pref set: expected INT or \"TEXT\", got '3000000000' (out of range)"},
    {"pref set", "pref set: expected KEY, got nothing"},
    {"pref set cash", "pref set: expected INT or \"TEXT\", got nothing"},
    {"pref wipe", "pref: expected 'set', 'delete' or 'clear', got 'wipe'"},
    {"pref clear now", "pref clear: expected end of line, got 'now'"},
    {"advert ready yes", "advert ready: expected 'true' or 'false', got 'yes'"},
    {"advert ready \"true\"", "advert ready: expected 'true' or 'false', got '\"true\"'"},
    {"advert outcome rewarded",
     "advert outcome: expected 'watched', 'skipped', 'failed' or 'closed', got 'rewarded'"},
    {"platform ios", "platform: expected 'android' or 'desktop', got 'ios'"},
    {"seed -1", "seed: expected N, got '-1'"},
    {"seed 99999999999999999999", "seed: expected N, got '99999999999999999999' (out of range)"},
    {"load", "load: expected INDEX, got nothing"},
    {"screenshot", "screenshot: expected FILE, got nothing"},
    // Lexical errors come before the command is looked at.
    {"expect log \"abc", "unterminated quote"},
    {"expect log \"abc\\\"", "unterminated quote"},
    {"expect log \"abc\\", "unterminated quote"},
    {"expect log \"a\\nb\"", "unknown escape '\\n' in a quoted text (only \\\" and \\\\ are known)"},
    {"expect log \"ab\"cd", "expected a space after the closing quote of '\"ab\"'"},
    {"click ab\"cd\"", "unexpected '\"' inside the word 'ab\"' (quote the whole word)"},
    {"nosuch \"open", "unterminated quote"},
};

// The comparison is exact, so any rewording in the parser, even of punctuation, needs the same
// change in the table.
TEST(ScriptParser, BadLinesFailWithExactMessages) {
    for (const auto& c : kBadLines) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(errorOf(c.line), "t.play:1: " + c.message);
    }
}

// Messages show at most 80 bytes of a word followed by three dots, so one long word cannot flood
// the output.
TEST(ScriptParser, LongWordsAreCutInMessages) {
    const std::string word(500, 'x');
    EXPECT_EQ(errorOf(word), "t.play:1: unknown command '" + std::string(80, 'x') + "...'");
    // A cut never splits a UTF-8 sequence.
    EXPECT_EQ(errorOf(std::string(79, 'x') + "\xC3\xA9zz"),
              "t.play:1: unknown command '" + std::string(79, 'x') + "...'");
    // Plain digits can still overflow a double.
    const std::string huge(400, '9');
    EXPECT_EQ(errorOf("tilt 0 0 " + huge),
              "t.play:1: tilt: expected Z, got '" + std::string(80, '9') + "...' (out of range)");
}

const char kLevelScript[] = "# Level 1 from the menu to the parking site\r\n"
                            "\r\n"
                            "seed 7\r\n"
                            "   # indented comment\n"
                            "pref set levelno 1   # start fresh\n"
                            "\t\n"
                            "click //MainMenu/Play\n"
                            "wait until scene 3 timeout 10\n"
                            "\n"
                            "drive to //Level1/ParkingSite within 2\n"
                            "expect event GameCompleteEvent == 1\n"
                            "# trailing comment";

// Blank and comment lines yield no command but still count, which is why six commands come out of
// twelve lines with gaps in their numbering.
TEST(ScriptParser, WholeScriptKeepsLineNumbers) {
    auto result = parseScript(kLevelScript, "level1.play");
    ASSERT_TRUE(std::holds_alternative<Script>(result)) << std::get<ParseError>(result).message;
    const Script& script = std::get<Script>(result);
    EXPECT_EQ(script.file, "level1.play");
    std::vector<std::pair<int, std::string>> seen;
    for (const auto& c : script.commands)
        seen.emplace_back(c.line, commandName(c.body));
    const std::vector<std::pair<int, std::string>> expected = {{3, "seed"}, {5, "pref set"}, {7, "click"}, {8, "wait until"}, {10, "drive to"}, {11, "expect event"}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(std::get<PrefSet>(script.commands[1].body).value, PrefValue(1));
    EXPECT_EQ(std::get<DriveTo>(script.commands[4].body).within, 2.0);
}

TEST(ScriptParser, ErrorNamesTheFileAndTheFailingLine) {
    std::string text = kLevelScript;
    text.replace(text.find("click"), 5, "klick");
    EXPECT_EQ(errorOf(text, "level1.play"), "level1.play:7: unknown command 'klick'");
    // The first error wins even when later lines are bad too.
    EXPECT_EQ(errorOf("wait 1\r\nwait x\r\nbogus\n"), "t.play:2: wait: expected SECONDS, got 'x'");
    EXPECT_EQ(errorOf("wait 1\n\nexpect log \"open"), "t.play:3: unterminated quote");
}

// A script without commands is a success with an empty list, not an error. The last text is a byte
// order mark with nothing after it.
TEST(ScriptParser, EmptyAndCommentOnlyScriptsHaveNoCommands) {
    for (const char* text : {"", "\n\n", "# nothing\r\n   # here\n", "\xEF\xBB\xBF"}) {
        auto result = parseScript(text, "t.play");
        ASSERT_TRUE(std::holds_alternative<Script>(result)) << text;
        EXPECT_TRUE(std::get<Script>(result).commands.empty());
    }
}

// If the mark were kept, its three bytes would stick to the first word and seed would be an
// unknown command.
TEST(ScriptParser, LeadingByteOrderMarkIsSkipped) {
    auto result = parseScript("\xEF\xBB\xBFseed 3\n", "t.play");
    ASSERT_TRUE(std::holds_alternative<Script>(result));
    EXPECT_EQ(std::get<Script>(result).commands.at(0).body, Command::Body(Seed{3}));
}

// Cutting a good script anywhere leaves either a script or a located error, never a crash.
TEST(ScriptParser, EveryPrefixOfAScriptParsesOrFailsCleanly) {
    // The added newline ends the trailing comment of the level script; without it the first added
    // command would be part of that comment. The two new lines bring quotes, an escape and a
    // method argument, so cuts also fall inside those.
    const std::string full =
        std::string(kLevelScript) + "\nexpect text \"A B/C\" \"x \\\" y\"\ncall A T.M \"q\"\n";
    // Lengths run from 0 to the full size inclusive, so the empty script and the uncut one are
    // tried too. Cuts land inside words as well: "clic" is an unknown command, while "seed"
    // without its number lacks a value.
    for (std::size_t n = 0; n <= full.size(); ++n) {
        auto result = parseScript(std::string_view(full).substr(0, n), "t.play");
        if (auto* error = std::get_if<ParseError>(&result)) {
            // Only the file part of the location is checked, because the line depends on where the
            // cut fell. A prefix that parses needs no check beyond having returned.
            EXPECT_EQ(error->message.rfind("t.play:", 0), 0u) << error->message;
        }
    }
}

// The leading slashes decide the kind: none gives Root, one gives Global and two give Anywhere.
// They do not appear in the parts.
struct PathCase {
    std::string text;
    Path::Kind kind;
    std::vector<std::string> parts;
};

// Only a slash separates parts. Dots and spaces belong to the name, so a.b.c is one part and "Main
// Menu/Play Button" is two.
TEST(ParsePath, SplitsKindAndParts) {
    const PathCase cases[] = {
        {"A", Path::Root, {"A"}},
        {"Canvas/PauseDialoge/GamePause.true", Path::Root, {"Canvas", "PauseDialoge", "GamePause.true"}},
        {"/Persistent/X", Path::Global, {"Persistent", "X"}},
        {"//PauseDialoge/MainMenu", Path::Anywhere, {"PauseDialoge", "MainMenu"}},
        {"Main Menu/Play Button", Path::Root, {"Main Menu", "Play Button"}},
        {"a.b.c", Path::Root, {"a.b.c"}},
    };
    for (const auto& c : cases) {
        auto result = parsePath(c.text);
        ASSERT_TRUE(std::holds_alternative<Path>(result)) << c.text;
        // The extra parentheses keep the macro from splitting the braced list at its commas. The
        // stored text must be the input with its leading slashes still on.
        EXPECT_EQ(std::get<Path>(result), (Path{c.text, c.kind, c.parts})) << c.text;
    }
}

// The leading slashes are taken off first and the rest is judged: "//" leaves nothing and so names
// no object, while "///a" leaves "/a", whose first part is empty.
TEST(ParsePath, RejectsEmptyParts) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "empty path"},
        {"/", "path '/' names no object"},
        {"//", "path '//' names no object"},
        {"///a", "path '///a' has an empty part"},
        {"a//b", "path 'a//b' has an empty part"},
        {"//a//b", "path '//a//b' has an empty part"},
        {"a/", "path 'a/' has an empty part"},
    };
    for (const auto& [text, message] : cases) {
        auto result = parsePath(text);
        // A failure is a plain string here, without file, line or command. Within a script the
        // same text follows the location and the command name, as in "t.play:1: click: path 'a/'
        // has an empty part".
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << text;
        EXPECT_EQ(std::get<std::string>(result), message);
    }
}

} // namespace
} // namespace sw::script
