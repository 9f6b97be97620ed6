// Copies option values into the bound window controls and back.
#include "project/qmProject.h"

namespace lc {

namespace {

// "eSource" is bound to the option "Source": the first letter only says what kind of control.
std::string OptionKey(const std::string& controlName) {
    return controlName.empty() ? std::string() : controlName.substr(1);
}

} // namespace

void TqmProject::RegisterControl(IBoundControl* control) {
    if (control)
        FBoundControls.push_back(control);
}

void TqmProject::OptionsToControls() {
    for (IBoundControl* control : FBoundControls) {
        const std::string name = control->ControlName();
        const std::string hint = control->ControlHint();
        std::string value = CurrentOption(OptionKey(name));
        if (value.empty()) {
            // Older project files keep the value under "eSource.Text"; take it over once.
            const std::string longKey = name + "." + hint;
            value = CurrentOption(longKey);
            SetOption(longKey, {});
        }
        control->SetValue(hint, value);
    }
}

void TqmProject::ControlsToOptions() {
    for (IBoundControl* control : FBoundControls)
        SetOption(OptionKey(control->ControlName()), control->GetValue(control->ControlHint()));
}

void TqmProject::ReleaseControls() {
    for (IBoundControl* control : FBoundControls)
        control->Release();
}

} // namespace lc
