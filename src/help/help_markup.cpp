// The help file's markup: the command table, the drawing state it changes, and the repair of an empty file.
#include "help/help_markup.h"

#include "app/globals.h"
#include "app/runlog.h"
#include "platform/cp852.h"
#include "platform/dosfiles.h"
#include "platform/graph.h"

int helpAlign = 0;
int helpTextX = 0;
int helpLineY = 0;

// The page is full once helpLineY reaches 410; "#End" jumps just past that.
constexpr int kHelpEndPageY = 422;

// The x of the help lines for each alignment: left, centre, right.
constexpr int kHelpAlignX[3] = {35, 320, 605};

const HelpCommand kHelpCommands[10] = {
    {"#Red", HelpEffect::Colour, 13},  // light magenta, not red
    {"#Blue", HelpEffect::Colour, 9},
    {"#Left", HelpEffect::Align, 0},
    {"#Center", HelpEffect::Align, 1},
    {"#Right", HelpEffect::Align, 2},
    {"#End", HelpEffect::EndPage, 0},
    {"#Yellow", HelpEffect::Colour, 14},
    {"#Normal", HelpEffect::Colour, 2},  // the page's starting green
    {"#Tucne", HelpEffect::Bold, 1},
    {"#Netucne", HelpEffect::Bold, 0},
};

const HelpCommand* FindHelpCommand(const std::string& line) {
    for (const HelpCommand& command : kHelpCommands)
        if (line == command.line) return &command;
    return nullptr;
}

bool IsCountedHelpLine(const std::string& line) { return line.find('#') == std::string::npos; }

void EnsureHelpFile() {
    // The size is learned through a read-only open, so that a write-protected help file can
    // still be shown; only the repair of an empty one needs to write.
    ByteFile sizing;
    Assign(sizing, "HELP.TXT");
    LogStep("Kontrola souboru Napovedy", logStepCounter);
    IOCheck(ResetRead(sizing));
    long size = 0;
    IOCheck(FileSize(sizing, size));
    if (size == 0) {
        LogStep("Naprava souboru Napovedy", logStepCounter);
        TextFile text;
        Assign(text, "HELP.TXT");
        IOCheck(Rewrite(text));
        IOCheck(WriteLn(text, "#Center"));
        IOCheck(WriteLn(text, "#Yellow"));
        IOCheck(WriteLn(text));
        IOCheck(WriteLn(text));
        IOCheck(WriteLn(text));
        IOCheck(WriteLn(text, std::string("Soubor HELP.TXT je prázdný ..."_cp)));
        IOCheck(Close(text));
    }
    IOCheck(Close(sizing));
}

void ApplyHelpLine(const std::string& line) {
    // The justification comes from the alignment in force before this line.
    SetTextJustify(helpAlign, CenterTextV);
    if (const HelpCommand* command = FindHelpCommand(line)) {
        switch (command->effect) {
            case HelpEffect::Colour:
                SetColor(command->value);
                break;
            case HelpEffect::Align:
                helpAlign = command->value;
                helpTextX = kHelpAlignX[command->value];
                break;
            case HelpEffect::EndPage:
                helpLineY = kHelpEndPageY;
                break;
            case HelpEffect::Bold:
                helpBold = static_cast<uint8_t>(command->value);
                break;
        }
        return;
    }
    OutTextXY(helpTextX, helpLineY, line);
    if (helpBold == 1) OutTextXY(helpTextX + 1, helpLineY, line);
    helpLineY += 12;
}
