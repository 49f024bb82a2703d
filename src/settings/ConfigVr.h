#pragma once

class TOpzioni;

// Imports the configuration of the earlier product, "Vrw.rkc" in the shared program folder
// (PathVrp): its folders, operating mode and school values become the program's. With
// ImportParam they are also put into the options and the settings file is written.
// A missing file is only logged; an unreadable one is logged and reported, and the folders then
// fall back to the earlier product's standard tree for this run.
void CaricaConfigVr(TOpzioni& opzioni, bool ImportParam);
