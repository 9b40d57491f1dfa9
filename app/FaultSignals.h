#pragma once
// Processor faults become failures. InstallFaultSignals() handles SIGSEGV, SIGBUS, SIGILL and
// SIGFPE on an alternate signal stack, so that a stack overflow is caught too. A fault of the
// event loop's thread is turned into a fault code, and that into a run-time error number and
// reset flag (MapFaultCode), and then into a failure raised as if the faulting instruction had
// raised it: its stack trace starts at that instruction, and it is reported like any other:
//   *nullPointer = 1 in a click handler           -> EAccessViolation "Access violation"
//   1 / zero (integers, on x86: aarch64 gives 0)   -> EDivByZero "Division by zero"
//   an undefined instruction (ud2, udf)            -> EAccessViolation "Access violation"
//   endless recursion (stack overflow)             -> Exception "Unknown Run-Time error : 202"
//
// A failure may never unwind through a frame of Qt's (nor of any other library), so a fault only
// becomes a failure where that is sound: the faulting instruction is in this program's own code,
// inside a message delivery (DeliverMessage), and every frame between the fault and that delivery
// is the program's own code too. Any other fault (inside Qt, in a callback that Qt made into our
// code, outside every delivery) takes lastResort: the diagnostic lines, finalisation where it can
// be done, exit code 217. A fault while that runs ends the process at once with 217.
//
// How a fault becomes a failure. The handler runs on the alternate stack and does no more than
// note the fault in the pending-fault table (at most 16 at once; past that the default action
// ends the process) and make the interrupted thread resume in JumpToHandleErrorFrame, on a stack
// of its own, so that even an overflowed stack can raise. Its unwind information describes it as
// called from the faulting instruction, with the stack pointer the fault had: to the unwinder the
// fault is an ordinary call, so the failure thrown from there unwinds the faulting function and
// its callers up to the delivery's catch. For that the program's code is compiled with
// -fnon-call-exceptions, which gives every instruction that can fault its place in the exception
// tables. JumpToHandleErrorFrame takes the fault from the table, resets the floating-point unit
// where the mapping says so and raises the failure.
//
// Faults of other threads (none of ours; Qt may start some) keep the default action.

// lastResort is called inside a catch of the fault's failure and does not return.
void InstallFaultSignals(void (*lastResort)());
