#include "MessageDelivery.h"

#include "TComponent.h"
#include "TCustomApplication.h"

namespace {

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
  try {
    target->Dispatch(message);
  } catch (...) {
    ReportDeliveryFailure();
  }
  return message.Result;
}
