#pragma once
// The memory commands of the document: Save to Memory n, Show/Hide Workbench,
// Show/Hide Memory n, Clear Workbench, Clear Memory n and Hide All Memories,
// with their update handlers. They work on the record kind of the display
// mode: RTA records in the RTA and array-simulation displays, impedance
// records in the impedance display, nothing in the others.

#include "resources/Commands.h"

class CAppDoc;

namespace shell {

// Binds the commands and update handlers on the document (its own command target).
void BindMemoryCommands(CAppDoc& doc, resources::Edition edition);

// The commands as plain calls, for the procedures that run them directly
// (the rub-and-buzz test saves to memories 1 and 2 and hides them all).
void SaveToMemory(CAppDoc& doc, int memory);
void ShowWorkbench(CAppDoc& doc);
void ShowMemory(CAppDoc& doc, int memory);
void ClearWorkbench(CAppDoc& doc);
void ClearMemory(CAppDoc& doc, int memory);  // asks first
void HideAllMemories(CAppDoc& doc);

}  // namespace shell
