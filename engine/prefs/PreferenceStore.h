// PreferenceStore: the player's settings and progress as a small key -> int / string store, kept in one
// text file that every change rewrites atomically (temp file, fsync, rename, fsync folder).
//
// File layout (UTF-8 text, '\n' line ends, one entry a line, keys sorted):
//
//   sitework-prefs 1
//   i "music volume" 80
//   s "player name" "Dana \"the digger\""
//   end 2 d982a575
//
// Keys and strings are in double quotes; inside them \" \\ \n \r \t and \xHH are the escapes, and
// control bytes or bytes that are not UTF-8 are always written as \xHH. The last line holds the entry
// count and a CRC-32 (lower-case hex) of every byte before it, so a truncated or damaged file is noticed
// and set aside instead of loading as a partial store. Editing by hand means fixing that line too.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace sw {

class PreferenceStore {
public:
    using Value = std::variant<int, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    /// Opens the store at `path`; the file is created on the first write. A missing file is an empty
    /// store; a corrupt one is renamed to "<path>.corrupt-<UTC yyyymmddThhmmssZ>[-N]" with a warning.
    /// One that exists but cannot be read (permissions, an I/O error) is left where it is: the store
    /// starts empty and saves nothing, so the progress in it is not overwritten (see problem()).
    /// A path that is a symbolic link is written through to the file it names.
    explicit PreferenceStore(std::string path);

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The int under `key`; `def` when absent or when the key holds a string.
    int getInt(std::string_view key, int def = 0) const;
    /// The string under `key`; `def` when absent or when the key holds an int.
    std::string getString(std::string_view key, std::string_view def = "") const;
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    const std::string& path() const { return path_; }
    /// Empty when the last write succeeded, else what went wrong (also logged as an error). A failed
    /// write keeps the file as it was before it.
    std::string lastError() const;
    /// Whether changes reach the file: false when the store could not be read at start.
    bool saving() const;
    /// Hears every store problem the player must know of: a failed write (once until a write
    /// succeeds again) or a store that could not be read. Called at once for a problem already
    /// met by the global store. The game shows it to the player.
    static void setProblemHandler(std::function<void(const std::string&)> handler);

    /// The instance the game uses. Set by the app at start; made lazily at defaultPath() otherwise.
    static PreferenceStore& global();
    static void setGlobal(std::unique_ptr<PreferenceStore> store);
    /// $XDG_DATA_HOME/sitework/prefs.txt, else ~/.local/share/sitework/prefs.txt.
    static std::string defaultPath();

    /// Reads the file text into `out` (cleared first). False with a message naming the line on any
    /// damage; never throws.
    static bool parse(std::string_view text, Entries& out, std::string& error);
    /// The file text for `entries`; parse() reads it back to the same entries.
    static std::string serialize(const Entries& entries);

private:
    void load();
    void setAside(const std::string& reason);
    void removeStaleTemps() const;
    void save(); // caller holds mutex_

    std::string path_;
    mutable std::mutex mutex_;
    Entries entries_;
    void reportProblem(const std::string& what); // caller holds mutex_

    std::string lastError_;
    bool saving_ = true;    ///< false once the file could not be read
    bool reported_ = false; ///< the current failure streak was told to the handler
    std::string problem_;   ///< the last problem told (or pending for a handler yet to come)
};

} // namespace sw
