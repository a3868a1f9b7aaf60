#include "shell/app_window.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethod>
#include <QPolygonF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QCloseEvent>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/animation/vector_animation_view.h"
#include "platform/image/bitmap_context.h"
#include "platform/view/scroll_view.h"
#include "platform/view/text_input.h"

namespace quorlith::shell {
namespace {

constexpr int kFrameMilliseconds = 16;  // about 60 frames a second while something animates
constexpr double kCaretBlinkSeconds = 0.5;
const QColor kCaretColor(0, 122, 255);
const QColor kSelectionColor(0, 122, 255, 72);

QPolygonF polygon(const Quad& quad) {
  QPolygonF shape;
  for (const Point& p : quad) shape << QPointF(p.x, p.y);
  return shape;
}

// Input methods count in UTF-16 units; the text view counts UTF-8 bytes.
int utf16Offset(const std::string& text, std::size_t bytes) {
  return static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(std::min(bytes, text.size()))).size());
}

MouseGesture gestureFor(Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::ControlModifier) return MouseGesture::Pinch;
  if (modifiers & Qt::AltModifier) return MouseGesture::Rotate;
  return MouseGesture::OneFinger;
}

bool comesFromTouchScreen(const QMouseEvent* event) {
  const QPointingDevice* device = event->pointingDevice();
  return device && device->type() == QInputDevice::DeviceType::TouchScreen;
}

// The nearest scroll view with scrolling on at or above the view under a point.
ScrollView* scrollViewAt(View& root, Point point) {
  for (auto view = root.hitTest(point); view; view = view->superview())
    if (auto* scroll = dynamic_cast<ScrollView*>(view.get()); scroll && scroll->isScrollEnabled()) return scroll;
  return nullptr;
}

}  // namespace

AppWindow::AppWindow(MainQueue& queue, GestureRouter& router, WindowOptions options)
    : queue_(queue), router_(router), options_(std::move(options)) {
  setWindowTitle(QString::fromStdString(options_.title));
  setUpSizing();
  setAttribute(Qt::WA_AcceptTouchEvents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);

  queueTimer_.setSingleShot(true);
  connect(&queueTimer_, &QTimer::timeout, this, [this] { runDueWork(); });
  frameTimer_.setInterval(kFrameMilliseconds);
  connect(&frameTimer_, &QTimer::timeout, this, [this] { refresh(); });
  queue_.setScheduleObserver([this] { armQueueTimer(); });
  armQueueTimer();
  noteDisplayScale();
}

AppWindow::~AppWindow() {
  showAccessory(nullptr);
  queue_.setScheduleObserver({});
}

Point AppWindow::toPoints(const QPointF& position) const {
  return {position.x() / options_.zoom, position.y() / options_.zoom};
}

// Animations draw their frames at the scale the window renders at, not finer.
void AppWindow::noteDisplayScale() {
  const double pixelsPerPoint = options_.zoom * devicePixelRatioF();
  VectorAnimationView::setDisplayScale(std::max(1.0, pixelsPerPoint));
}

void AppWindow::paintEvent(QPaintEvent* event) {
  noteDisplayScale();  // the window may have moved to a display of another scale
  syncEditing();  // editing may have begun in code that ran since the last input
  QPainter painter(this);
  const auto& root = router_.root();
  if (!root) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  // What changed since the last look is painted too; the part outside this paint comes next.
  const QRegion changed = takeChangedRegion(*root);
  if (const QRegion later = changed - event->region(); !later.isEmpty()) update(later);
  drawViews(painter, *root, event->region());
  drawEditingMarks(painter);
  ++framesDrawn_;
}

QRegion AppWindow::takeChangedRegion(const View& root) {
  drawnGeneration_ = root.treeGeneration();
  const Point origin = root.bounds().origin;
  const double zoom = options_.zoom;
  QRegion changed;
  for (const Rect& area : tracker_.changedAreas(root, queue_.now())) {
    const Rect r = area.offsetBy(-origin.x, -origin.y);
    changed += QRectF(r.minX() * zoom, r.minY() * zoom, r.width() * zoom, r.height() * zoom).toAlignedRect();
  }
  return changed & rect();
}

namespace {

// Whole points that start on whole device pixels: every `grid` points, or none (0) when no small
// step does, as with an odd display scale.
int pointGrid(double pixelsPerPoint) {
  for (int step = 1; step <= 4; ++step) {
    const double pixels = step * pixelsPerPoint;
    if (std::fabs(pixels - std::round(pixels)) < 1e-6) return step;
  }
  return 0;
}

// The points covering a window rect, widened to the grid and kept on the screen.
Rect pointsCovering(const QRect& r, double zoom, int grid, Size screen) {
  auto down = [grid](double v) { return std::floor(v / grid) * grid; };
  auto up = [grid](double v) { return std::ceil(v / grid) * grid; };
  const double x0 = std::max(0.0, down(r.x() / zoom)), y0 = std::max(0.0, down(r.y() / zoom));
  const double x1 = std::min(screen.width, up((r.x() + r.width()) / zoom));
  const double y1 = std::min(screen.height, up((r.y() + r.height()) / zoom));
  if (x1 <= x0 || y1 <= y0) return {};
  return Rect::make(x0, y0, x1 - x0, y1 - y0);
}

// Many small areas are drawn as the box around them: each render walks the whole tree.
constexpr int kMostAreasPerPaint = 8;
// Areas up to this share of the screen are drawn in strips of at most this many pixel rows, which
// the painter mostly keeps on the thread that asks; larger ones use its helper threads.
constexpr double kLargestStripedShare = 0.25;
constexpr double kRowsPerStrip = 64;

}  // namespace

void AppWindow::drawViews(QPainter& painter, const View& root, const QRegion& region) {
  const double pixelsPerPoint = options_.zoom * devicePixelRatioF();
  const int grid = pointGrid(pixelsPerPoint);
  // Below one pixel per point, or at a scale whose points never meet whole pixels, the frame is
  // drawn whole and scaled into the window.
  if (pixelsPerPoint < 1 || grid == 0) return drawWholeFrame(painter, root);
  std::vector<QRect> rects(region.begin(), region.end());
  if (rects.size() > kMostAreasPerPaint) rects = {region.boundingRect()};
  // The rendered pixels replace the window's: the window is opaque, and the copy is the cheapest
  // way there (an opaque surface would have to be converted first).
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  const double screenPoints = options_.screen.bounds.width * options_.screen.bounds.height;
  for (const QRect& r : rects) {
    const Rect area = pointsCovering(r, options_.zoom, grid, options_.screen.bounds);
    if (area.isEmpty()) continue;
    // The painter hands fills and copies of many rows to its helper threads in pieces of 64 rows;
    // for a small area (an animation's box) waking them costs more than the pixels, so such an
    // area is drawn in strips of at most 64 rows (an idle gallery's paints cost about 15 % less).
    const double strip = std::max<double>(grid, std::floor(kRowsPerStrip / pixelsPerPoint / grid) * grid);
    if (area.width() * area.height() > screenPoints * kLargestStripedShare || area.height() <= strip) {
      drawArea(painter, root, area, pixelsPerPoint);
      continue;
    }
    for (double top = area.minY(); top < area.maxY(); top += strip)
      drawArea(painter, root, Rect::make(area.minX(), top, area.width(), std::min(strip, area.maxY() - top)),
               pixelsPerPoint);
  }
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void AppWindow::drawArea(QPainter& painter, const View& root, const Rect& area, double pixelsPerPoint) {
  const Point origin = root.bounds().origin;
  BitmapContext context(area.size, pixelsPerPoint, Opacity::Transparent);
  context.concatenate(AffineTransform::translation(-area.minX(), -area.minY()));
  RenderOptions renderOptions;
  renderOptions.time = queue_.now();
  renderOptions.area = area.offsetBy(origin.x, origin.y);
  renderer_.render(root, context, renderOptions);
  Image picture = context.takeImage();
  // Wraps the rendered pixels without copying them; `picture` outlives the drawing.
  QImage pixels(reinterpret_cast<const uchar*>(picture.scanLine(0)), picture.pixelWidth(), picture.pixelHeight(),
                picture.pixelWidth() * 4, QImage::Format_ARGB32_Premultiplied);
  pixels.setDevicePixelRatio(devicePixelRatioF());
  painter.drawImage(QPointF(area.minX() * options_.zoom, area.minY() * options_.zoom), pixels);
  pointsDrawn_ += area.width() * area.height();
}

void AppWindow::drawWholeFrame(QPainter& painter, const View& root) {
  // The painter would ignore a scale below one pixel per point, so the frame renders at one pixel
  // per point and is scaled down into the window.
  const double pixelsPerPoint = options_.zoom * devicePixelRatioF();
  const double renderScale = std::max(1.0, pixelsPerPoint);
  BitmapContext context(options_.screen.bounds, renderScale, Opacity::Opaque);
  RenderOptions renderOptions;
  renderOptions.time = queue_.now();
  renderer_.render(root, context, renderOptions);
  Image frame = context.takeImage();
  QImage pixels(reinterpret_cast<const uchar*>(frame.scanLine(0)), frame.pixelWidth(), frame.pixelHeight(),
                frame.pixelWidth() * 4, QImage::Format_ARGB32_Premultiplied);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(QPointF(0, 0), QSizeF(options_.screen.bounds.width * options_.zoom,
                                                 options_.screen.bounds.height * options_.zoom)),
                    pixels);
  pointsDrawn_ += options_.screen.bounds.width * options_.screen.bounds.height;
}

void AppWindow::route(const std::vector<Touch>& touches) {
  if (!touches.empty()) router_.handleTouches(touches);
  refresh();
}

void AppWindow::mousePressEvent(QMouseEvent* event) {
  if (shortcutHelp_) return toggleShortcutHelp();  // a click closes the help
  if (event->button() != Qt::LeftButton || comesFromTouchScreen(event)) return;
  const MouseGesture gesture = gestureFor(event->modifiers());
  if (gesture == MouseGesture::OneFinger && placeCaretInEditedText(toPoints(event->position()))) return;
  route(mouse_.press(toPoints(event->position()), gesture, queue_.now()));
}

void AppWindow::mouseMoveEvent(QMouseEvent* event) {
  if (comesFromTouchScreen(event)) return;
  route(mouse_.move(toPoints(event->position()), queue_.now()));
}

void AppWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || comesFromTouchScreen(event)) return;
  route(mouse_.release(toPoints(event->position()), queue_.now()));
}

void AppWindow::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) return zoomWithWheel(event);
  const auto& root = router_.root();
  ScrollView* scroll = root ? scrollViewAt(*root, toPoints(event->position())) : nullptr;
  if (!scroll) return;
  // One notch (120 units) scrolls 40 points; trackpads report pixel deltas directly.
  QPointF delta = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 3.0 : QPointF(event->pixelDelta());
  Point offset = scroll->contentOffset();
  scroll->setContentOffset({offset.x - delta.x() / options_.zoom, offset.y - delta.y() / options_.zoom});
  refresh();
}

void AppWindow::keyPressEvent(QKeyEvent* event) {
  syncEditing();
  const auto& root = router_.root();
  auto field = root ? focusedTextView(*root) : nullptr;
  if (!field && runShortcut(event)) return refresh();
  if (!field) return QWidget::keyPressEvent(event);
  caretShown_ = true;  // the caret stays lit while the user types
  if (runEditCommand(event, *field)) {
    followCaret();
    return refresh();
  }
  // With Shift the arrows, Home and End carry the selection's moving end instead of the caret.
  const bool extending = event->modifiers() & Qt::ShiftModifier;
  auto move = [&](CaretMove where) { extending ? extendSelection(*field, where) : moveCaret(*field, where); };
  switch (event->key()) {
    case Qt::Key_Backspace: deleteBackward(*field); break;
    case Qt::Key_Left: move(CaretMove::Left); break;
    case Qt::Key_Right: move(CaretMove::Right); break;
    case Qt::Key_Home: move(CaretMove::Start); break;
    case Qt::Key_End: move(CaretMove::End); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: insertText(*field, "\n"); break;
    case Qt::Key_Escape: finishEditing(*field); break;
    default: {
      QString text = event->text();
      if (text.isEmpty() || !text.at(0).isPrint()) return QWidget::keyPressEvent(event);
      insertText(*field, text.toStdString());
    }
  }
  followCaret();
  refresh();
}

void AppWindow::inputMethodEvent(QInputMethodEvent* event) {
  syncEditing();
  const auto& root = router_.root();
  auto field = root ? focusedTextView(*root) : nullptr;
  if (field) {
    if (!event->commitString().isEmpty()) insertText(*field, event->commitString().toStdString());
    preedit_ = event->preeditString();
    caretShown_ = true;
    update();  // the composition is drawn over the frame, outside the view tree
    followCaret();
  }
  event->accept();
  refresh();
}

QVariant AppWindow::inputMethodQuery(Qt::InputMethodQuery query) const {
  const auto& root = router_.root();
  auto field = root ? focusedTextView(*root) : nullptr;
  if (query == Qt::ImEnabled) return field != nullptr;
  if (!field) return QWidget::inputMethodQuery(query);
  const std::string& text = field->text();
  const TextRange selection = field->selectedRange();
  switch (query) {
    case Qt::ImCursorRectangle: {
      // The input method's window opens just below this, so it sits at the caret.
      const Rect box = marks_.marksFor(*field).caretBox;
      const double zoom = options_.zoom;
      return QRectF(box.minX() * zoom, box.minY() * zoom, box.width() * zoom, box.height() * zoom).toAlignedRect();
    }
    case Qt::ImSurroundingText: return QString::fromStdString(text);
    case Qt::ImCursorPosition: return utf16Offset(text, selection.end());
    case Qt::ImAnchorPosition: return utf16Offset(text, selection.location);
    case Qt::ImCurrentSelection: return QString::fromStdString(field->selectedText());
    case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
    default: return QWidget::inputMethodQuery(query);
  }
}

bool AppWindow::runEditCommand(QKeyEvent* event, TextView& field) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (event->matches(QKeySequence::SelectAll)) {
    selectAll(field);
  } else if (event->matches(QKeySequence::Copy)) {
    if (std::string copied = copySelection(field); !copied.empty()) clipboard->setText(QString::fromStdString(copied));
  } else if (event->matches(QKeySequence::Cut)) {
    if (std::string cut = cutSelection(field); !cut.empty()) clipboard->setText(QString::fromStdString(cut));
  } else if (event->matches(QKeySequence::Paste)) {
    insertText(field, clipboard->text().toStdString());
  } else {
    return false;
  }
  return true;
}

QRegion AppWindow::editingMarksRegion() { return QRegion(marksDrawn_) + currentMarksRect(); }

// The box around the caret, selection and composition as they stand now, in window pixels.
QRect AppWindow::currentMarksRect() {
  auto field = editing_.lock();
  if (!field || !field->isEditing()) return {};
  const CaretMarks& marks = marks_.marksFor(*field);
  QRectF box;
  for (const Quad& band : marks.selection) box |= polygon(band).boundingRect();
  if (marks.caret) box |= polygon(*marks.caret).boundingRect();
  Rect at = marks.caretBox;
  if (!preedit_.isEmpty()) box |= QRectF(at.minX(), at.minY(), std::max(at.width(), 1.0) + width() / options_.zoom, at.height());
  const double zoom = options_.zoom;
  return QRectF(box.x() * zoom, box.y() * zoom, box.width() * zoom, box.height() * zoom)
      .toAlignedRect()
      .adjusted(-2, -2, 2, 2);
}

// Only the caret's own box: what a blink changes.
QRect AppWindow::caretRegion() {
  auto field = editing_.lock();
  if (!field || !field->isEditing()) return {};
  const CaretMarks& marks = marks_.marksFor(*field);
  if (!marks.caret) return {};
  const QRectF box = polygon(*marks.caret).boundingRect();
  const double zoom = options_.zoom;
  return QRectF(box.x() * zoom, box.y() * zoom, box.width() * zoom, box.height() * zoom)
      .toAlignedRect()
      .adjusted(-2, -2, 2, 2);
}

void AppWindow::drawEditingMarks(QPainter& painter) {
  auto field = editing_.lock();
  if (!field || !field->isEditing()) {
    marksDrawn_ = {};
    return;
  }
  marksDrawn_ = currentMarksRect();
  const CaretMarks& marks = marks_.marksFor(*field);
  painter.save();
  painter.scale(options_.zoom, options_.zoom);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kSelectionColor);
  for (const Quad& band : marks.selection) painter.drawPolygon(polygon(band));
  if (!preedit_.isEmpty()) {
    // The composition sits at the caret, underlined, until the input method commits it.
    const Rect at = marks.caretBox;
    QFont font = painter.font();
    font.setPixelSize(std::max(8, static_cast<int>(at.height() * 0.75)));
    painter.setFont(font);
    const QRectF box(at.minX(), at.minY(), QFontMetricsF(font).horizontalAdvance(preedit_) + 4, at.height());
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, preedit_);
    painter.drawLine(box.bottomLeft() - QPointF(0, 2), box.bottomRight() - QPointF(0, 2));
  } else if (marks.caret && caretShown_) {
    painter.setBrush(kCaretColor);
    painter.drawPolygon(polygon(*marks.caret));
  }
  painter.restore();
}

// A plain click inside the text being edited puts the caret there, as a tap in a phone's text does,
// instead of reaching the layers under it (which would end the editing).
bool AppWindow::placeCaretInEditedText(Point at) {
  syncEditing();
  auto field = editing_.lock();
  if (!field || !field->isEditing() || field->isHidden()) return false;
  const Point inside = field->convertPointFrom(at, nullptr);
  if (!field->bounds().contains(inside)) return false;
  placeCaret(*field, inside);
  caretShown_ = true;
  followCaret();
  refresh();
  return true;
}

// The input method's window moves along with the caret.
void AppWindow::followCaret() {
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImSurroundingText |
                                                         Qt::ImCursorPosition | Qt::ImAnchorPosition);
}

void AppWindow::syncEditing() {
  const auto& root = router_.root();
  auto field = root ? focusedTextView(*root) : nullptr;
  if (field == editing_.lock()) return;
  editing_ = field;
  preedit_.clear();
  caretShown_ = true;
  setAttribute(Qt::WA_InputMethodEnabled, field != nullptr);
  if (field)
    blinkTimer_ = queue_.scheduleTimer(kCaretBlinkSeconds, Repeat::Yes, [this] {
      caretShown_ = !caretShown_;
      update(caretRegion());
    });
  else
    blinkTimer_.invalidate();
  showAccessory(field ? field->inputAccessoryView() : nullptr);
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
  update();
}

// The accessory joins the root in front of everything, so its buttons take taps like any view.
void AppWindow::showAccessory(std::shared_ptr<View> accessory) {
  if (accessory == shownAccessory_) return;
  if (shownAccessory_) shownAccessory_->removeFromSuperview();
  shownAccessory_ = std::move(accessory);
  const auto& root = router_.root();
  if (!shownAccessory_ || !root) return;
  const Size screen = options_.screen.bounds;
  const double height = shownAccessory_->bounds().height();
  shownAccessory_->setFrame(Rect::make(0, screen.height - height, screen.width, height));
  root->addSubview(shownAccessory_);
}

bool AppWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      return handleTouchEvent(static_cast<QTouchEvent*>(event));
    case QEvent::NativeGesture:
      return handleNativeGesture(static_cast<QNativeGestureEvent*>(event)) || QWidget::event(event);
    default:
      return QWidget::event(event);
  }
}

bool AppWindow::handleTouchEvent(QTouchEvent* event) {
  std::vector<Touch> touches;
  for (const QEventPoint& point : event->points()) {
    TouchPhase phase = TouchPhase::Stationary;
    switch (point.state()) {
      case QEventPoint::Pressed: phase = TouchPhase::Began; break;
      case QEventPoint::Updated: phase = TouchPhase::Moved; break;
      case QEventPoint::Released: phase = TouchPhase::Ended; break;
      default: break;
    }
    if (event->type() == QEvent::TouchCancel) phase = TouchPhase::Cancelled;
    if (phase == TouchPhase::Stationary) continue;
    touches.push_back({point.id(), toPoints(point.position()), phase, queue_.now()});
  }
  route(touches);
  event->accept();
  return true;
}

void AppWindow::focusOutEvent(QFocusEvent* event) {
  route(mouse_.cancel(queue_.now()));
  QWidget::focusOutEvent(event);
}

void AppWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    if (windowState() & Qt::WindowMinimized)
      wentAway();
    else
      cameBack();
  }
  QWidget::changeEvent(event);
}

void AppWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!isMinimized()) cameBack();
}

void AppWindow::hideEvent(QHideEvent* event) {
  wentAway();
  QWidget::hideEvent(event);
}

// Nothing of the app can be seen: its screens are hidden, so their animations make no frames and
// their timers rest until the window is back.
void AppWindow::wentAway() {
  if (isAway_) return;
  isAway_ = true;
  if (const auto& root = router_.root()) root->setHidden(true);
}

void AppWindow::cameBack() {
  if (!isAway_) return;
  isAway_ = false;
  if (const auto& root = router_.root()) root->setHidden(false);
  if (onReturnToForeground) onReturnToForeground();
  refresh();
}

// The close is ignored until the handler approves it; it may do so on a later turn, once the
// user has answered a dialog drawn in this very window.
void AppWindow::closeEvent(QCloseEvent* event) {
  if (closeApproved_ || !onCloseRequested) {
    closeApproved_ = false;  // a window shown again asks again
    event->accept();
    return;
  }
  QPointer<AppWindow> self(this);
  askingToClose_ = true;
  onCloseRequested([self] {
    if (!self) return;
    self->closeApproved_ = true;
    if (!self->askingToClose_) self->close();
  });
  if (!self) return;
  askingToClose_ = false;
  if (closeApproved_) {
    closeApproved_ = false;
    event->accept();
  } else {
    event->ignore();
    armQueueTimer();
    refresh();  // the question shows at once
  }
}

void AppWindow::armQueueTimer() {
  auto due = queue_.nextDueTime();
  if (!due) {
    queueTimer_.stop();
    return;
  }
  double wait = std::max(0.0, *due - queue_.now());
  queueTimer_.start(static_cast<int>(std::ceil(wait * 1000)));
}

void AppWindow::runDueWork() {
  queue_.runDue();
  armQueueTimer();
  refresh();
}

void AppWindow::refresh() {
  const auto& root = router_.root();
  if (!root) return;
  syncEditing();
  if (tracker_.sawMotion() || root->treeGeneration() != drawnGeneration_) {
    // The marks follow the text they are drawn over, so they are painted again where they were
    // and where they are now.
    if (editing_.lock()) update(editingMarksRegion());
    if (const QRegion changed = takeChangedRegion(*root); !changed.isEmpty()) update(changed);
  }
  // Frames keep coming while something shown moves; hidden views' animations ask for none.
  const bool animating = tracker_.sawMotion();
  if (animating && !frameTimer_.isActive()) frameTimer_.start();
  if (!animating && frameTimer_.isActive()) frameTimer_.stop();
}

}  // namespace quorlith::shell
