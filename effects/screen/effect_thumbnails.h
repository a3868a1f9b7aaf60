#pragma once
// EffectThumbnails: the strip's thumbnails, made from one reduced copy of the thumbnail picture
// sized to a cell at the screen scale. Each request names the entries in the order they should
// come (the visible cells first); a later request replaces the order of what is still waiting.
// Each thumbnail is delivered on the main queue as soon as it is made.
//
// OnWorkers: one or two worker threads, each with a catalogue of its own (built here, on the
// calling thread, from the same device and picture size), so the screen's entries and their
// sliders are never touched off the main thread; results come back through the queue's
// CrossThreadPoster. OnCaller: the entries named as visible are made inside request() and the
// rest when they are named as visible later, which keeps scripts on the virtual clock exact.
//
//   EffectThumbnails thumbs(queue, device, S, picture, {160, 160}, ThumbnailWork::OnWorkers,
//                           [&](std::size_t i, Image t) { showThumbnail(i, t); });
//   thumbs.request(order, visibleCount);

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "core/project_thumbnails.h"
#include "effects/filter_generator.h"
#include "platform/device/screen.h"
#include "platform/image/image.h"
#include "platform/runloop/main_queue.h"

namespace quorlith {

class EffectThumbnails {
 public:
  using Delivery = std::function<void(std::size_t index, Image thumbnail)>;

  EffectThumbnails(MainQueue& queue, const Screen& device, Size catalogueSize, Image picture, Size cellPixels,
                   ThumbnailWork work, Delivery deliver);
  ~EffectThumbnails();  // finishes the thumbnail a worker is making, drops the rest
  EffectThumbnails(const EffectThumbnails&) = delete;
  EffectThumbnails& operator=(const EffectThumbnails&) = delete;

  // `order`: entry indices, most wanted first; the first `visible` are on screen now.
  void request(const std::vector<std::size_t>& order, std::size_t visible);

  // For tests and benchmarks: blocks until the workers have made and posted everything asked
  // for; driving the queue then delivers it.
  void waitUntilIdle();
  std::size_t made() const;

  struct Shared;

 private:
  MainQueue& queue_;
  ThumbnailWork work_;
  std::shared_ptr<Shared> shared_;
  Catalogue callerCatalogue_;  // OnCaller
  Delivery deliver_;
};

}  // namespace quorlith
