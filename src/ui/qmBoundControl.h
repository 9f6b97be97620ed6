// Mirrors one option in a window control through the control's Qt properties.
#pragma once

#include "project/qmBinding.h"

#include <QMetaProperty>
#include <QPointer>
#include <optional>
#include <vector>

namespace lc {

// The option key is the control's object name without its first letter; `hint` names the
// property that holds the value ("Text", "Checked"; property names match without case).
// Kinds: string as text; bool as "True"/"False"; enumerations by their identifiers; integers
// are read in decimal and never written; anything else reads "" and is not written.
class TqmBoundProperty final : public IBoundControl {
public:
    TqmBoundProperty(QObject* control, std::string hint);

    std::string ControlName() const override;
    std::string ControlHint() const override { return FHint; }
    std::string GetValue(const std::string& propName) override;
    void SetValue(const std::string& propName, const std::string& value) override;
    void Release() override { FPropList.reset(); }

    // True once the property list has been built; Release() forgets it.
    bool HasPropList() const { return FPropList.has_value(); }

private:
    std::optional<QMetaProperty> Find(const std::string& propName);

    QPointer<QObject> FControl;
    std::string FHint;
    // Built on first use and kept, as the binding reads the same few controls for the whole run.
    std::optional<std::vector<QMetaProperty>> FPropList;
};

// A binding for `control` that lives until the program ends: the project keeps plain pointers
// to its bound controls and touches them once more when it is destroyed, after the windows.
IBoundControl& MakeBoundControl(QObject* control, const std::string& hint);

} // namespace lc
