// Play scripts: parses the text of a play script (`sitework --script FILE`) into typed commands.
// Only the syntax is checked here: whether a path names a live object, a type has that field, and
// so on is the runner's business. Standard library only, so tests and the fuzzer build it alone.
//
// Lexical rules: one command a line; `#` outside quotes starts a comment; words are split on
// spaces and tabs; a double-quoted text ("with \" and \\ escapes") is one word; CRLF is accepted.
// Numbers are plain decimals: [-+]?DIGITS[.[DIGITS]] ("12." is a number, "1e5" and ".5" are not).
// Keywords, operators, numbers and true/false must be written unquoted: a quoted "5" is a text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sw::script {

enum class CmpOp { Eq,
                   Ne,
                   Lt,
                   Le,
                   Gt,
                   Ge };

// A scene object path as written. "A/B" starts at a root of the active scene, "/A/B" at the roots
// of every loaded scene, "//A/B" finds the first B anywhere that has A among its ancestors.
// Object names may hold dots ("GamePause.true") and, when quoted, spaces.
struct Path {
    enum Kind { Root,
                Global,
                Anywhere };
    std::string text; ///< as written (quotes removed), prefix included
    Kind kind = Root;
    std::vector<std::string> parts; ///< names between the slashes; never empty, none empty
    bool operator==(const Path&) const = default;
};

// A literal argument of `call` and `expect field`.
struct Value {
    enum class Kind { Number,
                      Bool,
                      Text };
    Kind kind = Kind::Number;
    double number = 0.0;  ///< Kind::Number
    bool boolean = false; ///< Kind::Bool
    std::string text;     ///< Kind::Text, escapes resolved
    std::string token;    ///< the word as written, quotes and escapes included
    bool operator==(const Value&) const = default;
};

// A preference value: an unquoted whole number is an int, a quoted word a text.
using PrefValue = std::variant<int, std::string>;

enum class PlatformKind { Android,
                          Desktop };
enum class KeyAction { Down,
                       Up,
                       Tap };
enum class AdvertResult { Watched,
                          Skipped,
                          Failed,
                          Closed };

struct Seed {
    std::uint64_t value = 0;
    bool operator==(const Seed&) const = default;
};
struct Platform {
    PlatformKind platform = PlatformKind::Android;
    bool operator==(const Platform&) const = default;
};
struct PrefSet {
    std::string key;
    PrefValue value;
    bool operator==(const PrefSet&) const = default;
};
struct PrefDelete {
    std::string key;
    bool operator==(const PrefDelete&) const = default;
};
struct PrefClear {
    bool operator==(const PrefClear&) const = default;
};
struct Load {
    int index = 0;
    bool operator==(const Load&) const = default;
};
struct Wait {
    double seconds = 0.0; ///< unscaled time
    bool operator==(const Wait&) const = default;
};
struct WaitFrames {
    int frames = 0;
    bool operator==(const WaitFrames&) const = default;
};
struct WaitUntil {
    enum class Kind { Active,
                      Inactive,
                      Event,
                      Log,
                      Scene };
    Kind kind = Kind::Active;
    Path path;             ///< Active, Inactive
    std::string text;      ///< Event: the event's name; Log: the text to look for
    int scene = 0;         ///< Scene: build index
    double timeout = 30.0; ///< s of unscaled time
    bool operator==(const WaitUntil&) const = default;
};
struct Click {
    Path path;
    bool operator==(const Click&) const = default;
};
struct Press {
    Path path;
    double dx = 0.0, dy = 0.0; ///< screen px from the centre the pointer moves to at once (a stick pushed)
    bool operator==(const Press&) const = default;
};
struct Release {
    Path path;
    bool operator==(const Release&) const = default;
};
struct Drag {
    Path path;
    double dx = 0.0, dy = 0.0; ///< screen pixels
    double seconds = 0.0;
    bool operator==(const Drag&) const = default;
};
// Turns a widget by hand: pointer down on it straight above its centre, then around the centre.
struct DragArc {
    Path path;
    double degrees = 0.0; ///< positive clockwise on the screen
    double seconds = 0.0;
    bool operator==(const DragArc&) const = default;
};
struct Key {
    KeyAction action = KeyAction::Tap;
    std::string name; ///< lower case: "a", "7", "space", "lshift" ...
    bool operator==(const Key&) const = default;
};
struct Axis {
    std::string name;
    double value = 0.0;
    bool operator==(const Axis&) const = default;
};
struct Virtual {
    std::string name;
    double value = 0.0;
    bool operator==(const Virtual&) const = default;
};
struct Tilt {
    double x = 0.0, y = 0.0, z = 0.0;
    bool operator==(const Tilt&) const = default;
};
struct Call {
    Path path;
    std::string type;
    std::string method;
    std::optional<Value> arg;
    bool operator==(const Call&) const = default;
};
struct DriveTo {
    Path path;
    double within = 3.0;    ///< m
    double timeout = 120.0; ///< s of unscaled time
    bool operator==(const DriveTo&) const = default;
};
struct Place {
    Path path;
    double x = 0.0, y = 0.0, z = 0.0;
    std::optional<double> yaw; ///< degrees about up
    bool operator==(const Place&) const = default;
};
struct ExpectPref {
    std::string key;
    CmpOp op = CmpOp::Eq;
    PrefValue value;
    bool operator==(const ExpectPref&) const = default;
};
struct ExpectActive {
    Path path;
    bool operator==(const ExpectActive&) const = default;
};
struct ExpectInactive {
    Path path;
    bool operator==(const ExpectInactive&) const = default;
};
struct ExpectTimescale {
    CmpOp op = CmpOp::Eq;
    double value = 0.0;
    bool operator==(const ExpectTimescale&) const = default;
};
struct ExpectText {
    Path path;
    std::string text;
    bool operator==(const ExpectText&) const = default;
};
struct ExpectLog {
    std::string text;
    bool operator==(const ExpectLog&) const = default;
};
struct ExpectEvent {
    std::string name;
    CmpOp op = CmpOp::Ge;
    int count = 1;
    bool operator==(const ExpectEvent&) const = default;
};
struct ExpectScene {
    CmpOp op = CmpOp::Eq;
    int index = 0;
    bool operator==(const ExpectScene&) const = default;
};
struct ExpectField {
    Path path;
    std::string type;
    std::string field;
    CmpOp op = CmpOp::Eq;
    Value value;
    bool operator==(const ExpectField&) const = default;
};
struct ExpectNear {
    Path path;
    double x = 0.0, y = 0.0, z = 0.0;
    double within = 1.0; ///< m
    bool operator==(const ExpectNear&) const = default;
};
struct ExpectToast {
    std::string text;
    bool operator==(const ExpectToast&) const = default;
};
struct ExpectOpened {
    std::string text;
    bool operator==(const ExpectOpened&) const = default;
};
struct AdvertReady {
    bool ready = false;
    bool operator==(const AdvertReady&) const = default;
};
struct AdvertOutcome {
    AdvertResult outcome = AdvertResult::Watched;
    bool operator==(const AdvertOutcome&) const = default;
};
struct Screenshot {
    std::string file;
    bool operator==(const Screenshot&) const = default;
};
struct Dump {
    Path path;
    bool operator==(const Dump&) const = default;
};

struct Command {
    using Body = std::variant<Seed, Platform, PrefSet, PrefDelete, PrefClear, Load, Wait, WaitFrames,
                              WaitUntil, Click, Press, Release, Drag, DragArc, Key, Axis, Virtual, Tilt, Call, DriveTo,
                              Place, ExpectPref, ExpectActive, ExpectInactive, ExpectTimescale, ExpectText,
                              ExpectLog, ExpectEvent, ExpectScene, ExpectField, ExpectNear, ExpectToast,
                              ExpectOpened, AdvertReady, AdvertOutcome, Screenshot, Dump>;
    int line = 0; ///< 1-based line in the file
    Body body;
    bool operator==(const Command&) const = default;
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

struct ParseError {
    std::string message; ///< "FILE:LINE: message"
};

// Returns the script or the first error. Never throws, never crashes on any input.
std::variant<Script, ParseError> parseScript(std::string_view text, std::string_view fileName);

// Returns the path or an error message (without file and line).
std::variant<Path, std::string> parsePath(std::string_view text);

const char* toString(CmpOp op); ///< "==", "!=", "<", "<=", ">", ">="

// The command's name as written in a script ("wait until", "expect field" ...), for reports.
const char* commandName(const Command::Body& body);

} // namespace sw::script
