// Mirrors one option in a window control through the control's Qt properties.
#include "ui/qmBoundControl.h"

#include <QMetaEnum>
#include <deque>
#include <memory>

namespace lc {
namespace {

// Lets an option be read and written as text through a Qt property looked up by name. GetValue and
// SetValue both go through Find, which searches a cached copy of the control's property list, then
// convert by the property's declared type, testing for an enumeration before the plain types.
// Release drops that cache, and the next lookup builds it again. MakeBoundControl creates the
// bindings and owns them.
bool IsIntegerType(int typeId) {
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

} // namespace

TqmBoundProperty::TqmBoundProperty(QObject* control, std::string hint)
    : FControl(control), FHint(std::move(hint)) {}

// The control is held by a QPointer, which turns null when the control is destroyed. From then on
// the name is empty, Find returns nothing, reads give the empty text and writes do nothing.
std::string TqmBoundProperty::ControlName() const {
    return FControl ? FControl->objectName().toStdString() : std::string();
}

std::optional<QMetaProperty> TqmBoundProperty::Find(const std::string& propName) {
    if (!FControl)
        return std::nullopt;
    // The list covers only properties declared in the control's class and its bases, so a dynamic
    // property set at run time is not found.
    if (!FPropList) {
        const QMetaObject* meta = FControl->metaObject();
        std::vector<QMetaProperty> list;
        list.reserve(meta->propertyCount());
        for (int i = 0; i < meta->propertyCount(); ++i)
            list.push_back(meta->property(i));
        FPropList = std::move(list);
    }
    const QString wanted = QString::fromStdString(propName);
    for (const QMetaProperty& property : *FPropList)
        if (wanted.compare(QLatin1String(property.name()), Qt::CaseInsensitive) == 0)
            return property;
    return std::nullopt;
}

std::string TqmBoundProperty::GetValue(const std::string& propName) {
    try {
        const auto property = Find(propName);
        if (!property || !property->isReadable())
            return {};
        const QVariant value = property->read(FControl);
        if (property->isEnumType()) {
            const QMetaEnum meta = property->enumerator();
            // A value that matches no identifier gives a null key, which must not reach
            // std::string and so becomes the empty text.
            const char* key = meta.valueToKey(value.toInt());
            return key ? key : std::string();
        }
        const int typeId = property->metaType().id();
        if (typeId == QMetaType::Bool)
            return value.toBool() ? "True" : "False";
        if (typeId == QMetaType::QString)
            return value.toString().toStdString();
        if (IsIntegerType(typeId))
            return value.toString().toStdString();
        return {};
    } catch (...) {
        // A control that cannot be read contributes the empty text.
        return {};
    }
}

void TqmBoundProperty::SetValue(const std::string& propName, const std::string& value) {
    try {
        const auto property = Find(propName);
        if (!property || !property->isWritable())
            return;
        const QString text = QString::fromStdString(value);
        if (property->isEnumType()) {
            const QMetaEnum meta = property->enumerator();
            // The text is matched to an identifier without case and the identifier's number is
            // written. A text that matches none leaves the property as it was.
            for (int i = 0; i < meta.keyCount(); ++i)
                if (text.compare(QLatin1String(meta.key(i)), Qt::CaseInsensitive) == 0) {
                    property->write(FControl, meta.value(i));
                    return;
                }
            return;
        }
        const int typeId = property->metaType().id();
        if (typeId == QMetaType::Bool) {
            // An empty text stands for False; a text naming neither leaves the box alone.
            if (text.isEmpty() || text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                property->write(FControl, false);
            else if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                property->write(FControl, true);
            return;
        }
        // Integers and other kinds get this far and are left unwritten.
        if (typeId == QMetaType::QString)
            property->write(FControl, text);
    } catch (...) {
        // The control keeps its value.
    }
}

IBoundControl& MakeBoundControl(QObject* control, const std::string& hint) {
    // Each binding has its own heap block and is never removed, so a returned reference stays
    // valid as more are added. A second call for the same control adds a second binding. The
    // container has no lock, so calls must not overlap.
    static std::deque<std::unique_ptr<TqmBoundProperty>> bindings;
    bindings.push_back(std::make_unique<TqmBoundProperty>(control, hint));
    return *bindings.back();
}

} // namespace lc
