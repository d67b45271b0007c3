// Play-script parser: the text of a script into typed commands (ScriptParser.h states the rules).
//
// Sections, each under a "// ----" rule:
//   Words of a line    splitWords: comments, quoted texts and their escapes, CRLF
//   Literals           readNumber, readInteger, readBool, readKeyName, isIdentifier
//   Argument cursor    Args: the next word, keywords, choices, numbers, paths, `within`/`timeout`
//   Commands           one parseX per command (pref, wait, key, call, drive, expect, press,
//                      drag and drag arc ...), the kCommands table, parseLine, and the
//                      nameOf overloads behind commandName
//   Entry points       parsePath, parseScript, toString, commandName
#include "app/script/ScriptParser.h"

#include <charconv>
#include <climits>
#include <exception>
#include <initializer_list>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

namespace sw::script {
namespace {

// Thrown inside one line and turned into a ParseError at the top; never leaves this file.
struct LineError {
    // Text after the "file:line: " prefix; parseScript adds that prefix, so code that throws needs
    // no line number.
    std::string message;
};

// The attribute lets functions with a result end in a call to this without a return statement. The
// throw unwinds through the parse functions up to parseScript, so a line that fails adds no
// command.
[[noreturn]] void failLine(std::string message) {
    throw LineError{std::move(message)};
}

// Words from the input go into messages: control bytes escaped, very long words cut.
std::string shown(std::string_view s) {
    // Counts bytes of the input, not of the result: a control byte takes one here but four
    // characters in the message.
    constexpr std::size_t kMaxShown = 80;
    static const char kHex[] = "0123456789abcdef";
    std::size_t cut = s.size();
    // A text of exactly 80 bytes is shown whole. In a longer one, a two-byte character in bytes 79
    // and 80 makes s[80] a continuation byte, so cut moves back to 79 and the whole character is
    // left out.
    if (cut > kMaxShown) {
        cut = kMaxShown;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
            --cut; // not inside a UTF-8 sequence
    }
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // For a text that was not cut, cut equals s.size() and i never reaches it, so the dots
        // mark shortened texts only.
        if (i == cut) {
            out += "...";
            break;
        }
        // Where char is signed, bytes from 0x80 up are negative; without the conversion they would
        // pass the test below as control bytes and give a wrong index into kHex. A tab (0x09)
        // comes out as \x09, while UTF-8 bytes pass unchanged.
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string quoted(std::string_view s) {
    return "'" + shown(s) + "'";
}

// ---------------------------------------------------------------------------------------------
// Words of a line

struct Word {
    // Parsing works on this, while error messages show raw. For the word "a\"b" written with its
    // quotes, text holds a"b and raw holds all six characters.
    std::string text; ///< content, escapes resolved
    std::string raw;  ///< as written
    // Keeps "5" or "true" in quotes apart from the bare number or boolean. Keywords, operators,
    // numbers and command names match only when this is false.
    bool quoted = false;
};

// A carriage return is not a blank here; parseScript takes it off the line end before the line is
// split.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Gives an empty list for a blank line or one holding only a comment, which parseScript checks
// before it calls parseLine. Throws LineError on bad quoting.
std::vector<Word> splitWords(std::string_view line) {
    std::vector<Word> words;
    words.reserve(8); // a command line rarely has more
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        const char c = line[i];
        if (isBlank(c)) {
            ++i;
            continue;
        }
        // The rest of the line is a comment. The word loop below stops at this sign too, so "load
        // 2#x" yields "load" and "2"; inside quotes the sign is ordinary text.
        if (c == '#')
            break;
        Word word;
        const std::size_t start = i;
        if (c == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                // Blanks and '#' need no test in this loop, which is what lets a quoted text hold
                // them.
                const char q = line[i];
                if (q == '"') {
                    ++i;
                    closed = true;
                    break;
                }
                if (q == '\\') {
                    if (i + 1 >= n)
                        break; // reported as unterminated
                    const char e = line[i + 1];
                    if (e != '"' && e != '\\')
                        failLine("unknown escape '\\" + shown(std::string_view(&line[i + 1], 1)) +
                                 "' in a quoted text (only \\\" and \\\\ are known)");
                    // Stepping over both bytes keeps an escaped quote from being read as the
                    // closing one on the next pass.
                    word.text += e;
                    i += 2;
                    continue;
                }
                word.text += q;
                ++i;
            }
            // Reached with closed unset in two ways: the line ran out, or its last byte was a
            // backslash with nothing to escape.
            if (!closed)
                failLine("unterminated quote");
            // Without this test, "a"b would quietly become two words. A comment may follow the
            // quote directly.
            if (i < n && !isBlank(line[i]) && line[i] != '#')
                failLine("expected a space after the closing quote of " +
                         quoted(line.substr(start, i - start)));
        } else {
            // A quote in the middle of a bare word is refused, so a"b fails instead of being
            // split. The length i + 1 - start makes the message include the quote itself.
            while (i < n && !isBlank(line[i]) && line[i] != '#') {
                if (line[i] == '"')
                    failLine("unexpected '\"' inside the word " + quoted(line.substr(start, i + 1 - start)) +
                             " (quote the whole word)");
                ++i;
            }
            word.text = std::string(line.substr(start, i - start));
        }
        // Both branches leave i one past the word, behind the closing quote if there is one, so
        // raw covers the quotes as well.
        word.raw = std::string(line.substr(start, i - start));
        words.push_back(std::move(word));
    }
    return words;
}

// ---------------------------------------------------------------------------------------------
// Literals

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// ASCII only, and independent of the locale. Args::member uses it on both halves of TYPE.MEMBER,
// so an empty half or one starting with a digit is refused.
bool isIdentifier(std::string_view s) {
    if (s.empty() || !(isLetter(s[0]) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(isLetter(c) || isDigit(c) || c == '_'))
            return false;
    return true;
}

// Tells a word of the wrong shape from a well-formed number that the type cannot hold; the second
// gets "(out of range)" added to its message.
enum class NumberStatus { Ok,
                          NotANumber,
                          OutOfRange };

// [-+]?DIGITS[.[DIGITS]]: from_chars alone would also take "1e5", "inf" and hex.
NumberStatus readNumber(const Word& w, double& out) {
    if (w.quoted)
        return NumberStatus::NotANumber;
    std::string_view s = w.text;
    // Collects a spelling that from_chars accepts: it takes a leading '-' but no '+', so the plus
    // is dropped. "+2.50" becomes "2.50".
    std::string digits;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        if (s[i] == '-')
            digits += '-';
        ++i;
    }
    const std::size_t intStart = i;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    // At least one digit must stand before the dot, so ".5", "-" and an empty word are not
    // numbers.
    if (i == intStart)
        return NumberStatus::NotANumber;
    digits.append(s.substr(intStart, i - intStart));
    if (i < s.size() && s[i] == '.') {
        ++i;
        const std::size_t fracStart = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        // A dot with no digits after it is allowed and left out: "5." is read as 5.
        if (i > fracStart) {
            digits += '.';
            digits.append(s.substr(fracStart, i - fracStart));
        }
    }
    // Anything left over spoils the word: in "1e5" the scan stops at the 'e', with i at 1 and the
    // size at 3.
    if (i != s.size())
        return NumberStatus::NotANumber;
    // The shape has been checked by now, so a failure here can only mean that double cannot hold
    // the value.
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    if (ec != std::errc() || ptr != digits.data() + digits.size())
        return NumberStatus::OutOfRange;
    return NumberStatus::Ok;
}

// [-+]?DIGITS, into any integer type.
template <class T> NumberStatus readInteger(const Word& w, T& out) {
    if (w.quoted)
        return NumberStatus::NotANumber;
    std::string_view s = w.text;
    // from_chars does not accept a leading plus, so it is removed before the digits are checked.
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    const std::size_t firstDigit = (!s.empty() && s[0] == '-') ? 1 : 0;
    // Covers the empty word and a sign on its own; without it they would pass the digit loop,
    // which has nothing to look at.
    if (s.size() == firstDigit)
        return NumberStatus::NotANumber;
    for (std::size_t i = firstDigit; i < s.size(); ++i)
        if (!isDigit(s[i]))
            return NumberStatus::NotANumber;
    // For int, "3000000000" passes the digit check and fails here as out of range. For an unsigned
    // type from_chars refuses the minus, so "-1" also fails here but is reported as not a number.
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc() && ptr == s.data() + s.size())
        return NumberStatus::Ok;
    // A sign on an unsigned type, or too many digits.
    return (firstDigit == 1 && std::is_unsigned_v<T>) ? NumberStatus::NotANumber : NumberStatus::OutOfRange;
}

// The spelling is exact, so "True" is no boolean. An empty result is not yet an error: Args::value
// goes on to try the word as a number.
std::optional<bool> readBool(const Word& w) {
    if (w.quoted)
        return std::nullopt;
    if (w.text == "true")
        return true;
    if (w.text == "false")
        return false;
    return std::nullopt;
}

// kKeyNames spells out the same set for the error message, so a key added here has to be added
// there as well.
constexpr std::string_view kNamedKeys[] = {"space", "return", "escape", "up", "down",
                                           "left", "right", "lshift", "tab"};

// Returns the lower-case form, so "A" and "Space" are stored as "a" and "space". It sees only the
// text of the word, hence a quoted key name is accepted too.
std::optional<std::string> readKeyName(std::string_view s) {
    std::string lower;
    for (char c : s)
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower.size() == 1 && (isLetter(lower[0]) || isDigit(lower[0])))
        return lower;
    for (std::string_view named : kNamedKeys)
        if (lower == named)
            return lower;
    return std::nullopt;
}

struct NamedOp {
    std::string_view text;
    CmpOp op;
};
// Whole words are compared, so the order is free and "<" cannot hide "<=". toString maps the same
// operators back to text.
constexpr NamedOp kOps[] = {{"==", CmpOp::Eq}, {"!=", CmpOp::Ne}, {"<", CmpOp::Lt}, {"<=", CmpOp::Le}, {">", CmpOp::Gt}, {">=", CmpOp::Ge}};

// ---------------------------------------------------------------------------------------------
// Argument cursor: reads the words after a command's name; every failure names the command.

template <class E> struct Choice {
    std::string_view word;
    E value;
};

// Walks over the words of a single line. A reading method either consumes what it returns or
// throws LineError, so the parse functions need no error checks of their own. It refers to the
// caller's word list and must not outlive it.
class Args {
public:
    Args(const std::vector<Word>& words, std::size_t first, std::string command)
        : words_(words), pos_(first), command_(std::move(command)) {}

    // Called as soon as a subcommand is known, so that later errors name it: "pref set" without a
    // key reports "pref set: expected KEY, got nothing".
    void setCommand(std::string command) { command_ = std::move(command); }

    bool atEnd() const { return pos_ >= words_.size(); }

    [[noreturn]] void fail(const std::string& message) const { failLine(command_ + ": " + message); }
    // Shows the word as written, quotes included, so a number refused for being quoted can be
    // recognised as such in the message.
    [[noreturn]] void expected(std::string_view what, const Word& got) const {
        fail("expected " + std::string(what) + ", got " + quoted(got.raw));
    }

    [[noreturn]] void outOfRange(std::string_view what, const Word& got) const {
        fail("expected " + std::string(what) + ", got " + quoted(got.raw) + " (out of range)");
    }

    // The text in `what` serves the error message only. The reference points into the word list,
    // not into the cursor, so it stays valid while pos_ moves on.
    const Word& next(std::string_view what) {
        if (atEnd())
            fail("expected " + std::string(what) + ", got nothing");
        return words_[pos_++];
    }

    // Consumes the next word when it is this unquoted keyword.
    bool accept(std::string_view keyword) {
        if (atEnd() || words_[pos_].quoted || words_[pos_].text != keyword)
            return false;
        ++pos_;
        return true;
    }

    // Parse functions call this last, unless clauses has already read to the end; without it,
    // surplus words would be ignored silently.
    void end() const {
        if (!atEnd())
            expected("end of line", words_[pos_]);
    }

    // Messages are only put together on failure: this runs for every word of every script.
    template <class E> E choose(std::initializer_list<Choice<E>> choices) {
        // Looks at the word without consuming it; pos_ moves only on a match. At the end of the
        // line w is null, which is told apart again when the message is built.
        const Word* w = atEnd() ? nullptr : &words_[pos_];
        if (w && !w->quoted)
            for (const auto& c : choices)
                if (w->text == c.word) {
                    ++pos_;
                    return c.value;
                }
        std::string what;
        std::size_t index = 0;
        for (const auto& c : choices) {
            // For the three pref choices this builds 'set', 'delete' or 'clear' with their quotes;
            // a single choice gets no separator.
            if (index > 0)
                what += (index + 1 == choices.size()) ? " or " : ", ";
            what += "'" + std::string(c.word) + "'";
            ++index;
        }
        if (!w)
            fail("expected " + what + ", got nothing");
        expected(what, *w);
    }

    // `after` ties a value to its clause: "expected M >= 0 after 'within'".
    double number(std::string_view what, std::string_view after = {}) {
        if (atEnd())
            fail("expected " + std::string(what) + std::string(after) + ", got nothing");
        // Consumed before it is checked, which is why nonNegative notes the position first if it
        // wants to show the word later.
        const Word& w = words_[pos_++];
        double value = 0.0;
        switch (readNumber(w, value)) {
        case NumberStatus::Ok:
            return value;
        case NumberStatus::OutOfRange:
            // outOfRange does not return, so this case cannot run into the next one.
            outOfRange(std::string(what) + std::string(after), w);
        case NumberStatus::NotANumber:
            break;
        }
        expected(std::string(what) + std::string(after), w);
    }

    double nonNegative(std::string_view what, std::string_view after = {}) {
        // number() moves the cursor past the word, so its place is kept for the message. "wait -2"
        // gives "wait: expected SECONDS >= 0, got '-2'".
        const std::size_t at = pos_;
        const double value = number(what, after);
        if (value < 0.0)
            expected(std::string(what) + " >= 0" + std::string(after), words_[at]);
        return value;
    }

    // T sets the range: the seed is read as a 64-bit unsigned number, while counts and indexes are
    // read as int.
    template <class T> T integer(std::string_view what) {
        const Word& w = next(what);
        T value{};
        switch (readInteger(w, value)) {
        case NumberStatus::Ok:
            return value;
        case NumberStatus::OutOfRange:
            outOfRange(what, w);
        case NumberStatus::NotANumber:
            break;
        }
        expected(what, w);
    }

    // Reads a signed int first, so that "-1" can be answered with the ">= 0" rule rather than a
    // plain "expected N".
    int count(std::string_view what) {
        const std::size_t at = pos_;
        const int value = integer<int>(what);
        if (value < 0)
            expected(std::string(what) + " >= 0", words_[at]);
        return value;
    }

    bool boolean() {
        const Word& w = next("'true' or 'false'");
        if (auto b = readBool(w))
            return *b;
        expected("'true' or 'false'", w);
    }

    Path path() {
        // Quoting is allowed, so an object name may contain blanks or '#'. parsePath reports
        // errors as text, and fail puts the command's name in front.
        const Word& w = next("PATH");
        auto parsed = parsePath(w.text);
        if (auto* error = std::get_if<std::string>(&parsed))
            fail(*error);
        return std::get<Path>(std::move(parsed));
    }

    // A name that may be quoted but not empty (event, axis, pref key, file).
    std::string name(std::string_view what) {
        const Word& w = next(what);
        if (w.text.empty())
            expected(what, w);
        return w.text;
    }

    // Any word, empty included: `expect text PATH ""` checks for an empty widget.
    std::string text(std::string_view what) { return next(what).text; }

    CmpOp op() {
        constexpr std::string_view what = "OP (==, !=, <, <=, > or >=)";
        const Word& w = next(what);
        // A quoted operator is refused like an unknown one.
        if (!w.quoted)
            for (const auto& o : kOps)
                if (w.text == o.text)
                    return o.op;
        expected(what, w);
    }

    // TYPE.MEMBER as one word, split at the first dot.
    std::pair<std::string, std::string> member(std::string_view what) {
        const Word& w = next(what);
        // With "A.b.c" the type is "A" and the rest is "b.c", which then fails the identifier
        // check because of its dot; there can be exactly one dot.
        const auto dot = w.text.find('.');
        if (dot == std::string::npos)
            expected(what, w);
        std::string type = w.text.substr(0, dot);
        std::string name = w.text.substr(dot + 1);
        if (!isIdentifier(type) || !isIdentifier(name))
            expected(what, w);
        return {std::move(type), std::move(name)};
    }

    PrefValue prefValue(std::string_view what) {
        const Word& w = next(what);
        // The quotes decide the type: "5" in quotes is stored as text, a bare 5 as an int, and any
        // other bare word is an error.
        if (w.quoted)
            return w.text;
        int value = 0;
        switch (readInteger(w, value)) {
        case NumberStatus::Ok:
            return value;
        case NumberStatus::OutOfRange:
            outOfRange(what, w);
        case NumberStatus::NotANumber:
            break;
        }
        expected(what, w);
    }

    Value value(std::string_view what) {
        const Word& w = next(what);
        Value v;
        // Keeps the spelling from the script next to the converted value, whatever kind is chosen
        // below.
        v.token = w.raw;
        if (w.quoted) {
            v.kind = Value::Kind::Text;
            v.text = w.text;
            return v;
        }
        // Tried before the number, as neither bare boolean is a number. A bare word that is
        // neither fails at the end, so text has to be quoted.
        if (auto b = readBool(w)) {
            v.kind = Value::Kind::Bool;
            v.boolean = *b;
            return v;
        }
        switch (readNumber(w, v.number)) {
        case NumberStatus::Ok:
            v.kind = Value::Kind::Number;
            return v;
        case NumberStatus::OutOfRange:
            outOfRange(what, w);
        case NumberStatus::NotANumber:
            break;
        }
        expected(what, w);
    }

    // Optional "within M" / "timeout S" clauses, in any order, each at most once, then the end.
    void clauses(double* within, double* timeout) {
        // A null pointer means the command does not have that clause; each caller passes at least
        // one that is set. A clause left out leaves the caller's value untouched, so the default
        // of the command's type stays in force.
        bool sawWithin = false;
        bool sawTimeout = false;
        while (!atEnd()) {
            // The pointer is tested before accept, so a clause the command lacks is not consumed
            // and ends up in the error branch below.
            if (within && accept("within")) {
                if (sawWithin)
                    fail("'within' given twice");
                sawWithin = true;
                *within = nonNegative("M", " after 'within'");
            } else if (timeout && accept("timeout")) {
                if (sawTimeout)
                    fail("'timeout' given twice");
                sawTimeout = true;
                *timeout = nonNegative("S", " after 'timeout'");
            } else {
                // Offers only what the command takes: "expect near" passes no timeout and so
                // mentions 'within M' alone. A clause already given may still be named here.
                const char* what = !within    ? "end of line or 'timeout S'"
                                   : !timeout ? "end of line or 'within M'"
                                              : "end of line, 'within M' or 'timeout S'";
                expected(what, words_[pos_]);
            }
        }
    }

private:
    // A reference, not a copy: parseLine receives the list and keeps its Args local, so the list
    // outlives the cursor.
    const std::vector<Word>& words_;
    // Index of the next unread word. Each method that advances it checks for the end first, so it
    // never goes past words_.size().
    std::size_t pos_;
    std::string command_;
};

// ---------------------------------------------------------------------------------------------
// Commands: each reads its arguments after its name and checks the line ends where it should.

constexpr std::string_view kKeyNames =
    "NAME (a letter, a digit, space, return, escape, up, down, left, right, lshift or tab)";

Command::Body parsePref(Args& a) {
    enum class Sub { Set,
                     Delete,
                     Clear };
    // The subcommand is read while the label is still "pref"; each case then extends the label
    // before reading its own arguments.
    const Sub sub = a.choose<Sub>({{"set", Sub::Set}, {"delete", Sub::Delete}, {"clear", Sub::Clear}});
    switch (sub) {
    case Sub::Set: {
        a.setCommand("pref set");
        PrefSet c;
        c.key = a.name("KEY");
        c.value = a.prefValue("INT or \"TEXT\"");
        a.end();
        return c;
    }
    case Sub::Delete: {
        a.setCommand("pref delete");
        PrefDelete c;
        c.key = a.name("KEY");
        a.end();
        return c;
    }
    case Sub::Clear:
        a.setCommand("pref clear");
        a.end();
        return PrefClear{};
    }
    // Every Sub returns inside the switch; this line only gives the function a return on the path
    // after it.
    return PrefClear{};
}

Command::Body parseWait(Args& a) {
    // The two keywords are tried first and anything else is taken as seconds, so "wait frame 3"
    // reports "wait: expected SECONDS, got 'frame'".
    if (a.accept("frames")) {
        a.setCommand("wait frames");
        WaitFrames c;
        c.frames = a.count("N");
        a.end();
        return c;
    }
    if (a.accept("until")) {
        a.setCommand("wait until");
        using K = WaitUntil::Kind;
        WaitUntil c;
        c.kind = a.choose<K>({{"active", K::Active},
                              {"inactive", K::Inactive},
                              {"event", K::Event},
                              {"log", K::Log},
                              {"scene", K::Scene}});
        // The kind decides which one of path, text and scene is filled; the other two keep their
        // defaults, so a reader of WaitUntil has to look at kind first.
        switch (c.kind) {
        case K::Active:
            a.setCommand("wait until active");
            c.path = a.path();
            break;
        case K::Inactive:
            a.setCommand("wait until inactive");
            c.path = a.path();
            break;
        case K::Event:
            a.setCommand("wait until event");
            c.text = a.name("NAME");
            break;
        case K::Log:
            a.setCommand("wait until log");
            c.text = a.text("\"TEXT\"");
            break;
        case K::Scene:
            a.setCommand("wait until scene");
            c.scene = a.count("INDEX");
            break;
        }
        // Also checks the end of the line, so no end() follows. Only a timeout is allowed here.
        a.clauses(nullptr, &c.timeout);
        return c;
    }
    Wait c;
    c.seconds = a.nonNegative("SECONDS");
    a.end();
    return c;
}

Command::Body parseKey(Args& a) {
    Key c;
    c.action =
        a.choose<KeyAction>({{"down", KeyAction::Down}, {"up", KeyAction::Up}, {"tap", KeyAction::Tap}});
    // The action has to be read before this, since the label is derived from it.
    a.setCommand(c.action == KeyAction::Down ? "key down" : c.action == KeyAction::Up ? "key up"
                                                                                      : "key tap");
    const Word& w = a.next(kKeyNames);
    auto name = readKeyName(w.text);
    if (!name)
        a.expected(kKeyNames, w);
    // Stores the lower-case name from readKeyName, not the word as the script spelled it.
    c.name = std::move(*name);
    a.end();
    return c;
}

Command::Body parseCall(Args& a) {
    Call c;
    c.path = a.path();
    // member returns the two halves as a pair, and tie assigns them to the fields in that order.
    std::tie(c.type, c.method) = a.member("TYPE.METHOD");
    // The argument is optional: without one, c.arg stays as Call sets it up. A second argument is
    // caught by end().
    if (!a.atEnd())
        c.arg = a.value("ARG (a number, true, false or a \"TEXT\")");
    a.end();
    return c;
}

Command::Body parseDrive(Args& a) {
    // A choice with one entry works as a required keyword: it throws when "to" is missing, where
    // accept would just return false. The value is of no use.
    a.choose<int>({{"to", 0}});
    a.setCommand("drive to");
    DriveTo c;
    c.path = a.path();
    a.clauses(&c.within, &c.timeout);
    return c;
}

Command::Body parsePlace(Args& a) {
    Place c;
    c.path = a.path();
    c.x = a.number("X");
    c.y = a.number("Y");
    c.z = a.number("Z");
    // The angle may be left out, which keeps the default of Place; the three coordinates may not.
    if (!a.atEnd())
        c.yaw = a.number("YAW");
    a.end();
    return c;
}

Command::Body parseExpect(Args& a) {
    enum class K { Pref,
                   Active,
                   Inactive,
                   Timescale,
                   Text,
                   Log,
                   Event,
                   Scene,
                   Field,
                   Near,
                   Toast,
                   Opened };
    // Picks the form while the label is still plain "expect", so an unknown word is answered with
    // the whole list of forms.
    const K kind = a.choose<K>({{"pref", K::Pref},
                                {"active", K::Active},
                                {"inactive", K::Inactive},
                                {"timescale", K::Timescale},
                                {"text", K::Text},
                                {"log", K::Log},
                                {"event", K::Event},
                                {"scene", K::Scene},
                                {"field", K::Field},
                                {"near", K::Near},
                                {"toast", K::Toast},
                                {"opened", K::Opened}});
    switch (kind) {
    case K::Pref: {
        a.setCommand("expect pref");
        ExpectPref c;
        c.key = a.name("KEY");
        c.op = a.op();
        c.value = a.prefValue("INT or \"TEXT\"");
        a.end();
        return c;
    }
    case K::Active: {
        a.setCommand("expect active");
        ExpectActive c{a.path()};
        a.end();
        return c;
    }
    case K::Inactive: {
        a.setCommand("expect inactive");
        ExpectInactive c{a.path()};
        a.end();
        return c;
    }
    case K::Timescale: {
        a.setCommand("expect timescale");
        ExpectTimescale c;
        c.op = a.op();
        c.value = a.number("VALUE");
        a.end();
        return c;
    }
    case K::Text: {
        a.setCommand("expect text");
        ExpectText c;
        c.path = a.path();
        c.text = a.text("\"TEXT\"");
        a.end();
        return c;
    }
    case K::Log: {
        a.setCommand("expect log");
        ExpectLog c{a.text("\"TEXT\"")};
        a.end();
        return c;
    }
    case K::Event: {
        a.setCommand("expect event");
        ExpectEvent c;
        c.name = a.name("NAME");
        // Operator and count go together: with neither, the defaults of ExpectEvent apply, and an
        // operator alone fails with "expected COUNT, got nothing".
        if (!a.atEnd()) {
            c.op = a.op();
            c.count = a.count("COUNT");
        }
        a.end();
        return c;
    }
    case K::Scene: {
        a.setCommand("expect scene");
        ExpectScene c;
        c.op = a.op();
        c.index = a.count("INDEX");
        a.end();
        return c;
    }
    case K::Field: {
        a.setCommand("expect field");
        ExpectField c;
        c.path = a.path();
        std::tie(c.type, c.field) = a.member("TYPE.FIELD");
        c.op = a.op();
        // The field's real type is not known here, so the value carries the kind its spelling gave
        // it.
        c.value = a.value("VALUE (a number, true, false or a \"TEXT\")");
        a.end();
        return c;
    }
    case K::Near: {
        a.setCommand("expect near");
        ExpectNear c;
        c.path = a.path();
        c.x = a.number("X");
        c.y = a.number("Y");
        c.z = a.number("Z");
        // Takes an optional distance and also checks the end of the line.
        a.clauses(&c.within, nullptr);
        return c;
    }
    case K::Toast: {
        a.setCommand("expect toast");
        ExpectToast c{a.text("\"TEXT\"")};
        a.end();
        return c;
    }
    case K::Opened: {
        a.setCommand("expect opened");
        ExpectOpened c{a.text("\"TEXT\"")};
        a.end();
        return c;
    }
    }
    // Each K returns from its case above; this line exists for the path after the switch.
    return ExpectLog{};
}

Command::Body parseAdvert(Args& a) {
    // true stands for "ready" and false for "outcome", so the code after the block handles the
    // outcome form.
    if (a.choose<bool>({{"ready", true}, {"outcome", false}})) {
        a.setCommand("advert ready");
        AdvertReady c{a.boolean()};
        a.end();
        return c;
    }
    a.setCommand("advert outcome");
    AdvertOutcome c;
    c.outcome = a.choose<AdvertResult>({{"watched", AdvertResult::Watched},
                                        {"skipped", AdvertResult::Skipped},
                                        {"failed", AdvertResult::Failed},
                                        {"closed", AdvertResult::Closed}});
    a.end();
    return c;
}

// Serves click, release and dump. T has to be constructible from a Path in braces and be one of
// the alternatives of Command::Body.
template <class T> Command::Body parsePathOnly(Args& a) {
    T c{a.path()};
    a.end();
    return c;
}

Command::Body parseSeed(Args& a) {
    // Accepts the full unsigned 64-bit range. "-1" is answered with "seed: expected N, got '-1'".
    Seed c{a.integer<std::uint64_t>("N")};
    a.end();
    return c;
}

Command::Body parsePlatform(Args& a) {
    Platform c{
        a.choose<PlatformKind>({{"android", PlatformKind::Android}, {"desktop", PlatformKind::Desktop}})};
    a.end();
    return c;
}

Command::Body parseLoad(Args& a) {
    Load c{a.count("INDEX")};
    a.end();
    return c;
}

Command::Body parsePress(Args& a) {
    Press c;
    c.path = a.path();
    // The offsets come as a pair or not at all: a DX without a DY fails with "expected DY, got
    // nothing".
    if (!a.atEnd()) {
        c.dx = a.number("DX");
        c.dy = a.number("DY");
    }
    a.end();
    return c;
}

Command::Body parseDrag(Args& a) {
    // Read before the form is known, because "arc" stands behind the path. The path is then moved
    // into whichever command it turns out to be.
    Path path = a.path();
    // No clash with the plain form is possible, since its next word must be a number.
    if (a.accept("arc")) {
        a.setCommand("drag arc");
        DragArc c;
        c.path = std::move(path);
        c.degrees = a.number("DEGREES");
        c.seconds = a.nonNegative("SECONDS");
        a.end();
        return c;
    }
    Drag c;
    c.path = std::move(path);
    c.dx = a.number("DX");
    c.dy = a.number("DY");
    c.seconds = a.nonNegative("SECONDS");
    a.end();
    return c;
}

// Serves axis and virtual; T needs a name and a value field. The value is not limited to any range
// here.
template <class T> Command::Body parseNamedValue(Args& a) {
    T c;
    c.name = a.name("NAME");
    c.value = a.number("VALUE");
    a.end();
    return c;
}

Command::Body parseTilt(Args& a) {
    Tilt c;
    c.x = a.number("X");
    c.y = a.number("Y");
    c.z = a.number("Z");
    a.end();
    return c;
}

Command::Body parseScreenshot(Args& a) {
    Screenshot c{a.name("FILE")};
    a.end();
    return c;
}

// Ties the first word of a line to the function that reads the rest. Parsers with subcommands
// choose among them on their own.
struct CommandEntry {
    std::string_view name;
    Command::Body (*parse)(Args&);
};

// The search compares whole words, so the order does not matter. A new command needs a row here
// and, if it brings a new body type, a nameOf overload as well.
constexpr CommandEntry kCommands[] = {
    {"seed", parseSeed},
    {"platform", parsePlatform},
    {"pref", parsePref},
    {"load", parseLoad},
    {"wait", parseWait},
    {"click", parsePathOnly<Click>},
    {"press", parsePress},
    {"release", parsePathOnly<Release>},
    {"drag", parseDrag},
    {"key", parseKey},
    {"axis", parseNamedValue<Axis>},
    {"virtual", parseNamedValue<Virtual>},
    {"tilt", parseTilt},
    {"call", parseCall},
    {"drive", parseDrive},
    {"place", parsePlace},
    {"expect", parseExpect},
    {"advert", parseAdvert},
    {"screenshot", parseScreenshot},
    {"dump", parsePathOnly<Dump>},
};

Command::Body parseLine(const std::vector<Word>& words) {
    // Needs at least one word, as front() on an empty list is undefined; parseScript skips lines
    // without words.
    const Word& first = words.front();
    if (!first.quoted)
        for (const auto& entry : kCommands)
            if (first.text == entry.name) {
                // Starts at index 1, behind the command's name. The name is also the first error
                // label, which the parser may extend.
                Args args(words, 1, std::string(entry.name));
                return entry.parse(args);
            }
    failLine("unknown command " + quoted(first.raw));
}

// One name per command type: overloads keep the mapping checked by the compiler.
// clang-format off
const char* nameOf(const Seed&) { return "seed"; }
// These return string literals, so callers may keep the pointer. The names can be coarser than the
// error labels: an arc drag fails as "drag arc" but is named "drag".
const char* nameOf(const Platform&) { return "platform"; }
const char* nameOf(const PrefSet&) { return "pref set"; }
const char* nameOf(const PrefDelete&) { return "pref delete"; }
const char* nameOf(const PrefClear&) { return "pref clear"; }
const char* nameOf(const Load&) { return "load"; }
const char* nameOf(const Wait&) { return "wait"; }
const char* nameOf(const WaitFrames&) { return "wait frames"; }
const char* nameOf(const WaitUntil&) { return "wait until"; }
const char* nameOf(const Click&) { return "click"; }
const char* nameOf(const Press&) { return "press"; }
const char* nameOf(const Release&) { return "release"; }
const char* nameOf(const Drag&) { return "drag"; }
const char* nameOf(const DragArc&) { return "drag"; } // "drag PATH arc ..."
const char* nameOf(const Key&) { return "key"; }
const char* nameOf(const Axis&) { return "axis"; }
const char* nameOf(const Virtual&) { return "virtual"; }
const char* nameOf(const Tilt&) { return "tilt"; }
const char* nameOf(const Call&) { return "call"; }
const char* nameOf(const DriveTo&) { return "drive to"; }
const char* nameOf(const Place&) { return "place"; }
const char* nameOf(const ExpectPref&) { return "expect pref"; }
const char* nameOf(const ExpectActive&) { return "expect active"; }
const char* nameOf(const ExpectInactive&) { return "expect inactive"; }
const char* nameOf(const ExpectTimescale&) { return "expect timescale"; }
const char* nameOf(const ExpectText&) { return "expect text"; }
const char* nameOf(const ExpectLog&) { return "expect log"; }
const char* nameOf(const ExpectEvent&) { return "expect event"; }
const char* nameOf(const ExpectScene&) { return "expect scene"; }
const char* nameOf(const ExpectField&) { return "expect field"; }
const char* nameOf(const ExpectNear&) { return "expect near"; }
const char* nameOf(const ExpectToast&) { return "expect toast"; }
const char* nameOf(const ExpectOpened&) { return "expect opened"; }
const char* nameOf(const AdvertReady&) { return "advert ready"; }
const char* nameOf(const AdvertOutcome&) { return "advert outcome"; }
const char* nameOf(const Screenshot&) { return "screenshot"; }
const char* nameOf(const Dump&) { return "dump"; }
// clang-format on

} // namespace

// ---------------------------------------------------------------------------------------------
// Entry points

std::variant<Path, std::string> parsePath(std::string_view text) {
    // Yields either the path or an error text without a command name or line; Args::path and
    // parseScript add those.
    if (text.empty())
        return std::string("empty path");
    Path path;
    path.text = std::string(text);
    std::string_view rest = text;
    // The double slash has to be tested first: taken as a single one, "//A" would leave "/A" and
    // fail on an empty part. Without a leading slash, kind keeps its default.
    if (rest.substr(0, 2) == "//") {
        path.kind = Path::Anywhere;
        rest.remove_prefix(2);
    } else if (rest.substr(0, 1) == "/") {
        path.kind = Path::Global;
        rest.remove_prefix(1);
    }
    // Catches "/" and "//" on their own, which have nothing left after the prefix.
    if (rest.empty())
        return "path " + quoted(text) + " names no object";
    while (true) {
        // On the last part find gives npos, and substr then takes all that remains. "/A/B" yields
        // the parts "A" and "B"; in "A//B" or "A/" an empty part turns up and is refused.
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty())
            return "path " + quoted(text) + " has an empty part";
        path.parts.emplace_back(part);
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    return path;
}

std::variant<Script, ParseError> parseScript(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    // Declared outside the try block so that the handlers can still say which line failed. It is
    // raised before a line is read, so the first line is 1, and blank lines count too.
    std::size_t lineNo = 0;
    try {
        Script script;
        script.file = file;
        if (text.substr(0, 3) == "\xEF\xBB\xBF")
            text.remove_prefix(3); // editors on some systems add a BOM
        std::size_t start = 0;
        // The equal sign lets an empty text, or the empty rest after a final newline, pass as one
        // more blank line. It adds no command, and the loop then ends at the missing newline.
        while (start <= text.size()) {
            const auto newline = text.find('\n', start);
            std::string_view line = text.substr(
                start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
            ++lineNo;
            // Command stores the line as an int, so this keeps the cast below within range.
            if (lineNo > static_cast<std::size_t>(INT_MAX))
                failLine("too many lines");
            // Turns a Windows line end into a plain one; only a single carriage return at the very
            // end is removed.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            const std::vector<Word> words = splitWords(line);
            // The first bad line throws out of the loop, so a caller gets either all commands in
            // script order or one error, never a partial script.
            if (!words.empty())
                script.commands.push_back(Command{static_cast<int>(lineNo), parseLine(words)});
            if (newline == std::string_view::npos)
                break;
            start = newline + 1;
        }
        return script;
    } catch (const LineError& e) {
        // LineError does not derive from std::exception and needs its own handler. A message reads
        // like "demo.play:3: wait: expected SECONDS, got 'x'".
        return ParseError{file + ":" + std::to_string(lineNo) + ": " + e.message};
    } catch (const std::bad_alloc&) {
        // Has to stand before the std::exception handler, which would otherwise catch this derived
        // type first.
        return ParseError{file + ":" + std::to_string(lineNo) + ": out of memory"};
    } catch (const std::exception& e) {
        return ParseError{file + ":" + std::to_string(lineNo) + ": " + e.what()};
    }
}

// Gives back the spelling a script uses for the operator, matching kOps; a new operator belongs in
// both.
const char* toString(CmpOp op) {
    switch (op) {
    case CmpOp::Eq:
        return "==";
    case CmpOp::Ne:
        return "!=";
    case CmpOp::Lt:
        return "<";
    case CmpOp::Le:
        return "<=";
    case CmpOp::Gt:
        return ">";
    case CmpOp::Ge:
        return ">=";
    }
    // Reached only by a value outside the listed operators, such as one made by a cast.
    return "?";
}

const char* commandName(const Command::Body& body) {
    // The generic lambda is compiled for each alternative of the variant, and overload resolution
    // picks the matching nameOf, so an alternative without an overload stops the build.
    return std::visit([](const auto& c) { return nameOf(c); }, body);
}

} // namespace sw::script
