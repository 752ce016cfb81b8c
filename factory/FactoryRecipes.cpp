#include "FactoryRecipes.h"

#include <iterator>

namespace nvx
{

// The blocks are constant-initialised data, so this list is safe to read
// from any static constructor.
static const RecipeBlock* const recipeBlocks[] = {
    &bassRecipes, &leadRecipes, &padRecipes, &stringsRecipes, &brassRecipes, &keysRecipes, &organRecipes,
    &bellsRecipes, &arpRecipes, &fxRecipes, &synthRecipes, &motionRecipes, &atmosRecipes
};

const RecipeBlock* const* recipeBlocksBegin() { return std::begin (recipeBlocks); }
const RecipeBlock* const* recipeBlocksEnd()   { return std::end (recipeBlocks); }

qor::Patch factoryPatch (int row)
{
    for (const auto* block : recipeBlocks)
    {
        if (block->begin == block->end || row < block->begin->row)
            continue;

        const auto offset = row - block->begin->row;

        if (offset < block->end - block->begin && block->begin[offset].row == row)
            return buildPatch (block->begin[offset]);
    }

    return qor::Patch();
}

} // namespace nvx
