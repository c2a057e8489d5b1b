// The credits scroller: the lines of credits.tex move up through a column in the middle
// of the screen, 5 pixels a pass, each styled by the line before it, until the text has
// gone out at the top or Enter, Esc or Space stops it.
#include "ui/credits.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "app/globals.h"
#include "app/runlog.h"
#include "platform/console.h"
#include "platform/cp852.h"
#include "platform/dosfiles.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/timer.h"

namespace {

const char* const kCreditsName = "credits.tex";
// The first line of the file is styled as if this line stood before it.
const std::string_view kTitleMark = "###";

constexpr int kFirstLineY = 433;  // where the file's first line starts, in the column
constexpr int kLineStep = 22;
constexpr int kScrollStep = 5;
constexpr int kLineX = 170;       // the middle of the column
constexpr int kDrawTop = -30;     // lines at or above this, or at or below kDrawBottom,
constexpr int kDrawBottom = 510;  // are skipped; the viewport clips the rest
constexpr int kHintEvery = 50;    // lines read, counted across passes

const std::string_view kHintText =
    "Pro zrušení titulků a návrat do operačního systému stiskněte Enter, Esc nebo Mezerník"_cp;

// How a line looks, decided by the line before it; the first row that fits decides.
enum class BeforeIs { TitleMark, Empty, Other };
enum class LineIs { Any, NotEmpty };

struct CreditsStyleRule {
    BeforeIs before;
    LineIs line;
    int color, font, size;
};

constexpr CreditsStyleRule kCreditsStyle[] = {
    {BeforeIs::TitleMark, LineIs::Any, 12, TriplexScrFont, 2},
    {BeforeIs::Empty, LineIs::NotEmpty, 14, TriplexFont, 2},
    {BeforeIs::Other, LineIs::NotEmpty, 15, SansSerifFont, 1},
};

bool RuleFits(const CreditsStyleRule& r, const std::string& before, const std::string& line) {
    const BeforeIs b = before == kTitleMark ? BeforeIs::TitleMark
                       : before.empty()     ? BeforeIs::Empty
                                            : BeforeIs::Other;
    return r.before == b && (r.line == LineIs::Any || !line.empty());
}

// Sets colour, font and size for a line; an empty line gets no style of its own.
void ApplyCreditsStyle(const std::string& before, const std::string& line) {
    for (const CreditsStyleRule& r : kCreditsStyle) {
        if (RuleFits(r, before, line)) {
            SetColor(r.color);
            SetTextStyle(r.font, 0, r.size);
            return;
        }
    }
}

void SelectTextColumn() { SetViewPort(150, 1, 489, 444, true); }

// The strip is never cleared: the hint is simply drawn over itself.
void DrawHint() {
    const std::string hint(kHintText);
    SetViewPort(1, 445, 638, 479, true);
    SetColor(12);
    SetTextStyle(SmallFont, 0, 4);
    OutTextXY(320, 17, hint);
    SetColor(4);
    OutTextXY(319, 16, hint);
    SelectTextColumn();
}

// The number of lines in the file, at least 1; false when it cannot be opened or read.
bool CountCreditsLines(int32_t& count) {
    TextFile f;
    Assign(f, kCreditsName);
    if (Reset(f) != 0) return false;
    count = 0;
    std::string line;
    do {
        if (ReadLn(f, line) != 0) {
            (void)Close(f);
            return false;
        }
        ++count;
    } while (!Eof(f));
    return Close(f) == 0;
}

bool IsStopKey(unsigned char key) { return key == kKeyEnter || key == kKeyEsc || key == ' '; }

}  // namespace

void ShowCredits() {
    ClrScr();
    Delay(33);
    LogStep("Zobrazuji se titulky", logStepCounter);
    SetTextJustify(CenterText, CenterTextV);
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    SetBkColor(0);
    ClearDevice();
    Delay(77);

    unsigned char stopKey = 0;
    bool extendedKey = false;  // the 0 of an extended key came last: its scan code follows
    int hintCounter = kHintEvery - 1;  // so the hint comes with the very first line

    // The count and the positions are wide: a long file scrolls all the way through.
    int32_t lineCount = 0;
    bool readable = CountCreditsLines(lineCount);
    const int32_t lastStartY = -(kLineStep * lineCount + 33);
    int32_t startY = kFirstLineY;

    bool lastPass = false;
    // A file that cannot be opened or read ends the credits there; the quit goes on.
    while (readable) {
        int32_t y = startY;
        TextFile f;
        Assign(f, kCreditsName);
        if (Reset(f) != 0) break;
        SelectTextColumn();
        std::string before(kTitleMark);
        ClearViewPort();  // shows the finished pass before this one begins
        std::string line;
        do {
            if (ReadLn(f, line) != 0) {
                readable = false;
                break;
            }
            ApplyCreditsStyle(before, line);
            if (!line.empty() && y > kDrawTop && y < kDrawBottom) OutTextXY(kLineX, y, line);
            y += kLineStep;
            if (startY <= lastStartY) lastPass = true;
            if (KeyPressed()) {
                unsigned char key = ReadKey();
                // An extended key never stops the credits, whatever its scan code (Alt+D is 0, 32).
                stopKey = extendedKey ? 0 : key;
                extendedKey = !extendedKey && key == 0;
            }
            if (++hintCounter == kHintEvery) {
                DrawHint();
                hintCounter = 0;
            }
            before = line;
        } while (!Eof(f));
        if (Close(f) != 0 || !readable) break;

        if (soundOn == 1) {
            Sound(19000);
            Delay(1);
            NoSound();
        }
        startY -= kScrollStep;
        if (IsStopKey(stopKey) || lastPass) break;
    }

    LogStep("Titulky jsou ukonceny", logStepCounter);
}
