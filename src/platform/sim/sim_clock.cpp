// The simulated PC's virtual clock: waits cost no real time, the script runs at idle points and
// when its waits run out, and a run that can make no more progress ends by itself.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/input/gamepad.h"
#include "platform/machine/pacing.h"
#include "platform/sim/sim.h"
#include "platform/sim/sim_state.h"

uint64_t simNowUs = 0;
uint64_t simClockBackUs = 0;

namespace {

constexpr uint64_t kSpinLimit = 2000000;  // calls without the clock moving before we call it a hang
uint64_t spinClock = 0;
uint64_t spinCalls = 0;
SimUserWait lastUserWait;  // what the pacing asked of the last wait for the user

std::string Ms(uint64_t us) { return std::to_string(us / 1000); }

// A program that polls for ever while no time passes would hang the run: stop it.
void CountSpin() {
    if (simNowUs != spinClock) {
        spinClock = simNowUs;
        spinCalls = 0;
        return;
    }
    if (++spinCalls >= kSpinLimit)
        SimEndRun(124, "the program polls without time passing (at " + Ms(simNowUs) + " ms)");
}

void EndIfUsedUp() {
    if (SimScriptUsedUp())
        SimEndRun(125, "script used up while the program waits for input (at " + Ms(simNowUs) + " ms)");
}

uint64_t CapUs() { return simOptions.maxTimeMs * 1000; }

}  // namespace

void SimClockReset() {
    simNowUs = 0;
    simClockBackUs = 0;
    spinClock = 0;
    spinCalls = 0;
    lastUserWait = SimUserWait{};
}

// The host's reading is the virtual clock less the script's steps back.
uint64_t BkNowUs() { return SteadyClockUs(static_cast<int64_t>(simNowUs) - static_cast<int64_t>(simClockBackUs)); }

void BkPollInput() {
    CountSpin();
    SimScriptRunDue(false);
}

// The simulated PC has nothing that is slow to get ready.
void BkLongPause(uint64_t) {}

namespace {

// A wait: to untilUs, the script run at its idle points (a wait for the user's) or as its own
// waits run out.
void WaitUntil(uint64_t untilUs, bool idle) {
    CountSpin();
    // The program's time is the host's less the steps back: its wait ends once the host's
    // reading has caught up with its end (at once, when the held clock is there already).
    untilUs = untilUs <= BkNowUs() ? simNowUs : untilUs + simClockBackUs;
    if (untilUs < simNowUs) untilUs = simNowUs;
    if (idle) {
        if (SimScriptRunDue(true)) return;
        EndIfUsedUp();
    } else {
        SimScriptRunDue(false);
    }
    // Step from one wake-up (the script's, a held pad direction's repeat) to the next until
    // the wait is over: a repeat goes into the buffer at the very moment it is due.
    auto nextWake = [] { return std::min(SimScriptWakeUs(), PadNextRepeatUs()); };
    for (;;) {
        uint64_t wake = nextWake();
        uint64_t step = wake < untilUs ? wake : untilUs;
        if (step > CapUs()) {
            simNowUs = CapUs();
            SimEndRun(124, "virtual time cap of " + std::to_string(simOptions.maxTimeMs) + " ms passed");
        }
        if (step > simNowUs) simNowUs = step;
        if (wake > untilUs) return;
        bool input = PadRunRepeats(simNowUs);
        input |= SimScriptRunDue(idle);
        if (idle) {
            if (input) return;
            EndIfUsedUp();
        }
        if (nextWake() == wake && wake <= simNowUs) return;  // nothing more can happen in this wait
    }
}

}  // namespace

void BkWait(uint64_t untilUs) { WaitUntil(untilUs, false); }

// Waking costs no real time here: the wait ends at the refresh, where the pacing looks at the
// screen again, whatever its deadline; a pad's repeat still goes in at the moment it is due.
void BkWaitForUser(uint64_t refreshUs, uint64_t latestUs) {
    lastUserWait = SimUserWait{lastUserWait.count + 1, refreshUs, latestUs};
    WaitUntil(refreshUs, true);
}

SimUserWait SimLastUserWaitForTests() { return lastUserWait; }
