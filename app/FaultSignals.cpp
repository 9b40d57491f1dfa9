#include "FaultSignals.h"

#include <link.h>
#include <sanitizer/asan_interface.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <cstdint>

#include "FloatEnvironment.h"
#include "MessageDelivery.h"

// The trampoline a faulting thread resumes in. On entry the stack pointer is 16-byte aligned and
// points at words the handler wrote: the stack pointer the fault had, and the faulting
// instruction's address (on aarch64 also the link register the fault had, which the call below
// overwrites). The unwind information says so (the canonical frame address is the first word, the
// return address is stored in the second) and marks it a signal frame, so that the unwinder takes
// the faulting instruction itself, not the instruction before it, as the place the failure leaves
// the faulting function from.
extern "C" [[noreturn]] void JumpToHandleErrorFrame();
extern "C" [[noreturn, gnu::visibility("hidden")]] void HandlePendingFault();

#if defined(__x86_64__)

asm(R"(
  .text
  .p2align 4
  .globl JumpToHandleErrorFrame
  .hidden JumpToHandleErrorFrame
  .type JumpToHandleErrorFrame, @function
JumpToHandleErrorFrame:
  .cfi_startproc simple
  .cfi_signal_frame
  # DW_CFA_def_cfa_expression: CFA = *(rsp + 0)
  .cfi_escape 0x0f, 0x03, 0x77, 0x00, 0x06
  # DW_CFA_expression: the return address (column 16) is stored at rsp + 8
  .cfi_escape 0x10, 0x10, 0x02, 0x77, 0x08
  call HandlePendingFault
  ud2
  .cfi_endproc
  .size JumpToHandleErrorFrame, . - JumpToHandleErrorFrame
)");

namespace {

constexpr int kFrameWords = 2;

std::uintptr_t FaultPc(const mcontext_t& machine) { return static_cast<std::uintptr_t>(machine.gregs[REG_RIP]); }
std::uintptr_t FaultSp(const mcontext_t& machine) { return static_cast<std::uintptr_t>(machine.gregs[REG_RSP]); }

// Writes the trampoline's words at frame and makes the thread resume there.
void ResumeInTrampoline(mcontext_t& machine, std::uintptr_t frame) {
  auto* const words = reinterpret_cast<std::uintptr_t*>(frame);
  words[0] = FaultSp(machine);
  words[1] = FaultPc(machine);
  machine.gregs[REG_RSP] = static_cast<greg_t>(frame);
  machine.gregs[REG_RIP] = reinterpret_cast<greg_t>(&JumpToHandleErrorFrame);
}

}  // namespace

#elif defined(__aarch64__)

// The return address is a column of its own (96, the one the unwinder keeps for signal frames), so
// that the link register (column 30) can keep the value the fault had: a leaf function returns
// through it.
asm(R"(
  .text
  .p2align 4
  .globl JumpToHandleErrorFrame
  .hidden JumpToHandleErrorFrame
  .type JumpToHandleErrorFrame, %function
JumpToHandleErrorFrame:
  .cfi_startproc simple
  .cfi_signal_frame
  .cfi_return_column 96
  // DW_CFA_def_cfa_expression: CFA = *(sp + 0)
  .cfi_escape 0x0f, 0x03, 0x8f, 0x00, 0x06
  // DW_CFA_expression: the return address (column 96) is stored at sp + 8
  .cfi_escape 0x10, 0x60, 0x02, 0x8f, 0x08
  // DW_CFA_expression: the link register (column 30) is stored at sp + 16
  .cfi_escape 0x10, 0x1e, 0x02, 0x8f, 0x10
  bl HandlePendingFault
  udf #0
  .cfi_endproc
  .size JumpToHandleErrorFrame, . - JumpToHandleErrorFrame
)");

namespace {

constexpr int kFrameWords = 4;  // the fourth keeps the stack pointer 16-byte aligned

std::uintptr_t FaultPc(const mcontext_t& machine) { return machine.pc; }
std::uintptr_t FaultSp(const mcontext_t& machine) { return machine.sp; }

// Writes the trampoline's words at frame and makes the thread resume there.
void ResumeInTrampoline(mcontext_t& machine, std::uintptr_t frame) {
  auto* const words = reinterpret_cast<std::uintptr_t*>(frame);
  words[0] = machine.sp;
  words[1] = machine.pc;
  words[2] = machine.regs[30];
  words[3] = 0;
  machine.sp = frame;
  machine.pc = reinterpret_cast<std::uintptr_t>(&JumpToHandleErrorFrame);
}

}  // namespace

#else
#error "no fault trampoline for this processor"
#endif

namespace {

// The pending-fault table: filled by the handler, emptied by JumpToHandleErrorFrame.
constexpr int kMaxPendingFaults = 16;
volatile int ExceptLevel = 0;
void* ExceptEIP[kMaxPendingFaults];
std::uintptr_t ExceptSP[kMaxPendingFaults];  // the stack pointer at the fault
int ExceptError[kMaxPendingFaults];
bool ResetFPU[kMaxPendingFaults];

void (*lastResortPath)() = nullptr;
// Set once a fault takes the last resort; a fault after that ends the process at once.
volatile sig_atomic_t endingAfterFault = 0;
// Only the thread that installed the handlers (the event loop's) turns faults into failures.
thread_local bool faultsBecomeFailures = false;

// The executable segments of the program's own file.
struct CodeRange {
  std::uintptr_t begin, end;
};
constexpr int kMaxCodeRanges = 8;
CodeRange ownCode[kMaxCodeRanges];
int ownCodeCount = 0;

bool InOwnCode(std::uintptr_t address) {
  for (int i = 0; i < ownCodeCount; ++i)
    if (address >= ownCode[i].begin && address < ownCode[i].end) return true;
  return false;
}

int NoteOwnCode(dl_phdr_info* info, std::size_t, void*) {
  for (int i = 0; i < info->dlpi_phnum && ownCodeCount < kMaxCodeRanges; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X))
      ownCode[ownCodeCount++] = {info->dlpi_addr + segment.p_vaddr,
                                 info->dlpi_addr + segment.p_vaddr + segment.p_memsz};
  }
  return 1;  // the first object listed is the program itself
}

// The stack JumpToHandleErrorFrame runs on, and the handler's own. A fault while a failure is
// being raised (the raise stack in use) nests below the interrupted frame, as long as the
// nested one keeps kRaiseReserve free.
constexpr std::size_t kRaiseStackSize = 512 * 1024;
constexpr std::size_t kRaiseReserve = 64 * 1024;
constexpr std::size_t kSignalStackSize = 64 * 1024;
constexpr std::uintptr_t kRedZone = 128;  // below a stack pointer, what a leaf function may use
std::uintptr_t raiseStackBottom = 0;

// AddressSanitizer takes the frames that a throw abandons from a stack other than the thread's own
// as still live, and would flag their leftovers when that memory is used again: the raise stack
// before each raise that starts at its top, and the part of the faulting stack that a failure
// unwinds, are declared free. Without the sanitizer this does nothing.
void ForgetAbandonedFrames(std::uintptr_t begin, std::size_t size) {
  ASAN_UNPOISON_MEMORY_REGION(reinterpret_cast<void*>(begin), size);
  (void)begin, (void)size;
}

// Where JumpToHandleErrorFrame's words go for a fault with stack pointer sp; 0 when no room.
std::uintptr_t RaiseFrameFor(std::uintptr_t sp) {
  const std::uintptr_t top = raiseStackBottom + kRaiseStackSize;
  const bool nested = sp > raiseStackBottom && sp <= top;
  if (!nested) ForgetAbandonedFrames(raiseStackBottom, kRaiseStackSize);
  const std::uintptr_t frame =
      ((nested ? sp - kRedZone : top) - kFrameWords * sizeof(std::uintptr_t)) & ~std::uintptr_t{15};
  return frame >= raiseStackBottom + kRaiseReserve ? frame : 0;
}

// A fault whose address lies this close to the stack pointer ran into the stack's guard: a
// stack overflow. Any other access near the stack pointer finds mapped memory, or the stack
// grows to take it.
constexpr std::uintptr_t kGuardReach = 64 * 1024;

bool StackOverflow(const siginfo_t& info, std::uintptr_t sp) {
  const auto address = reinterpret_cast<std::uintptr_t>(info.si_addr);
  return address + kGuardReach >= sp && address < sp + kGuardReach;
}

std::uint32_t FaultCodeOf(int signal, const siginfo_t& info, std::uintptr_t sp) {
  switch (signal) {
    case SIGFPE:
      switch (info.si_code) {
        case FPE_INTDIV:
          return kIntegerDivideByZero;
        case FPE_INTOVF:
          return kIntegerOverflow;
        case FPE_FLTDIV:
          return kFloatDivideByZero;
        case FPE_FLTOVF:
          return kFloatOverflow;
        case FPE_FLTUND:
          return kFloatUnderflow;
        case FPE_FLTRES:
          return kFloatInexactResult;
        case FPE_FLTSUB:
          return kArrayBoundsExceeded;
        default:
          return kFloatInvalidOperation;
      }
    case SIGILL:
      return info.si_code == ILL_PRVOPC || info.si_code == ILL_PRVREG ? kPrivilegedInstruction : kIllegalInstruction;
    case SIGSEGV:
      if (info.si_code == SEGV_BNDERR) return kArrayBoundsExceeded;
      return StackOverflow(info, sp) ? kStackOverflow : kAccessViolation;
    default:  // SIGBUS: an access the memory behind the address cannot serve
      return kAccessViolation;
  }
}

void RestoreDefaultAction(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigaction(signal, &action, nullptr);
}

void OnFault(int signal, siginfo_t* info, void* context) {
  if (info->si_code <= 0 || !faultsBecomeFailures) {
    // Sent by a process rather than raised by a fault, or a fault of another thread: the default
    // action, once this handler returns.
    RestoreDefaultAction(signal);
    if (info->si_code <= 0) raise(signal);
    return;
  }
  if (endingAfterFault) _exit(217);
  mcontext_t& machine = static_cast<ucontext_t*>(context)->uc_mcontext;
  const std::uintptr_t pc = FaultPc(machine);
  const std::uintptr_t sp = FaultSp(machine);
  const std::uintptr_t frame = RaiseFrameFor(sp);
  if (ExceptLevel >= kMaxPendingFaults || frame == 0) {
    RestoreDefaultAction(signal);  // the instruction faults again, and that ends the process
    return;
  }
  const FaultMapping mapping = MapFaultCode(FaultCodeOf(signal, *info, sp));
  const int level = ExceptLevel;
  ExceptEIP[level] = reinterpret_cast<void*>(pc);
  ExceptSP[level] = sp;
  ExceptError[level] = mapping.errorNumber;
  ResetFPU[level] = mapping.resetFpu;
  ExceptLevel = level + 1;
  ResumeInTrampoline(machine, frame);
}

// Walks from the faulting frame outwards: every frame up to the innermost delivery must be ours.
struct DeliveryWalk {
  std::uintptr_t faultAddress;
  std::uintptr_t delivery;
  bool atFault = false;
  bool reachedDelivery = false;
};

_Unwind_Reason_Code WalkStep(_Unwind_Context* context, void* data) {
  DeliveryWalk& walk = *static_cast<DeliveryWalk*>(data);
  int exact = 0;
  const std::uintptr_t ip = _Unwind_GetIPInfo(context, &exact);
  if (!walk.atFault) {
    // The frames of the raise and JumpToHandleErrorFrame come first.
    walk.atFault = exact && ip == walk.faultAddress;
    if (!walk.atFault) return _URC_NO_REASON;
  }
  if (_Unwind_GetCFA(context) > walk.delivery) {
    walk.reachedDelivery = true;  // this frame is DeliverMessage's own, whose catch takes the failure
    return _URC_END_OF_STACK;
  }
  // A return address points after its call: the call itself is one byte before.
  return InOwnCode(exact ? ip : ip - 1) ? _URC_NO_REASON : _URC_END_OF_STACK;
}

// The stretch of the faulting stack that the failure will unwind is declared free before it is
// raised (see ForgetAbandonedFrames).
void ForgetFramesOfTheRaise(std::uintptr_t faultSp) {
  const auto delivery = reinterpret_cast<std::uintptr_t>(InnermostDelivery());
  if (delivery > faultSp) ForgetAbandonedFrames(faultSp, delivery - faultSp);
}

bool CanBecomeFailure(void* address) {
  const void* const delivery = InnermostDelivery();
  const auto faultAddress = reinterpret_cast<std::uintptr_t>(address);
  if (!delivery || !InOwnCode(faultAddress)) return false;
  DeliveryWalk walk{faultAddress, reinterpret_cast<std::uintptr_t>(delivery)};
  _Unwind_Backtrace(WalkStep, &walk);
  return walk.reachedDelivery;
}

}  // namespace

extern "C" void HandlePendingFault() {
  if (ExceptLevel > 0) ExceptLevel = ExceptLevel - 1;
  const int level = ExceptLevel;
  void* const address = ExceptEIP[level];
  const FaultMapping mapping{ExceptError[level], ResetFPU[level]};
  if (CanBecomeFailure(address)) {
    ForgetFramesOfTheRaise(ExceptSP[level]);
    RaiseMappedFault(mapping, address);
  }
  endingAfterFault = 1;
  try {
    RaiseMappedFault(mapping, address);
  } catch (...) {
    lastResortPath();
  }
  _exit(217);
}

void InstallFaultSignals(void (*lastResort)()) {
  lastResortPath = lastResort;
  faultsBecomeFailures = true;
  dl_iterate_phdr(NoteOwnCode, nullptr);
  void* const stacks =
      mmap(nullptr, kRaiseStackSize + kSignalStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (stacks == MAP_FAILED) return;  // no room even for that: faults keep their default action
  raiseStackBottom = reinterpret_cast<std::uintptr_t>(stacks);
  stack_t signalStack{};
  signalStack.ss_sp = static_cast<char*>(stacks) + kRaiseStackSize;
  signalStack.ss_size = kSignalStackSize;
  if (sigaltstack(&signalStack, nullptr) != 0) return;
  struct sigaction action {};
  action.sa_sigaction = OnFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE}) sigaction(signal, &action, nullptr);
}
