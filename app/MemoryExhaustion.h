#pragma once
// The program under memory exhaustion (an address-space limit, ulimit -v): it never waits for
// ever, and ends as for a memory exhaustion that nothing caught where it cannot go on.
//
// Qt cannot go on once it has failed to start a thread: it then waits for ever for work handed to
// that thread (the raster paint engine for a fill split across its thread pool, the bus connection
// for its own thread). A failed start means that the address space is exhausted, so the program
// ends: Terminate (no dialog can be painted any more), the last resort's diagnostic lines for
// EOutOfMemory "Out of memory", then shutdown and exit code 217. On a thread other than the main
// one it ends with 217 at once.
//   ulimit -v 131072; vartypes   ->  "QThread::start: Thread creation error (...)" on standard
//                                    error, "[FORMS] ExceptionOccurred " ... "  Exception=Out of
//                                    memory" in the log, exit code 217
//
// The event loop runs on Qt's own event dispatcher rather than GLib's: GLib aborts the process
// when one of its allocations fails, which would end it by SIGABRT with nothing reported. All
// threads allocate from one heap, so that Qt's helper threads fit in a limited address space
// (with a heap for each, the window failed to start about one time in five under 256 to 384 MB on
// a machine with 15 processors).

#include <QString>

// Call on the main thread, before the widget set is created: chooses the event dispatcher and
// installs a Qt message handler that watches every message for a failed thread start and hands
// all messages on to the handler installed before it.
void PrepareForMemoryExhaustion();

// Ends the program as above if message says that a thread could not be started; for a message
// handler that replaces the watch for a while.
void EndIfThreadStartFailed(const QString& message);
