// The EGA/VGA driver as an image linked into the program, and the check of its layout.
#include <cstring>

#include "platform/bgi_images.h"
#include "platform/graph/graph_driver.h"

namespace {

// The modes it offers: 640 x 200, 640 x 350 and 640 x 480, each in 16 colours.
const unsigned char kEgaVgaDriver[] = {
    'K', 'V', 'G', 'D',                        // signature
    1, 0,                                      // version
    'E', 'G', 'A', 'V', 'G', 'A', 0, 0,        // name
    34, 0, 0, 0,                               // total size
    3,                                         // modes
    0x80, 0x02, 0xC8, 0x00, 16,                // 640 x 200
    0x80, 0x02, 0x5E, 0x01, 16,                // 640 x 350
    0x80, 0x02, 0xE0, 0x01, 16,                // 640 x 480
};
static_assert(sizeof kEgaVgaDriver == 34);

}  // namespace

const BgiImage EgaVgaDriverImage = {kEgaVgaDriver, sizeof kEgaVgaDriver};

namespace {

uint32_t ReadLe(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

}  // namespace

bool DriverImageValid(const unsigned char* image, std::size_t size) {
    if (image == nullptr || size < kDriverHeaderSize) return false;
    if (std::memcmp(image + kDriverSignatureAt, "KVGD", 4) != 0) return false;
    if (ReadLe(image + kDriverVersionAt, 2) != kDriverVersion) return false;
    static const char kName[kDriverNameSize] = {'E', 'G', 'A', 'V', 'G', 'A', 0, 0};
    if (std::memcmp(image + kDriverNameAt, kName, kDriverNameSize) != 0) return false;
    // The declared size must be all there; a shorter buffer is a truncated image.
    uint32_t total = ReadLe(image + kDriverSizeAt, 4);
    if (total < kDriverHeaderSize || total > size) return false;
    std::size_t modes = image[kDriverModeCountAt];
    if (modes == 0 || kDriverHeaderSize + modes * kDriverModeEntrySize > total) return false;
    for (std::size_t m = 0; m < modes; ++m) {
        const unsigned char* e = image + kDriverHeaderSize + m * kDriverModeEntrySize;
        if (ReadLe(e, 2) == 0 || ReadLe(e + 2, 2) == 0 || e[4] == 0) return false;
    }
    return true;
}
