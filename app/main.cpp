/*
 * Passes RunProgram one unit's initialise and finalise pair and the application's start-up body.
 */
#include "Program.h"
#include "TApplication.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
  return RunProgram(argc, argv, {InitUnit1, FinalizeUnit1}, [] {
    Application->Initialize();
    Application->CreateForm<TForm1>(Form1);
    Application->Run();
  });
}
