// Every option the program reads: its name, type, default and meaning, in one table.
#pragma once

#include <span>
#include <string_view>

namespace lc {

enum class TqmOptionType { Boolean, Integer, Text, Overwrite };

struct TqmOptionInfo {
    std::string_view Name;
    TqmOptionType Type;
    std::string_view Default; // as an option line would write it; empty: see Meaning
    std::string_view Meaning; // one line
};

// In name order.
std::span<const TqmOptionInfo> OptionTable();
// The entry of `name`, matched without regard to case; null for a name the program never reads.
const TqmOptionInfo* FindOption(std::string_view name);
// The type's name as the options editor shows it.
std::string_view OptionTypeName(TqmOptionType type);
// Whether `value` reads as the option's type rather than falling back to its default. An empty
// value always does (it means the default).
bool ValueReadsAsType(const TqmOptionInfo& option, std::string_view value);

} // namespace lc
