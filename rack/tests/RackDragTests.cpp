// Tests of the rack rearrangement: gestures on the slot pictures and the background.
#include "rack/RackDrag.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

namespace {

using rack::RackDrag;

// Images written as letters: A..Z for tile indexes 1..26, '?' for the blank, '_' for an empty slot.
int imageOf(char c) {
    if (c == '_')
        return RackDrag::EmptySlotImage;
    if (c == '?')
        return 0;
    return c - 'A' + 1;
}

char letterOf(int image) {
    if (image == RackDrag::EmptySlotImage)
        return '_';
    if (image == 0)
        return '?';
    return char('A' + image - 1);
}

void draw(RackDrag& d, const std::string& rack) {
    for (int i = 1; i <= RackDrag::SlotCount; ++i)
        d.setImage(i, imageOf(rack[i - 1]));
}

std::string shown(const RackDrag& d) {
    std::string s;
    for (int i = 1; i <= RackDrag::SlotCount; ++i)
        s += letterOf(d.image(i));
    return s;
}

// The column the raised tile stands over, read back from its left edge.
int over(const RackDrag& d) {
    const int r = d.raised();
    for (int i = 1; r != 0 && i <= RackDrag::SlotCount; ++i) {
        if (d.left(r) == RackDrag::homeLeft(i))
            return i;
    }
    return 0;
}

// What must hold between any two events: at most one raised tile, standing over a slot, and
// every other picture at home.
void expectConsistent(const RackDrag& d) {
    int raisedCount = 0;
    for (int i = 1; i <= RackDrag::SlotCount; ++i) {
        if (d.top(i) == RackDrag::RaisedTop) {
            ++raisedCount;
            EXPECT_NE(over(d), 0) << "slot " << i << " raised between columns";
        } else {
            EXPECT_EQ(d.top(i), RackDrag::RestTop) << "slot " << i;
            EXPECT_EQ(d.left(i), RackDrag::homeLeft(i)) << "slot " << i;
        }
    }
    EXPECT_LE(raisedCount, 1);
}

// A gesture: "p3" a press on slot 3 (slot 7: the button release), "m5" a pointer move over slot
// picture 5, "P" a press and "M" a pointer move on the bare background.
void play(RackDrag& d, const std::string& gesture) {
    std::istringstream in(gesture);
    for (std::string e; in >> e;) {
        const int slot = e.size() > 1 ? std::stoi(e.substr(1)) : 0;
        switch (e[0]) {
        case 'p':
            d.slotPress(slot);
            break;
        case 'm':
            d.slotMove(slot);
            break;
        case 'P':
            d.backgroundPress();
            break;
        case 'M':
            d.backgroundMove();
            break;
        default:
            FAIL() << "bad event " << e;
        }
        SCOPED_TRACE("after " + e);
        expectConsistent(d);
    }
}

struct GestureCase {
    const char* what;
    const char* start;
    const char* gesture;
    const char* rack;
    int raised; // slot left raised, 0 for none
    int over;   // column it stands over
};

const GestureCase gestureCases[] = {
    {"raise 2, set down over 5", "ABCDEFG", "p2 m3 m4 m5 p5", "ACDEBFG", 0, 0},
    {"raise 6, set down over 2", "ABCDEFG", "p6 m5 m2 p2", "AFBCDEG", 0, 0},
    {"swap with the right neighbour", "ABCDEFG", "p3 m4 p4", "ABDCEFG", 0, 0},
    {"swap with the left neighbour", "ABCDEFG", "p3 m2 p2", "ACBDEFG", 0, 0},
    {"first slot to the last", "ABCDEFG", "p1 m7 p7", "BCDEFGA", 0, 0},
    {"last slot to the first", "ABCDEFG", "p7 m1 p1", "GABCDEF", 0, 0},
    // The pointer leaves the tile for the gap it left, which is background.
    {"second click in the gap", "ABCDEFG", "p4 M P", "ABCDEFG", 0, 0},
    {"second click on the raised tile over its own slot", "ABCDEFG", "p4 p4", "ABCDEFG", 0, 0},
    {"a double click is two presses", "ABCDEFG", "p4 m4 p4", "ABCDEFG", 0, 0},
    {"raised tile stays over its own slot", "ABCDEFG", "p4", "ABCDEFG", 4, 4},
    {"carried over another slot", "ABCDEFG", "p2 m6", "ABCDEFG", 2, 6},
    {"a move over the raised tile itself changes nothing", "ABCDEFG", "p2 m5 m2", "ABCDEFG", 2, 5},
    {"...and a press there sets it down where it stands", "ABCDEFG", "p2 m5 m2 p2", "ACDEBFG", 0,
     0},
    {"background move takes it back over its own slot", "ABCDEFG", "p2 m5 M", "ABCDEFG", 2, 2},
    {"...and a press there puts it back", "ABCDEFG", "p2 m5 M P", "ABCDEFG", 0, 0},
    {"nothing raised: background press and moves do nothing", "ABCDEFG", "P M m3 P", "ABCDEFG", 0,
     0},
    // The target is where the tile stands, not the picture that takes the press.
    {"press on another slot sets down over the column", "ABCDEFG", "p2 m5 p7", "ACDEBFG", 0, 0},
    {"press on the background sets down over the column", "ABCDEFG", "p6 m2 P", "AFBCDEG", 0, 0},
    // A left press on slot 7 keeps reporting moves to slot 7 until the release there.
    {"left button held from slot 7 to the release", "ABCDEFG", "p3 m7 m7 m7 p7", "ABDEFGC", 0, 0},
    {"empty slots move like tiles", "ABC____", "p5 m1 p1", "_ABC___", 0, 0},
    {"a blank and an empty slot swap", "?BCDEF_", "p7 m1 p1", "_?BCDEF", 0, 0},
    {"a raise after a set-down starts afresh", "ABCDEFG", "p2 m5 p5 p1 m3 p3", "CDAEBFG", 0, 0},
};

void PrintTo(const GestureCase& c, std::ostream* os) {
    *os << c.what << " [" << c.start << ": " << c.gesture << "]";
}

class Gesture : public testing::TestWithParam<GestureCase> {};

TEST_P(Gesture, MovesTheImagesAndLeavesTheRowConsistent) {
    const GestureCase& c = GetParam();
    RackDrag d;
    draw(d, c.start);
    play(d, c.gesture);
    EXPECT_EQ(shown(d), c.rack);
    EXPECT_EQ(d.raised(), c.raised);
    EXPECT_EQ(over(d), c.over);
}

INSTANTIATE_TEST_SUITE_P(RackDrag, Gesture, testing::ValuesIn(gestureCases),
                         [](const testing::TestParamInfo<GestureCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

TEST(RackDrag, StartsEmptyAtRest) {
    const int homes[] = {704, 747, 790, 833, 876, 919, 962};
    RackDrag d;
    EXPECT_EQ(shown(d), "_______");
    EXPECT_EQ(d.raised(), 0);
    for (int i = 1; i <= RackDrag::SlotCount; ++i) {
        EXPECT_EQ(d.left(i), homes[i - 1]);
        EXPECT_EQ(d.top(i), RackDrag::RestTop);
    }
}

TEST(RackDrag, RaiseKeepsACopyOfTheTileInTheScratch) {
    RackDrag d;
    draw(d, "ABCDEFG");
    play(d, "p3 m6");
    EXPECT_EQ(letterOf(d.scratch()), 'C');
    EXPECT_TRUE(d.isRaised(3));
    EXPECT_EQ(d.top(3), RackDrag::RaisedTop);
    EXPECT_EQ(d.left(3), RackDrag::homeLeft(6));
}

TEST(RackDrag, SettleSetsARaisedTileDownOverItsOwnSlot) {
    RackDrag d;
    draw(d, "ABCDEFG");
    play(d, "p2 m5");
    d.settle();
    expectConsistent(d);
    EXPECT_EQ(shown(d), "ABCDEFG");
    EXPECT_EQ(d.raised(), 0);

    d.settle(); // nothing raised: nothing to do
    EXPECT_EQ(shown(d), "ABCDEFG");
    EXPECT_EQ(d.raised(), 0);
}

TEST(RackDrag, ARedrawAfterSettleIsNeverOverwrittenByTheOldTile) {
    RackDrag d;
    draw(d, "ABCDEFG");
    play(d, "p2 m5");
    d.settle();
    draw(d, "HIJKLMN");
    // The next press raises a new tile instead of setting the old one down.
    play(d, "p5");
    EXPECT_EQ(d.raised(), 5);
    play(d, "m1 p1");
    EXPECT_EQ(shown(d), "LHIJKMN");
}

} // namespace
