// A screen reader's view of the screen: what the pictures alone cannot tell it, which item is highlighted.
#pragma once

// The highlighted item lies in this box (screen pixels, edges included): the texts whose middle
// is inside it are the item and its value. The mark lasts until a fill covers the whole box or
// the screen is cleared, so a screen that repaints marks it again with its highlight.
void MarkHighlight(int x1, int y1, int x2, int y2);
