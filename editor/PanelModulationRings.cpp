// The rings around the knobs whose parameters the sounding voice modulates, and the glows of
// their sections.
#include "Panel.h"

namespace nvx
{

void Panel::updateModulationRings()
{
}

} // namespace nvx
