// A test that works in a fresh temporary directory (chdir into it and back) on a freshly reset simulated PC.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>

#include "platform/dosfiles.h"
#include "platform/sim/sim.h"
#include "support/sim_run.h"

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimResetForTests();
        oldDir_ = std::filesystem::current_path();
        dir_ = MakeCaseDirectory();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(oldDir_);
        std::error_code ec;
        // Read-only entries must become writable again before a non-root user can remove them.
        for (auto& e : std::filesystem::recursive_directory_iterator(dir_, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    static void Put(const std::string& name, const std::string& bytes) {
        std::ofstream o(name, std::ios::binary | std::ios::trunc);
        o << bytes;
    }
    static std::string Get(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool Exists(const std::string& name) {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(name, ec));
    }
    static bool OwnerWritable(const std::string& name) {
        std::error_code ec;
        const auto st = std::filesystem::status(name, ec);
        return !ec && (st.permissions() & std::filesystem::perms::owner_write) != std::filesystem::perms::none;
    }
    // A whole rewrite of the name with one line: the close's code (or the first failure's).
    static int RewriteWith(const std::string& name, const std::string& line) {
        TextFile f;
        Assign(f, name);
        if (int rc = Rewrite(f)) return rc;
        if (int rc = WriteLn(f, line)) return rc;
        return Close(f);
    }
    // Whether this folder can hold two spellings of one name (Linux's can; Windows's cannot,
    // whose names are blind to letter case): the tests of several spellings need one that can.
    static bool FolderTellsCaseApart() {
        Put("case-probe", "a");
        Put("CASE-PROBE", "b");
        const bool apart = Get("case-probe") == "a";
        std::error_code ec;
        std::filesystem::remove("case-probe", ec);
        std::filesystem::remove("CASE-PROBE", ec);
        return apart;
    }
    // The entries of the directory, sorted, joined by blanks.
    std::string Listing() const {
        std::set<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir_)) names.insert(e.path().filename().string());
        std::string out;
        for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
        return out;
    }

    std::string dir_;
    std::filesystem::path oldDir_;
};
