/*
 * Runs a program with fork and exec and collects its two output streams through non-blocking
 * pipes. Start makes the pipes and the child. The two waiting methods then loop against a
 * steady-clock deadline, and only their calls of Read move bytes from the pipes into the buffers.
 * Reap records the end of the child once, and the exit code, the ending signal and Signal all
 * depend on that record.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

// The words of the emulator's command, none in a native build.
const std::vector<std::string> kEmulator{VARTYPES_EMULATOR};

// The pointers lead into the strings of words, so words must outlive the result and stay unchanged
// until exec. The closing null is how exec finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

void Close(int& descriptor) {
  // Setting -1 makes a second call harmless, and poll skips a negative descriptor.
  if (descriptor >= 0) close(descriptor);
  descriptor = -1;
}

using Clock = std::chrono::steady_clock;

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !finished_) {
    kill(pid_, SIGKILL);
    // Collects the killed child, which would otherwise stay behind as a zombie.
    waitpid(pid_, &status_, 0);
  }
  Close(outputPipe_);
  Close(errorPipe_);
}

bool ChildProcess::Start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                         const std::function<void()>& inChild) {
  // Everything the child needs is made before the fork: after it, only the child's own calls.
  std::vector<std::string> command = kEmulator;
  command.push_back(program.toStdString());
  for (const QString& argument : arguments) command.push_back(argument.toStdString());
  std::vector<std::string> variables;
  for (const QString& variable : environment.toStringList()) variables.push_back(variable.toStdString());
  std::vector<char*> argv = Pointers(command);
  std::vector<char*> envp = Pointers(variables);

  int output[2], errors[2];
  if (pipe2(output, O_CLOEXEC) != 0) return false;
  if (pipe2(errors, O_CLOEXEC) != 0) {
    close(output[0]), close(output[1]);
    return false;
  }
  pid_ = fork();
  if (pid_ == 0) {
    const int nothing = open("/dev/null", O_RDONLY);
    // dup2 leaves close-on-exec off in the copy, so descriptors 0 to 2 survive exec while the
    // pipes' own descriptors close.
    dup2(nothing, 0);
    dup2(output[1], 1);
    dup2(errors[1], 2);
    if (nothing > 2) close(nothing);
    if (inChild) inChild();
    execvpe(argv[0], argv.data(), envp.data());
    // Reached only when exec failed. _exit skips the exit handlers and stream buffers copied from
    // the parent.
    _exit(127);
  }
  // While the parent held a write end, read could never report the end of the pipe.
  close(output[1]);
  close(errors[1]);
  outputPipe_ = output[0];
  errorPipe_ = errors[0];
  // Lets the read loop in Read stop with -1 once a pipe is drained, instead of blocking.
  for (const int descriptor : {outputPipe_, errorPipe_}) fcntl(descriptor, F_SETFL, O_NONBLOCK);
  if (pid_ < 0) {
    Close(outputPipe_);
    Close(errorPipe_);
    return false;
  }
  return true;
}

void ChildProcess::Read(int milliseconds) {
  pollfd pipes[2] = {{outputPipe_, POLLIN, 0}, {errorPipe_, POLLIN, 0}};
  if (poll(pipes, 2, milliseconds) <= 0) return;
  const std::pair<int*, QByteArray*> channels[] = {{&outputPipe_, &output_}, {&errorPipe_, &errors_}};
  for (const auto& [descriptor, text] : channels) {
    if (*descriptor < 0) continue;
    char buffer[4096];
    ssize_t count;
    while ((count = read(*descriptor, buffer, sizeof buffer)) > 0) text->append(buffer, count);
    if (count == 0) Close(*descriptor);  // the end of the pipe: every writer closed it
  }
}

bool ChildProcess::Reap() {
  // After a success the process id may be reused, so waitpid is not called again.
  if (!finished_ && pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) finished_ = true;
  return finished_;
}

bool ChildProcess::WaitForFinished(int milliseconds) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (!Reap()) {
    if (MillisecondsUntil(deadline) == 0) return false;
    // Without pipes open (both ended) poll only waits, a little at a time.
    Read(std::min(MillisecondsUntil(deadline), 10));
  }
  Read(0);  // what the child wrote last
  return true;
}

bool ChildProcess::WaitForOutput(const QByteArray& text, int milliseconds) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  // Searches everything gathered so far, so text split over two reads is still found.
  while (!output_.contains(text)) {
    if (outputPipe_ < 0 || MillisecondsUntil(deadline) == 0) return false;
    Read(std::min(MillisecondsUntil(deadline), 10));
  }
  return true;
}

void ChildProcess::Signal(int signalNumber) const {
  if (pid_ > 0 && !finished_) kill(pid_, signalNumber);
}

int ChildProcess::ExitCode() const { return finished_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

int ChildProcess::EndingSignal() const { return finished_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : -1; }
