#pragma once
// Plugs the DXF reader and writer into the drawing document's import and
// export commands. The program calls it once at start.
void InstallDxfExchange();
