// The window-free state of the rack rearrangement; the slot pictures of the form only mirror it.
#pragma once

#include <array>

namespace rack {

// Seven slot pictures and a hidden scratch picture. As on the form, the drag is recorded in the
// pictures' positions alone: a slot is raised exactly when its top edge is RaisedTop, and the
// column it stands over is its left edge. Slots are numbered 1..7.
class RackDrag {
  public:
    static constexpr int SlotCount = 7;
    static constexpr int RestTop = 199, RaisedTop = 156;
    static constexpr int homeLeft(int slot) { return 704 + 43 * (slot - 1); }
    // The empty-slot picture; tile indexes 0..26 otherwise. The drag moves both alike.
    static constexpr int EmptySlotImage = -1;

    RackDrag();

    int image(int slot) const;
    // A redraw gives a slot its picture; call settle() first so no raised tile outlives it.
    void setImage(int slot, int image);
    // The copy of the raised tile's image, taken when it was raised.
    int scratch() const { return m_scratch; }
    int left(int slot) const;
    int top(int slot) const;
    bool isRaised(int slot) const { return top(slot) == RaisedTop; }
    // 0 when no tile is raised, else its slot.
    int raised() const;

    // The handlers' bodies; the form's handlers ignore button, modifiers and coordinates.
    // slotPress(7) belongs to the button release on slot 7, the others to the press.
    void slotPress(int slot);
    void slotMove(int slot);
    void backgroundPress();
    void backgroundMove();
    // Before a rack redraw: a raised tile is set down over its own slot, so the scratch copy
    // taken before the redraw can never overwrite a freshly drawn tile.
    void settle();

  private:
    struct Picture {
        int image = EmptySlotImage;
        int left = 0;
        int top = RestTop;
    };

    Picture& picture(int slot);
    const Picture& picture(int slot) const;
    void raise(int slot);
    void setDown(int slot);
    void allHome();

    std::array<Picture, SlotCount> m_pictures;
    int m_scratch = EmptySlotImage;
};

} // namespace rack
