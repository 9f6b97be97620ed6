// Target folders looked up once each and made by one converter while the others wait.
#include "BatchTestSupport.h"
#include "batch/qmTargetFolders.h"
#include "platform/qmFaultFileOps.h"
#include "platform/qmFileSystem.h"

#include <thread>
#include <vector>

namespace lc::test {
namespace {

// Converters asking at once for sibling folders below a missing one: every folder is made,
// and each (the shared parents too) is looked up only once, by the one thread that makes it.
TEST(TargetFoldersTest, ManyConvertersMakeEachFolderOnce) {
    TScratch dir;
    TqmFaultFileOps ops;
    const TqmFileOpsScope scope(ops);
    TqmTargetFolders folders;
    const std::vector<std::string> wanted = {dir.Path("out/x/a/"), dir.Path("out/x/b/"),
                                             dir.Path("out/y/")};
    std::vector<std::jthread> threads;
    std::atomic<int> made{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (size_t i = 0; i < wanted.size(); ++i)
                made += folders.Ensure(wanted[(i + t) % wanted.size()]) ? 1 : 0;
        });
    threads.clear();
    EXPECT_EQ(made, 8 * 3);
    // out/x/a/, out/x/b/, out/y/, out/x/, out/ and the scratch folder itself.
    EXPECT_EQ(ops.Calls(TqmFsOp::Stat), 6);
    EXPECT_EQ(ops.Calls(TqmFsOp::MakeFolder), 5);
    for (const std::string& folder : wanted)
        EXPECT_TRUE(DirectoryExists(folder)) << folder;
}

// A folder that cannot be made (a file has its name) fails every item that needs it, and the
// run does not try it again.
TEST(TargetFoldersTest, FolderThatCannotBeMadeIsNotTriedAgain) {
    TScratch dir;
    dir.Write("out/x", "a file where a folder should be");
    TqmFaultFileOps ops;
    const TqmFileOpsScope scope(ops);
    TqmTargetFolders folders;
    EXPECT_FALSE(folders.Ensure(dir.Path("out/x/a/")));
    const int looked = ops.Calls(TqmFsOp::Stat);
    // The remembered failure still names what was in the way, as mkdir -p would.
    TqmFolderFailure why;
    EXPECT_FALSE(folders.Ensure(dir.Path("out/x/a/"), why));
    EXPECT_EQ(ops.Calls(TqmFsOp::Stat), looked);
    EXPECT_EQ(why.Error, ENOTDIR);
    EXPECT_EQ(why.Path, dir.Path("out/x"));
    EXPECT_FALSE(folders.Ensure(dir.Path("out/x/")));
    EXPECT_TRUE(folders.Ensure(dir.Path("out/")));
}

} // namespace
} // namespace lc::test
