// realcheck: what the window tests need beyond xdotool — the window's picture with the scale undone,
// waiting until it matches a simulated PC's screenshot (resampled as the window scales it, every
// window pixel compared; KVELIN_SCALE=whole in the environment as for the program), closing the window as a window manager
// would, and the tones in a recorded sound file.
//
//   realcheck match WIN SIM.png OUT.png TIMEOUT_MS [X0 Y0 X1 Y1 ...]   0 once the window shows SIM
//                                                  (the boxes are left out); 1 on time-out
//   realcheck grab WIN OUT.png                     the page as the window shows it (the pixel
//                                                  that shows each page pixel most)
//   realcheck picture WIN                          where the window shows the page: X Y W H
//   realcheck where WIN X Y [first|last]           window coordinates of page pixel (X, Y): the
//                                                  middle, first or last window pixel showing it
//   realcheck maximise WIN                         asks the window manager to maximise the window
//   realcheck close WIN                            asks the window to close (WM_DELETE_WINDOW)
//   realcheck tones FILE.raw RATE                  one line "START_MS LENGTH_MS HZ" per tone
//   realcheck same A.png B.png                     0 when the two pictures have the same pixels
//   realcheck held PID OUT                         until PID ends, the longest stretch its main
//                                                  thread waited for a processor, into OUT
//   realcheck pointer                              "visible" or "hidden": whether the pointer's
//                                                  image has a pixel that shows, and where it is
//   realcheck warp X Y                             moves the desktop's pointer to (X, Y) on the screen
//   realcheck frame WIN                            the window's outer frame on the screen (X Y W H,
//                                                  decorations included) and its inside (W H)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <png.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/area_placement.h"
#include "platform/sdl/sdl_scaling.h"
#include "real/support/cpu_wait.h"
#include "real/support/tone_analysis.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB
    uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

bool ReadPng(const char* path, Picture& pic) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> buf(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buf.data(), 0, nullptr)) return false;
    pic.width = image.width;
    pic.height = image.height;
    pic.rgb.resize(static_cast<size_t>(pic.width) * pic.height);
    for (size_t i = 0; i < pic.rgb.size(); ++i)
        pic.rgb[i] = (uint32_t(buf[3 * i]) << 16) | (uint32_t(buf[3 * i + 1]) << 8) | buf[3 * i + 2];
    return true;
}

bool WritePng(const char* path, const Picture& pic) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = pic.width;
    image.height = pic.height;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> buf(static_cast<size_t>(pic.width) * pic.height * 3);
    for (size_t i = 0; i < pic.rgb.size(); ++i) {
        buf[3 * i] = pic.rgb[i] >> 16;
        buf[3 * i + 1] = pic.rgb[i] >> 8;
        buf[3 * i + 2] = pic.rgb[i];
    }
    return png_image_write_to_file(&image, path, 0, buf.data(), 0, nullptr);
}

Display* OpenDisplay() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "realcheck: no display\n");
        std::exit(2);
    }
    return d;
}

int MaskShift(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Where the window puts the 640 x 480 screen area, as the program places it.
AreaPlacement Place(int w, int h) {
    const char* scaling = std::getenv("KVELIN_SCALE");
    return PlaceArea(w, h, scaling && std::string(scaling) == "whole");
}

bool WindowSize(Display* d, Window win, int& w, int& h) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, win, &a)) return false;
    w = a.width;
    h = a.height;
    return true;
}

// The window's pixels as 0xRRGGBB, row by row.
bool GrabWindow(Display* d, Window win, Picture& out) {
    int w, h;
    if (!WindowSize(d, win, w, h)) return false;
    XImage* img = XGetImage(d, win, 0, 0, w, h, AllPlanes, ZPixmap);
    if (!img) return false;
    int rs = MaskShift(img->red_mask), gs = MaskShift(img->green_mask), bs = MaskShift(img->blue_mask);
    out.width = w;
    out.height = h;
    out.rgb.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned long v = XGetPixel(img, x, y);
            uint32_t r = (v & img->red_mask) >> rs, g = (v & img->green_mask) >> gs, b = (v & img->blue_mask) >> bs;
            out.rgb[static_cast<size_t>(y) * w + x] = (r << 16) | (g << 8) | b;
        }
    XDestroyImage(img);
    return true;
}

// The page as the window shows it, from the window pixel that shows each page pixel most; the
// text screen's 400 lines sit between bars, so pageHeight says which picture is wanted.
bool Grab(Display* d, Window win, int pageHeight, Picture& out) {
    Picture window;
    if (!GrabWindow(d, win, window)) return false;
    AreaPlacement p = Place(window.width, window.height);
    int top = (480 - pageHeight) / 2;
    out.width = 640;
    out.height = pageHeight;
    out.rgb.assign(static_cast<size_t>(640) * pageHeight, 0);
    for (int y = 0; y < pageHeight; ++y)
        for (int x = 0; x < 640; ++x) {
            int wx = p.x + OutputPixelOf(x, 640, p.w), wy = p.y + OutputPixelOf(y + top, 480, p.h);
            if (wx < 0 || wy < 0 || wx >= window.width || wy >= window.height) continue;
            out.rgb[static_cast<size_t>(y) * 640 + x] = window.At(wx, wy);
        }
    return true;
}

struct Box {
    int x0, y0, x1, y1;
};

int CountDifferences(const Picture& a, const Picture& b, const std::vector<Box>& skip, bool report) {
    int diffs = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            bool skipped = false;
            for (const Box& s : skip) skipped |= x >= s.x0 && x <= s.x1 && y >= s.y0 && y <= s.y1;
            if (skipped || a.At(x, y) == b.At(x, y)) continue;
            if (report && diffs < 10)
                std::printf("pixel (%d, %d): simulated %06X, window %06X\n", x, y, a.At(x, y), b.At(x, y));
            ++diffs;
        }
    return diffs;
}

Window ParseWindow(const char* s) { return static_cast<Window>(std::strtoul(s, nullptr, 0)); }

// The simulated PC's picture as the window must show it at its size: resampled into the
// placement, black bars around it (and above and below the text screen's 400 lines).
Picture Expected(const Picture& sim, int w, int h) {
    AreaPlacement p = Place(w, h);
    std::vector<uint32_t> area(static_cast<size_t>(640) * 480, 0xFF000000u);
    const int top = (480 - sim.height) / 2;
    for (int y = 0; y < sim.height; ++y)
        for (int x = 0; x < 640; ++x) area[static_cast<size_t>(y + top) * 640 + x] = 0xFF000000u | sim.At(x, y);
    const uint32_t* rows[480];
    for (int y = 0; y < 480; ++y) rows[y] = &area[static_cast<size_t>(y) * 640];
    std::vector<uint32_t> picture(static_cast<size_t>(p.w) * p.h);
    ScaleArea(SampleAxis(640, p.w), SampleAxis(480, p.h), rows, 0, 0, p.w - 1, p.h - 1, picture.data(), p.w);
    Picture out;
    out.width = w;
    out.height = h;
    out.rgb.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.x + x < w && p.y + y < h)
                out.rgb[static_cast<size_t>(p.y + y) * w + p.x + x] = picture[static_cast<size_t>(y) * p.w + x] & 0xFFFFFF;
    return out;
}

// Window pixels that differ from the expected picture, those that show a page pixel of a
// box (page coordinates of the simulated PC's picture) left out.
int CountWindowDifferences(const Picture& want, const Picture& shown, int pageHeight, const std::vector<Box>& skip,
                           bool report) {
    AreaPlacement p = Place(want.width, want.height);
    AxisSamples cols = SampleAxis(640, p.w), rows = SampleAxis(480, p.h);
    const int top = (480 - pageHeight) / 2;
    int diffs = 0;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) {
            if (want.At(x, y) == shown.At(x, y)) continue;
            const int ox = x - p.x, oy = y - p.y;
            if (ox >= 0 && oy >= 0 && ox < p.w && oy < p.h) {
                const int x0 = cols.first[ox], x1 = x0 + (cols.weight[ox] > 0);
                const int y0 = rows.first[oy] - top, y1 = y0 + (rows.weight[oy] > 0);
                bool skipped = false;
                for (const Box& s : skip) skipped |= x1 >= s.x0 && x0 <= s.x1 && y1 >= s.y0 && y0 <= s.y1;
                if (skipped) continue;
            }
            if (report && diffs < 10)
                std::printf("window pixel (%d, %d), page pixel (%d, %d): expected %06X, window %06X\n", x, y,
                            SourcePixelAt(ox, 640, p.w), SourcePixelAt(oy, 480, p.h) - top, want.At(x, y), shown.At(x, y));
            ++diffs;
        }
    return diffs;
}

int Match(int argc, char** argv) {
    if (argc < 6 || (argc - 6) % 4 != 0) return 2;
    Window win = ParseWindow(argv[2]);
    Picture sim;
    if (!ReadPng(argv[3], sim) || sim.width != 640 || (sim.height != 480 && sim.height != 400)) {
        std::fprintf(stderr, "realcheck: %s is no screenshot of the simulated PC\n", argv[3]);
        return 2;
    }
    std::vector<Box> skip;
    for (int i = 6; i < argc; i += 4)
        skip.push_back({std::atoi(argv[i]), std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3])});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(argv[5]));
    Display* d = OpenDisplay();
    Picture shown, want;
    bool grabbed = false;
    for (;;) {
        Picture now;
        if (GrabWindow(d, win, now)) {
            if (!grabbed || want.width != now.width || want.height != now.height) want = Expected(sim, now.width, now.height);
            shown = now;
            grabbed = true;
            if (CountWindowDifferences(want, shown, sim.height, skip, false) == 0) {
                WritePng(argv[4], shown);
                return 0;
            }
        }
        if (std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    if (!grabbed) {
        std::printf("the window could not be read\n");
        return 1;
    }
    WritePng(argv[4], shown);
    int diffs = CountWindowDifferences(want, shown, sim.height, skip, true);
    std::printf("%d window pixels differ from %s resampled to %d x %d (the window's picture is in %s)\n", diffs,
                argv[3], shown.width, shown.height, argv[4]);
    return 1;
}

int GrabCommand(int argc, char** argv) {
    if (argc != 4) return 2;
    Display* d = OpenDisplay();
    Picture shown;
    if (!Grab(d, ParseWindow(argv[2]), 480, shown)) return 1;
    return WritePng(argv[3], shown) ? 0 : 1;
}

// The window pixel that shows page pixel s most: the middle one of those, or the first or the last.
int WindowPixelOf(int s, int source, int target, const std::string& which) {
    int i = OutputPixelOf(s, source, target);
    if (which == "first")
        while (i > 0 && SourcePixelAt(i - 1, source, target) == s) --i;
    if (which == "last")
        while (i + 1 < target && SourcePixelAt(i + 1, source, target) == s) ++i;
    return i;
}

int Where(int argc, char** argv) {
    if (argc != 5 && argc != 6) return 2;
    const std::string which = argc == 6 ? argv[5] : "middle";
    if (which != "middle" && which != "first" && which != "last") return 2;
    Display* d = OpenDisplay();
    int w, h;
    if (!WindowSize(d, ParseWindow(argv[2]), w, h)) return 1;
    AreaPlacement p = Place(w, h);
    std::printf("%d %d\n", p.x + WindowPixelOf(std::atoi(argv[3]), 640, p.w, which),
                p.y + WindowPixelOf(std::atoi(argv[4]), 480, p.h, which));
    return 0;
}

int PictureCommand(int argc, char** argv) {
    if (argc != 3) return 2;
    Display* d = OpenDisplay();
    int w, h;
    if (!WindowSize(d, ParseWindow(argv[2]), w, h)) return 1;
    AreaPlacement p = Place(w, h);
    std::printf("%d %d %d %d\n", p.x, p.y, p.w, p.h);
    return 0;
}

// A client message of 32-bit words about the window, sent to `to` (the window itself, or the
// root window where a window manager listens) with the event mask given.
int SendWindowMessage(Display* d, Window win, Window to, long mask, const char* type, std::vector<long> words) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = win;
    e.xclient.message_type = XInternAtom(d, type, False);
    e.xclient.format = 32;
    for (size_t i = 0; i < words.size() && i < 5; ++i) e.xclient.data.l[i] = words[i];
    if (!XSendEvent(d, to, False, mask, &e)) return 1;
    XSync(d, False);
    return 0;
}

int Close(int argc, char** argv) {
    if (argc != 3) return 2;
    Display* d = OpenDisplay();
    Window win = ParseWindow(argv[2]);
    return SendWindowMessage(d, win, win, NoEventMask, "WM_PROTOCOLS",
                             {static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False)), CurrentTime});
}

// Asks the window manager to maximise the window, as its title bar's button does.
int Maximise(int argc, char** argv) {
    if (argc != 3) return 2;
    Display* d = OpenDisplay();
    // Add (1) both states, for a normal application (1).
    return SendWindowMessage(d, ParseWindow(argv[2]), DefaultRootWindow(d), SubstructureRedirectMask | SubstructureNotifyMask,
                             "_NET_WM_STATE",
                             {1, static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                              static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), 1});
}

int Tones(int argc, char** argv) {
    if (argc != 4) return 2;
    std::vector<float> samples;
    if (!ReadSamples(argv[2], samples)) {
        std::fprintf(stderr, "realcheck: cannot read %s\n", argv[2]);
        return 2;
    }
    for (const Tone& t : FindTones(samples, std::atoi(argv[3])))
        std::printf("%.2f %.2f %.1f\n", t.startMs, t.lengthMs, t.hz);
    return 0;
}

int Same(int argc, char** argv) {
    if (argc != 4) return 2;
    Picture a, b;
    if (!ReadPng(argv[2], a) || !ReadPng(argv[3], b)) return 1;
    if (a.width != b.width || a.height != b.height) {
        std::printf("%dx%d against %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    return CountDifferences(a, b, {}, true) == 0 ? 0 : 1;
}

int Held(int argc, char** argv) {
    if (argc != 4) return 2;
    if (WatchCpuWait(std::atoi(argv[2]), argv[3])) return 0;
    std::fprintf(stderr, "realcheck: cannot read the scheduler figures of process %s\n", argv[2]);
    return 1;
}

// The desktop's pointer as the X server draws it now: a window that hides it has given it an
// image in which no pixel shows.
int Pointer(int argc, char**) {
    if (argc != 2) return 2;
    Display* d = OpenDisplay();
    int event = 0, error = 0;
    if (!XFixesQueryExtension(d, &event, &error)) {
        std::fprintf(stderr, "realcheck: the display has no XFIXES\n");
        return 2;
    }
    XFixesCursorImage* img = XFixesGetCursorImage(d);
    if (!img) return 1;
    bool shows = false;
    for (int i = 0; i < img->width * img->height; ++i) shows |= ((img->pixels[i] >> 24) & 0xFF) != 0;
    std::printf("%s %d %d\n", shows ? "visible" : "hidden", img->x, img->y);
    XFree(img);
    return 0;
}

// xdotool's mousemove goes through a test extension that this X server ignores.
int Warp(int argc, char** argv) {
    if (argc != 4) return 2;
    Display* d = OpenDisplay();
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, std::atoi(argv[2]), std::atoi(argv[3]));
    XSync(d, False);
    return 0;
}

int Frame(int argc, char** argv) {
    if (argc != 3) return 2;
    Display* d = OpenDisplay();
    Window win = ParseWindow(argv[2]);
    int w, h;
    if (!WindowSize(d, win, w, h)) return 1;
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(d, win, DefaultRootWindow(d), 0, 0, &rx, &ry, &child);
    // The decorations a window manager put around it: left, right, top, bottom.
    long extents[4] = {0, 0, 0, 0};
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, win, XInternAtom(d, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success && data) {
        if (count == 4)
            for (int i = 0; i < 4; ++i) extents[i] = reinterpret_cast<long*>(data)[i];
        XFree(data);
    }
    std::printf("%ld %ld %ld %ld %d %d\n", rx - extents[0], ry - extents[2], w + extents[0] + extents[1],
                h + extents[2] + extents[3], w, h);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string cmd = argc > 1 ? argv[1] : "";
    int rc = 2;
    if (cmd == "match") rc = Match(argc, argv);
    else if (cmd == "grab") rc = GrabCommand(argc, argv);
    else if (cmd == "where") rc = Where(argc, argv);
    else if (cmd == "picture") rc = PictureCommand(argc, argv);
    else if (cmd == "maximise") rc = Maximise(argc, argv);
    else if (cmd == "close") rc = Close(argc, argv);
    else if (cmd == "tones") rc = Tones(argc, argv);
    else if (cmd == "same") rc = Same(argc, argv);
    else if (cmd == "held") rc = Held(argc, argv);
    else if (cmd == "pointer") rc = Pointer(argc, argv);
    else if (cmd == "frame") rc = Frame(argc, argv);
    else if (cmd == "warp") rc = Warp(argc, argv);
    if (rc == 2) std::fprintf(stderr, "realcheck: usage: see the top of tests/real/realcheck.cpp\n");
    return rc;
}
