/*
 * Checks how a Material stores named values and textures, and how a MeshRenderer shares or copies
 * its materials. Properties are looked up by name and converted on reading, while texture slots
 * refer to textures owned elsewhere. On the renderer, sharedMaterial gives the assigned object and
 * material swaps in a private copy on first use.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"

using engine::Color;
using engine::Material;

TEST(MaterialTest, NamedPropertiesKeepTheirValuesAndNumbersConvert) {
    Material m("Game/Scrape");
    const auto v0 = m.version();
    m.SetInt("_ZTest", 6);
    m.SetFloat("_FillAmount", 0.25f);
    m.SetColor("_Color", Color(0.1f, 0.2f, 0.3f, 0.4f));
    m.SetVector("_Offset", engine::Vec4(1, 2, 3, 4));
    EXPECT_GT(m.version(), v0);
    EXPECT_EQ(m.GetInt("_ZTest"), 6);
    EXPECT_FLOAT_EQ(m.GetFloat("_ZTest"), 6.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_FillAmount"), 0.25f);
    // A float read as an int loses its fraction: 0.25 gives 0.
    EXPECT_EQ(m.GetInt("_FillAmount"), 0);
    EXPECT_EQ(m.GetColor("_Color"), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.GetVector("_Color"), engine::Vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.GetColor("_Offset"), Color(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing", -1.0f), -1.0f);
    EXPECT_FALSE(m.HasProperty("_Missing"));
    m.SetInt("_ZTest", 2);  // overwrite keeps one entry
    EXPECT_EQ(m.GetInt("_ZTest"), 2);
    // Names come back in the order they were first set, so overwriting _ZTest leaves it in front.
    EXPECT_EQ(m.PropertyNames(), (std::vector<std::string>{"_ZTest", "_FillAmount", "_Color", "_Offset"}));
}

TEST(MaterialTest, TextureSlotsReadNullOnceTheTextureIsGone) {
    Material m;
    auto bark = std::make_unique<engine::Texture2D>(4, 4, "bark");
    m.SetTexture("_Background", bark.get());
    m.SetMainTexture(bark.get());
    EXPECT_EQ(m.GetTexture("_Background"), bark.get());
    EXPECT_EQ(m.mainTexture(), bark.get());
    // The test holds the sole owner, so this destroys the texture. Both slots must notice that and
    // not hand out a dangling pointer.
    bark.reset();
    EXPECT_EQ(m.GetTexture("_Background"), nullptr);
    EXPECT_EQ(m.mainTexture(), nullptr);
    m.SetFloat("_Background", 1.0f);
    EXPECT_EQ(m.GetTexture("_Background"), nullptr) << "a number in a texture slot is not a texture";
}

TEST(MaterialTest, RendererMaterialIsAPrivateCopyOfTheSharedOne) {
    engine::Engine e;
    auto shared = std::make_shared<Material>("Game/Paper");
    shared->SetColor("_Color", Color::White());
    auto* a = e.scene().CreateObject("A")->AddComponent<engine::MeshRenderer>();
    auto* b = e.scene().CreateObject("B")->AddComponent<engine::MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call clones the shared material into the renderer's slot, so sharedMaterial()
    // returns the clone from then on. Writes to it reach neither b nor the shared original.
    Material* own = a->material();
    ASSERT_NE(own, shared.get());
    EXPECT_EQ(a->material(), own) << "copied once";
    EXPECT_EQ(own->shaderName(), "Game/Paper");
    own->SetColor("_Color", Color(1, 0, 0, 1));
    EXPECT_EQ(shared->GetColor("_Color"), Color::White());
    EXPECT_EQ(b->sharedMaterial()->GetColor("_Color"), Color::White());
    EXPECT_EQ(a->sharedMaterial(), own);

    // Sub-meshes past the last material reuse it.
    auto second = std::make_shared<Material>("Game/Wood");
    // Replaces the whole list, private copy included, so own is not used after this. Index 3 falls
    // back to the last of the two entries, index 1.
    a->SetSharedMaterials({shared, second});
    EXPECT_EQ(a->MaterialForSubMesh(0), shared.get());
    EXPECT_EQ(a->MaterialForSubMesh(3), second.get());

    // An empty slot still yields a material to write to.
    auto* c = e.scene().CreateObject("C")->AddComponent<engine::MeshRenderer>();
    ASSERT_NE(c->material(), nullptr);
    c->material()->SetInt("_ZTest", 6);
    EXPECT_EQ(c->sharedMaterial()->GetInt("_ZTest"), 6);
}
