/*
 * Builds the share ring's part of a dump: addShareRing reads the tools' ring state and hands it to
 * shareRingJson only when the ring or its preview is up.
 */
#include "cli/share_ring_dump.h"

namespace quorlith::cli {

Json shareRingJson(const ShareRingState& ring) {
  Json shown = Json::object();
  shown.set("showing", ring.showing);
  // Centre, radii and bubble ids are written only while the ring shows, so a preview-only dump
  // carries just the two flags.
  if (ring.showing) {
    Json bubbles = Json::array();
    for (int id : ring.bubbles) bubbles.push(Json(id));
    shown.set("centre", Json::numbers({ring.centre.x, ring.centre.y}))
        .set("ringRadius", ring.ringRadius)
        .set("bubbleRadius", ring.bubbleRadius)
        .set("bubbles", std::move(bubbles));
  }
  shown.set("fullscreen", ring.fullscreen);
  return shown;
}

void addShareRing(Json& state, const ShareTools* tools) {
  if (!tools) return;
  const ShareRingState ring = tools->shareRingState();
  if (ring.showing || ring.fullscreen) state.set("shareRing", shareRingJson(ring));
}

}  // namespace quorlith::cli
