// The "stroke" step: one finger drawn through points on the window, as a person draws on the
// canvas with the drawing tools:
//   {"stroke": {"points": [[x, y], …], "seconds": 0.8}}
// The finger lands on the first point, moves through the others in equal steps of time and lifts
// on the last; one point holds still for the time. Under 0.1 s the touch is a quick tap (a shape
// leaves no mark, a stamp removes its layer unless it is the only one).
#include <QJsonArray>
#include <QJsonObject>

#include "cli/session_player.h"

namespace quorlith::cli {
namespace {

constexpr const char* kStrokeUsage =
    "stroke takes {\"points\": [[x, y], …] (1 to 1000 window points), \"seconds\": S (above 0, at most 60)}";
constexpr int kMostPoints = 1000;

std::optional<std::vector<Point>> pointsOf(const QJsonValue& value) {
  const QJsonArray list = value.toArray();
  if (!value.isArray() || list.isEmpty() || list.size() > kMostPoints) return std::nullopt;
  std::vector<Point> points;
  for (const QJsonValue& entry : list) {
    const QJsonArray pair = entry.toArray();
    if (!entry.isArray() || pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble()) return std::nullopt;
    points.push_back({pair[0].toDouble(), pair[1].toDouble()});
  }
  return points;
}

}  // namespace

SessionPlayer::StepResult SessionPlayer::stroke(const QJsonValue& value) {
  const QJsonObject request = value.toObject();
  if (!value.isObject() || request.size() != 2) return StepError{kStrokeUsage};
  auto points = pointsOf(request.value("points"));
  const QJsonValue time = request.value("seconds");
  if (!points || !time.isDouble() || !(time.toDouble() > 0 && time.toDouble() <= 60)) return StepError{kStrokeUsage};
  const double seconds = time.toDouble();
  const int finger = fingers_->down(points->front());
  if (points->size() == 1) fingers_->wait(seconds);
  const double step = points->size() > 1 ? seconds / static_cast<double>(points->size() - 1) : 0;
  for (size_t i = 1; i < points->size(); ++i) {
    fingers_->wait(step);
    fingers_->move(finger, (*points)[i]);
  }
  fingers_->up(finger);
  return std::nullopt;
}

}  // namespace quorlith::cli
