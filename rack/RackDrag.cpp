// The rack rearrangement: raising a slot picture, carrying it along the row, setting it down.
#include "rack/RackDrag.h"

#include <cassert>

namespace rack {

RackDrag::RackDrag() {
    allHome();
}

RackDrag::Picture& RackDrag::picture(int slot) {
    assert(slot >= 1 && slot <= SlotCount);
    return m_pictures[slot - 1];
}

const RackDrag::Picture& RackDrag::picture(int slot) const {
    assert(slot >= 1 && slot <= SlotCount);
    return m_pictures[slot - 1];
}

int RackDrag::image(int slot) const {
    return picture(slot).image;
}

void RackDrag::setImage(int slot, int image) {
    picture(slot).image = image;
}

int RackDrag::left(int slot) const {
    return picture(slot).left;
}

int RackDrag::top(int slot) const {
    return picture(slot).top;
}

int RackDrag::raised() const {
    for (int i = 1; i <= SlotCount; ++i) {
        if (isRaised(i))
            return i;
    }
    return 0;
}

void RackDrag::allHome() {
    for (int i = 1; i <= SlotCount; ++i)
        picture(i).left = homeLeft(i);
}

void RackDrag::raise(int slot) {
    for (int i = 1; i <= SlotCount; ++i) {
        if (i != slot)
            picture(i).top = RestTop;
    }
    m_scratch = image(slot);
    picture(slot).top = RaisedTop;
    allHome();
}

void RackDrag::setDown(int slot) {
    for (int i = 1; i <= SlotCount; ++i) {
        if (i != slot)
            picture(i).top = RestTop;
    }
    // The others still stand at home, so the one sharing the raised tile's left edge is the
    // slot it stands over; over its own slot there is none and nothing moves.
    int target = 0;
    for (int i = 1; i <= SlotCount; ++i) {
        if (i != slot && left(i) == left(slot))
            target = i;
    }
    if (target > slot) {
        for (int i = slot; i < target; ++i)
            setImage(i, image(i + 1));
        setImage(target, m_scratch);
    } else if (target != 0) {
        for (int i = slot; i > target; --i)
            setImage(i, image(i - 1));
        setImage(target, m_scratch);
    }
    picture(slot).top = RestTop;
    allHome();
}

void RackDrag::slotPress(int slot) {
    // A press anywhere on the row while a tile is raised sets that tile down where it stands,
    // not where the press landed.
    assert(slot >= 1 && slot <= SlotCount);
    const int r = raised();
    if (r == 0)
        raise(slot);
    else
        setDown(r);
}

void RackDrag::slotMove(int slot) {
    // The raised tile itself never follows a move over its own picture.
    assert(slot >= 1 && slot <= SlotCount);
    for (int i = 1; i <= SlotCount; ++i) {
        if (i != slot && isRaised(i))
            picture(i).left = homeLeft(slot);
    }
}

void RackDrag::backgroundPress() {
    if (const int r = raised())
        setDown(r);
}

void RackDrag::backgroundMove() {
    for (int i = 1; i <= SlotCount; ++i) {
        if (isRaised(i))
            picture(i).left = homeLeft(i);
    }
}

void RackDrag::settle() {
    if (const int r = raised())
        picture(r).top = RestTop;
    allHome();
}

} // namespace rack
