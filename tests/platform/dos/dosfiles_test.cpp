// DOS files on Linux: reading rules, case-blind names, read-only, result codes, faults and the run-time error report.
#include "platform/dosfiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <limits>
#include <vector>

#include "platform/graph.h"
#include "platform/graph/graph_state.h"
#include "platform/bgi_images.h"
#include "platform/sim/sim.h"
#include "platform/sim/sim_state.h"
#include "temp_dir_fixture.h"

namespace {

using DosFilesTest = TempDirTest;
using DosFilesDeathTest = TempDirTest;

// One read and what it must give: L a line, C a character, N a number ("#106" for a
// failure code), E whether Eof is true ("1" or "0").
struct ReadStep {
    char op;
    std::string expect;
};

// One file's contents and the reads made on it in turn. The steps share one open file, so each
// starts where the one before it stopped.
struct ReadCase {
    const char* what;
    std::string bytes;
    std::vector<ReadStep> steps;
};

// Turns any kind of read into text so that one table can hold all expectations. When the code is
// not zero, only "#" and the code come back and the value is dropped.
std::string DoRead(TextFile& f, char op) {
    std::string line;
    char c = 0;
    long n = 0;
    int rc = 0;
    switch (op) {
        case 'L': rc = ReadLn(f, line); return rc ? "#" + std::to_string(rc) : line;
        case 'C': rc = ReadChar(f, c); return rc ? "#" + std::to_string(rc) : std::string(1, c);
        case 'N': rc = ReadIntLn(f, n); return rc ? "#" + std::to_string(rc) : std::to_string(n);
        // Eof has no result code to pass on; on a file that is not open it ends the program, as
        // the test near the end shows.
        case 'E': return Eof(f) ? "1" : "0";
    }
    return "?";
}

// Kept as a string of its own because a hex escape takes in every hex digit that follows: written
// in one literal, the c and d of "cd" would become part of the escape.
const std::string Z(1, '\x1a');
// Taken from the type, so the table fits either width of long. With 64 bits kLongMax ends in 807
// and kPastLongMax in 808; that sum is done unsigned because adding 1 to the largest long would
// overflow.
const std::string kLongMin = std::to_string(std::numeric_limits<long>::min());
const std::string kLongMax = std::to_string(std::numeric_limits<long>::max());
// One more than the largest long, written out.
const std::string kPastLongMax = std::to_string(static_cast<unsigned long long>(std::numeric_limits<long>::max()) + 1);

// Must stay below the constants it uses, since globals of one file are initialised in the order
// they are written. In the buffer rows, 4095 letters make the CR byte 4096, the last of the first
// buffer, and the LF the first of the next. After 4094 blanks the digits 1 and 2 end one buffer
// and 3 starts another. With 9000 blanks the number read passes two full buffers (8192 bytes)
// before it meets the x, and must then return to the very start, so the next line read gives 255
// blanks.
const std::vector<ReadCase> kReadCases = {
    {"CR LF ends a line; past the end an empty line and Ctrl+Z", "ab\r\ncd\r\n",
     {{'L', "ab"}, {'E', "0"}, {'L', "cd"}, {'E', "1"}, {'L', ""}, {'L', ""}, {'C', Z}, {'E', "1"}}},
    {"CR alone ends a line", "ab\rcd", {{'L', "ab"}, {'L', "cd"}, {'E', "1"}}},
    {"LF alone ends nothing", "ab\ncd\r\nef\n", {{'L', "ab\ncd"}, {'L', "ef\n"}, {'E', "1"}}},
    {"only the LF right after a CR belongs to it", "a\r\r\nb\n\rc",
     {{'L', "a"}, {'L', ""}, {'L', "b\n"}, {'L', "c"}}},
    {"Ctrl+Z ends the text and is never taken", "ab" + Z + "cd\r\n",
     {{'E', "0"}, {'L', "ab"}, {'E', "1"}, {'L', ""}, {'C', Z}, {'C', Z}, {'E', "1"}}},
    {"Ctrl+Z first: the file reads as empty", Z + "text", {{'E', "1"}, {'L', ""}, {'N', "#106"}}},
    {"empty file", "", {{'E', "1"}, {'L', ""}, {'C', Z}, {'N', "#106"}, {'E', "1"}}},
    {"a line keeps 255 characters, the rest is skipped", std::string(300, 'x') + "\r\nnext",
     {{'L', std::string(255, 'x')}, {'L', "next"}, {'E', "1"}}},
    {"exactly 255 characters", std::string(255, 'y') + "\r\n", {{'L', std::string(255, 'y')}, {'E', "1"}}},
    {"characters include the line end", "a\r\nb",
     {{'C', "a"}, {'C', "\r"}, {'C', "\n"}, {'E', "0"}, {'C', "b"}, {'E', "1"}, {'C', Z}}},
    {"CP852 bytes pass unchanged", "\xfe \xa0\xd8\r\n", {{'L', "\xfe \xa0\xd8"}}},
    {"numbers skip blanks, tabs and line ends, then the rest of their line",
     "  12 rest\r\n\r\n\t-7\r\n+3\r\nafter",
     {{'N', "12"}, {'N', "-7"}, {'N', "3"}, {'L', "after"}}},
    {"a line end after the digits is taken with them", "1\r\n0\r\n", {{'N', "1"}, {'N', "0"}, {'E', "1"}}},
    {"no digits: 106 and the position stays", "abc\r\n", {{'N', "#106"}, {'L', "abc"}}},
    {"a sign without digits", "-\r\n5", {{'N', "#106"}, {'L', "-"}, {'N', "5"}}},
    {"blanks up to the end", "  \r\n  ", {{'N', "#106"}, {'L', "  "}}},
    {"too large a number is 106, not a wrapped value", "99999999999999999999\r\n",
     {{'N', "#106"}, {'L', "99999999999999999999"}}},
    // (64 bits on Linux, 32 on Windows, where it is the longint of DOS).
    {"the extremes of a long", kLongMin + "\r\n" + kLongMax + "\r\n" + kPastLongMax,
     {{'N', kLongMin}, {'N', kLongMax}, {'N', "#106"}}},
    // The next rows cross the 4 KB read buffer.
    {"CR LF split over two buffers", std::string(4095, 'a') + "\r\nb",
     {{'L', std::string(255, 'a')}, {'L', "b"}, {'E', "1"}}},
    {"a number after a buffer of blanks", std::string(4094, ' ') + "123\r\nz", {{'N', "123"}, {'L', "z"}}},
    {"a failed number goes back across buffers", std::string(9000, ' ') + "x\r\ny",
     {{'N', "#106"}, {'L', std::string(255, ' ')}, {'L', "y"}}},
};

TEST_F(DosFilesTest, TextFileReadingRules) {
    for (const ReadCase& rc : kReadCases) {
        SCOPED_TRACE(rc.what);
        // Each case replaces the file, so the one before it must have been closed.
        Put("in.txt", rc.bytes);
        TextFile f;
        Assign(f, "in.txt");
        ASSERT_EQ(Reset(f), 0);
        for (std::size_t i = 0; i < rc.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1) + " (" + rc.steps[i].op + ")");
            // A wrong step is reported and the later ones still run from wherever it left the
            // file, so look at the first failure of a case before the others.
            EXPECT_EQ(DoRead(f, rc.steps[i].op), rc.steps[i].expect);
        }
        EXPECT_EQ(Close(f), 0);
    }
}

TEST_F(DosFilesTest, WritesGiveExactBytesThroughTheBuffer) {
    TextFile f;
    Assign(f, "out.txt");
    ASSERT_EQ(Rewrite(f), 0);
    ASSERT_EQ(Write(f, "a"), 0);
    ASSERT_EQ(Write(f, -42L), 0);
    ASSERT_EQ(WriteLn(f, "x"), 0);
    ASSERT_EQ(WriteLn(f), 0);
    // Many small writes and one larger than the whole buffer.
    std::string expect = "a-42x\r\n\r\n";
    // The numbers 0 to 1999 come to 10 + 180 + 2700 + 4000 = 6890 characters in 2000 pieces, with
    // no line end among them; a byte lost or doubled where the buffer is emptied would show in the
    // comparison.
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(Write(f, std::to_string(i)), 0);
        expect += std::to_string(i);
    }
    std::string big(10000, 'B');
    ASSERT_EQ(Write(f, big), 0);
    expect += big;
    // Close comes before Get because the end of the text may still be in the buffer. The variable
    // keeps its name afterwards, so it can be reset without another Assign.
    ASSERT_EQ(Close(f), 0);
    EXPECT_EQ(Get("out.txt"), expect);

    // What the program wrote reads back line by line.
    ASSERT_EQ(Reset(f), 0);
    std::string line;
    ASSERT_EQ(ReadLn(f, line), 0);
    EXPECT_EQ(line, "a-42x");
    ASSERT_EQ(ReadLn(f, line), 0);
    EXPECT_EQ(line, "");
    EXPECT_EQ(Close(f), 0);
}

TEST_F(DosFilesTest, FlushAllTextFilesWritesOutOpenFiles) {
    TextFile log, other;
    Assign(log, "kvelin.log");
    Assign(other, "other.txt");
    ASSERT_EQ(Rewrite(log), 0);
    ASSERT_EQ(Rewrite(other), 0);
    ASSERT_EQ(Write(log, "step under way     "), 0);
    ASSERT_EQ(Write(other, "x"), 0);
    // Both texts are far too short to fill a buffer and neither file has been closed, so what Get
    // finds on disk was put there by this call.
    FlushAllTextFiles();
    EXPECT_EQ(Get("kvelin.log"), "step under way     ");
    EXPECT_EQ(Get("other.txt"), "x");
    // Still open, and nothing is written twice.
    ASSERT_EQ(Write(log, "OK!"), 0);
    // Close writes out what is left in the buffer. If the flush had not emptied it, the first text
    // would appear in the file a second time.
    ASSERT_EQ(Close(log), 0);
    ASSERT_EQ(Close(other), 0);
    EXPECT_EQ(Get("kvelin.log"), "step under way     OK!");
}

TEST_F(DosFilesTest, NamesIgnoreLetterCase) {
    Put("HELP.TXT", "#Center\r\n");
    TextFile f;
    Assign(f, "help.txt");
    ASSERT_EQ(Reset(f), 0);
    std::string line;
    ASSERT_EQ(ReadLn(f, line), 0);
    EXPECT_EQ(line, "#Center");
    ASSERT_EQ(Close(f), 0);

    // Creating under another case truncates the existing entry; no second file appears.
    Put("Kvelin.INI", "old contents\r\n");
    TextFile ini;
    Assign(ini, "kvelin.ini");
    ASSERT_EQ(Rewrite(ini), 0);
    ASSERT_EQ(WriteLn(ini, "1"), 0);
    ASSERT_EQ(Close(ini), 0);
    EXPECT_EQ(Listing(), "HELP.TXT Kvelin.INI");
    EXPECT_EQ(Get("Kvelin.INI"), "1\r\n");

    // A new file keeps the case it was named with.
    TextFile fresh;
    Assign(fresh, "zaznam.spk");
    ASSERT_EQ(Rewrite(fresh), 0);
    ASSERT_EQ(Close(fresh), 0);
    EXPECT_TRUE(Exists("zaznam.spk"));

    // Erase and the byte files find their entries the same way.
    ByteFile b;
    Assign(b, "help.TXT");
    ASSERT_EQ(ResetRead(b), 0);
    long size = -1;
    ASSERT_EQ(FileSize(b, size), 0);
    // "#Center" is 7 bytes and its CR LF 2 more, so the size shows that the existing HELP.TXT was
    // opened.
    EXPECT_EQ(size, 9);
    ASSERT_EQ(Close(b), 0);
    TextFile gone;
    Assign(gone, "KVELIN.ini");
    ASSERT_EQ(Erase(gone), 0);
    EXPECT_FALSE(Exists("Kvelin.INI"));
}

TEST_F(DosFilesTest, EverySpellingOfANameReachesTheSameEntry) {
    if (!FolderTellsCaseApart()) GTEST_SKIP() << "this folder cannot hold two spellings of one name";
    // Capitals sort before small letters, so the byte order is DATA.TXT, Data.TXT, dAta.txt,
    // data.txt. An exact match gets no preference: asking for "data.txt" while it exists still
    // gives the contents of DATA.TXT.
    Put("data.txt", "lower");
    Put("Data.TXT", "mixed");
    Put("DATA.TXT", "upper");
    Put("dAta.txt", "odd");
    // Gives the first line of whichever entry the name reaches. A failure at any stage gives
    // "failed", which none of the four files contains.
    auto firstLine = [](const std::string& name) {
        TextFile f;
        Assign(f, name);
        std::string line;
        if (Reset(f) != 0 || ReadLn(f, line) != 0 || Close(f) != 0) return std::string("failed");
        return line;
    };
    // The first of the matching entries in byte order, whichever spelling asks and in
    // whatever order the directory lists them.
    for (const char* spelling : {"data.txt", "DATA.TXT", "Data.TXT", "daTa.txt"}) EXPECT_EQ(firstLine(spelling), "upper") << spelling;

    // The attribute change reaches the entry that the rewrite then opens.
    std::filesystem::permissions("DATA.TXT", std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                             std::filesystem::perms::others_write, std::filesystem::perm_options::remove);
    // DATA.TXT has just lost its write permission. Had this call gone to the entry spelled
    // data.txt, the Rewrite below would be refused with 5.
    ASSERT_EQ(SetFAttr("data.txt", faArchive), 0);
    TextFile w;
    Assign(w, "Data.Txt");
    ASSERT_EQ(Rewrite(w), 0);
    ASSERT_EQ(WriteLn(w, "new"), 0);
    ASSERT_EQ(Close(w), 0);
    EXPECT_EQ(Get("DATA.TXT"), "new\r\n");
    EXPECT_EQ(Get("data.txt"), "lower");
    TextFile e;
    Assign(e, "data.TXT");
    ASSERT_EQ(Erase(e), 0);
    EXPECT_FALSE(Exists("DATA.TXT"));
    // With DATA.TXT erased, Data.TXT is the next in byte order, although the name asked for exists
    // in exactly that spelling.
    EXPECT_EQ(firstLine("data.txt"), "mixed");
}

TEST_F(DosFilesTest, PathsResolveCaseBlindDownTheDirectories) {
    std::filesystem::create_directory("Sub");
    Put("Sub/FILE.TXT", "inside\r\n");
    // Backslash and slash both separate directories, and the directory part is matched without
    // regard to case just like the file name.
    for (const char* name : {"sub\\file.txt", "SUB/File.txt"}) {
        SCOPED_TRACE(name);
        TextFile f;
        Assign(f, name);
        ASSERT_EQ(Reset(f), 0);
        std::string line;
        ASSERT_EQ(ReadLn(f, line), 0);
        EXPECT_EQ(line, "inside");
        ASSERT_EQ(Close(f), 0);
    }
}

TEST_F(DosFilesTest, ReadOnlyIsEnforcedAndSetFAttrClearsIt) {
    Put("kvelin.ini", "0\r\n0\r\n");
    ASSERT_EQ(SetFAttr("kvelin.ini", faReadOnly), 0);
    EXPECT_FALSE(OwnerWritable("kvelin.ini"));

    // Reading still works; writing and erasing are refused, even for root.
    TextFile f;
    Assign(f, "kvelin.ini");
    ASSERT_EQ(Reset(f), 0);
    std::string line;
    ASSERT_EQ(ReadLn(f, line), 0);
    EXPECT_EQ(line, "0");
    ASSERT_EQ(Close(f), 0);
    // Linux lets root write past the permission bits, so the refusal cannot be left to the system.
    // It must also come before the file is opened for writing, which would empty it.
    EXPECT_EQ(Rewrite(f), 5);
    // A refused open leaves the variable without a slot; -1 marks that.
    EXPECT_EQ(f.slot, -1);
    EXPECT_EQ(Erase(f), 5);
    EXPECT_EQ(Get("kvelin.ini"), "0\r\n0\r\n");

    // The archive attribute alone, through the upper-case name, makes it writable again.
    ASSERT_EQ(SetFAttr("KVELIN.INI", faArchive), 0);
    EXPECT_TRUE(OwnerWritable("kvelin.ini"));
    ASSERT_EQ(Rewrite(f), 0);
    ASSERT_EQ(WriteLn(f, "1"), 0);
    ASSERT_EQ(Close(f), 0);
    EXPECT_EQ(Get("kvelin.ini"), "1\r\n");

    // Code 2 means that the directory is there but the file is not, 3 that the directory itself is
    // missing.
    EXPECT_EQ(SetFAttr("missing.ini", faArchive), 2);
    EXPECT_EQ(SetFAttr("nodir\\missing.ini", faArchive), 3);
    EXPECT_EQ(Listing(), "kvelin.ini");
}

TEST_F(DosFilesTest, FailedOperationsGiveTheirCodesAndChangeNothing) {
    std::filesystem::create_directory("adir");
    Put("in.txt", "line\r\n");
    Put("keep.txt", "keep");

    TextFile missing, dir, noPath, noPathOut, dirOut, unassigned;
    Assign(missing, "missing.txt");
    Assign(dir, "ADIR");
    Assign(noPath, "nodir\\in.txt");
    Assign(noPathOut, "nodir/out.txt");
    Assign(dirOut, "adir");
    // The codes by cause: 2 for no such file, 5 for a directory where a file is wanted, 3 for a
    // missing directory on the way, and 102 for a variable that was never assigned a name.
    EXPECT_EQ(Reset(missing), 2);
    EXPECT_EQ(Reset(dir), 5);
    EXPECT_EQ(Rewrite(dirOut), 5);
    EXPECT_EQ(Reset(noPath), 3);
    EXPECT_EQ(Rewrite(noPathOut), 3);
    EXPECT_EQ(Reset(unassigned), 102);
    EXPECT_EQ(Erase(missing), 2);
    EXPECT_EQ(Erase(dir), 5);
    ByteFile bMissing, bDir;
    Assign(bMissing, "missing.txt");
    Assign(bDir, "adir");
    EXPECT_EQ(ResetRead(bMissing), 2);
    EXPECT_EQ(ResetRead(bDir), 5);
    long size = 0;
    // The ResetRead above failed, so the variable is still not open and other operations on it
    // answer 103, not the 2 of the open.
    EXPECT_EQ(FileSize(bMissing, size), 103);
    EXPECT_EQ(Close(bMissing), 103);

    // Wrong direction and files that are not open.
    TextFile in, out;
    Assign(in, "in.txt");
    Assign(out, "out.txt");
    // Recognisable values, so that the checks below can tell that failed reads leave their
    // arguments alone.
    std::string line = "unchanged";
    long n = 7;
    char c = 'u';
    // The name is assigned but nothing is open yet, which gives 103 for either direction. Once
    // open, the wrong direction has codes of its own: 105 for writing to a file being read, 104
    // for reading from one being written.
    EXPECT_EQ(ReadLn(in, line), 103);
    EXPECT_EQ(Write(in, "x"), 103);
    EXPECT_EQ(Close(in), 103);
    ASSERT_EQ(Reset(in), 0);
    ASSERT_EQ(Rewrite(out), 0);
    EXPECT_EQ(Write(in, "x"), 105);
    EXPECT_EQ(WriteLn(in, "x"), 105);
    EXPECT_EQ(ReadLn(out, line), 104);
    EXPECT_EQ(ReadChar(out, c), 104);
    EXPECT_EQ(ReadIntLn(out, n), 104);
    EXPECT_EQ(line, "unchanged");
    EXPECT_EQ(n, 7);
    EXPECT_EQ(c, 'u');
    // An open file cannot be erased from under its variable.
    EXPECT_EQ(Erase(in), 5);
    EXPECT_TRUE(Exists("in.txt"));
    // The refused writes and the refused erase have not moved the reading position: the first line
    // is still the next one.
    ASSERT_EQ(ReadLn(in, line), 0);
    EXPECT_EQ(line, "line");
    ASSERT_EQ(Close(in), 0);
    ASSERT_EQ(Close(out), 0);
    EXPECT_EQ(Close(out), 103);

    // A copy of a variable whose slot has since gone to another file does not reach that file.
    TextFile stale = in;
    // Closing took the slot away, so the copy is given one by hand. A slot number alone must not
    // be enough to reach a file: the write through the copy answers 103, as for a closed file, and
    // keep.txt ends up with just its own text.
    stale.slot = 0;
    TextFile keep;
    Assign(keep, "keep.txt");
    ASSERT_EQ(Rewrite(keep), 0);
    EXPECT_EQ(Write(stale, "intruder"), 103);
    ASSERT_EQ(Write(keep, "kept"), 0);
    ASSERT_EQ(Close(keep), 0);
    EXPECT_EQ(Get("keep.txt"), "kept");

    // The failed opens have created neither missing.txt nor anything under nodir; out.txt comes
    // from the Rewrite that worked.
    EXPECT_EQ(Listing(), "adir in.txt keep.txt out.txt");
}

TEST_F(DosFilesTest, TooManyOpenFiles) {
    // Must be more than the library can hold open at once, or the loop runs out of files with code
    // still 0 and the check for 4 fails.
    std::vector<TextFile> files(40);
    int opened = 0, code = 0;
    for (std::size_t i = 0; i < files.size() && code == 0; ++i) {
        Assign(files[i], "f" + std::to_string(i) + ".txt");
        // The loop stops at the first refusal, so opened is also the index of the refused file: if
        // 15 could be opened, they are f0 to f14 and f15 was refused.
        code = Rewrite(files[i]);
        if (code == 0) ++opened;
    }
    EXPECT_EQ(code, 4);
    EXPECT_GE(opened, 8);
    // The refused file was not created, and closing one makes room again.
    EXPECT_FALSE(Exists("f" + std::to_string(opened) + ".txt"));
    ASSERT_EQ(Close(files[0]), 0);
    EXPECT_EQ(Rewrite(files[opened]), 0);
    // Starts at 1 because file 0 is already closed, and includes opened because that file has just
    // taken the freed place.
    for (int i = 1; i <= opened; ++i) EXPECT_EQ(Close(files[i]), 0);
}

TEST_F(DosFilesTest, InjectedFaultsFailWithTheirCodeAndChangeNothing) {
    struct FaultCase {
        const char* op;
        int code;
    };
    for (FaultCase fc : {FaultCase{"open", 5}, {"create", 150}, {"read", 100}, {"write", 101},
                         {"close", 162}, {"erase", 5}, {"attr", 5}}) {
        SCOPED_TRACE(fc.op);
        // Clears the fault of the previous pass, which would otherwise still be in force for the
        // same file.
        SimResetForTests();
        Put("victim.txt", "before\r\n");
        Put("other.txt", "");
        TextFile in, out, other;
        Assign(in, "victim.txt");
        // The same file as in, under another spelling. The fault below uses a third one, so it has
        // to be matched without regard to case as well.
        Assign(out, "VICTIM.TXT");
        Assign(other, "other.txt");
        // A file that is open for reading, and one for writing, when the fault arrives.
        ASSERT_EQ(Reset(in), 0);
        ASSERT_EQ(Rewrite(other), 0);
        SimAddFault(fc.op, "Victim.txt", fc.code);
        std::string op = fc.op, line = "none";
        if (op == "open") { EXPECT_EQ(Reset(out), fc.code); }
        if (op == "create") { EXPECT_EQ(Rewrite(out), fc.code); }
        if (op == "read") { EXPECT_EQ(ReadLn(in, line), fc.code); }
        if (op == "close") { EXPECT_EQ(Close(in), fc.code); }
        if (op == "erase") {
            // Erasing an open file gives 5 by itself, the same code as this fault, so the file is
            // closed first to make sure that the fault is what answers.
            ASSERT_EQ(Close(in), 0);
            EXPECT_EQ(Erase(in), fc.code);
        }
        if (op == "attr") { EXPECT_EQ(SetFAttr("victim.txt", faReadOnly), fc.code); }
        if (op == "write") {
            // The fault is on the file as named, whatever it is open for.
            SimResetForTests();
            ASSERT_EQ(Close(in), 0);
            // Empties the file and writes one accepted text before the fault is set again. The
            // Close then has to succeed and deliver "kept" while the fault is still in force.
            ASSERT_EQ(Rewrite(out), 0);
            ASSERT_EQ(Write(out, "kept"), 0);
            SimAddFault("write", "victim.txt", fc.code);
            EXPECT_EQ(WriteLn(out, "lost"), fc.code);
            ASSERT_EQ(Close(out), 0);
            EXPECT_EQ(Get("victim.txt"), "kept");
        } else {
            // For "create" this shows that the failed Rewrite did not empty the file, and for
            // "attr" the next check shows that it did not become read-only.
            EXPECT_EQ(Get("victim.txt"), "before\r\n");
            EXPECT_TRUE(OwnerWritable("victim.txt"));
        }
        // Only the "read" pass touches line so far, and its failed ReadLn must not change it.
        EXPECT_EQ(line, "none");
        // Other files are not touched by the fault.
        EXPECT_EQ(Write(other, "fine"), 0);
        EXPECT_EQ(Close(other), 0);
        EXPECT_EQ(Get("other.txt"), "fine");
        // Lifts the fault so that the file opened before it can be used again.
        SimResetForTests();
        // A file whose close failed is still open and still readable.
        if (op == "read" || op == "close" || op == "open" || op == "create" || op == "attr") {
            ASSERT_EQ(ReadLn(in, line), 0);
            EXPECT_EQ(line, "before");
            EXPECT_EQ(Close(in), 0);
        }
    }
}

TEST_F(DosFilesTest, FSearchLooksInTheCurrentDirectoryOnly) {
    Put("kvelin", "");
    Put("Data.TXT", "");
    std::filesystem::create_directory("tool");
    std::filesystem::create_directory("sub");
    Put("sub/inner.txt", "");
    struct SearchCase {
        const char* name;
        const char* found;
    };
    // The name comes back as it was asked for, not as the directory spells it: "DATA.txt" finds
    // Data.TXT and returns "DATA.txt". Only ".exe" may be missing from the entry, so "kvelin.exe"
    // finds kvelin, while "data" does not find Data.TXT.
    for (SearchCase sc : {SearchCase{"kvelin.exe", "kvelin.exe"},  // the Linux program has no extension
                          {"KVELIN.EXE", "KVELIN.EXE"},
                          {"kvelin", "kvelin"},
                          {"data.txt", "data.txt"},
                          {"DATA.txt", "DATA.txt"},
                          {"data", ""},
                          {"data.exe", ""},
                          {"tool", ""},  // a directory is no file
                          {"tool.exe", ""},
                          {"inner.txt", ""},
                          {"missing.exe", ""},
                          {"", ""}}) {
        SCOPED_TRACE(sc.name);
        EXPECT_EQ(FSearch(sc.name, ""), sc.found);
    }
    // With the real file present, it is that file that is found.
    Put("Kvelin.Exe", "");
    EXPECT_EQ(FSearch("kvelin.exe", ""), "kvelin.exe");
    // A list of directories is searched after the current one.
    EXPECT_EQ(FSearch("inner.txt", "nowhere;SUB"), "SUB\\inner.txt");
}

TEST_F(DosFilesTest, ErrorMeanings) {
    EXPECT_STREQ(DosErrorText(2), "File not found");
    EXPECT_STREQ(DosErrorText(3), "Path not found");
    EXPECT_STREQ(DosErrorText(5), "Access denied");
    EXPECT_STREQ(DosErrorText(100), "Disk read error");
    EXPECT_STREQ(DosErrorText(101), "Disk write error");
    EXPECT_STREQ(DosErrorText(103), "File not open");
    EXPECT_STREQ(DosErrorText(106), "Invalid numeric format");
    // A code without a text of its own still gives a string, so a report can be put together for
    // it.
    EXPECT_STREQ(DosErrorText(9999), "Unknown error");
}

// ---- the run-time error report ----

TEST_F(DosFilesDeathTest, UntestedOpenOfMissingFileEndsWithTheReport) {
    // The run log's last step is still in its buffer when the failure comes.
    auto run = [] {
        TextFile log, record;
        Assign(log, "kvelin.log");
        IOCheck(Rewrite(log));
        IOCheck(WriteLn(log, "Logovaci soubor"));
        IOCheck(Write(log, "step under way     "));
        Assign(record, "record.dat");
        // IOCheck is handed just the result of the call, so the name in the report has to come
        // from what the failed operation left behind.
        IOCheck(Reset(record));
    };
    // EXPECT_EXIT runs the lambda in a child process, and the files it writes stay in the shared
    // directory for the checks that follow. The exit code is the error number, and the anchors in
    // the pattern allow nothing else on stderr.
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(2), "^Runtime error 2: File not found \\(record\\.dat\\)\n$");
    EXPECT_EQ(Get("kvelin.log"), "Logovaci soubor\r\nstep under way     ");
}

TEST_F(DosFilesDeathTest, WriteFaultOnTheLogKeepsWhatWasWrittenBefore) {
    auto run = [] {
        TextFile log;
        Assign(log, "kvelin.log");
        IOCheck(Rewrite(log));
        IOCheck(Write(log, "first step     "));
        // Set inside the child, so the parent's own state stays without it. The first text was
        // accepted before this and must still reach the file at exit, although the fault then
        // stands.
        SimAddFault("write", "KVELIN.LOG", 101);
        IOCheck(Write(log, "OK!"));
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(101), "Runtime error 101: Disk write error \\(kvelin\\.log\\)");
    EXPECT_EQ(Get("kvelin.log"), "first step     ");
}

TEST_F(DosFilesDeathTest, ReportNamesTheFileAsTheProgramNamedIt) {
    Put("HELP.TXT", "x");
    auto run = [] {
        ::chmod("HELP.TXT", 0444);
        TextFile help;
        Assign(help, "help.txt");
        IOCheck(Rewrite(help));
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(5), "Runtime error 5: Access denied \\(help\\.txt\\)");
    // The old contents are still there, so Rewrite was refused before it could empty the file.
    EXPECT_EQ(Get("HELP.TXT"), "x");
}

TEST_F(DosFilesDeathTest, EofOfAFileThatIsNotOpen) {
    auto run = [] {
        // Eof answers true or false and cannot return a code, so it makes the report itself,
        // without IOCheck around it.
        TextFile f;
        Assign(f, "credits.tex");
        (void)Eof(f);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(103), "Runtime error 103: File not open \\(credits\\.tex\\)");
}

TEST_F(DosFilesDeathTest, ReportLeavesGraphicsFirst) {
    auto run = [] {
        std::string error;
        // Each preparation that can fail has its own exit code, 90 to 92, so a failure there
        // cannot be taken for the expected 103 and shows which one it was.
        if (!SimOpenTrace("trace.txt", error)) std::_Exit(90);
        if (RegisterBGIdriver(EgaVgaDriverImage.data, EgaVgaDriverImage.size) != VGA) std::_Exit(91);
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, " ");
        if (!graphInitialised) std::_Exit(92);
        TextFile f;
        Assign(f, "prac.tmp");
        // Closing a file that was never opened is a simple way to a run-time error while graphics
        // are on.
        IOCheck(Close(f));
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(103), "Runtime error 103: File not open \\(prac\\.tmp\\)");
    std::string trace = Get("trace.txt");
    // The trace is in order of time, so comparing where the events first appear shows that
    // graphics went off before the exit was recorded.
    std::size_t on = trace.find("graphics on"), off = trace.find("graphics off"), exit = trace.find("exit 103");
    ASSERT_NE(on, std::string::npos) << trace;
    ASSERT_NE(off, std::string::npos) << trace;
    ASSERT_NE(exit, std::string::npos) << trace;
    EXPECT_LT(on, off);
    EXPECT_LT(off, exit);
}

}  // namespace
