#pragma once
// A program run in a child process, its standard output and error read through pipes and its
// standard input on /dev/null. It is started with fork and exec rather than QProcess: under
// qemu-user, where a cross build's tests run, QProcess cannot start a child (its clone with a
// process descriptor is refused), while a plain fork works. In a cross build the command starts
// with the emulator (VARTYPES_EMULATOR, the words of the build's emulator as string literals),
// since the child's program is one of the build's own.

#include <sys/types.h>

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>
#include <functional>

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();  // a child still running is killed

  // Starts program with the arguments in the environment given; inChild runs in the child just
  // before the program does. False when the child could not be made.
  bool Start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
             const std::function<void()>& inChild = {});
  // Waits at most that long for the child to end, reading its output meanwhile.
  bool WaitForFinished(int milliseconds);
  // Waits at most that long for the standard output to hold text; false at its end without it.
  bool WaitForOutput(const QByteArray& text, int milliseconds);
  void Signal(int signalNumber) const;

  pid_t ProcessId() const { return pid_; }
  bool Finished() const { return finished_; }
  // The exit code when the child exited, -1 otherwise.
  int ExitCode() const;
  // The signal that ended the child, -1 when it exited.
  int EndingSignal() const;
  const QByteArray& Output() const { return output_; }
  const QByteArray& Errors() const { return errors_; }

 private:
  // Reads what is there; waits at most that long for something to arrive.
  void Read(int milliseconds);
  bool Reap();

  pid_t pid_ = -1;
  int outputPipe_ = -1;
  int errorPipe_ = -1;
  bool finished_ = false;
  int status_ = 0;
  QByteArray output_;
  QByteArray errors_;
};
