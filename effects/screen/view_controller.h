#pragma once
// ViewController: the effects screen ("SwiftViewController"). It first asks whether the effect is
// for all layers (the flattened project) or the current layer, then offers the strip of effects
// with their thumbnails, the selected effect's sliders and a zoomable preview; Done hands the
// picture to the editor (its host), Cancel leaves without a word.
//
// The screen reads its two pictures from the documents folder ("layerPreview.png" at once,
// "projectPreview.png" on All layers) into the effects' working pictures, and the preview's size
// from "projectSizeWidth" × "projectSizeHeight". Thumbnails are made from a copy reduced to the
// cell, off the main thread (EffectThumbnails), visible cells first. While a slider moves the
// preview is filtered from a copy reduced to the preview's pixels; once the slider rests, and
// always on Done, the effect runs on the full-size picture with the sliders' values; the resting
// preview is made on a worker of its own with a copy of the effect, so the sliders stay free.
//
//   auto screen = std::make_unique<ViewController>(editor);   // builds the catalogue
//   editor.view()->addSubview(screen->view());  screen->viewDidLoad();
//   screen->currentLayerPressedWithSender();  screen->selectItem(3);  screen->donePressedWithSender();

#include <memory>
#include <optional>
#include <string>

#include "core/effects_screen.h"
#include "core/project_thumbnails.h"
#include "effects/filter_generator.h"
#include "effects/screen/effect_thumbnails.h"
#include "effects/screen/filter_cell.h"
#include "effects/screen/full_preview_worker.h"
#include "effects/screen/slider_table_view.h"
#include "effects/screen/stretch_image_view.h"
#include "platform/view/button.h"
#include "platform/view/collection_view.h"
#include "platform/view/label.h"

namespace quorlith {

class ViewController final : public EffectsScreen {
 public:
  static constexpr double kQuestionDuration = 0.25;
  static constexpr double kPresentDuration = 0.3;
  // How long a slider stays still before the preview is made from the full-size picture.
  static constexpr double kRestDelay = 0.3;
  static constexpr double kStripHeight = 120;
  static constexpr double kListBase = 120;
  // A step of the moving preview that takes longer than this moves the next on a copy of half the
  // size (down to a quarter), so the preview keeps up with the finger.
  static constexpr double kMovingStepBudget = 0.035;
  static constexpr int kMovingLevels = 3;

  // `work`: where thumbnails are made; none picks workers on the steady clock and the caller on
  // the virtual one.
  explicit ViewController(EffectsScreenHost& host, std::optional<ThumbnailWork> work = std::nullopt);
  ~ViewController() override;

  // EffectsScreen
  const std::shared_ptr<View>& view() const override { return view_; }
  void viewDidLoad() override;
  void relayOut() override;
  EffectsScreenState state() const override;
  std::vector<EffectsScreenAction> actions() override;

  // The user's operations.
  void allLayersPressedWithSender();
  void currentLayerPressedWithSender();
  void dismissQuestion();
  void cancelPressedWithSender();
  void donePressedWithSender();
  // The strip: a tap on the cell of `index`.
  void selectItem(std::size_t index);
  // The selected effect's slider `row` moved to `value`, as the control reports it.
  void moveSlider(std::size_t row, double value);
  // An entry by name or by its title; nothing when the catalogue has none.
  std::optional<std::size_t> indexOfFilter(const std::string& nameOrTitle) const;

  // Fields.
  std::shared_ptr<StretchImageView> imageView;
  std::shared_ptr<CollectionView> collectionView;
  std::shared_ptr<SliderTableView> sliderTableView;
  std::shared_ptr<View> navigationBar;
  std::shared_ptr<Button> cancelButton, doneButton;
  std::shared_ptr<Button> allLayersButton, currentLayerButton;
  std::shared_ptr<Label> questionLabel;
  std::string imageName;
  bool editWholeProject = false;
  std::shared_ptr<PhotoProcessable> selectedFilter;
  Catalogue filters;

  // For tests and benchmarks.
  EffectThumbnails* thumbnails() const { return thumbnails_.get(); }
  // Whether the preview shows the selected effect made from the full-size picture.
  bool previewIsFullSize() const { return previewIsFull_; }
  FullPreviewWorker* fullPreviewWorker() const { return fullWorker_.get(); }
  const Image& reducedSource() const { return reducedSource_; }

 private:
  void buildViews();
  void layOutQuestion();
  void readWorkingPictures(std::string_view file);
  void startThumbnails();
  void requestVisibleThumbnails();
  std::shared_ptr<View> cellForItem(std::size_t index);
  void showThumbnail(std::size_t index, const Image& thumbnail);
  void layOutSliderList();
  void refreshPreview();
  void renderFullPreview();
  // Once a slider rests: the full-size preview, on the worker when there is one.
  void renderAtRest();
  std::shared_ptr<PhotoProcessable> copyOfSelected() const;
  Image fullResult();
  void close();
  bool isTallPhone() const;

  EffectsScreenHost& host_;
  ThumbnailWork work_;
  Size catalogueSize_;  // the picture size the catalogue was built with
  std::optional<std::size_t> selectedIndex_;
  std::unique_ptr<FullPreviewWorker> fullWorker_;
  std::uint64_t previewJob_ = 0;
  std::shared_ptr<View> view_;
  EffectsScreenState::Phase phase_ = EffectsScreenState::Phase::Asking;
  std::unique_ptr<EffectThumbnails> thumbnails_;
  Image reducedSource_;
  Image smallerSources_[kMovingLevels - 1];  // half and a quarter of reducedSource_, made when needed
  int movingLevel_ = 0;  // which copy the selected effect moves on
  const Image& movingCopy();
  bool previewIsFull_ = false;
  bool answered_ = false;
  std::size_t thumbnailsShown_ = 0;
  Timer restTimer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorlith
