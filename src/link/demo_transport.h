// A demonstration as a link transport: no unit and no device. It holds the model being shown; it
// is never open for bytes (nothing is polled, everything written is dropped) and never lost.
#pragma once

#include "link/demo_mode.h"
#include "link/transport.h"

namespace vistrel {

class DemoTransport : public Transport {
 public:
  void open(const DemoModel& model) { model_ = &model; }
  const DemoModel* model() const { return model_; }

  LinkTransport kind() const override { return LinkTransport::None; }
  bool isOpen() const override { return false; }
  void write(std::span<const uint8_t>) override {}
  void close() override { model_ = nullptr; }

 private:
  const DemoModel* model_ = nullptr;
};

}  // namespace vistrel
