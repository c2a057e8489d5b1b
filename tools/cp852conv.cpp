// Turns a UTF-8 text file into code page 852, with CR LF line ends; fails on a character CP852 lacks.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/cp852.h"
#include "platform/host/write_beside.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: cp852conv INPUT.utf8 OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "cp852conv: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    // The sources are kept with LF line ends; the data files have CR LF.
    std::string crlf;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    bool allMapped = true;
    std::string out = Utf8ToCp852(crlf, &allMapped);
    if (!allMapped) {
        std::cerr << "cp852conv: " << argv[1] << " holds a character that code page 852 lacks\n";
        return 1;
    }
    if (!WriteFileBeside(argv[2], out)) {
        std::cerr << "cp852conv: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
