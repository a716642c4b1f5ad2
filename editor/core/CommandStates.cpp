// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/CommandStates.h"

namespace quorvel {

ResourceCommandStates CommandStatesFor(const EditorHoldings& h) {
    const bool managersUsable = h.resourceSet && h.programData;
    // The values fill the fields in their declared order, where redo follows the two palette
    // commands. All are bool, so a swapped pair would still compile.
    return {h.resourceSet,
            managersUsable,
            managersUsable,
            h.resourceSet && h.undoSteps,
            h.resourceSet,
            h.resourceSet && h.chosenPalette,
            h.resourceSet && h.redoSteps,
            h.resourceSet && h.laterGame};
}

} // namespace quorvel
