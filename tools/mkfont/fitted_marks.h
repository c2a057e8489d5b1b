// Marks over the capitals of a face drawn only a few pixels tall, laid on whole pixels at the
// sizes the screens use, so that there an acute still rises and a caron still has its point.
#pragma once

#include "compose.h"

// Adds the mark above capital g, fitted to every one of face.fittedSizes. False, with g left
// as it was, when the face has no fitted sizes or no placement keeps the mark's shape at all.
bool AddFittedMark(Glyph& g, Mark mark, const FaceShape& face);
