// Recording a frame: the batcher hands on what the game draws, and it is kept
// in the frame's record until the frame is drawn (zengl_frame_present).
#include "engine/zengl_frame.h"
#include "engine/zengl_state.h"

namespace zengl {

Frame::Frame()
    : batch(
          [this](void* texture, bool blend, const SDL_Vertex* v, int nv, const int* idx, int ni) {
            const std::vector<ZglBatchItem>& items = batch.Items();
            record.Geometry(texture, blend, v, nv, idx, ni, items.data(), static_cast<int>(items.size()));
          },
          [this](const SDL_FRect& r, SDL_Color c) { record.Solid(r, c); }) {
  batch.SetCircleCache(&circles);
}

void RecordFrame() {
  Engine& e = E();
  Frame& f = e.frame;
  f.count++;
  f.begun = false;
  f.record.Clear();
  f.renderCalls = 0;
  if (e.app.onDraw) e.app.onDraw();
  f.batch.Flush();
}

}  // namespace zengl
