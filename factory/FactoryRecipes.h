#pragma once

#include "RecipeForm.h"

// The recipes of the factory table, one block per category file.
namespace nvx
{

extern const RecipeBlock bassRecipes;
extern const RecipeBlock leadRecipes;
extern const RecipeBlock padRecipes;
extern const RecipeBlock stringsRecipes;
extern const RecipeBlock brassRecipes;
extern const RecipeBlock keysRecipes;
extern const RecipeBlock organRecipes;
extern const RecipeBlock bellsRecipes;
extern const RecipeBlock arpRecipes;
extern const RecipeBlock fxRecipes;
extern const RecipeBlock synthRecipes;
extern const RecipeBlock motionRecipes;
extern const RecipeBlock atmosRecipes;

// Every block, in row order. A new category file adds its block here.
const RecipeBlock* const* recipeBlocksBegin();
const RecipeBlock* const* recipeBlocksEnd();

// The sound of a factory row: its recipe built on the Patch defaults, or the
// defaults alone for a row that no block holds yet.
qor::Patch factoryPatch (int row);

} // namespace nvx
