/*
 * Holds one factory, built on first use and kept for the program's lifetime, whose
 * makeEffectsScreen builds a ViewController for the given host.
 */
#include "effects/screen/effects_screen_factory.h"

#include "effects/screen/view_controller.h"

namespace quorlith {
namespace {

class EffectsSubsystemFactory final : public EffectsScreenFactory {
 public:
  std::unique_ptr<EffectsScreen> makeEffectsScreen(EffectsScreenHost& host) override {
    return std::make_unique<ViewController>(host);
  }
};

}  // namespace

EffectsScreenFactory& effectsScreenFactory() {
  static EffectsSubsystemFactory factory;
  return factory;
}

}  // namespace quorlith
