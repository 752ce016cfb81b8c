#pragma once

#include "FactoryRecipes.h"

// The names the recipe data files are written in: F::field for a Patch field and the sound
// model's enumerations by their own names. Only those files include this header.
namespace nvx::recipeNames
{
using F = Field;
using qor::ChorusMode;
using qor::FilterType;
using qor::LfoShape;
using qor::ModDestination;
using qor::ModSource;
using qor::OscMode;
using qor::SyncDivision;
using qor::WheelTarget;
} // namespace nvx::recipeNames
