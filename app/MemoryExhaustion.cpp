#include "MemoryExhaustion.h"

#include <malloc.h>
#include <unistd.h>

#include <QtGlobal>
#include <cstdio>
#include <new>
#include <thread>

#include "Program.h"
#include "TApplication.h"

namespace {

QtMessageHandler nextHandler = nullptr;
std::thread::id mainThread;

void WatchMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (nextHandler)
    nextHandler(type, context, message);
  else  // Qt's default: the formatted message on standard error
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  EndIfThreadStartFailed(message);
}

}  // namespace

void PrepareForMemoryExhaustion() {
  qputenv("QT_NO_GLIB", "1");
  // Qt's helper threads allocate little; sharing the main thread's heap spares each of them a heap
  // of its own, which takes 64 MB of address space, and leaves that space for their stacks.
  mallopt(M_ARENA_MAX, 1);
  mainThread = std::this_thread::get_id();
  nextHandler = qInstallMessageHandler(WatchMessage);
}

void EndIfThreadStartFailed(const QString& message) {
  if (!message.startsWith(QStringLiteral("QThread::start: Thread creation error"))) return;
  // Nothing of the shell may run off the main thread.
  if (std::this_thread::get_id() != mainThread) _exit(217);
  if (Application) Application->Terminate();
  try {
    throw std::bad_alloc();
  } catch (...) {
    ExceptionOccurred();
  }
  HaltProgram(217);
}
