// The sound menu that BROWSE and the LCD's centre open.
#include "Panel.h"

namespace nvx
{

void Panel::showSoundMenu()
{
}

} // namespace nvx
