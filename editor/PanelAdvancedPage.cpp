// The ADVANCED page, laid over the main page and shown by the ADVANCED button.
#include "Panel.h"

namespace nvx
{

void Panel::buildAdvanced()
{
}

void Panel::syncAdvancedControls()
{
}

} // namespace nvx
