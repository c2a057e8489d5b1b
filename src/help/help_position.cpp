// The viewer's position percentage: exact integer arithmetic, and its text made through "prac.tmp".
#include "help/help_position.h"

#include <cstdio>

#include "platform/dosfiles.h"

// The percentage scale: a file without markup that fills its pages exactly ends at 65.
constexpr int64_t kHelpScale = 65;

int64_t HelpPercentRounded(int64_t linesRead, int64_t linesCounted, bool atEnd) {
    if (linesCounted <= 0) return atEnd ? 100 : 0;
    // floor(q + 1/2) for q = 65 r / c, with no fraction ever formed: (130 r + c) div (2 c).
    return (2 * kHelpScale * linesRead + linesCounted) / (2 * linesCounted);
}

bool HelpPercentBelow(int64_t linesRead, int64_t linesCounted, bool atEnd, int64_t target) {
    if (linesCounted <= 0) return (atEnd ? 100 : 0) < target;
    return kHelpScale * linesRead < target * linesCounted;
}

std::string FormatHelpPercent(int64_t percent) {
    char text[32];
    std::snprintf(text, sizeof text, "%3lld", static_cast<long long>(percent));
    return text;
}

std::string MakeHelpPositionText(int64_t percent) {
    // None of these steps is tested: a failure is the run-time error report.
    TextFile scratch;
    Assign(scratch, "prac.tmp");
    IOCheck(Rewrite(scratch));
    IOCheck(Write(scratch, FormatHelpPercent(percent)));
    IOCheck(Close(scratch));
    IOCheck(Reset(scratch));
    std::string text;
    IOCheck(ReadLn(scratch, text));
    IOCheck(Close(scratch));
    text += " %";
    IOCheck(Erase(scratch));
    return text;
}
