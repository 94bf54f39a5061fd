// The canvas scaling, anchored rectangles and the image fill: the arithmetic the pointer's
// hit tests and the window's drawing both rely on.
#include <gtest/gtest.h>

#include <limits>

#include "host/core/scene.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_node.h"

namespace host {
namespace {

void ExpectRect(const Rect& r, Vec2 min, Vec2 size) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.size.x, size.x, 1e-3f);
  EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

TEST(Canvas, FitsTheWholeReferenceAreaAndGrowsAlongTheSpareAxis) {
  struct Case {
    Vec2 screen;
    float scale;
    Vec2 canvas;
  } cases[] = {
      {{540, 960}, 0.5f, {1080, 1920}},  // the portrait window: exactly half
      {{1080, 1920}, 1.0f, {1080, 1920}},
      {{1080, 960}, 0.5f, {2160, 1920}},  // wider: the height decides, the canvas widens
      {{540, 1920}, 0.5f, {1080, 3840}},  // taller: the width decides, the canvas heightens
      {{0, 0}, 1.0f, {0, 0}},             // a minimised window divides by nothing
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Canvas::ScaleFor(c.screen), c.scale) << c.screen.x << "x" << c.screen.y;
    ExpectRect(Canvas::RectFor(c.screen), Vec2(0.0f), c.canvas);
  }
  const Vec2 at = Canvas::ScreenToCanvas(Vec2(270, 480), Vec2(540, 960));
  EXPECT_FLOAT_EQ(at.x, 540.0f);
  EXPECT_FLOAT_EQ(at.y, 960.0f);
}

TEST(RectNode, AnchorsPivotSizeAndOffsetPlaceTheRectangleInItsParent) {
  const Rect parent{Vec2(100, 200), Vec2(1000, 2000)};
  RectNode fixed;
  fixed.SetFixed(Vec2(0.5f, 0.0f), Vec2(300, 100), Vec2(0, 50));  // bottom centre, 50 up
  ExpectRect(fixed.Within(parent), Vec2(450, 250), Vec2(300, 100));

  RectNode corner;
  corner.SetFixed(Vec2(1.0f, 1.0f), Vec2(200, 80), Vec2(-20, -30));  // top right, inset
  ExpectRect(corner.Within(parent), Vec2(880, 2090), Vec2(200, 80));

  RectNode stretch;
  stretch.SetStretch(10.0f);
  ExpectRect(stretch.Within(parent), Vec2(110, 210), Vec2(980, 1980));

  RectNode band;  // anchors apart on x only: a band across the middle of the parent
  band.anchorMin = Vec2(0.25f, 0.5f);
  band.anchorMax = Vec2(0.75f, 0.5f);
  band.pivot = Vec2(0.5f, 0.0f);
  band.sizeDelta = Vec2(0, 120);
  ExpectRect(band.Within(parent), Vec2(350, 1200), Vec2(500, 120));

  RectNode inverted;  // a negative size never turns the rectangle inside out
  inverted.SetStretch(2000.0f);
  EXPECT_EQ(inverted.Within(parent).size, Vec2(0.0f));
}

TEST(Canvas, WalksActiveWidgetsParentsFirstWithTheirRectangles) {
  Scene scene;
  GameObject& root = scene.CreateObject("UI");
  root.AddComponent<Canvas>();
  GameObject& panel = scene.CreateObject("Panel", &root.node());
  panel.AddComponent<RectNode>().SetFixed(Vec2(0.5f), Vec2(400, 400));
  GameObject& label = scene.CreateObject("Label", &panel.node());
  label.AddComponent<RectNode>().SetFixed(Vec2(0.0f), Vec2(100, 50));
  GameObject& hidden = scene.CreateObject("Hidden", &root.node());
  hidden.AddComponent<RectNode>();
  hidden.SetActive(false);

  ASSERT_EQ(Canvas::All().size(), 1u);
  std::vector<std::string> names;
  std::vector<Rect> rects;
  Canvas::All()[0]->ForEachWidget(Vec2(540, 960), [&](GameObject& o, const Rect& r) {
    names.push_back(o.name());
    rects.push_back(r);
  });
  EXPECT_EQ(names, (std::vector<std::string>{"UI", "Panel", "Label"}));
  ASSERT_EQ(rects.size(), 3u);
  ExpectRect(rects[1], Vec2(340, 760), Vec2(400, 400));
  ExpectRect(rects[2], Vec2(340, 760), Vec2(100, 50));

  root.SetActive(false);
  EXPECT_TRUE(Canvas::All().empty());
}

TEST(Image, FillAmountStaysWithinZeroAndOne) {
  Image image;
  EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
  for (auto [in, out] : {std::pair{0.25f, 0.25f},
                         {-3.0f, 0.0f},
                         {7.0f, 1.0f},
                         {0.0f, 0.0f},
                         {1.0f, 1.0f},
                         {std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
    image.SetFillAmount(in);
    EXPECT_FLOAT_EQ(image.fillAmount(), out) << in;
  }
}

}  // namespace
}  // namespace host
