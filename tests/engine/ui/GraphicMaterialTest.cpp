/*
 * Checks how a UI material's float properties change an image's drawn alpha, and how one image
 * gets a private material without touching the shared one. The alpha is read from EffectiveColor,
 * then the draw list is built to confirm that a fully faded image yields no item.
 */
#include <gtest/gtest.h>

#include "engine/ui/DrawList.h"
#include "UITestSupport.h"

namespace ui_test {
namespace {

using engine::Image;
using engine::Material;

class GraphicMaterialTest : public UITest {
protected:
    Image* Img(const char* name, engine::Vector2 at) { return Element(name, at, {100, 100})->AddComponent<Image>(); }
};

TEST_F(GraphicMaterialTest, FadeAmountDissolvesAndAlphaMultiplies) {
    auto* image = Img("Heart", {0, 0});
    EXPECT_FLOAT_EQ(image->EffectiveColor().a, 1) << "no material: drawn as is";
    image->material = Material::Create("UI");
    // Fade runs linearly from -0.1 (fully drawn) to 1 (gone), and both inputs are clamped: 0.45
    // gives (1 - 0.45) / 1.1 = 0.5, and alpha 0.5 on top of that gives 0.25.
    struct Case { float fade; float alpha; float drawn; };
    for (Case c : {Case{-0.1f, 1, 1}, Case{-1, 1, 1}, Case{0.45f, 1, 0.5f}, Case{1, 1, 0}, Case{2, 1, 0},
                   Case{-0.1f, 0.25f, 0.25f}, Case{0.45f, 0.5f, 0.25f}, Case{-0.1f, -3, 0}, Case{-0.1f, 7, 1}}) {
        image->material->SetFloat("_FadeAmount", c.fade);
        image->material->SetFloat("_Alpha", c.alpha);
        EXPECT_NEAR(image->EffectiveColor().a, c.drawn, 1e-5f) << c.fade << " " << c.alpha;
    }
    image->material->SetFloat("_FadeAmount", 1);
    Step();
    EXPECT_TRUE(engine::BuildUIDrawList().empty()) << "a dissolved image is not drawn";
}

TEST_F(GraphicMaterialTest, AnOwnMaterialIsACopyTheSharedOneNeverSees) {
    auto shared = Material::Create("UI", "Pip");
    auto* a = Img("A", {0, 0});
    auto* b = Img("B", {200, 0});
    a->material = b->material = shared;
    // The first call swaps a's material for a copy, so b keeps drawing with the shared one.
    a->ownMaterial().SetFloat("_FadeAmount", 1);
    EXPECT_NE(a->material, shared);
    EXPECT_TRUE(a->OwnsMaterial());
    EXPECT_FALSE(shared->HasFloat("_FadeAmount"));
    EXPECT_FLOAT_EQ(b->EffectiveColor().a, 1);
    EXPECT_EQ(&a->ownMaterial(), a->material.get()) << "made once";
    Step();
    auto items = engine::BuildUIDrawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].material, shared.get());
}

}  // namespace
}  // namespace ui_test
