// The reference frame's interface: the 300-widget card list of the widget benchmarks (sliced frames,
// icons and Korean captions from the game's atlas), drawn as the toolkit's overlay over the scene.

#include "bench/render/ReferenceFrame.h"
#include "bench/widgets/CardListScreen.h"

namespace {

const bool added =
    RenderBench::ReferenceFrame::AddExtra("widgets", [] { WidgetsBench::CardListScreen::InstallAndBuild(); });

}  // namespace
