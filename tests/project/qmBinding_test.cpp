// Copying options into bound controls and back, with the old long keys, through fake controls.
#include "TestFolder.h"
#include "platform/qmFileSystem.h"
#include "platform/qmText.h"
#include "project/qmProject.h"

#include <gtest/gtest.h>
#include <map>

using namespace lc;

namespace {

// An edit box publishes "Text"; a check box publishes "Checked", which takes only the
// identifiers True and False (an empty text stands for False) and ignores anything else.
class FakeControl : public IBoundControl {
public:
    FakeControl(std::string name, std::string hint, bool checkBox)
        : FName(std::move(name)), FHint(std::move(hint)), FCheckBox(checkBox) {
        // The map gets its single entry here, and Value relies on its being there.
        FProps[FCheckBox ? "Checked" : "Text"] = FCheckBox ? "False" : "";
    }
    std::string ControlName() const override { return FName; }
    std::string ControlHint() const override { return FHint; }
    // An unknown property reads as an empty text, which ControlsToOptions cannot tell from an
    // empty box.
    std::string GetValue(const std::string& propName) override {
        const auto it = FindProp(propName);
        return it == FProps.end() ? std::string() : it->second;
    }
    void SetValue(const std::string& propName, const std::string& value) override {
        const auto it = FindProp(propName);
        if (it == FProps.end())
            return;
        // A check box given another text, such as "1", keeps the state it had.
        if (!FCheckBox)
            it->second = value;
        else if (value.empty() || SameText(value, "False"))
            it->second = "False";
        else if (SameText(value, "True"))
            it->second = "True";
    }
    // Release only counts, since the tests own the controls and the project must not delete them.
    void Release() override { ++Released; }

    // Gives direct access to the value, past the checks in SetValue, as if the user had changed
    // the control.
    std::string& Value() { return FProps.begin()->second; }
    int Released = 0;

private:
    // Names are compared without regard to case, which the map's own lookup would not do, so the
    // entries are walked.
    std::map<std::string, std::string>::iterator FindProp(const std::string& name) {
        for (auto it = FProps.begin(); it != FProps.end(); ++it)
            if (SameText(it->first, name))
                return it;
        return FProps.end();
    }

    std::string FName, FHint;
    bool FCheckBox;
    std::map<std::string, std::string> FProps;
};

class BindingTest : public ::testing::Test {
protected:
    // The members are complete before this body runs, so the project can take their addresses.
    BindingTest() {
        project.RegisterControl(&source);
        project.RegisterControl(&subdir);
        project.RegisterControl(&target);
    }

    test::TestFolder dir;
    FakeControl source{"eSource", "Text", false};
    FakeControl subdir{"cSubdir", "Checked", true};
    FakeControl target{"eTarget", "Text", false};
    FakeControl odd{"eRegExt", "Caption", false}; // registered by the tests that need it
    // Declared last and so destroyed first: its destructor calls Release on the registered
    // controls, which must still exist then.
    TqmProject project{dir.Path() + "lumetra-converter"};
};

// The source and subdir fields are the expected control values, and linesAfter is what the options
// hold once the controls are filled.
struct ToControlsCase {
    const char* name;
    const char* options;
    const char* source;
    const char* subdir;
    std::vector<std::string> linesAfter;
};

class OptionsToControlsTest : public BindingTest,
                              public ::testing::WithParamInterface<ToControlsCase> {};

TEST_P(OptionsToControlsTest, FillsControlsAndDropsOldLongKeys) {
    // A value left from before shows that a missing option empties the box instead of leaving it
    // alone.
    target.Value() = "/stale/";
    project.SetOptionsText(GetParam().options);
    project.OptionsToControls();
    EXPECT_EQ(source.Value(), GetParam().source);
    EXPECT_EQ(subdir.Value(), GetParam().subdir);
    EXPECT_EQ(target.Value(), ""); // no option: the box is emptied
    EXPECT_EQ(project.OptionLines(), GetParam().linesAfter);
}

// A long key is the control's name, a dot and its hint, as in "eSource.Text"; the short key is the
// name without its first letter. The long key is used, and then dropped, when the short one is
// missing or empty. If the short key has a value, the long one stays in the list unread.
// "Subdir=1" is no state the check box knows, so the box shows False while the option line stays
// as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsToControlsTest,
    ::testing::Values(ToControlsCase{"ShortKeys",
                                     "Source=/in/a.rtf\nSubdir=true",
                                     "/in/a.rtf",
                                     "True",
                                     {"Source=/in/a.rtf", "Subdir=true"}},
                      ToControlsCase{"OldLongKeyTakenOverAndDropped",
                                     "eSource.Text=/in/\ncSubdir.Checked=True",
                                     "/in/",
                                     "True",
                                     {}},
                      ToControlsCase{"EmptyShortValueFallsBackToLongKey",
                                     "Source=\neSource.Text=/p/a.rtf",
                                     "/p/a.rtf",
                                     "False",
                                     {"Source="}},
                      ToControlsCase{"ShortKeyWinsAndLongKeyStays",
                                     "Source=/a\neSource.Text=/b",
                                     "/a",
                                     "False",
                                     {"Source=/a", "eSource.Text=/b"}},
                      ToControlsCase{
                          "NumberNamesNoCheckBoxState", "Subdir=1", "", "False", {"Subdir=1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BindingTest, OldProjectIsSavedUnderTheShortKeys) {
    project.ProjectExt = ".batch-korvane";
    project.ProjectPath = dir.Path() + "old.batch-korvane";
    WriteFileBytes(project.ProjectPath, "eSource.Text=/in/*.rtf\r\nSubdir=1\r\n");
    // Opening drops the long key and leaves "Subdir=1" in the list with the box at False.
    project.OpenProject(true);
    EXPECT_EQ(source.Value(), "/in/*.rtf");
    project.SaveProject();
    // Saving takes the values from the controls: Subdir is rewritten in its place, and Source, now
    // under its short key, is added at the end.
    EXPECT_EQ(project.OptionLines(),
              (std::vector<std::string>{"Subdir=False", "Source=/in/*.rtf"}));
}

// An option that exists keeps its place, a new one goes to the end, and Target disappears because
// its box is empty. ThreadsCount has no control here and passes through untouched.
TEST_F(BindingTest, ControlsWriteTheirOptionsAndEmptyBoxesDeleteThem) {
    project.SetOptionsText("Target=/out/\nSubdir=True\nThreadsCount=2");
    source.Value() = "/in/*.rtf";
    subdir.Value() = "False";
    target.Value() = "";
    project.ControlsToOptions();
    EXPECT_EQ(project.OptionLines(),
              (std::vector<std::string>{"Subdir=False", "ThreadsCount=2", "Source=/in/*.rtf"}));
}

TEST_F(BindingTest, NewProjectClearsControlsAndLeavesOnlyTheCheckBoxState) {
    project.SetOptionsText("Source=/in\nSubdir=True\nTarget=/out");
    project.OptionsToControls();
    project.NewProject();
    EXPECT_EQ(source.Value(), "");
    EXPECT_EQ(subdir.Value(), "False");
    EXPECT_EQ(target.Value(), "");
    // A cleared check box still has the text "False", so it writes an option where the empty edit
    // boxes write none.
    project.ControlsToOptions();
    EXPECT_EQ(project.OptionLines(), std::vector<std::string>{"Subdir=False"});
}

// The control's hint names a property it does not have, so the value set is ignored and an empty
// one is read back. Writing the controls to the options then removes the option, so a wrong hint
// costs the user's setting.
TEST_F(BindingTest, UnknownHintReadsEmptyAndDeletesTheOption) {
    project.RegisterControl(&odd);
    project.SetOptionsText("RegExt=\\.rtf$");
    project.OptionsToControls();
    EXPECT_EQ(odd.Value(), "");
    project.ControlsToOptions();
    EXPECT_EQ(project.GetOption("RegExt"), "");
}

TEST_F(BindingTest, UnreadableProjectStillFillsTheControls) {
    project.ProjectExt = ".batch-korvane";
    project.SetOptionsText("Source=/kept");
    // No such file is created, so the open fails and the options set above must survive and still
    // reach the controls.
    project.ProjectPath = dir.Path() + "gone.batch-korvane";
    project.OpenProject(true);
    EXPECT_EQ(source.Value(), "/kept");
}

// The controls are declared outside the inner block so that they outlive the project and their
// counts can be read after its destruction.
TEST(BindingReleaseTest, DestructionReleasesEveryControlOnce) {
    test::TestFolder dir;
    FakeControl a{"eSource", "Text", false}, b{"cSubdir", "Checked", true};
    {
        TqmProject project(dir.Path() + "lumetra-converter");
        project.RegisterControl(&a);
        // A null control may be registered and must not disturb the release of the others.
        project.RegisterControl(nullptr);
        project.RegisterControl(&b);
    }
    EXPECT_EQ(a.Released, 1);
    EXPECT_EQ(b.Released, 1);
}

} // namespace
