#pragma once
// The one door through which Qt reaches our components. Every Qt signal or event that a
// component handles is delivered here, so no C++ exception ever unwinds through a Qt frame (Qt
// treats that as undefined behaviour): a failure raised by the component or by an event handler
// it calls is caught here and passed to the application's HandleException with no sender. The
// delivery of that one message then ends, and Qt carries on as if it had been handled.
//
//   button clicked -> DeliverMessage(button, {TMessageId::Click}) -> TButton::Dispatch
//                  -> OnClick(button) throws EConvertError -> Application->HandleException(nullptr)

#include <cstdint>

#include "Messages.h"

class TComponent;

std::intptr_t DeliverMessage(TComponent* target, TMessage& message) noexcept;

// The frame address of the innermost DeliverMessage in progress on this thread, nullptr outside
// every delivery. Each frame that this delivery called has its canonical frame address at or
// below it, and DeliverMessage's own frame lies above it: so the frames between a point of the
// program and the delivery whose catch a failure raised there reaches are told apart.
const void* InnermostDelivery() noexcept;
