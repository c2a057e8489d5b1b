// The pads' watch on Windows: a thread sleeps on the system's device notices (a pad plugged in or
// pulled out) and, only while a pad is open, reads the joysticks at the pads' own pace, since
// Windows tells nothing of a pad's buttons until it is asked.
#include <windows.h>
#include <dbt.h>

#include <atomic>
#include <thread>

#include "platform/sdl/sdl_gamepad_watch.h"

namespace {

// HID devices: every pad that SDL can open is one.
constexpr GUID kHidInterface = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
// The pace at which an open pad is read: as often as a pad's report comes on most pads.
constexpr DWORD kPadReadMs = 8;

std::atomic<std::size_t> openPads{0};
HANDLE listChanged = nullptr;  // an event: the list of open pads changed

LRESULT CALLBACK OnMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DEVICECHANGE) PadWatchUpdateJoysticks();
    return ::DefWindowProcW(window, message, wparam, lparam);
}

void Watch() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = OnMessage;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KvelinadaPadWatch";
    ::RegisterClassExW(&wc);
    HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (window) {
        DEV_BROADCAST_DEVICEINTERFACE_W filter{};
        filter.dbcc_size = sizeof filter;
        filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        filter.dbcc_classguid = kHidInterface;
        ::RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    }
    for (;;) {
        // Without a pad nothing wakes this thread but a device notice or a change of the list.
        const DWORD wait = openPads.load() ? kPadReadMs : INFINITE;
        const DWORD woke = ::MsgWaitForMultipleObjects(1, &listChanged, FALSE, wait, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        if (woke == WAIT_TIMEOUT) PadWatchUpdateJoysticks();
    }
}

}  // namespace

bool PadWatchStart() {
    listChanged = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!listChanged) return false;
    std::thread(Watch).detach();
    return true;
}

void PadWatchSetNodes(const std::vector<std::string>&, std::size_t pads) {
    openPads = pads;
    ::SetEvent(listChanged);
}
