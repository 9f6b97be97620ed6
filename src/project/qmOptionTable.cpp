// Every option the program reads: its name, type, default and meaning, in one table.
#include "project/qmOptionTable.h"

#include "platform/qmText.h"
#include "project/qmOptionList.h"

#include <array>

namespace lc {
namespace {

using enum TqmOptionType;

// The named readers in TqmProject take defaults from here through FindOption and use the result
// without a null test, so renaming or removing an entry means changing its reader too. The array's
// size follows from the entries.
constexpr std::array kOptions = {
    TqmOptionInfo{"Daemon", Integer, "0",
                  "After an automatic run, wait this many milliseconds and run again"},
    TqmOptionInfo{"DeleteSource", Boolean, "False", "Delete each source once its text is written"},
    TqmOptionInfo{"IsOverwrite", Overwrite, "True",
                  "An existing text: True replaces it, False writes beside it, Skip keeps it"},
    TqmOptionInfo{"KeepFileTime", Boolean, "False", "Give each text its source's file times"},
    TqmOptionInfo{"KeepTargetSubdirs", Boolean, "True",
                  "Repeat the source's subfolders below the target folder"},
    TqmOptionInfo{"LogFile", Text, "", "File that receives the list after an automatic run"},
    TqmOptionInfo{"MacroEnabled", Boolean, "False",
                  "Use the macro extension for documents with macros"},
    TqmOptionInfo{"PureConsole", Boolean, "False", "Run without a window"},
    TqmOptionInfo{"RegExt", Text, "", "Regular expression a file name must match besides the mask"},
    TqmOptionInfo{"RenameSource", Text, "",
                  "Text appended to each source's name once its text is written"},
    TqmOptionInfo{"RunAndClose", Boolean, "False",
                  "Convert as soon as the window shows, and close it after the run"},
    TqmOptionInfo{"SkipHidden", Boolean, "False", "The search passes over hidden files"},
    TqmOptionInfo{"Source", Text, "", "A folder, a folder and a mask, or one file"},
    TqmOptionInfo{"Subdir", Boolean, "False", "Search the subfolders of the source folder too"},
    TqmOptionInfo{"Target", Text, "", "The folder that receives the texts"},
    TqmOptionInfo{"ThreadsCount", Integer, "1", "Number of converter threads"},
};

} // namespace

// The table is a constant of static storage, so the span, and the pointers FindOption gives, stay
// valid for the whole run.
std::span<const TqmOptionInfo> OptionTable() {
    return kOptions;
}

// A linear search that does not rely on the name order.
const TqmOptionInfo* FindOption(std::string_view name) {
    for (const TqmOptionInfo& option : kOptions)
        if (SameText(option.Name, name))
            return &option;
    return nullptr;
}

std::string_view OptionTypeName(TqmOptionType type) {
    switch (type) {
    case Boolean:
        return "Boolean";
    case Integer:
        return "Integer";
    case Overwrite:
        return "Boolean or Skip";
    case Text:
        break;
    }
    // Reached by Text through its break, and by a value outside the enumeration.
    return "Text";
}

bool ValueReadsAsType(const TqmOptionInfo& option, std::string_view value) {
    // Must come first: ReadBool and ReadInt return the default for an empty text, so the
    // comparisons below would reject it.
    if (value.empty())
        return true;
    switch (option.Type) {
    case Boolean:
        // A value that reads one way with either default reads as a Boolean.
        return ReadBool(value, false) == ReadBool(value, true);
    case Integer:
        // Two different defaults expose a fallback: "12" gives 12 both times, "abc" gives 0 and
        // then 1.
        return ReadInt(value, 0) == ReadInt(value, 1);
    case Overwrite:
        // "skip" needs its own test because ReadBool does not know the word and would return
        // either default.
        return SameText(value, "skip") || ReadBool(value, false) == ReadBool(value, true);
    case Text:
        break;
    }
    // A Text option takes any value.
    return true;
}

} // namespace lc
