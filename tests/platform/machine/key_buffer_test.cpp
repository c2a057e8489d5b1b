// The key buffer: fifteen keystrokes as the PC held them, an extended key counted once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/machine/machine_reset.h"

namespace {

// A keystroke as the buffer gets it: one code, or 0 and a scan code.
struct Stroke {
    bool extended;
    unsigned char code;
};
Stroke Plain(char c) { return {false, static_cast<unsigned char>(c)}; }
Stroke Ext(unsigned char scan) { return {true, scan}; }

void Push(const std::vector<Stroke>& strokes) {
    for (const Stroke& s : strokes) {
        if (s.extended) KbdPush(0);
        KbdPush(s.code);
    }
}

std::vector<int> Drain() {
    std::vector<int> codes;
    while (!KbdEmpty()) codes.push_back(KbdPop());
    return codes;
}

std::vector<int> Codes(const std::vector<Stroke>& strokes) {
    std::vector<int> codes;
    for (const Stroke& s : strokes) {
        if (s.extended) codes.push_back(0);
        codes.push_back(s.code);
    }
    return codes;
}

std::vector<Stroke> Letters(int n) {
    std::vector<Stroke> v;
    for (int i = 0; i < n; ++i) v.push_back(Plain(static_cast<char>('a' + i)));
    return v;
}

std::vector<Stroke> Downs(int n) { return std::vector<Stroke>(static_cast<size_t>(n), Ext(80)); }

std::vector<Stroke> Join(std::vector<Stroke> a, const std::vector<Stroke>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(KeyBuffer, HoldsFifteenKeystrokesAndDropsTheRest) {
    struct Case {
        const char* what;
        std::vector<Stroke> pushed, kept;
    } cases[] = {
        {"fifteen letters", Letters(15), Letters(15)},
        {"twenty letters", Letters(20), Letters(15)},
        {"fifteen extended keys: thirty codes", Downs(15), Downs(15)},
        {"a sixteenth extended key goes with its scan code", Join(Downs(15), {Ext(72), Plain('z')}), Downs(15)},
        {"a letter after fifteen extended keys", Join(Downs(15), {Plain('z')}), Downs(15)},
        {"an extended key after fifteen letters", Join(Letters(15), {Ext(72), Plain('z')}), Letters(15)},
        {"fourteen letters and an extended key", Join(Letters(14), {Ext(72), Plain('z')}),
         Join(Letters(14), {Ext(72)})},
    };
    for (const Case& c : cases) {
        MachineResetForTests();
        Push(c.pushed);
        EXPECT_EQ(Drain(), Codes(c.kept)) << c.what;
    }
}

TEST(KeyBuffer, ReadingAKeystrokeFreesItsPlace) {
    // A full buffer takes a key again once one has been read.
    MachineResetForTests();
    Push(Letters(15));
    EXPECT_EQ(KbdPop(), 'a');
    Push({Plain('y'), Plain('z')});
    std::vector<Stroke> expected = Letters(15);
    expected.erase(expected.begin());
    expected.push_back(Plain('y'));
    EXPECT_EQ(Drain(), Codes(expected));

    // An extended key leaves the buffer with its first code; its scan code still follows.
    MachineResetForTests();
    Push(Downs(15));
    EXPECT_EQ(KbdPop(), 0);
    Push({Plain('y'), Plain('z')});
    std::vector<int> rest = Drain();
    std::vector<int> want = {80};
    std::vector<int> more = Codes(Join(Downs(14), {Plain('y')}));
    want.insert(want.end(), more.begin(), more.end());
    EXPECT_EQ(rest, want);
}
