// The name rule's listings: read once while a folder stays as it is, read afresh after any change, by the program or by others.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "platform/dos/dosfiles_internal.h"
#include "platform/dos/temp_dir_fixture.h"
#include "platform/dosfiles.h"

namespace {

class FolderListing : public TempDirTest {
protected:
    // A listing is kept only once the folder's last change is older than its clock's tick.
    static void LetTheFolderAge() { std::this_thread::sleep_for(std::chrono::milliseconds(250)); }

    static std::string FirstLine(const std::string& name) {
        TextFile f;
        Assign(f, name);
        std::string line;
        if (Reset(f) != 0) return "missing";
        if (ReadLn(f, line) != 0 || Close(f) != 0) return "failed";
        return line;
    }
};

TEST_F(FolderListing, AFolderThatStaysAsItIsIsListedOnce) {
    Put("record.dat", "4711,\r\n");
    for (int i = 0; i < 300; ++i) Put("other" + std::to_string(i), "");
    LetTheFolderAge();
    const long before = FolderListingsRead();
    for (int i = 0; i < 50; ++i) ASSERT_EQ(FirstLine("RECORD.DAT"), "4711,");
    EXPECT_LE(FolderListingsRead() - before, 1) << "50 openings of one file in a folder that stayed as it was";
}

TEST_F(FolderListing, EveryChangeIsSeenAtTheNextOpening) {
    if (!FolderTellsCaseApart()) GTEST_SKIP() << "this folder cannot hold two spellings of one name";
    struct Case {
        const char* what;
        std::function<void()> change;  // made right after a listing was kept
        const char* asked;
        const char* expected;          // the first line of the file reached
    };
    auto write = [](const char* name, const char* text) {
        return [=] {
            TextFile f;
            Assign(f, name);
            ASSERT_EQ(Rewrite(f), 0);
            ASSERT_EQ(WriteLn(f, text), 0);
            ASSERT_EQ(Close(f), 0);
        };
    };
    auto erase = [](const char* name) {
        return [=] {
            TextFile f;
            Assign(f, name);
            ASSERT_EQ(Erase(f), 0);
        };
    };
    const Case cases[] = {
        {"another program adds a spelling that comes first", [] { Put("DATA.TXT", "upper"); }, "data.txt", "upper"},
        {"another program removes the first spelling", [] { std::remove("Data.txt"); }, "DATA.TXT", "lower"},
        {"another program renames the first spelling", [] { std::rename("Data.txt", "zz"); }, "data.TXT", "lower"},
        {"another program makes a file that was missing", [] { Put("NEW.TXT", "made"); }, "new.txt", "made"},
        {"the program makes a file that comes first", write("DATA.TXT", "ours"), "data.txt", "ours"},
        {"the program rewrites the file", write("data.txt", "again"), "DATA.TXT", "again"},
        {"the program erases the first spelling", erase("data.txt"), "data.txt", "lower"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"DATA.TXT", "NEW.TXT", "zz"}) std::remove(name);
        Put("Data.txt", "mixed");
        Put("data.txt", "lower");
        LetTheFolderAge();
        // The folder is listed, and its listing kept before the change: the names asked for a
        // second time are answered without a listing.
        ASSERT_EQ(FirstLine("data.txt"), "mixed");
        ASSERT_EQ(FirstLine("new.txt"), "missing");
        const long before = FolderListingsRead();
        ASSERT_EQ(FirstLine("data.txt"), "mixed");
        ASSERT_EQ(FirstLine("new.txt"), "missing");
        ASSERT_EQ(FolderListingsRead() - before, 0);
        c.change();
        EXPECT_EQ(FirstLine(c.asked), c.expected);
    }
}

}  // namespace
