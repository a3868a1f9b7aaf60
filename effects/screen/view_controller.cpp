/*
 * Runs the effects screen. It first asks once whether the effect applies to all layers or only the
 * current layer, and reads the matching picture the editor left. It then shows a strip of effect
 * thumbnails, a slider list for the selected effect and a zoomable preview. Thumbnails come from
 * EffectThumbnails in visible-first order. While a slider moves, the preview is rendered on a
 * reduced copy; after kRestDelay it is rendered on the full picture, either on the caller or on a
 * FullPreviewWorker. phase_ (Asking, Editing, Closed) gates the actions, and the shared alive_
 * flag makes worker and animation callbacks do nothing once the controller is gone.
 */
#include "effects/screen/view_controller.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "effects/screen/reduced_picture.h"
#include "platform/log/log.h"
#include "platform/paths/paths.h"

namespace quorlith {
namespace {

const Color kScreenColor = Color::fromRGB(0x1E1E1E);
const Color kBarColor = Color::fromRGB(0x2B2B2B);
constexpr double kStatusBar = 20;
constexpr double kNavigationBarHeight = 44;
constexpr Size kAnswerButton{150, 40};
constexpr double kCellSpacing = 10;
constexpr double kStripInset = 10;

std::shared_ptr<Button> barButton(const Rect& frame, const std::string& title) {
  auto button = std::make_shared<Button>(frame);
  button->setTitle(title);
  button->setTitleColor(Color::white(1));
  button->setTitleFont(Font{"Helvetica", 17});
  return button;
}

// Accepts only text that is wholly a finite number. "1.5" gives 1.5, while "", "1.5x" and "inf"
// give nothing.
std::optional<double> numberOf(const std::string& text) {
  double value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || failure != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace

ViewController::ViewController(EffectsScreenHost& host, std::optional<ThumbnailWork> work)
    : host_(host),
      work_(work.value_or(host.mainQueue().isVirtual() ? ThumbnailWork::OnCaller : ThumbnailWork::OnWorkers)) {
  // The size-dependent effects take the size the source picture has now: the previous opening's.
  catalogueSize_ = workingSourcePicture().size();
  filters = FilterGenerator::makeCatalogue(host_.screen(), catalogueSize_);
  // These start cleared; viewDidLoad then reads the layer preview until the question is answered.
  editWholeProject = false;
  imageName.clear();
  buildViews();
}

ViewController::~ViewController() {
  *alive_ = false;
  restTimer_.invalidate();
  // The workers are reset after the flag is cleared, so any result they deliver while stopping is
  // dropped.
  thumbnails_.reset();
  fullWorker_.reset();
}

bool ViewController::isTallPhone() const { return host_.screen().nativeBounds.height == 2436; }

void ViewController::buildViews() {
  const Screen& screen = host_.screen();
  const double w = screen.bounds.width, h = screen.bounds.height;
  view_ = std::make_shared<View>(screen.boundsRect());
  view_->setName("SwiftViewController");
  view_->setBackgroundColor(kScreenColor);

  // On a tall phone the bar moves down 30 points and the strip moves up 20.
  const double barTop = kStatusBar + (isTallPhone() ? 30 : 0);
  navigationBar = std::make_shared<View>(Rect::make(0, barTop, w, kNavigationBarHeight));
  navigationBar->setName("navigationBar");
  navigationBar->setAutoresizingMask(Autoresizing::FlexibleWidth);
  navigationBar->setBackgroundColor(kBarColor);
  view_->addSubview(navigationBar);
  cancelButton = barButton(Rect::make(8, 0, 80, kNavigationBarHeight), "Cancel");
  cancelButton->setAction("cancelPressedWithSender:", [this] { cancelPressedWithSender(); });
  navigationBar->addSubview(cancelButton);
  doneButton = barButton(Rect::make(w - 88, 0, 80, kNavigationBarHeight), "Done");
  doneButton->setAction("donePressedWithSender:", [this] { donePressedWithSender(); });
  doneButton->setAutoresizingMask(Autoresizing::FlexibleLeftMargin);
  navigationBar->addSubview(doneButton);
  auto title = std::make_shared<Label>(Rect::make(96, 0, w - 192, kNavigationBarHeight), "Effects");
  title->setFont(Font{"Helvetica-Bold", 17});
  title->setTextColor(Color::white(1));
  title->setAlignment(LabelAlignment::Center);
  title->setAutoresizingMask(Autoresizing::FlexibleWidth);
  navigationBar->addSubview(title);

  // The preview fills the space from the bar's bottom to the strip's top, with its height clamped
  // at zero.
  const double stripTop = h - kStripHeight - (isTallPhone() ? 20 : 0);
  const double previewTop = barTop + kNavigationBarHeight;
  UserDefaults& defaults = host_.userDefaults();
  // Project sizes read from the defaults; StretchImageView raises a zero size to 1.
  const Size projectSize{static_cast<double>(defaults.integerForKey(EffectsHandOver::kProjectSizeWidth)),
                         static_cast<double>(defaults.integerForKey(EffectsHandOver::kProjectSizeHeight))};
  imageView = StretchImageView::make(Rect::make(0, previewTop, w, std::max(0.0, stripTop - previewTop)),
                                                 projectSize, host_.mainQueue());
  imageView->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  view_->addSubview(imageView);

  collectionView = std::make_shared<CollectionView>(Rect::make(0, stripTop, w, kStripHeight));
  collectionView->setName("collectionView");
  collectionView->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
  collectionView->setItemSize(FilterCell::kSize);
  collectionView->setSpacing(kCellSpacing);
  collectionView->setEdgeInset(kStripInset);
  collectionView->onSelect = [this](std::size_t index) { selectItem(index); };
  collectionView->onDidScroll = [this](ScrollView&) { requestVisibleThumbnails(); };
  view_->addSubview(collectionView);

  // The list starts hidden with zero height. layOutSliderList gives it rows, a height and a place.
  sliderTableView = std::make_shared<SliderTableView>(Rect::make(0, stripTop, w, 0));
  sliderTableView->setHidden(true);
  sliderTableView->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
  view_->addSubview(sliderTableView);

  questionLabel = std::make_shared<Label>(Rect::make(20, 0, w - 40, 44),
                                          "Apply the effect to all layers or to the current layer?");
  questionLabel->setName("questionLabel");
  questionLabel->setFont(Font{"Helvetica", 17});
  questionLabel->setTextColor(Color::white(1));
  questionLabel->setAlignment(LabelAlignment::Center);
  questionLabel->setNumberOfLines(2);
  questionLabel->setAutoresizingMask(Autoresizing::FlexibleWidth);
  view_->addSubview(questionLabel);
  allLayersButton = barButton(Rect{{0, 0}, kAnswerButton}, "All Layers");
  allLayersButton->setAction("allLayersPressedWithSender:", [this] { allLayersPressedWithSender(); });
  currentLayerButton = barButton(Rect{{0, 0}, kAnswerButton}, "Current Layer");
  currentLayerButton->setAction("currentLayerPressedWithSender:", [this] { currentLayerPressedWithSender(); });
  // Both answer buttons get the same outline. layOutQuestion places them.
  for (auto& button : {allLayersButton, currentLayerButton}) {
    button->setBorderColor(Color::white(1));
    button->setBorderWidth(1);
    button->setCornerRadius(6);
    view_->addSubview(button);
  }
}

void ViewController::viewDidLoad() {
  // editWholeProject is false after construction, so the first reading is the layer preview.
  imageName = std::string(editWholeProject ? EffectsHandOver::kProjectPreview : EffectsHandOver::kLayerPreview);
  readWorkingPictures(imageName);
  imageView->setImage(workingSourcePicture());
  startThumbnails();
  sliderTableView->upsdateSliderHandler = [this] { refreshPreview(); };
  layOutQuestion();
  // Until the question is answered only its two buttons, Cancel and Done respond.
  imageView->setHidden(true);
  collectionView->setUserInteractionEnabled(false);
  collectionView->setAlpha(0.3);
}

void ViewController::relayOut() {
  view_->setFrame(Rect{view_->frame().origin, host_.screen().bounds});
  // Once the question is answered, its controls are moved away or hidden and need no place.
  if (!answered_) layOutQuestion();
  layOutSliderList();
  imageView->refit();
  requestVisibleThumbnails();
}

void ViewController::layOutQuestion() {
  const Point middle = imageView->center();
  questionLabel->setCenter({middle.x, middle.y - 40});
  const double w = allLayersButton->bounds().width();
  // Each button sits w/1.5 from the preview's centre. For 150-point buttons that is 100 points,
  // leaving a 50-point gap between them.
  allLayersButton->setCenter({middle.x - w / 1.5, middle.y + 20});
  currentLayerButton->setCenter({middle.x + w / 1.5, middle.y + 20});
}

// The picture the editor left, at the screen scale (its size in points is the canvas's). The
// editor writes both files just before the screen opens; should one be unreadable, the screen
// works on no picture, and every effect gives nothing back.
void ViewController::readWorkingPictures(std::string_view file) {
  const auto path = Paths::documents() / std::string(file);
  Result<Image> read = Image::decodeFile(path, host_.screen().scale);
  if (!read) diagnostic("effects: " + std::string(file) + " cannot be read: " + read.error().message);
  // An unreadable file gives a null picture, and reducedCopy keeps it null.
  Image picture = read ? *read : Image();
  workingSourcePicture() = picture;
  workingThumbnailPicture() = picture;
  // The preview no longer holds the effect's full-size result.
  previewIsFull_ = false;
  // The reduced copy is sized to the preview's pixels. For example, a 375×500-point preview at
  // scale 2 fits the copy within 750×1000.
  const Size previewPixels{imageView->bounds().width() * host_.screen().scale,
                           imageView->bounds().height() * host_.screen().scale};
  reducedSource_ = reducedCopy(picture, previewPixels);
  // Smaller copies belong to the old picture. movingCopy makes them again on demand.
  for (Image& smaller : smallerSources_) smaller = Image();
  movingLevel_ = 0;
}

void ViewController::startThumbnails() {
  // The previous generator is destroyed before the thumbnails are cleared, and each entry then
  // starts without one.
  thumbnails_.reset();
  for (auto& entry : filters) entry->setThumbnailImage(std::nullopt);
  // Thumbnails are requested in pixels: the cell's side in points times the screen scale.
  const double side = FilterCell::thumbnailSide() * host_.screen().scale;
  thumbnails_ = std::make_unique<EffectThumbnails>(
      host_.mainQueue(), host_.screen(), catalogueSize_, workingThumbnailPicture(), Size{side, side},
      work_, [this, alive = std::weak_ptr<bool>(alive_)](std::size_t index, Image thumbnail) {
        if (auto flag = alive.lock(); flag && *flag) showThumbnail(index, thumbnail);
      });
  collectionView->setCellFactory([this](std::size_t index) { return cellForItem(index); });
  collectionView->setItemCount(filters.size());
  requestVisibleThumbnails();
}

// Visible cells first, then those further along the strip, then those before it.
void ViewController::requestVisibleThumbnails() {
  if (!thumbnails_ || filters.empty()) return;
  const double step = FilterCell::kSize.width + kCellSpacing;
  // Positions are in strip coordinates with the inset removed. If cells were 80 wide, the step
  // would be 90. With offset 0 and width 320, left is -10, so first is 0; right is 310, so last is
  // ceil(3.44) - 1 = 3, making cells 0..3 visible.
  const double left = collectionView->contentOffset().x - kStripInset;
  const double right = left + collectionView->bounds().width();
  const auto count = static_cast<long>(filters.size());
  const long first = std::clamp(static_cast<long>(std::floor(left / step)), 0L, count - 1);
  // last is clamped to at least first, so an offset past the end still treats one cell as visible.
  const long last = std::clamp(static_cast<long>(std::ceil(right / step)) - 1, first, count - 1);
  std::vector<std::size_t> order;
  order.reserve(filters.size());
  for (long i = first; i <= last; ++i) order.push_back(static_cast<std::size_t>(i));
  const std::size_t visible = order.size();
  for (long i = last + 1; i < count; ++i) order.push_back(static_cast<std::size_t>(i));
  for (long i = first - 1; i >= 0; --i) order.push_back(static_cast<std::size_t>(i));
  // visible tells the generator how many of the leading indices are on screen.
  thumbnails_->request(order, visible);
}

std::shared_ptr<View> ViewController::cellForItem(std::size_t index) {
  auto cell = FilterCell::make(Rect{{0, 0}, FilterCell::kSize});
  const auto& entry = filters[index];
  // The cell is marked when its entry has the selected effect's name.
  cell->setSelectedFilter(selectedFilter && selectedFilter->name() == entry->name());
  cell->setTitle(titleOf(entry->name()));
  if (entry->thumbnailImage()) cell->setThumbnail(*entry->thumbnailImage());
  return cell;
}

void ViewController::showThumbnail(std::size_t index, const Image& thumbnail) {
  // An index past the catalogue's end is dropped.
  if (index >= filters.size()) return;
  filters[index]->setThumbnailImage(thumbnail);
  ++thumbnailsShown_;
  // Only a cell that currently exists in the strip is updated. Other cells pick up the thumbnail
  // in cellForItem.
  if (auto cell = std::dynamic_pointer_cast<FilterCell>(collectionView->cellAt(index))) cell->setThumbnail(thumbnail);
}

void ViewController::allLayersPressedWithSender() {
  // Ignored outside Asking and after the first answer, so a second tap during the animation does
  // nothing.
  if (phase_ != EffectsScreenState::Phase::Asking || answered_) return;
  editWholeProject = true;
  readWorkingPictures(EffectsHandOver::kProjectPreview);
  imageView->setImage(workingSourcePicture());
  // A new catalogue, so that the size-dependent effects take the project's size.
  catalogueSize_ = workingSourcePicture().size();
  filters = FilterGenerator::makeCatalogue(host_.screen(), catalogueSize_);
  startThumbnails();
  dismissQuestion();
}

void ViewController::currentLayerPressedWithSender() {
  if (phase_ != EffectsScreenState::Phase::Asking || answered_) return;
  editWholeProject = false;
  readWorkingPictures(EffectsHandOver::kLayerPreview);
  imageView->setImage(workingSourcePicture());
  // The thumbnails under way are of this same picture; they stay.
  dismissQuestion();
}

void ViewController::dismissQuestion() {
  // The choice is made once.
  answered_ = true;
  allLayersButton->setEnabled(false);
  currentLayerButton->setEnabled(false);
  const double width = host_.screen().bounds.width;
  MainQueue& queue = host_.mainQueue();
  auto alive = std::weak_ptr<bool>(alive_);
  view_->animate(queue, AnimationTiming{kQuestionDuration, 0}, [&] {
    Rect label = questionLabel->frame();
    label.origin.y = -10;
    questionLabel->setFrame(label);
    allLayersButton->setCenter({allLayersButton->center().x - width, allLayersButton->center().y});
    currentLayerButton->setCenter({currentLayerButton->center().x + width, currentLayerButton->center().y});
  }, [this, alive, &queue](Finished) {
    // If the screen closed or the controller went away during the first animation, the preview is
    // not revealed.
    if (auto flag = alive.lock(); !flag || !*flag || phase_ != EffectsScreenState::Phase::Asking) return;
    // The preview fades in from 0 during the second animation.
    imageView->setAlpha(0);
    imageView->setHidden(false);
    view_->animate(queue, AnimationTiming{kQuestionDuration, 0}, [this] {
      collectionView->setUserInteractionEnabled(true);
      collectionView->setAlpha(1);
      imageView->setAlpha(1);
      questionLabel->setHidden(true);
      allLayersButton->setHidden(true);
      currentLayerButton->setHidden(true);
    }, [this, alive](Finished) {
      // Editing, and with it selectItem, begins only after both animations finish.
      if (auto flag = alive.lock(); flag && *flag && phase_ == EffectsScreenState::Phase::Asking)
        phase_ = EffectsScreenState::Phase::Editing;
    });
  });
}

void ViewController::selectItem(std::size_t index) {
  // Taps before the answer, after closing or past the end are ignored. Tapping the already
  // selected effect keeps its slider values.
  if (phase_ != EffectsScreenState::Phase::Editing || index >= filters.size()) return;
  if (selectedFilter && selectedFilter->name() == filters[index]->name()) return;
  selectedFilter = filters[index];
  selectedIndex_ = index;
  // A new effect starts again from the preview-sized copy.
  movingLevel_ = 0;
  selectedFilter->resetSliders();
  sliderTableView->setSliders(selectedFilter->sliders());
  layOutSliderList();
  refreshPreview();
  collectionView->setSelectedIndex(index);
  collectionView->reloadData();  // the selection mark moves
}

void ViewController::layOutSliderList() {
  const std::size_t n = sliderTableView->numberOfRows();
  diagnostic("sliders: " + std::to_string(n));
  if (n == 0) {
    sliderTableView->setBackgroundColor(Color::clear());
    sliderTableView->setHidden(true);
    return;
  }
  const double h = host_.screen().bounds.height;
  // For example, three sliders give 150 points. The list's bottom sits kListBase above the
  // screen's bottom, plus 10 more on a tall phone.
  const double rows = SliderTableView::kRowHeight * static_cast<double>(n);
  sliderTableView->setBackgroundColor(Color::black().withAlpha(0.7));
  sliderTableView->setHidden(false);
  sliderTableView->setFrame(Rect::make(0, h - kListBase - rows - (isTallPhone() ? 10 : 0),
                                       sliderTableView->bounds().width(), rows));
  // The list overlaps the strip and the preview, so it is raised above them.
  view_->bringSubviewToFront(*sliderTableView);
}

void ViewController::moveSlider(std::size_t row, double value) {
  auto cell = sliderTableView->cellForRow(row);
  if (!cell) return;
  cell->slider().setValue(value);  // kept within the control's range, as a drag would
  // The control's clamped value goes to the cell, not the requested one, so a setSlider beyond the
  // range ends at the limit.
  cell->changeSliderValue(cell->slider().value());
}

// While a slider moves the preview comes from the reduced copy; once it rests, from the picture.
void ViewController::refreshPreview() {
  if (!selectedFilter) return;
  // Any pending rest render is cancelled, so each move restarts the kRestDelay wait.
  restTimer_.invalidate();
  ++previewJob_;  // whatever the worker is making is out of date now
  const Image& source = workingSourcePicture();
  // With no reduced copy, or one as wide as the picture (it already fitted the preview), the full
  // picture is rendered at once.
  if (reducedSource_.isNull() || reducedSource_.pixelWidth() == source.pixelWidth()) {
    renderFullPreview();
    return;
  }
  // An effect too slow for the moving finger at the preview's pixels moves on a smaller copy.
  const Image& copy = movingCopy();
  Image quick;
  const auto start = std::chrono::steady_clock::now();
  {
    // Pixel-length sliders are scaled by the copy's reduction only inside this block and are
    // restored before the timing ends. For example, a 20-pixel radius on a half-size copy is
    // applied as 10.
    LengthSliderScaling scaled(*selectedFilter, reductionOf(source, copy));
    quick = selectedFilter->processImage(copy);
  }
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A step over budget moves the following steps to the next smaller copy, up to level
  // kMovingLevels - 1. The level goes back to 0 only when a new effect is selected or the picture
  // is read again.
  if (took > kMovingStepBudget && movingLevel_ < kMovingLevels - 1) ++movingLevel_;
  imageView->setImage(quick);
  previewIsFull_ = false;
  restTimer_ = host_.mainQueue().scheduleTimer(kRestDelay, Repeat::No, [this] { renderAtRest(); });
}

const Image& ViewController::movingCopy() {
  // Level n is the reduced copy halved n times: level 1 has half its width and height, level 2 a
  // quarter.
  if (movingLevel_ == 0) return reducedSource_;
  Image& copy = smallerSources_[movingLevel_ - 1];
  // Each level's copy is made once and kept until the picture is read again.
  if (copy.isNull()) {
    const double side = std::pow(0.5, movingLevel_);
    copy = reducedCopy(reducedSource_, {reducedSource_.pixelWidth() * side, reducedSource_.pixelHeight() * side});
  }
  return copy;
}

void ViewController::renderAtRest() {
  if (!selectedFilter) return;
  // Without workers, the full render runs here on the main queue.
  if (work_ == ThumbnailWork::OnCaller) {
    renderFullPreview();
    return;
  }
  if (!fullWorker_)
    fullWorker_ = std::make_unique<FullPreviewWorker>(
        host_.mainQueue(), [this, alive = std::weak_ptr<bool>(alive_)](std::uint64_t job, Image picture) {
          // A result is shown only for the latest job, while an effect is selected and the screen
          // is open. An older job's picture is dropped.
          auto flag = alive.lock();
          if (!flag || !*flag || job != previewJob_ || !selectedFilter || phase_ == EffectsScreenState::Phase::Closed)
            return;
          imageView->setImage(std::move(picture));
          previewIsFull_ = true;
        });
  // The worker gets a separate effect, so later slider moves do not change the settings it is
  // rendering.
  fullWorker_->submit(previewJob_, copyOfSelected(), workingSourcePicture());
}

// The selected entry as a fresh effect of its own with the same slider values.
std::shared_ptr<PhotoProcessable> ViewController::copyOfSelected() const {
  // The entry at the selected index in a newly built catalogue of the same size takes the values,
  // slider by slider in order, up to the shorter list. Without a selected index, the copy is null.
  Catalogue fresh = FilterGenerator::makeCatalogue(host_.screen(), catalogueSize_);
  if (!selectedIndex_ || *selectedIndex_ >= fresh.size()) return nullptr;
  std::shared_ptr<PhotoProcessable> copy = fresh[*selectedIndex_];
  const Sliders& from = selectedFilter->sliders();
  const Sliders& to = copy->sliders();
  for (std::size_t i = 0; i < std::min(from.size(), to.size()); ++i) to[i]->setValue(from[i]->value());
  return copy;
}

void ViewController::renderFullPreview() {
  if (!selectedFilter) return;
  imageView->setImage(selectedFilter->processImage(workingSourcePicture()));
  previewIsFull_ = true;
}

// The effect on the full-size picture with the sliders' values; the picture itself without one.
Image ViewController::fullResult() {
  if (!selectedFilter) return workingSourcePicture();
  if (!previewIsFull_ && fullWorker_) {
    // The worker may be making exactly these settings: wait for it rather than start again.
    fullWorker_->waitUntilIdle();
    auto [job, picture] = fullWorker_->lastResult();
    // A result for an older job is ignored, and the picture is rendered below instead.
    if (job == previewJob_) return picture;
  }
  if (!previewIsFull_) renderFullPreview();
  // At this point the preview holds the full-size result.
  return imageView->image();
}

void ViewController::donePressedWithSender() {
  if (phase_ == EffectsScreenState::Phase::Closed) return;
  // The rest timer is stopped, so no render replaces the preview while the result is taken.
  restTimer_.invalidate();
  const Image result = fullResult();
  // The answer to the question decides which host call receives the result.
  if (editWholeProject)
    host_.viewControllerWithProjectImageDismissed(result);
  else
    host_.viewControllerWithActiveImageDismissed(result);
  close();
}

void ViewController::cancelPressedWithSender() {
  if (phase_ == EffectsScreenState::Phase::Closed) return;
  close();
}

void ViewController::close() {
  // Set to Closed first, so worker, animation and button callbacks that arrive from here on do
  // nothing.
  phase_ = EffectsScreenState::Phase::Closed;
  restTimer_.invalidate();
  thumbnails_.reset();
  fullWorker_.reset();
  view_->setUserInteractionEnabled(false);
  const double height = host_.screen().bounds.height;
  auto alive = std::weak_ptr<bool>(alive_);
  // The screen slides down by its own height before the host is told it closed.
  view_->animate(host_.mainQueue(), AnimationTiming{kPresentDuration, 0},
                 [this, height] { view_->setCenter({view_->center().x, view_->center().y + height}); },
                 [this, alive](Finished) {
                   if (auto flag = alive.lock(); flag && *flag) host_.effectsScreenDidClose();
                 });
}

std::optional<std::size_t> ViewController::indexOfFilter(const std::string& nameOrTitle) const {
  // Matches either the internal name or the shown title; the first match in strip order wins.
  for (std::size_t i = 0; i < filters.size(); ++i)
    if (filters[i]->name() == nameOrTitle || titleOf(filters[i]->name()) == nameOrTitle) return i;
  return std::nullopt;
}

EffectsScreenState ViewController::state() const {
  EffectsScreenState s;
  s.phase = phase_;
  s.editWholeProject = editWholeProject;
  s.imageName = imageName;
  if (selectedFilter) {
    s.selectedFilter = selectedFilter->name();
    for (const auto& slider : selectedFilter->sliders()) s.sliders.emplace_back(slider->name(), slider->value());
  }
  s.entries = filters.size();
  for (const auto& entry : filters) s.thumbnailsMade += entry->thumbnailImage() ? 1 : 0;
  return s;
}

std::vector<EffectsScreenAction> ViewController::actions() {
  using Args = std::vector<std::string>;
  auto plain = [](std::string name, std::function<void()> run) {
    return EffectsScreenAction{std::move(name), "", [run = std::move(run)](const Args&) -> Result<void> {
                                 run();
                                 return {};
                               }};
  };
  std::vector<EffectsScreenAction> list;
  // The names match the buttons' action names, so scripted calls run the same code as taps.
  list.push_back(plain("allLayersPressedWithSender:", [this] { allLayersPressedWithSender(); }));
  list.push_back(plain("currentLayerPressedWithSender:", [this] { currentLayerPressedWithSender(); }));
  list.push_back(plain("cancelPressedWithSender:", [this] { cancelPressedWithSender(); }));
  list.push_back(plain("donePressedWithSender:", [this] { donePressedWithSender(); }));
  list.push_back({"selectFilter:", "effect name or title", [this](const Args& args) -> Result<void> {
                    // Selection needs the Editing phase, the same check that selectItem makes.
                    if (phase_ != EffectsScreenState::Phase::Editing)
                      return Error{"selectFilter: needs the question answered"};
                    auto index = args.size() == 1 ? indexOfFilter(args[0]) : std::nullopt;
                    if (!index) return Error{"selectFilter: takes the name or title of an effect in the strip"};
                    // The strip scrolls to the item before it is selected, so the selected cell is
                    // on screen.
                    collectionView->scrollToItem(*index);
                    selectItem(*index);
                    return {};
                  }});
  list.push_back({"setSlider:", "slider name, value", [this](const Args& args) -> Result<void> {
                    if (!selectedFilter) return Error{"setSlider: needs a selected effect"};
                    auto value = args.size() == 2 ? numberOf(args[1]) : std::nullopt;
                    if (!value) return Error{"setSlider: takes a slider name and a number"};
                    const Sliders& sliders = selectedFilter->sliders();
                    // The slider is looked up by name. Its row in the list has the same index,
                    // because setSliders shows the sliders in order.
                    for (std::size_t row = 0; row < sliders.size(); ++row)
                      if (sliders[row]->name() == args[0]) {
                        moveSlider(row, *value);
                        return {};
                      }
                    return Error{"setSlider: " + selectedFilter->name() + " has no slider \"" + args[0] + "\""};
                  }});
  return list;
}

}  // namespace quorlith
