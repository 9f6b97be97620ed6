// The system's file operations as the engine relies on them, the same on every system: errors
// as errno values, identities that stay with a file, names never taken twice, folders read with
// what they hide.
#include "platform/qmFileOps.h"
#include "platform/qmFileSystem.h"
#include "platform/qmFolderReader.h"
#include "platform/qmPaths.h"
#include "platform/qmTempFile.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

#ifdef _WIN32
#include <windows.h>
#endif

namespace lc {
namespace {

namespace fs = std::filesystem;

// Runs the file operations against the real file system, each test in a private folder that is
// made before it and removed with all its contents after it. Operations answer 0 or a handle on
// success and a negative errno value on failure, so handles are tested with >= 0. The tests build
// on one another's ideas: first errors and identities, then locks, bytes and digests, then texts
// placed under a name, folder listings, long paths and times. Identity, not name, decides whether
// a file is still the one looked at before.
class FileOpsTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string base = fs::temp_directory_path().string() + kPathDelimiter;
        // The delimiter at the end is part of the value: At() simply appends a name to it.
        FFolder = PrivateName(base, "") + kPathDelimiter;
        ASSERT_EQ(Ops.MakeFolder(FFolder, 0700), 0);
    }
    void TearDown() override {
#ifdef _WIN32
        // MinGW's std::filesystem reads no folder past MAX_PATH, whatever form its path has.
        RemoveLongTree(L"\\\\?\\" + fs::u8path(FFolder).lexically_normal().wstring());
#else
        fs::remove_all(fs::u8path(FFolder));
#endif
    }
#ifdef _WIN32
    // The path must end in a backslash, as names and the search mask are appended directly.
    // Contents go first, since RemoveDirectoryW takes only an empty folder.
    static void RemoveLongTree(const std::wstring& folder) {
        WIN32_FIND_DATAW found;
        const HANDLE find = ::FindFirstFileW((folder + L"*").c_str(), &found);
        for (BOOL more = find != INVALID_HANDLE_VALUE; more; more = ::FindNextFileW(find, &found)) {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveLongTree(folder + name + L"\\");
            else
                EXPECT_TRUE(::DeleteFileW((folder + name).c_str())) << ::GetLastError();
        }
        // The search handle is closed before the folder is removed, as an open one would keep the
        // folder in place.
        if (find != INVALID_HANDLE_VALUE)
            ::FindClose(find);
        EXPECT_TRUE(::RemoveDirectoryW(folder.c_str())) << ::GetLastError();
    }
#endif

    std::string At(const std::string& name) const {
        return FFolder + name;
    }
    // Takes a name relative to FFolder, not a full path. Lstat looks at the entry itself, without
    // following a link. A failure is recorded but does not stop the test.
    TqmFileId IdOf(const std::string& name) {
        TqmFileStatus st;
        EXPECT_EQ(Ops.Lstat(At(name), st), 0) << name;
        return st.Id;
    }

    TqmSystemFileOps Ops;
    std::string FFolder;
};

TEST_F(FileOpsTest, ReportsFailuresAsErrnoValues) {
    WriteFileBytes(At("a.txt"), "a");
    WriteFileBytes(At("b.txt"), "b");
    TqmFileStatus st;
    std::string resolved;
    // Every operation runs while this table is filled, from top to bottom, before the first result
    // is compared. The rows therefore share one folder, and a row that wrongly succeeded could
    // disturb those after it.
    const struct {
        const char* What;
        int Got;
        int Expected;
    } cases[] = {
        {"open a missing file", Ops.OpenRead(At("none.txt"), TqmOpenFlags::None), -ENOENT},
        {"open in a missing folder", Ops.OpenRead(At("none/a.txt"), TqmOpenFlags::None), -ENOENT},
        {"open a file as a folder", Ops.OpenRead(At("a.txt"), TqmOpenFlags::Folder), -ENOTDIR},
        {"create a taken name", Ops.CreateExclusive(At("a.txt"), 0600), -EEXIST},
        {"open a taken name as new", Ops.OpenWrite(At("a.txt"), TqmWriteOpen::New, false, 0666),
         -EEXIST},
        {"append to a missing file",
         Ops.OpenWrite(At("none.txt"), TqmWriteOpen::AppendExisting, false, 0666), -ENOENT},
        {"move onto a taken name", Ops.RenameNoReplace(At("a.txt"), At("b.txt")), -EEXIST},
        {"make a folder that is there", Ops.MakeFolder(At("a.txt"), 0777), -EEXIST},
        {"remove a missing file", Ops.Unlink(At("none.txt")), -ENOENT},
        {"look at a missing file", Ops.Stat(At("none.txt"), st), -ENOENT},
        {"resolve a missing path", Ops.RealPath(At("none.txt"), resolved), -ENOENT},
    };
    // SystemReason takes the positive errno value, hence the minus sign.
    for (const auto& c : cases)
        EXPECT_EQ(c.Got, c.Expected) << c.What << ": " << SystemReason(-c.Got);
    // Nothing of the refused moves and creates touched the files.
    EXPECT_EQ(ReadFileBytes(At("a.txt")), "a");
    EXPECT_EQ(ReadFileBytes(At("b.txt")), "b");
    EXPECT_EQ(SystemReason(ENOENT), "No such file or directory");
    EXPECT_EQ(SystemReason(EEXIST), "File exists");
}

TEST_F(FileOpsTest, AFileKeepsItsIdentityUnderAnyName) {
    WriteFileBytes(At("a.txt"), "a");
    WriteFileBytes(At("b.txt"), "b");
    // Both files exist at the same time, so their identities must differ; a deleted file's number
    // could be used again.
    const TqmFileId a = IdOf("a.txt");
    EXPECT_NE(a, IdOf("b.txt"));
    ASSERT_EQ(Ops.RenameNoReplace(At("a.txt"), At("c.txt")), 0);
    EXPECT_EQ(IdOf("c.txt"), a);
    const TqmHandle fd = Ops.OpenRead(At("c.txt"), TqmOpenFlags::None);
    ASSERT_GE(fd, 0);
    TqmFileStatus open;
    EXPECT_EQ(Ops.Fstat(fd, open), 0);
    EXPECT_EQ(open.Id, a);
    EXPECT_EQ(open.Kind, TqmFileKind::Regular);
    EXPECT_EQ(open.Size, 1u);
    // A file held open for reading can still be moved aside and removed by name, as the
    // disposal of a source does while it holds it.
    EXPECT_EQ(Ops.RenameNoReplace(At("c.txt"), At("d.txt")), 0);
    EXPECT_EQ(Ops.Unlink(At("d.txt")), 0);
    EXPECT_EQ(Ops.Close(fd), 0);
    TqmFileStatus gone;
    EXPECT_EQ(Ops.Lstat(At("d.txt"), gone), -ENOENT);
}

// The lock belongs to an opened handle, not to the process or the file's name, so the same file is
// opened twice to get two rivals.
TEST_F(FileOpsTest, ALockIsHeldOnceAndKeepsNobodyFromReading) {
    WriteFileBytes(At("a.txt"), "content");
    const TqmHandle first = Ops.OpenRead(At("a.txt"), TqmOpenFlags::None);
    const TqmHandle second = Ops.OpenRead(At("a.txt"), TqmOpenFlags::None);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ(LockNow(first), 0);
    EXPECT_EQ(LockNow(second), -EWOULDBLOCK);
    EXPECT_EQ(ReadFileBytes(At("a.txt")), "content");
    char byte = 0;
    // Read while the first handle still has its lock: a lock that also barred reading would fail
    // here.
    EXPECT_EQ(Ops.Read(second, &byte, 1), 1);
    // Closing is what gives the lock up; there is no separate unlocking, and the second handle
    // then gets it.
    EXPECT_EQ(Ops.Close(first), 0);
    EXPECT_EQ(LockNow(second), 0);
    EXPECT_EQ(Ops.Close(second), 0);
}

// Line ends must not be translated, and the byte 1A, which text mode on Windows takes for the end
// of a file, must survive. Appending makes a missing file, while writing replaces the old content
// whole.
TEST_F(FileOpsTest, WritesAppendsAndReadsBytesAsTheyAre) {
    WriteFileBytes(At("log.txt"), "one\r\n");
    AppendFileBytes(At("log.txt"), "two\n\x1a");
    AppendFileBytes(At("new.txt"), "made");
    EXPECT_EQ(ReadFileBytes(At("log.txt")), "one\r\ntwo\n\x1a");
    EXPECT_EQ(ReadFileBytes(At("new.txt")), "made");
    WriteFileBytes(At("log.txt"), "x");
    EXPECT_EQ(ReadFileBytes(At("log.txt")), "x");

    const TqmHandle fd = Ops.OpenWrite(At("log.txt"), TqmWriteOpen::Append, false, 0666);
    ASSERT_GE(fd, 0);
    // Another writer in between: an appending handle still writes at the end.
    AppendFileBytes(At("log.txt"), "y");
    // A handle that kept its own position would write over the "y" and leave "xz".
    EXPECT_EQ(Ops.Write(fd, "z"), 0);
    EXPECT_EQ(Ops.Sync(fd), 0);
    EXPECT_EQ(Ops.Close(fd), 0);
    EXPECT_EQ(ReadFileBytes(At("log.txt")), "xyz");
}

TEST_F(FileOpsTest, ADigestReadsFromTheStartWithoutMovingTheFile) {
    const TqmHandle fd = Ops.CreateExclusive(At("t.txt"), 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(Ops.Write(fd, "abc"), 0);
    TqmTextDigest digest;
    // The handle stands after the third byte here, so a size of 3 shows that the digest began at
    // the start of the file.
    ASSERT_EQ(DigestOf(fd, digest), 0);
    EXPECT_EQ(digest.Size, 3u);
    // The digest must leave the writing position alone: had it stayed at 0, "def" would replace
    // "abc" instead of following it.
    ASSERT_EQ(Ops.Write(fd, "def"), 0);
    TqmTextDigest longer;
    ASSERT_EQ(DigestOf(fd, longer), 0);
    EXPECT_EQ(longer.Size, 6u);
    EXPECT_EQ(Ops.Close(fd), 0);
    EXPECT_EQ(ReadFileBytes(At("t.txt")), "abcdef");
    EXPECT_EQ(ProveOnDisk(At("t.txt"), longer), 0);
    // The file now holds six bytes and this digest describes the first three. A difference in
    // content is told as an I/O error, a missing file as ENOENT.
    EXPECT_EQ(ProveOnDisk(At("t.txt"), digest), -EIO);
    EXPECT_EQ(ProveOnDisk(At("none.txt"), digest), -ENOENT);
}

TEST_F(FileOpsTest, APlacedTextNeverTakesTheNameOfAnotherFile) {
    WriteFileBytes(At("taken.txt"), "other");
    WriteFileBytes(At("old.txt"), "old");
    const TqmFileId old = IdOf("old.txt");
    const TqmFileId other = IdOf("taken.txt");
    // Gives a text that is written and closed but has no final name yet. In the calls below the
    // object dies at the end of the statement, so a refused text must have cleared its private
    // file away by then.
    const auto text = [this](const char* bytes) {
        auto file = std::make_unique<TqmTempFile>(FFolder, At("x.txt"));
        file->Write(bytes);
        file->Close();
        return file;
    };
    // A taken name is an expected outcome, told by false and not by an exception.
    EXPECT_FALSE(text("new")->PlaceNew(At("taken.txt")));
    EXPECT_TRUE(text("new")->PlaceNew(At("free.txt")));
    // The file that had the name when it was looked at, and no other.
    EXPECT_FALSE(text("new")->PlaceOver(At("taken.txt"), old));
    // The identity still fits, so the file is replaced. From here on old.txt is a different file,
    // and the next call passes an identity that no longer stands under that name.
    EXPECT_TRUE(text("newer")->PlaceOver(At("old.txt"), old));
    // With no file under the name there is nothing to protect, so the text is placed whatever
    // identity is given.
    EXPECT_TRUE(text("gone")->PlaceOver(At("missing.txt"), old));
    // The identity shows that the refused texts did not even swap in another file with the same
    // bytes.
    EXPECT_EQ(IdOf("taken.txt"), other);
    EXPECT_EQ(ReadFileBytes(At("taken.txt")), "other");
    EXPECT_EQ(ReadFileBytes(At("free.txt")), "new");
    EXPECT_EQ(ReadFileBytes(At("old.txt")), "newer");
    EXPECT_EQ(ReadFileBytes(At("missing.txt")), "gone");
    // Takes no identity: this call replaces whatever has the name.
    ReplaceFileWhole(At("taken.txt"), "whole");
    EXPECT_EQ(ReadFileBytes(At("taken.txt")), "whole");
    // No private file is left behind by any of them.
    std::set<std::string> names;
    TqmFolderReader reader = Ops.ListFolder(FFolder);
    for (TqmFolderEntry entry; reader.Next(entry);)
        names.emplace(entry.Name);
    EXPECT_EQ(names, (std::set<std::string>{"free.txt", "missing.txt", "old.txt", "taken.txt"}));
}

TEST_F(FileOpsTest, AFolderIsReadWithItsKindsAndWhatItHides) {
    WriteFileBytes(At("a.txt"), "a");
    WriteFileBytes(At(".dot.txt"), "b");
    ASSERT_EQ(Ops.MakeFolder(At("sub"), 0777), 0);
    // A leading dot hides a file on every system here; on Windows the hidden attribute does so
    // too, and the set grows by that file.
    std::set<std::string> hidden{".dot.txt"};
#ifdef _WIN32
    WriteFileBytes(At("attr.txt"), "c");
    ASSERT_TRUE(::SetFileAttributesW(fs::u8path(At("attr.txt")).c_str(), FILE_ATTRIBUTE_HIDDEN));
    hidden.insert("attr.txt");
#endif
    TqmFolderReader reader = Ops.ListFolder(FFolder);
    ASSERT_EQ(reader.Error(), 0);
    TqmFileStatus self;
    ASSERT_EQ(Ops.Stat(FFolder, self), 0);
    // Lets a caller make sure that the folder being read is the one it looked at by path.
    EXPECT_EQ(reader.Id(), self.Id);
    std::set<std::string> files;
    std::set<std::string> folders;
    std::set<std::string> seenHidden;
    TqmFolderEntry entry;
    while (reader.Next(entry)) {
        (entry.Type == TqmEntryType::Folder ? folders : files).emplace(entry.Name);
        if (entry.Hidden)
            seenHidden.emplace(entry.Name);
    }
    // Asked again after the loop, as a reading cut short would otherwise pass for the end of the
    // folder.
    EXPECT_EQ(reader.Error(), 0);
    // Also shows that "." and ".." are not handed out, since they would appear among the folders.
    EXPECT_EQ(folders, std::set<std::string>{"sub"});
    EXPECT_EQ(files.size(), 1 + hidden.size());
    EXPECT_EQ(seenHidden, hidden);

    // A reader holds its error as a positive errno value, unlike the negative results of the
    // operations.
    EXPECT_EQ(Ops.ListFolder(At("none")).Error(), ENOENT);
    EXPECT_EQ(Ops.ListFolder(At("a.txt")).Error(), ENOTDIR);
    TqmFolderReader empty = Ops.ListFolder(At("sub"));
    EXPECT_FALSE(empty.Next(entry));
    EXPECT_EQ(empty.Error(), 0);
}

// Source trees and target folders deeper than Windows' old 260-character limit are common
// there: every operation the engine does on a text and its source takes such a path, and
// what comes back to be shown is the path as people write it.
TEST_F(FileOpsTest, PathsPastTheOldLengthLimitWorkAsShortOnes) {
    std::string deep = FFolder;
    // Each level adds 28 characters while its number has one digit. The whole path passes 260 with
    // room to spare, yet each single name stays far below the limit for one name.
    for (int level = 0; deep.size() < 320; ++level)
        deep += "a-folder-with-a-long-name-" + std::to_string(level) + kPathDelimiter;
    ASSERT_TRUE(ForceDirectories(deep));
    ASSERT_TRUE(DirectoryExists(deep));
    const std::string source = deep + "a.rtf";
    WriteFileBytes(source, "{\\rtf1 a}");
    EXPECT_TRUE(FileExists(source));
    // "..", "." and '/' past the limit mean what they mean in a short path.
    ASSERT_EQ(Ops.MakeFolder(deep + "sub", 0777), 0);
    EXPECT_EQ(ReadFileBytes(deep + "sub" + kPathDelimiter + ".." + kPathDelimiter + "." +
                            kPathDelimiter + "a.rtf"),
              "{\\rtf1 a}");
    EXPECT_EQ(ReadFileBytes(deep + "sub/../a.rtf"), "{\\rtf1 a}");

    TqmTempFile text(deep, deep + "a.txt");
    text.Write("a");
    text.Close();
    ASSERT_TRUE(text.PlaceNew(deep + "a.txt"));
    EXPECT_EQ(ReadFileBytes(deep + "a.txt"), "a");
    // A newer text over the one looked at (Windows: ReplaceFileW with a backup).
    TqmTempFile newer(deep, deep + "a.txt");
    newer.Write("b");
    newer.Close();
    // IdOf puts FFolder in front of its argument, so that part is cut from the path first.
    ASSERT_TRUE(newer.PlaceOver(deep + "a.txt", IdOf(deep.substr(FFolder.size()) + "a.txt")));
    EXPECT_EQ(ReadFileBytes(deep + "a.txt"), "b");
    std::set<std::string> names;
    TqmFolderReader reader = Ops.ListFolder(deep);
    for (TqmFolderEntry entry; reader.Next(entry);)
        names.emplace(entry.Name);
    EXPECT_EQ(reader.Error(), 0);
    // The exact set shows that neither a private file nor a backup is left beside the text.
    EXPECT_EQ(names, (std::set<std::string>{"a.rtf", "a.txt", "sub"}));

    // The source's disposal: moved aside, its identity compared, then removed.
    TqmFileStatus before;
    TqmFileStatus aside;
    ASSERT_EQ(Ops.Lstat(source, before), 0);
    ASSERT_EQ(Ops.RenameNoReplace(source, deep + "a.rtf.aside"), 0);
    ASSERT_EQ(Ops.Lstat(deep + "a.rtf.aside", aside), 0);
    EXPECT_EQ(aside.Id, before.Id);
    EXPECT_EQ(Ops.Unlink(deep + "a.rtf.aside"), 0);
    EXPECT_FALSE(EntryExists(source));

    const std::string real = RealFolderPath(deep);
    // A "?" could only come from the "\\?\" prefix that Windows needs for long paths, which must
    // not reach the user.
    EXPECT_EQ(real.find('?'), std::string::npos) << real;
    EXPECT_TRUE(RealPathInside(deep + "a.txt", real)) << real;
}

TEST_F(FileOpsTest, RealPathsAndTimesAreTheFileSystemsOwn) {
    ASSERT_EQ(Ops.MakeFolder(At("sub"), 0777), 0);
    WriteFileBytes(At("sub") + kPathDelimiter + "a.txt", "a");
    const std::string real = RealFolderPath(At("sub"));
    ASSERT_FALSE(real.empty());
    // Ends in a delimiter as FFolder does, so a name can be appended directly.
    EXPECT_EQ(real.back(), kPathDelimiter);
    EXPECT_TRUE(RealPathInside(At("sub") + kPathDelimiter + "a.txt", real));

    // The two times differ, so swapped arguments would be noticed, and the half second shows that
    // fractions are kept.
    const TqmFileTime accessed{1'600'000'000, 0};
    const TqmFileTime modified{1'500'000'000, 500'000'000};
    ASSERT_EQ(Ops.SetTimes(At("sub") + kPathDelimiter + "a.txt", accessed, modified), 0);
    TqmFileStatus st;
    ASSERT_EQ(Ops.Stat(At("sub") + kPathDelimiter + "a.txt", st), 0);
    EXPECT_EQ(st.Modified, modified);
    // The time just set lies years back, while the folder was made during this test, so the order
    // does not hang on clock precision.
    EXPECT_TRUE(ModifiedBefore(At("sub") + kPathDelimiter + "a.txt", At("sub")));
}

} // namespace
} // namespace lc
