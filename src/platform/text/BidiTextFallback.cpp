// BidiText in the browser build, where FriBidi is not to be had: the shaping
// and reordering of SimpleBidi (see there for what it leaves out).
#include "platform/text/BidiText.h"

#include "platform/text/SimpleBidi.h"

namespace engine {

bool BidiText::Available() { return true; }

std::string BidiText::ShapeArabicForDisplay(const std::string& utf8) { return SimpleBidi::ShapeArabicForDisplay(utf8); }

}  // namespace engine
