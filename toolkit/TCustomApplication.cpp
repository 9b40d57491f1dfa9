#include "TCustomApplication.h"

namespace {
TCustomApplication* theApplication = nullptr;
}

TCustomApplication::TCustomApplication(TComponent* owner) : TComponent(owner) {
  if (!theApplication) theApplication = this;
}

TCustomApplication::~TCustomApplication() {
  // The owned windows go first, while the application they may ask for still exists.
  DestroyComponents();
  if (theApplication == this) theApplication = nullptr;
}

TCustomApplication* TCustomApplication::Instance() { return theApplication; }
