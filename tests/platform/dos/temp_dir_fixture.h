// A test that works in a fresh temporary directory (chdir into it and back) on a freshly reset simulated PC.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>

#include "platform/sim/sim.h"

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimResetForTests();
        oldDir_ = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "kvelin-files-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) FAIL() << "mkdtemp failed";
        dir_ = tmpl;
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(oldDir_);
        std::error_code ec;
        // Read-only entries must become writable again before a non-root user can remove them.
        for (auto& e : std::filesystem::recursive_directory_iterator(dir_, ec))
            ::chmod(e.path().c_str(), 0755);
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
        struct stat st;
        return ::lstat(name.c_str(), &st) == 0;
    }
    static bool OwnerWritable(const std::string& name) {
        struct stat st;
        return ::stat(name.c_str(), &st) == 0 && (st.st_mode & S_IWUSR);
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
