// Registration of the linked driver and font images with the graphics library.
#include "app/font_registration.h"

#include "app/globals.h"
#include "app/runlog.h"
#include "platform/bgi_images.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/system.h"

namespace {

struct Registration {
    const char* name;  // as the error report names it
    const BgiImage* image;
    bool isDriver;
};

// In the order of registration; the library takes each font's number from the image itself.
const Registration kRegistrations[] = {
    {"EGA/VGA", &EgaVgaDriverImage, true},
    {"Gothic", &GothicFontImage, false},
    {"SansSerif", &SansSerifFontImage, false},
    {"Triplex", &TriplexFontImage, false},
    {"Script", &ScriptFontImage, false},
    {"Simplex", &SimplexFontImage, false},
    {"Lcom", &LcomFontImage, false},
    {"TriplexScript", &TriplexScriptFontImage, false},
    {"Small", &SmallFontImage, false},
    {"Euro", &EuroFontImage, false},
};

}  // namespace

void RegisterDriversAndFonts() {
    LogStep("Probiha registrace fontu", logStepCounter);
    for (const Registration& r : kRegistrations) {
        int result = r.isDriver ? RegisterBGIdriver(r.image->data, r.image->size)
                                : RegisterBGIfont(r.image->data, r.image->size);
        if (result < 0) ReportFontError(r.name);
    }
}

void ReportFontError(const std::string& name) {
    LogStep("Vypis hlaseni od chyby fontu", logStepCounter);
    // GraphResult still holds the code of the registration that failed.
    ConWrite(name);
    ConWrite(": ");
    ConWriteLn(GraphErrorMsg(GraphResult()));
    CloseRunLog();
    Halt(1);
}
