// Where the diagnostic lines go, and the lines a reported failure writes.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>

#include "DebugLog.h"
#include "Failures.h"
#include "Fixtures.h"

namespace {

// Each row gives the arguments, the environment's value (null when unset) and the file name
// expected. A relative name is joined to the current folder, so rel.log becomes here + "/rel.log",
// and an argument wins over the environment.
TEST(DebugLogFileName, LastArgumentFirstThenTheEnvironmentMadeAbsolute) {
  const std::string here = std::filesystem::current_path().string();
  struct Row {
    std::vector<std::string> arguments;
    const char* environment;
    std::string expected;
  };
  const Row rows[] = {
      {{"vartypes"}, nullptr, ""},
      {{"vartypes", "--debug-log=/tmp/a.log"}, nullptr, "/tmp/a.log"},
      {{"vartypes", "--debug-log=/tmp/a.log", "--debug-log=/tmp/b.log"}, nullptr, "/tmp/b.log"},
      {{"vartypes", "--debug-log=rel.log"}, nullptr, here + "/rel.log"},
      {{"vartypes"}, "/tmp/env.log", "/tmp/env.log"},
      {{"vartypes"}, "env.log", here + "/env.log"},
      {{"vartypes", "--debug-log=/tmp/a.log"}, "/tmp/env.log", "/tmp/a.log"},
      {{"--debug-log=/tmp/argument0"}, nullptr, ""},  // argument 0 is the program, not an option
  };
  for (const Row& row : rows) EXPECT_EQ(DebugLogFileName(row.arguments, row.environment), row.expected);
}

class DiagnosticLog : public MainWindowFixture {
 protected:
  // The window comes first, then the log is directed into this test's own folder, so no test sees
  // another's lines.
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(folder.isValid());
    OpenDebugLog(path.toStdString());
  }
  void TearDown() override {
    // Done while the folder still exists, since the members are destroyed only after TearDown.
    OpenDebugLog("");
    MainWindowFixture::TearDown();
  }
  // A file that cannot be opened gives an empty list, just as an empty file does.
  QStringList Lines() {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  // The handler keeps its own copy of raise, because it stays on the button after this call
  // returns.
  void FailOnClick(std::function<void()> raise) {
    form->Button2->OnClick = [raise](TObject*) { raise(); };
    Click(form->Button2);
  }
  QTemporaryDir folder;
  // Built from folder, which must therefore stay declared before it.
  QString path = folder.filePath("vartypes.log");
  DialogRecorder recorder;
};

TEST_F(DiagnosticLog, AFailureWritesItsMessageAndAStackTrace) {
  FailOnClick([] { throw EConvertError("\"x\" is an invalid integer"); });
  const QStringList lines = Lines();
  // The message, the heading and at least two stack lines.
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[0], "TApplication.HandleException \"x\" is an invalid integer");
  EXPECT_EQ(lines[1], "  Stack trace:");
  for (int i = 2; i < lines.size(); ++i) EXPECT_TRUE(lines[i].startsWith("  $")) << lines[i].toStdString();
}

TEST_F(DiagnosticLog, AForeignFailureIsStrangeAndAnAbortWritesNothing) {
  FailOnClick([] { throw EAbort("quiet"); });
  // Checked before the second failure, so that lines[0] below can only come from the thrown 42.
  EXPECT_TRUE(Lines().isEmpty());
  FailOnClick([] { throw 42; });
  const QStringList lines = Lines();
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], "TApplication.HandleException Strange Exception ");
  EXPECT_EQ(lines[1], "  Stack trace:");
}

TEST_F(DiagnosticLog, LinesAreAppendedToWhatTheFileHeld) {
  {
    // The inner block ends the life of file, which flushes and closes it before the failure is
    // logged.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("an earlier run\n");
  }
  FailOnClick([] { throw Exception("abc"); });
  const QStringList lines = Lines();
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0], "an earlier run");
  EXPECT_EQ(lines[1], "TApplication.HandleException abc");
}

}  // namespace
