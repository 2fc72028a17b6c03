// Frames drawn only where they changed must equal frames drawn in full, whatever changed.
#include <gtest/gtest.h>
#include <pixman.h>

#include <functional>

#include "engine/action/actions.h"
#include "engine/scene/label.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/scroll_view.h"
#include "engine/scene/sprite.h"
#include "tests/support/full_redraw_check.h"
#include "tests/support/headless_stage.h"
#include "tests/support/render_samples.h"
#include "tests/support/test_names.h"

namespace stage {
namespace {

using testing::FullRedrawCheck;
using testing::HeadlessStage;
using testing::makeBlob;

// The placeholder pack's stars and font within reach.
struct PackStage : HeadlessStage {
  // Runs during construction because Screen's later members load a font and a particle file by
  // name while they are being initialised.
  PackStage() { engine().files().addSearchFolders({"Common", "Resources"}); }
};

// A screen with a little of everything: a backdrop, stickers turned and scaled, a label, a render
// texture holding a rubbed patch, falling stars and a scroll view over a sticker.
struct Screen {
  // Has to stay the first member: members are initialised in declaration order, so the stage and
  // its search folders are ready before the label and the stars are loaded below.
  PackStage stage;
  RefPtr<Texture> blob = makeBlob(96, {240, 120, 40}, 0.2f);
  RefPtr<Texture> other = makeBlob(64, {40, 200, 240}, 0.5f);
  RefPtr<Sprite> backdrop = Sprite::createWithTexture(makeBlob(900, {90, 160, 90}, 0));
  RefPtr<Sprite> plain = Sprite::createWithTexture(blob);
  RefPtr<Sprite> turned = Sprite::createWithTexture(blob);
  RefPtr<Label> label = Label::create("Hello", "arial.ttf", 40);
  RefPtr<RenderTexture> patch = RenderTexture::create(1024, 768);
  RefPtr<ParticleEmitter> stars = ParticleEmitter::create("fallingstar.plist");
  RefPtr<ScrollView> view = ScrollView::create();
  RefPtr<Sprite> scrolled = Sprite::createWithTexture(blob);

  // Gives each kind of node a place of its own and keeps a reference to the ones the cases change,
  // so a case can go on using a node after taking it off the layer.
  Screen() {
    Layer& layer = stage.layer();
    backdrop->setPosition(512, 384);
    layer.addChild(backdrop, -1);
    plain->setPosition(200, 500);
    layer.addChild(plain);
    // The fractional position, the rotation and the unequal scale put this sticker's edges between
    // pixels, where an area to redraw that is rounded too tightly would leave stale edge pixels.
    turned->setPosition(260.3f, 470.6f);
    turned->setRotation(33);
    turned->setScale(1.4f, 0.8f);
    layer.addChild(turned);
    label->setPosition(700, 650);
    layer.addChild(label);
    // The dirt is never added to the layer. It is drawn once into the patch, which keeps its
    // pixels, so this local sprite may go when the constructor ends.
    RefPtr<Sprite> dirt = Sprite::createWithTexture(makeBlob(300, {120, 90, 60}, 0.1f));
    dirt->setPosition(650, 300);
    patch->drawNode(*dirt);
    patch->setPosition(512, 384);
    layer.addChild(patch);
    stars->setPosition(512, 600);
    layer.addChild(stars, 5);
    view->setContentSize({200, 200});
    // The inner container is 400 units taller than the view, which leaves the "scrolled" case room
    // to move it by 150.5.
    view->setInnerContainerSize({200, 600});
    view->setPosition(780, 80);
    scrolled->setPosition(100, 500);
    view->addChild(scrolled);
    layer.addChild(view);
    stage.advanceFrames(1);
  }
};

// One change to a Screen. The function runs once, but an action it starts goes on changing the
// picture in the frames that follow. The name serves both the failure message and the test's name.
struct ChangeCase {
  const char* name;
  std::function<void(Screen&)> change;
};

class DamageDrawing : public ::testing::TestWithParam<ChangeCase> {};

// The two ways of drawing must agree before the change too, so that a later difference can be put
// down to the change. Each pass compares first and steps after, so frame 0 shows the change with
// no time passed and frame 19 comes after 19 steps. At 1/60 s a step that is about 0.317 s, just
// past the end of the 0.3 s actions.
TEST_P(DamageDrawing, EqualsAFullRedrawEveryFrame) {
  Screen screen;
  FullRedrawCheck check(screen.stage.director());
  ASSERT_TRUE(check.framesAgree());
  GetParam().change(screen);
  for (int frame = 0; frame < 20; ++frame) {
    ASSERT_TRUE(check.framesAgree()) << GetParam().name << ", frame " << frame;
    screen.stage.advanceFrames(1);
  }
}

// Changes the patch's own picture without moving any node. The brush joins the layer, is drawn
// into the patch and leaves again with no frame drawn in between, so the patch is all that can
// look different on screen. The RefPtr keeps the brush alive through its removal.
void stamp(Screen& s, Vec2 at, BlendMode blend) {
  RefPtr<Sprite> brush = Sprite::createWithTexture(s.other);
  brush->setBlendMode(blend);
  brush->setPosition(at);
  s.stage.layer().addChild(brush);
  s.patch->drawNode(*brush);
  brush->removeFromParent();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DamageDrawing,
    ::testing::Values(
        ChangeCase{"added",
                   [](Screen& s) {
                     // Z order 2 puts the new sprite above the stickers and below the stars at 5,
                     // so redrawing its area has to draw what lies under and over it as well.
                     RefPtr<Sprite> sprite = Sprite::createWithTexture(s.other);
                     sprite->setPosition(420.5f, 333.25f);
                     s.stage.layer().addChild(sprite, 2);
                   }},
        ChangeCase{"removed", [](Screen& s) { s.turned->removeFromParent(); }},
        ChangeCase{"moved by a fraction", [](Screen& s) { s.turned->setPosition(260.55f, 470.9f); }},
        ChangeCase{"moved far", [](Screen& s) { s.plain->setPosition(900, 100); }},
        ChangeCase{"moving under an action",
                   [](Screen& s) {
                     // Moves a little on each step for 0.3 s, so every step has to redraw both the
                     // place just left and the place just reached.
                     s.turned->runAction(moveBy(0.3, {97.3f, -41}));
                   }},
        ChangeCase{"turning under an action", [](Screen& s) { s.plain->runAction(rotateBy(0.3, 90)); }},
        ChangeCase{"re-pictured", [](Screen& s) { s.plain->setTexture(s.other); }},
        ChangeCase{"re-tinted",
                   [](Screen& s) {
                     // Only the colour changes here, so comparing positions and sizes would not
                     // notice it.
                     s.turned->setColor({255, 80, 80});
                   }},
        ChangeCase{"faded", [](Screen& s) { s.plain->runAction(fadeTo(0.2, 40)); }},
        ChangeCase{"hidden", [](Screen& s) { s.turned->setVisible(false); }},
        ChangeCase{"shown again",
                   [](Screen& s) {
                     // The hiding and the showing fall in different steps, and no comparison is
                     // made until the sticker is visible again.
                     s.turned->setVisible(false);
                     s.stage.advanceFrames(1);
                     s.turned->setVisible(true);
                   }},
        ChangeCase{"brought forward", [](Screen& s) { s.plain->setLocalZOrder(3); }},
        ChangeCase{"sent behind by global z", [](Screen& s) { s.turned->setGlobalZOrder(-1); }},
        ChangeCase{"label re-rendered", [](Screen& s) { s.label->setString("Hi"); }},
        ChangeCase{"render texture rubbed",
                   [](Screen& s) {
                     // Rubs about 14 units from the centre of the dirt at (650, 300), so pixels
                     // the patch already holds are taken away.
                     stamp(s, {640.4f, 310.7f}, BlendMode::Erase);
                   }},
        ChangeCase{"render texture painted",
                   [](Screen& s) {
                     // Paints far from the dirt at (650, 300), so the patch gains pixels in a part
                     // that was empty.
                     stamp(s, {100, 100}, BlendMode::Normal);
                   }},
        ChangeCase{"render texture cleared", [](Screen& s) { s.patch->clear(Color4B{}); }},
        ChangeCase{"particles stopped", [](Screen& s) { s.stars->stopSystem(); }},
        ChangeCase{"a shower of spinning particles, damage in tiles",
                   [](Screen& s) {
                     // At speed 300 for 0.4 s a particle gets about 120 units from the emitter,
                     // and an angle variance of 180 sends particles in every direction. The change
                     // is therefore many small turning squares spread around a point and not one
                     // compact box.
                     ParticleDescription d;
                     d.valid = true;
                     d.maxParticles = 200;
                     d.lifespan = 0.4f;
                     d.angleVariance = 180;
                     d.speed = 300;
                     d.startSize = 20;
                     d.startSizeVariance = 8;
                     d.finishSize = 8;
                     d.startColor = {1, 0.8f, 0.4f, 1};
                     d.finishColor = {1, 1, 1, 0.2f};
                     d.rotationEnd = 360;
                     d.blend = BlendMode::Additive;
                     auto shower =
                         ParticleEmitter::createWithDescription(d, makeBlob(24, Color3B::white(), 0.5f), 3);
                     shower->setPosition(430.5f, 380.25f);
                     s.stage.layer().addChild(shower, 4);
                   }},
        ChangeCase{"scrolled", [](Screen& s) { s.view->innerContainer()->setPosition(0, -150.5f); }},
        ChangeCase{"layer scaled", [](Screen& s) { s.stage.layer().setScale(0.8f, 1); }},
        ChangeCase{"scene faded out",
                   [](Screen& s) { s.stage.director().replaceScene(Scene::create(), 0.2); }}),
    [](const auto& info) { return stage::testing::testNameOf(info.param.name); });

// The frame's own pixels at design point (x, y), premultiplied, as they stand.
uint32_t& rawPixel(const Canvas& frame, int x, int y) {
  // Rows are stored from the top down while y counts up, so y is flipped: in a 768-high frame y =
  // 50 is row 717. The stride is in bytes and a pixel takes four, hence the division. The result
  // is a reference so that the test can write a pixel as well as read it.
  pixman_image_t* image = frame.texture()->image();
  return pixman_image_get_data(
      image)[size_t(frame.height() - 1 - y) * size_t(pixman_image_get_stride(image) / 4) + size_t(x)];
}

TEST(DamageDrawing, KeepsThePreviousFrameOutsideWhatChangedAndDrawsNothingWhenNothingDid) {
  Screen screen;
  // The falling stars change on every step and would make the last frame below draw.
  screen.stars->removeFromParent();
  // The checks below read through this one reference, so they count on later calls drawing into
  // the same canvas.
  const Canvas& frame = screen.stage.host().drawFrame();
  // Marks the previous frame where nothing changes and where the moved sticker was.
  constexpr uint32_t kMark = 0xff123456;
  // The marks go straight into the pixels, past the canvas, so a mark is lost only where the next
  // frame draws over it.
  rawPixel(frame, 50, 50) = kMark;
  rawPixel(frame, 200, 500) = kMark;
  screen.plain->setPosition(600, 200);
  screen.stage.host().drawFrame();
  EXPECT_EQ(rawPixel(frame, 50, 50), kMark) << "a pixel nothing changed was drawn again";
  EXPECT_NE(rawPixel(frame, 200, 500), kMark) << "where the sticker was is not drawn again";
  // Taken after the second frame, so an equal number later means the third frame left the texture
  // untouched.
  const uint64_t drawn = frame.texture()->generation();
  screen.stage.advanceFrames(1);
  screen.stage.host().drawFrame();
  EXPECT_EQ(frame.texture()->generation(), drawn) << "a frame in which nothing changed drew";
}

}  // namespace
}  // namespace stage
