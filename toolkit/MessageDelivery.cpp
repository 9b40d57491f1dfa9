#include "MessageDelivery.h"

#include "TComponent.h"
#include "TCustomApplication.h"

namespace {

thread_local const void* innermostDelivery = nullptr;

// Called inside the catch of a failed delivery, so the failure is the current exception.
void ReportDeliveryFailure() noexcept {
  TCustomApplication* application = TCustomApplication::Instance();
  if (!application) return;  // no application, nobody to report to: the failure is dropped
  try {
    application->HandleException(nullptr);
  } catch (...) {
    // The report itself failed and left its handling flag set: handing the new failure over
    // again ends the program there (the second-failure rule), so nothing leaves this function.
    application->HandleException(nullptr);
  }
}

}  // namespace

std::intptr_t DeliverMessage(TComponent* target, TMessage& message) noexcept {
  const void* const outer = innermostDelivery;
  try {
    // Only the dispatch is inside: a fault in the report below must not be thrown into this frame.
    innermostDelivery = __builtin_frame_address(0);
    target->Dispatch(message);
    innermostDelivery = outer;
  } catch (...) {
    innermostDelivery = outer;
    ReportDeliveryFailure();
  }
  return message.Result;
}

const void* InnermostDelivery() noexcept { return innermostDelivery; }
