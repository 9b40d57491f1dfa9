#pragma once
// Starts the program's modules once for a fuzz target that needs the window: Qt's offscreen
// platform, the modules in their order, and Application initialised, as the program starts them.
// They stay up until the process ends.

#include <cstdlib>

#include "Program.h"
#include "TApplication.h"
#include "Unit1.h"

inline void StartProgramOnce() {
  static const bool started = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
    static char name[] = "vartypes_fuzz";
    static char* argv[] = {name, nullptr};
    InitializeModules(1, argv, {InitUnit1, FinalizeUnit1});
    Application->Initialize();
    return true;
  }();
  (void)started;
}
