#pragma once
// A named object with an owner. The owner destroys what it owns when it is destroyed itself, the
// last created first:
//   TForm form(nullptr); new TLabel(&form); new TEdit(&form);
//   ~TForm() -> destroys the TEdit, then the TLabel.

#include <string>
#include <string_view>
#include <vector>

#include "Messages.h"
#include "TObject.h"

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  // The class's name as the window description names it: "TForm1", "TLabel".
  virtual std::string_view ClassName() const = 0;

  const std::string& Name() const { return name_; }
  // A control also gives the name to its widget (see TControl).
  virtual void SetName(std::string name) { name_ = std::move(name); }

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(index); }
  // Destroys every owned component, the last created first.
  void DestroyComponents();

  // True from the start of reading a window description until Loaded().
  bool Loading() const { return loading_; }
  void BeginLoading() { loading_ = true; }
  // Told once the whole description that created this component has been read.
  virtual void Loaded() { loading_ = false; }

  // Handles a message delivered by DeliverMessage; the default ignores it.
  virtual void Dispatch(TMessage& message);

 private:
  std::string name_;
  TComponent* owner_;
  std::vector<TComponent*> components_;
  bool loading_ = false;
};
