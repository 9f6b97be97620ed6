// A window control that mirrors one option; the window implements it over its toolkit.
#pragma once

#include <string>

namespace lc {

// The option key is ControlName() without its first letter; ControlHint() names the property
// that holds the value. GetValue/SetValue follow the kind table (text, enumeration, integer,
// other) and swallow every error: an unreadable property reads as "", an unwritable one keeps
// its value.
class IBoundControl {
public:
    virtual ~IBoundControl() = default;
    virtual std::string ControlName() const = 0;
    virtual std::string ControlHint() const = 0;
    virtual std::string GetValue(const std::string& propName) = 0;
    virtual void SetValue(const std::string& propName, const std::string& value) = 0;
    // Forgets any per-control cache; called once when the project is destroyed.
    virtual void Release() {}
};

} // namespace lc
