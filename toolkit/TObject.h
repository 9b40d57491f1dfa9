#pragma once
// The root of every object that can raise an event: handlers receive the raising object as their
// Sender. Components derive from it; a handler that does not use its Sender ignores it.

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};
