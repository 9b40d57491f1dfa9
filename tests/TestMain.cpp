// The program's modules are started once for the whole run, as the program starts them, on
// Qt's offscreen platform unless another is asked for. Listing the tests starts nothing.

#include <gtest/gtest.h>

#include <cstdlib>

#include "Program.h"
#include "TApplication.h"
#include "Unit1.h"

namespace {

class ProgramEnvironment : public ::testing::Environment {
 public:
  ProgramEnvironment(int argc, char** argv) : argc_(argc), argv_(argv) {}
  void SetUp() override {
    InitializeModules(argc_, argv_, {InitUnit1, FinalizeUnit1});
    Application->Initialize();
  }
  void TearDown() override { Shutdown(/*keepWidgetSet=*/false); }

 private:
  int argc_;
  char** argv_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new ProgramEnvironment(argc, argv));
  return RUN_ALL_TESTS();
}
